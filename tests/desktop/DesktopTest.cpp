// The desktop game under a real (virtual) display: pictures of a small menu built here and of
// the game's own gameplay scene are not blank and carry their interface, and clicks,
// on-screen controls and keys reach the runtime's services. CTest runs this under xvfb-run
// with Mesa's software renderer.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/PngFile.hpp"
#include "app/desktop/SdlInput.hpp"
#include "desktop/ScenarioWindow.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Toggle.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A menu of known places: a camera, a tree, a title, "Play" (an orange image) and "Shop"
// (a plain button), a toggle and a slider.
constexpr const char* kMenuScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -8],
    "components": [ { "type": "Camera", "fields": { "backgroundColor": [0.16, 0.32, 0.22, 1] } } ] },
  { "name": "Tree", "position": [-3, 0, 2],
    "components": [ { "type": "Renderer", "fields": { "shape": "cylinder", "size": [0.5, 3, 0.5], "mainPicture": "pictures/bark.json" } } ],
    "children": [ { "name": "Crown", "position": [0, 2.2, 0],
      "components": [ { "type": "Renderer", "fields": { "shape": "sphere", "size": [2.4, 2.4, 2.4], "mainPicture": "pictures/leaves.json" } } ] } ] },
  { "name": "Canvas", "layer": 5,
    "children": [
      { "name": "Title", "components": [ { "type": "Text", "fields": { "rect": [340, 60, 600, 80], "text": "CANOPY", "fontSize": 72, "color": [1, 0.95, 0.7, 1], "alignment": "MiddleCenter" } } ] },
      { "name": "Play", "components": [ { "type": "Button" } , { "type": "Image", "fields": { "rect": [540, 300, 200, 64], "color": [0.95, 0.6, 0.15, 1] } } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "rect": [540, 300, 200, 64], "text": "Play", "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": false } } ] } ] },
      { "name": "Shop", "components": [ { "type": "Button", "fields": { "rect": [540, 390, 200, 64] } } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "rect": [540, 390, 200, 64], "text": "Shop", "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": false } } ] } ] },
      { "name": "Sound", "components": [ { "type": "Toggle", "fields": { "rect": [540, 480, 200, 40], "isOn": true } } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "rect": [580, 480, 160, 40], "text": "Sound", "fontSize": 24, "color": [1, 1, 1, 1], "alignment": "MiddleLeft", "raycastTarget": false } } ] } ] },
      { "name": "Loading", "components": [ { "type": "Slider", "fields": { "rect": [440, 560, 400, 20], "value": 0.6 } } ] }
    ] }
] })";

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// A game folder under `dir` holding only the menu above (and the game's own advertising
/// settings, which every runtime reads); its path.
fs::path writeMenuAssets(const fs::path& dir) {
    const fs::path root = dir / "assets";
    writeFile(root / "scenes/build.json",
              R"({ "scenes": [ { "name": "startMenu", "file": "scenes/startMenu.json" } ] })");
    writeFile(root / "scenes/startMenu.json", kMenuScene);
    writeFile(root / "pictures/bark.json",
              R"({ "type": "Picture", "fields": { "kind": "bark" } })");
    writeFile(root / "pictures/leaves.json",
              R"({ "type": "Picture", "fields": { "kind": "leaves" } })");
    fs::create_directories(root / "config");
    fs::copy_file(fs::path(CANOPY_GAME_ASSET_DIR) / "config/ads.json", root / "config/ads.json");
    return root;
}

/// A fresh folder of the test's own, removed with it.
fs::path testFolder() {
    const fs::path dir = fs::temp_directory_path() /
                         ("canopy-desktop-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    return dir;
}

class DesktopPictures : public ::testing::Test {
protected:
    void SetUp() override { dir = testFolder(); }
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
    ASSERT_EQ(screenshot(writeMenuAssets(dir).string(), "startMenu", png), 0);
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
        dir = testFolder();
        RuntimeOptions runtime;
        runtime.assetDir = writeMenuAssets(dir);
        runtime.headless = false;
        runtime.echoLog = false;
        DesktopOptions options;
        options.hidden = true;
        options.fixedFrameTime = 1.0 / 60.0;
        session = std::make_unique<DesktopSession>(runtime, options);
        ASSERT_TRUE(session->startScene("startMenu"));
    }
    void TearDown() override {
        session.reset();
        fs::remove_all(dir);
    }
    void frame() {
        session->beginFrame();
        session->runtime().frame(session->frameTime());
        session->present();
    }

    fs::path dir;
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

TEST_F(DesktopInput, OnScreenControlsStayHiddenWithoutACharacter) {
    frame();
    EXPECT_FALSE(session->controls().shown()); // The menu has no character to steer.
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

/// The gameplay scene's first level in a scenario's window, its briefing closed: the
/// character in play.
class DesktopGameplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.startScene("gameplay"));
        frame();
        SceneObject* start = session.runtime().find("GameManager")->findPath("Objective/Start");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->getComponent<Button>()->click());
        for (int i = 0; i < 30; ++i) {
            frame();
        }
    }
    void frame() { window.frame(); }

    ScenarioWindow window;
    DesktopSession& session = window.session;
};

TEST_F(DesktopGameplay, TheLevelShowsItsWorldTheCharacterAndTheHud) {
    const RgbaImage image = session.picture();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(distinctColours(image), 30u);
    // The world: the sky above the horizon is not the ground below it.
    EXPECT_GT(difference(at(image, 640, 2), at(image, 300, 450)), 30);
    // The "Pause" button is drawn over the world, where the interface laid it out.
    SceneObject* pause = session.runtime().find("GameManager")->findChild("PauseButton");
    ASSERT_NE(pause, nullptr);
    const Rect r =
        session.runtime().service<Interface>().placement(*pause->getComponent<Button>()).rect;
    const int inside = static_cast<int>(r.x + 6), outside = static_cast<int>(r.x - 20);
    const int row = static_cast<int>(r.y + 6);
    EXPECT_GT(difference(at(image, inside, row), at(image, outside, row)), 60);
    // The character: hiding its model changes the picture where it stands.
    SceneObject* model = session.runtime().find("PlayerHolder")->findPath("Player/Model");
    ASSERT_NE(model, nullptr);
    model->setActive(false);
    frame();
    const RgbaImage hidden = session.picture();
    int changed = 0;
    for (int y = 200; y < 420; ++y) {
        for (int x = 540; x < 740; ++x) {
            changed += difference(at(image, x, y), at(hidden, x, y)) > 60;
        }
    }
    EXPECT_GT(changed, 2000);
}

TEST_F(DesktopGameplay, OnScreenControlsShowWithACharacterAndFeedTheTouchLayer) {
    OnScreenControls& controls = session.controls();
    ASSERT_TRUE(controls.shown());
    const OnScreenControl* jump = controls.find("Jump");
    const OnScreenControl* move = controls.find("Move");
    ASSERT_TRUE(jump && move);
    const TouchControls& touch = session.runtime().service<TouchControls>();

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
