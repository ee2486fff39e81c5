// The desktop game under a real (virtual) display: pictures of the menu and the gameplay
// scene are not blank and carry their interface, and clicks, on-screen controls and keys
// reach the runtime's services. CTest runs this under xvfb-run with Mesa's software renderer.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/PngFile.hpp"
#include "app/desktop/SdlInput.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Toggle.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace canopy {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

Pixel at(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

int difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// Distinct colours on a coarse grid: a blank or single-colour picture has one or two.
std::size_t distinctColours(const RgbaImage& image) {
    std::set<int> seen;
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) {
            const Pixel p = at(image, x, y);
            seen.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
        }
    }
    return seen.size();
}

class DesktopPictures : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("canopy-desktop-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the executable's screenshot mode; returns its exit status.
    int screenshot(const std::string& assets, const std::string& scene, const fs::path& png) {
        const std::string command = std::string(CANOPY_EXECUTABLE) + " --asset-dir " + assets +
                                    " --data-dir " + dir.string() + " --scene " + scene +
                                    " --frames 5 --screenshot " + png.string() + " 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir;
};

TEST_F(DesktopPictures, MenuShowsItsButtonsOverTheScene) {
    const fs::path png = dir / "menu.png";
    ASSERT_EQ(screenshot(CANOPY_DESKTOP_TEST_DATA_DIR, "startMenu", png), 0);
    const RgbaImage image = readPng(png);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(distinctColours(image), 20u);

    // "Play" is an orange image at [540, 300, 200, 64]; left of it lies the camera's green.
    const Pixel background = at(image, 500, 250);
    const Pixel play = at(image, 560, 310);
    EXPECT_LT(difference(play, {242, 153, 38}), 40) << play.r << "," << play.g << "," << play.b;
    EXPECT_GT(difference(play, background), 150);
    // "Shop" is a plain button at [540, 390, 200, 64]: a light panel.
    EXPECT_GT(difference(at(image, 560, 400), background), 150);
    // The label is drawn on the button: dark text pixels inside its middle row.
    int dark = 0;
    for (int x = 600; x < 680; ++x) {
        dark += at(image, x, 332).r < 120;
    }
    EXPECT_GT(dark, 3);
}

TEST_F(DesktopPictures, GameplayShowsWorldCharactersAndHud) {
    const fs::path png = dir / "gameplay.png";
    ASSERT_EQ(screenshot(CANOPY_DESKTOP_TEST_DATA_DIR, "gameplay", png), 0);
    const RgbaImage image = readPng(png);
    ASSERT_EQ(image.width, 1280);
    EXPECT_GT(distinctColours(image), 60u);
    // Sky above, mostly grass below.
    const Pixel sky = at(image, 640, 2);
    EXPECT_GT(sky.b, sky.r);
    int grass = 0, lower = 0;
    for (int y = 480; y < 720; y += 4) {
        for (int x = 0; x < 1280; x += 4, ++lower) {
            const Pixel p = at(image, x, y);
            grass += p.g > p.b + 30 && p.g > p.r;
        }
    }
    EXPECT_GT(grass, lower / 3);
    // The blue player stands on the path in the middle of the picture.
    int blue = 0;
    for (int y = 300; y < 460; ++y) {
        for (int x = 560; x < 720; ++x) {
            const Pixel p = at(image, x, y);
            blue += p.b > p.r + 60 && p.b > p.g + 30;
        }
    }
    EXPECT_GT(blue, 200);
    // The "Pause" button at [1180, 600, 80, 40] is drawn over the world.
    EXPECT_GT(difference(at(image, 1190, 606), at(image, 1170, 590)), 60);
}

TEST_F(DesktopPictures, TheGameOwnMenuRenders) {
    const fs::path png = dir / "startMenu.png";
    ASSERT_EQ(screenshot(CANOPY_GAME_ASSET_DIR, "startMenu", png), 0);
    const RgbaImage image = readPng(png);
    ASSERT_EQ(image.width, 1280);
    EXPECT_GT(distinctColours(image), 4u);
}

/// An immediate-mode panel of one button, counting the passes that answered its press.
class ProbePanel : public Component {
public:
    int presses = 0;

protected:
    void onGui() override {
        if (runtime().service<ImmediateGui>().button({100, 100, 100, 30}, "Probe")) {
            ++presses;
        }
    }
};

class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.assetDir = CANOPY_DESKTOP_TEST_DATA_DIR;
        runtime.headless = false;
        runtime.echoLog = false;
        DesktopOptions options;
        options.hidden = true;
        options.fixedFrameTime = 1.0 / 60.0;
        session = std::make_unique<DesktopSession>(runtime, options);
        ASSERT_TRUE(session->startScene("startMenu"));
    }
    void frame() {
        session->beginFrame();
        session->runtime().frame(session->frameTime());
        session->present();
    }

    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopInput, ClickOnAWidgetReachesItThroughTheInterface) {
    frame();
    Toggle* sound = session->runtime().findComponent<Toggle>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isOn());
    session->click({550, 500}); // Inside the toggle's [540, 480, 200, 40].
    frame();
    EXPECT_FALSE(sound->isOn());
    session->click({20, 20}); // Nothing there.
    frame();
    EXPECT_FALSE(sound->isOn());
}

TEST_F(DesktopInput, ClickOnAnImmediateButtonPressesItInTheNextPass) {
    auto& probe = session->runtime().createObject("Probe").addComponent<ProbePanel>();
    frame(); // Draws the panel once, so the click can find it.
    session->click({150, 115});
    EXPECT_EQ(probe.presses, 0);
    frame();
    EXPECT_EQ(probe.presses, 1);
    frame();
    EXPECT_EQ(probe.presses, 1);
}

TEST_F(DesktopInput, OnScreenControlsShowWithACharacterAndFeedTheTouchLayer) {
    OnScreenControls& controls = session->controls();
    frame();
    EXPECT_FALSE(controls.shown()); // The menu has no character to steer.
    ASSERT_TRUE(session->startScene("gameplay"));
    frame();
    ASSERT_TRUE(controls.shown());
    const OnScreenControl* jump = controls.find("Jump");
    const OnScreenControl* move = controls.find("Move");
    ASSERT_TRUE(jump && move);
    const TouchControls& touch = session->runtime().service<TouchControls>();

    // A finger on Jump, another pushing the stick fully up.
    ASSERT_TRUE(controls.press(7, {jump->rect.x + 5, jump->rect.y + 5}));
    ASSERT_TRUE(controls.press(8, {move->rect.x + move->rect.width / 2, move->rect.y}));
    frame();
    EXPECT_TRUE(touch.buttonDown("Jump"));
    EXPECT_NEAR(touch.axisRaw("Vertical"), 1.0f, 1e-4);
    EXPECT_NEAR(touch.axisRaw("Horizontal"), 0.0f, 1e-4);
    controls.release(7);
    controls.release(8);
    frame();
    EXPECT_TRUE(touch.buttonUp("Jump"));
    EXPECT_EQ(touch.axisRaw("Vertical"), 0.0f);

    // The debug strip's keys are grabbed only while it is open.
    const OnScreenControl* t = controls.find("T");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(controls.press(9, {t->rect.x + 2, t->rect.y + 2}));
    const OnScreenControl* fold = controls.find("Debug");
    ASSERT_TRUE(controls.press(9, {fold->rect.x + 2, fold->rect.y + 2}));
    controls.release(9);
    ASSERT_TRUE(controls.press(9, {t->rect.x + 2, t->rect.y + 2}));
    frame();
    EXPECT_TRUE(touch.keyDown("T"));
    controls.release(9);
}

TEST(KeyboardMap, OppositeKeysCancelAndCtrlTurnsWalkingIntoDashing) {
    const auto map = [](InputSample::Names held) {
        InputSample out;
        SdlInput::applyKeyboardMap(held, out);
        return out;
    };
    InputSample s = map({"W", "D", "Space"});
    EXPECT_EQ(s.axes["Vertical"], 1.0f);
    EXPECT_EQ(s.axes["Horizontal"], 1.0f);
    EXPECT_TRUE(s.buttons.contains("Jump"));

    s = map({"W", "S"});
    EXPECT_FALSE(s.axes.contains("Vertical"));

    s = map({"LeftCtrl", "W", "A"});
    EXPECT_FALSE(s.axes.contains("Vertical"));
    EXPECT_EQ(s.axes["DashVertical"], -1.0f); // Forward roll, as the dash stick pushed up.
    EXPECT_EQ(s.axes["DashHorizontal"], -1.0f);

    s = map({"Z", "Minus", "RightBracket", "J", "K", "0"});
    EXPECT_EQ(s.axes["TargetBlock"], -1.0f);
    EXPECT_EQ(s.axes["SwitchUpDown"], -1.0f);
    EXPECT_EQ(s.axes["SwitchLeftRight"], 1.0f);
    EXPECT_TRUE(s.buttons.contains("AttackL") && s.buttons.contains("AttackR") &&
                s.buttons.contains("Death"));
}

} // namespace
} // namespace canopy
