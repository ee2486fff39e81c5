// Pictures of the main flows at two screen sizes, taken by a scenario run in a window (its
// `screenshot` lines), and checked for the faults found in play: the level row scrolled to
// level ten shows it, a locked card reads darker than an open one, the countdown is not under
// the banner, and the scenario's own checks keep every interactive widget on screen and
// apart. Also the on-screen controls: scaled with a minimum touch size, and hidden while a
// panel is up.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/InterfaceRenderer.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/PngFile.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "desktop/ScenarioWindow.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "vehicles/DriveSceneManager.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;

// Channels are kept on the picture's 0 to 255 scale, as floats so that one Colour can hold first
// the running sum and then the mean of a patch.
struct Colour {
    float r = 0, g = 0, b = 0;
};

/// The mean colour of a rectangle of the picture.
Colour meanOf(const RgbaImage& image, const Rect& r) {
    Colour sum;
    int n = 0;
    // Edges are cut to whole pixels, so a patch from x = 10.6 that is 16 wide covers columns 10 to
    // 25.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            // Pixels outside the picture are neither added nor counted, so a patch that is partly
            // off the edge gives the mean of its visible part.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                continue;
            }
            // Rows follow each other with four bytes to a pixel, and the fourth is not read. The
            // index is widened before the multiplication so that a large picture cannot overflow
            // an int.
            const std::uint8_t* p =
                &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    }
    // With no pixel counted the factor is zero, so an empty or wholly outside rectangle reads as
    // black instead of dividing by zero.
    const float k = n ? 1.0f / static_cast<float>(n) : 0.0f;
    return {sum.r * k, sum.g * k, sum.b * k};
}

// The sum of the three channel distances, from 0 for equal colours to 765 for black against white.
// The thresholds in the tests below are on this scale.
float difference(Colour a, Colour b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Also 0 to 765, as the channels are added and not averaged: a limit of 600 means about 200 per
// channel.
float brightness(Colour c) {
    return c.r + c.g + c.b;
}

/// The flows, with the scenario's own layout checks; levels two to nine are open.
std::string flowScenario(int w, int h) {
    // The order of the lines matters. The prefs come before AllScenes is loaded, so the row is
    // built with levels two to nine open and level ten still locked, which the card comparison
    // needs. The banner is reported loaded before the briefing, so it is already up in
    // playing.png. Cutting maxTime to 0.5 just before levelComplete brings TimesUp up while
    // Complete is still shown, so the last checks see both panels at once.
    return "screen " + std::to_string(w) + " " + std::to_string(h) + R"(
load startMenu
expect onscreen Menu/Play
expect onscreen Menu/Quit
expect apart Menu/Play Menu/Rate
expect apart Menu/Rate Menu/Quit
screenshot title.png
pref levelTwo 1
pref levelThere 1
pref levelFour 1
pref levelFive 1
pref levelSix 1
pref levelSeven 1
pref levelEight 1
pref levelNine 1
set GameManager::Scene 2
load AllScenes
swipe Hub/LevelSelection/Row/Level8 -3000 0
expect value Hub/LevelSelection/Row 1
expect onscreen Hub/LevelSelection/Row/Level10
expect onscreen Hub/LevelSelection/Row/Level9
expect onscreen Hub/LevelSelection/Back
expect onscreen Hub/LevelSelection/Shop
expect apart Hub/LevelSelection/Back Hub/LevelSelection/Shop
screenshot selection.png
level 0
network primary-banner loaded
frames 2
expect onscreen GameManager/Objective/Start
screenshot briefing.png
tap GameManager/Objective/Start
wait 1
expect onscreen Timer/Time
expect onscreen GameManager/PauseButton
screenshot playing.png
tap GameManager/PauseButton
expect onscreen GameManager/Pause/Resume
expect onscreen GameManager/Pause/Restart
expect onscreen GameManager/Pause/Menu
expect apart GameManager/Pause/Resume GameManager/Pause/Restart
expect apart GameManager/Pause/Restart GameManager/Pause/Menu
screenshot pause.png
tap GameManager/Pause/Resume
set TimeManager::maxTime 0.5
call GameManager.levelComplete
until active GameManager/TimesUp within 2
expect onscreen GameManager/Complete/Next
expect onscreen GameManager/Complete/Restart
expect onscreen GameManager/Complete/Menu
expect onscreen GameManager/TimesUp/Restart
expect onscreen GameManager/TimesUp/Menu
expect apart GameManager/Complete/Next GameManager/Complete/Restart
expect apart GameManager/Complete/Restart GameManager/Complete/Menu
expect apart GameManager/Complete/Title GameManager/TimesUp/Title
expect apart GameManager/Complete/Next GameManager/TimesUp
expect apart GameManager/Complete/Menu GameManager/TimesUp
screenshot complete.png
)";
}

// The parameter is the screen size. Each case runs the game as a child process in a folder of its
// own, then reads back the pictures and the captured output from there, so the folder must live
// until the checks are done.
class FlowPictures : public ::testing::TestWithParam<Vector2> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the width keeps the
        // sizes apart, so a new size should differ in width from the others, as 2340 and 1024 do.
        dir = fs::temp_directory_path() / ("canopy-flows-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(static_cast<int>(GetParam().x)));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int runFlows() {
        const fs::path scenario = dir / "flows.scn";
        // The stream is a temporary, closed at the end of this statement, so the whole script is
        // on disk before the child process opens it.
        std::ofstream(scenario) << flowScenario(static_cast<int>(GetParam().x),
                                                static_cast<int>(GetParam().y));
        // The output file is named before the error stream is joined to it, so both end up in
        // out.txt. The other way round, error messages would miss the file.
        const std::string command = std::string(CANOPY_EXECUTABLE) + " --window --asset-dir " +
                                    CANOPY_GAME_ASSET_DIR + " --scenario " + scenario.string() +
                                    " > " + (dir / "out.txt").string() + " 2>&1";
        // The raw value is a wait status and not the exit code: on Linux an exit code of 3 arrives
        // as 768. A child ended by a signal has no exit code and gives -1, so it cannot pass for
        // the 0 of success.
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Used as the failure message of the run. If the file could not be opened, the result is an
    // empty string.
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_P(FlowPictures, TheMainFlowsReadOnThisScreen) {
    const Vector2 screen = GetParam();
    // Everything below reads files the run has written, so a failed run ends the test here and
    // shows what the scenario printed.
    ASSERT_EQ(runFlows(), 0) << output();
    for (const char* name : {"title.png", "selection.png", "briefing.png", "playing.png",
                             "pause.png", "complete.png"}) {
        SCOPED_TRACE(name);
        const RgbaImage picture = readPng(dir / name);
        EXPECT_EQ(picture.width, static_cast<int>(screen.x));
        EXPECT_EQ(picture.height, static_cast<int>(screen.y));
    }
    // Layout numbers below are in reference pixels, and s turns them into screen pixels. It is 0.8
    // at 1024 x 768, where 20 reference pixels become 16.
    const float s = canvasScale(screen);

    // The row is at its far end: cards k (0 for level one) lie where the layout puts them.
    const RgbaImage selection = readPng(dir / "selection.png");
    // How far the row can scroll: its scaled width less the screen's. At 1024 x 768 that is 2540 *
    // 0.8 - 1024 = 1008 pixels.
    const float range = 2540 * s - screen.x;
    // A small square just inside a card's top left corner, moved left by the full scroll. For k =
    // 9 at 1024 x 768, x is (60 + 2160 + 8) * 0.8 - 1008 = 774.4 and y is 384 - 52 * 0.8 = 342.4.
    // These numbers repeat the row's layout, so they must change along with it.
    const auto cardCorner = [&](int k) {
        return Rect{(60 + 240.0f * static_cast<float>(k) + 8) * s - range,
                    screen.y * 0.5f + (300 - 360 + 8) * s, 16 * s, 16 * s};
    };
    // Index 8 is level nine, opened by its pref, and index 9 is level ten, which the scenario
    // leaves locked. Averaging a patch keeps one odd pixel from deciding the result.
    const Colour open = meanOf(selection, cardCorner(8)), locked = meanOf(selection, cardCorner(9));
    EXPECT_GT(brightness(open), brightness(locked) + 60)
        << "a locked card is plainly darker than an open one";

    // The banner keeps its strip; the countdown below it shows its own pixels.
    const RgbaImage playing = readPng(dir / "playing.png");
    const Rect banner = InterfaceRenderer::bannerRect(0, screen);
    // The countdown, top centre, right of the character's option toggles: its left edge 20
    // reference pixels left of the middle, 52 down.
    const Rect countdown{screen.x * 0.5f - 20 * s, 52 * s, 200 * s, 40 * s};
    // The two rectangles have to be apart for the pixel checks below to mean anything: otherwise
    // the banner's own pixels could count as the countdown's.
    EXPECT_FALSE(overlaps(banner, countdown));
    const Colour bannerPixels = meanOf(playing, banner),
                 countdownPixels = meanOf(playing, countdown);
    EXPECT_GT(brightness(bannerPixels), 600) << "the banner is drawn";
    EXPECT_GT(difference(bannerPixels, countdownPixels), 100);
    int lit = 0; // The countdown's digits: light pixels over the darker sky.
    // Unlike meanOf, this loop has no bounds check, so the rectangle must lie inside the picture.
    // At 1024 x 768 it covers columns 496 to 655 and rows 41 to 72.
    for (int y = static_cast<int>(countdown.y);
         y < static_cast<int>(countdown.y + countdown.height); ++y) {
        for (int x = static_cast<int>(countdown.x);
             x < static_cast<int>(countdown.x + countdown.width); ++x) {
            const std::uint8_t* p =
                &playing.pixels[(static_cast<std::size_t>(y) * playing.width + x) * 4];
            // Only red and green are tested, so white and light yellow both count, while a blue
            // with little red does not.
            lit += p[0] > 215 && p[1] > 215;
        }
    }
    // The number of pixels wanted grows with the area of the digits, hence the squared scale: 25
    // at a scale of 0.8, 90 at 1.5.
    EXPECT_GT(lit, static_cast<int>(40 * s * s)) << "the countdown is drawn, below the strip";

    // The banner's placeholder reads as one line inside its strip (a line too long for the
    // strip used to wrap over it, edge to edge): its dark text pixels span at most half of
    // the strip's height, away from its edges.
    int top = playing.height, bottom = -1;
    // The outermost three pixels on each side are left out, so dark pixels along the strip's edge
    // are not taken for text.
    const int inset = 3;
    for (int y = static_cast<int>(banner.y) + inset;
         y < static_cast<int>(banner.y + banner.height) - inset; ++y) {
        for (int x = static_cast<int>(banner.x) + inset;
             x < static_cast<int>(banner.x + banner.width) - inset; ++x) {
            const std::uint8_t* p =
                &playing.pixels[(static_cast<std::size_t>(y) * playing.width + x) * 4];
            // The range starts out empty, with top at the picture's height and bottom at -1, and
            // each dark pixel widens it to take in its row.
            if (p[0] < 120 && p[1] < 120) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // If no dark pixel was found, bottom is still -1 and top still the height, so this fails
    // before the span below is computed from them.
    ASSERT_GE(bottom, top) << "the placeholder is drawn";
    EXPECT_LE(static_cast<float>(bottom - top), banner.height * 0.5f);
}

// The generator names the cases 2340x1080 and 1024x768 in place of plain indices. Test names may
// hold only letters, digits and underscores, so the parts are joined with an x.
INSTANTIATE_TEST_SUITE_P(TwoScreens, FlowPictures,
                         ::testing::Values(Vector2{2340, 1080}, Vector2{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

/// The words of a text, in order.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise be lost. Runs of spaces and line
    // breaks give no empty words, because a word is stored only when it has letters.
    for (const char c : text + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

/// A fault when the text, drawn as the window draws it, breaks inside a word or reaches past
/// its rectangle's width.
std::string brokenText(const InterfaceRenderer& renderer, const std::string& name,
                       const std::string& text, float size, const Rect& rect) {
    // The fitted lines are joined with line breaks, so words on neighbouring lines stay separate
    // and wrapping between words leaves the word list unchanged.
    const auto fitted = renderer.fit(text, size, rect);
    std::string drawn;
    for (const std::string& line : fitted.lines) {
        drawn += line + "\n";
    }
    std::string fault;
    // Stop Talking drawn as Stop and Talking gives the same two words, but drawn as Stop, Talk and
    // ing it gives three, which is a fault. A dropped or altered word is caught in the same way.
    if (wordsOf(drawn) != wordsOf(text)) {
        fault += name + " breaks inside a word: " + drawn;
    }
    // Half a pixel is allowed for rounding. Both faults can be reported for one text.
    if (fitted.widest > rect.width + 0.5f) {
        fault += name + " reaches past its width\n";
    }
    return fault;
}

/// Each shown text, action panel's button and on-screen control's label of the current screen.
std::string brokenTexts(DesktopSession& session) {
    // Reads the current layout and the last immediate-mode pass, so a frame must have run since
    // the screen changed. An empty result means no fault was found.
    const Interface& ui = session.runtime().service<Interface>();
    const InterfaceRenderer& renderer = session.interfaceRenderer();
    std::string faults;
    for (const Interface::Placed& p : ui.layout()) {
        // Widgets that are not texts come out as null here and are skipped, as are hidden or empty
        // texts and those in a rectangle under two pixels wide.
        const auto* label = dynamic_cast<const Text*>(p.widget);
        if (label && label->visible() && !label->text().empty() && p.place.rect.width >= 2) {
            // The font size is in reference units and has to be scaled like the rectangle: size 24
            // at a scale of 0.625 is measured at 15.
            faults += brokenText(renderer, label->object().name(), label->text(),
                                 static_cast<float>(label->fontSize()) * ui.scale(), p.place.rect);
        }
    }
    for (const GuiControl& g : session.runtime().service<ImmediateGui>().lastPass()) {
        if (g.kind == GuiControlKind::Button) {
            const auto place = InterfaceRenderer::guiButtonLabel(g.rect, ui.scale());
            faults += brokenText(renderer, g.label, g.label, place.size, place.rect);
        }
    }
    for (const OnScreenControl& c : session.controls().controls()) {
        // Controls not on show at the moment are skipped, and so is the Fold control.
        if (session.controls().active(c) && c.kind != OnScreenControl::Kind::Fold) {
            const auto place = InterfaceRenderer::controlLabel(c);
            faults += brokenText(renderer, c.label, c.label, place.size, place.rect);
        }
    }
    return faults;
}

TEST(InterfaceTexts, NoLabelBreaksInsideAWordOnASmallTablet) {
    // The texts of the widgets, the action panel's buttons and the on-screen controls.
    ScenarioWindow window;
    DesktopSession& session = window.session;
    // The entries run in this order in one session, and each starts from the screen the one before
    // left behind: the level selection is reached by first closing the out-of-cash panel that the
    // Mask purchase opened. Adding, removing or moving an entry can break the taps of later ones.
    const struct {
        const char* screen;
        const char* lines;
    } screens[] = {
        {"the hub", "pref playerCash 2000\nload AllScenes\nframes 2"},
        {"the shop", "tap Hub/MainMenu/Shop\nframes 2"},
        {"the shop's out-of-cash panel", "tap Hub/Shop/Items/Mask/Buy\nframes 2"},
        {"the level selection",
         "tap Hub/Shop/OutOfCash/Back\ntap Hub/Shop/Back\ntap Hub/MainMenu/Play\nframes 2"},
        {"the garage", "load shop\nframes 2"},
        {"the garage's out-of-cash panel", "tap Shop/Vehicles/Hauler/Buy\nframes 2"},
        {"the test drive", "load drive\nframes 2"},
        {"the briefing", "level 0\nframes 2"},
        {"in play", "tap GameManager/Objective/Start\nwait 1"},
        {"the action panel open", "wait 2\nexpect gui \"Sit\"\nframes 2"},
        {"the completion panel", "call GameManager.levelComplete\nwait 1"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        std::string error, report;
        // Each step is parsed as a script of its own, so the screen size is put in front of every
        // one of them.
        const auto script =
            parseScenarioText("texts.scn", std::string("screen 800 600\n") + s.lines, error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(runScenario(session.runtime(), *script, 1.0 / 60.0, report), 0) << report;
        // One more frame through the window, so the texts are read from a fresh layout and pass.
        window.frame();
        EXPECT_EQ(brokenTexts(session), "");
    }
}

// Lays out the controls on their own, without a window or a scene. The minimum is in screen
// pixels: 48 * 0.625 asks for 30 at 800 x 600, the case with 70 forces much larger controls into
// the same space, and 0 sets no lower limit.
TEST(OnScreenControlsLayout, ControlsKeepATouchSizeStayOnScreenAndApart) {
    const struct {
        int w, h;
        float minimum;
    } cases[] = {{2340, 1080, 48 * 1.5f},
                 {1280, 720, 48},
                 {800, 600, 48 * 0.625f},
                 {800, 600, 70},
                 {1024, 768, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", at least " << c.minimum);
        OnScreenControls controls;
        controls.layout(c.w, c.h, c.minimum);
        const Rect screen{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
        const auto& all = controls.controls();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Rect& r = all[i].rect;
            SCOPED_TRACE(all[i].label);
            EXPECT_GE(std::min(r.width, r.height), c.minimum - 0.01f);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width + 0.01f &&
                        r.y + r.height <= screen.height + 0.01f)
                << "inside the screen";
            // Starting at i + 1 compares each pair once and no control with itself.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                // The debug strip folds over the rest; the pedals take the dash stick's place
                // while driving, when the on-foot controls are gone.
                using Shows = OnScreenControl::Shows;
                const bool together = all[i].shows == all[j].shows ||
                                      all[i].shows == Shows::Always ||
                                      all[j].shows == Shows::Always;
                // Two controls may share a place only if their conditions for showing differ and
                // neither shows always, or if just one of them belongs to the debug strip. All
                // other pairs must be apart.
                if (all[i].debug == all[j].debug && together) {
                    EXPECT_FALSE(overlaps(r, all[j].rect)) << "overlaps " << all[j].label;
                }
            }
        }
    }
}

TEST(OnScreenControlsLayout, ControlsHideWhileAPanelIsUp) {
    ScenarioWindow window;
    DesktopSession& session = window.session;
    const auto frame = [&] { window.frame(); };
    ASSERT_TRUE(session.startScene("gameplay"));
    frame();
    EXPECT_FALSE(session.controls().shown()) << "not over the briefing";
    SceneObject* start = session.runtime().find("GameManager")->findPath("Objective/Start");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->getComponent<Button>()->click());
    frame();
    frame();
    EXPECT_TRUE(session.controls().shown()) << "in play";
    // The manager is called directly, without a tap on the pause button. One frame is then enough
    // for the controls to follow, both when pausing and when resuming.
    session.runtime().findComponent<GameManager>()->pauseGame();
    frame();
    EXPECT_FALSE(session.controls().shown()) << "not over the pause menu";
    session.runtime().findComponent<GameManager>()->resumeGame();
    frame();
    EXPECT_TRUE(session.controls().shown());
}

/// Every shown on-screen control keeps off the immediate-mode pass's pressable controls, and
/// (but the debug strip, which folds over the rest) off the level's shown widgets.
void expectClearOfThePanel(const OnScreenControls& controls, Runtime& runtime) {
    // Run a frame before calling this: it compares the controls with the last pass and the current
    // layout, whatever state those are in.
    const auto& pass = runtime.service<ImmediateGui>().lastPass();
    for (const OnScreenControl& c : controls.controls()) {
        if (!controls.active(c)) {
            continue;
        }
        for (const GuiControl& g : pass) {
            // Labels and boxes take no presses, so a control may lie over them.
            if (g.kind != GuiControlKind::Label && g.kind != GuiControlKind::Box) {
                EXPECT_FALSE(overlaps(c.rect, g.rect)) << c.label << " overlaps " << g.label;
            }
        }
        for (const OnScreenControl& other : controls.controls()) {
            // The layout test lets the strip share space with the other controls. Here the rule is
            // about what is shown at the same time: any control under the open strip has to be
            // inactive.
            if (c.debug && !other.debug && controls.active(other)) {
                EXPECT_FALSE(overlaps(c.rect, other.rect)) << c.label << " over " << other.label;
            }
        }
        for (const Interface::Placed& placed : runtime.service<Interface>().layout()) {
            // The visible part of a widget is compared and not its full rectangle, so a widget
            // clipped away completely blocks nothing.
            if (placed.widget->visible() && placed.place.visible.width > 0 &&
                placed.place.visible.height > 0 && !c.debug) {
                EXPECT_FALSE(overlaps(c.rect, placed.place.visible))
                    << c.label << " overlaps " << placed.widget->object().name();
            }
        }
    }
}

TEST(OnScreenControlsLayout, ControlsKeepClearOfTheCharactersActionPanelFoldedOrOpen) {
    ScenarioWindow window;
    DesktopSession& session = window.session;
    ASSERT_TRUE(session.startScene("gameplay"));
    const auto frame = [&] { window.frame(); };
    frame();
    SceneObject* start = session.runtime().find("GameManager")->findPath("Objective/Start");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->getComponent<Button>()->click());
    frame();
    frame();
    OnScreenControls& controls = session.controls();
    ASSERT_TRUE(controls.shown());
    const OnScreenControl* fold = controls.find("Debug");
    ASSERT_NE(fold, nullptr);
    // Pressing Fold opens the strip. The finger is released at once so that it does not stay on
    // the control for the rest of the test.
    ASSERT_TRUE(controls.press(1, {fold->rect.x + 2, fold->rect.y + 2}));
    controls.release(1);
    frame();
    ASSERT_TRUE(controls.debugOpen());
    for (int i = 0; i < 120; ++i) { // Past the level start's weapon lock.
        frame();
    }
    ImmediateGui& gui = session.runtime().service<ImmediateGui>();
    SCOPED_TRACE("the panel folded");
    // While the panel is folded its own button can be pressed, and its rows are known to the pass
    // but only as folded.
    ASSERT_NE(gui.pressableInLastPass("Actions"), nullptr);
    ASSERT_TRUE(gui.foldedInLastPass("Stop Talking"));
    expectClearOfThePanel(controls, session.runtime());

    // Open, relaxed and standing: the panel shows the most rows, the gestures' second row
    // included; only the movement stick stays beside it.
    SCOPED_TRACE("the panel open");
    // The press is queued and answered by a later pass. The second frame gives a complete pass
    // with the panel open, which the checks below read.
    gui.queuePress("Actions");
    frame();
    frame();
    ASSERT_NE(gui.pressableInLastPass("Stop Talking"), nullptr);
    ASSERT_NE(gui.pressableInLastPass("Instant"), nullptr);
    EXPECT_TRUE(controls.active(*controls.find("Move")));
    EXPECT_FALSE(controls.active(*controls.find("Dash")));
    EXPECT_FALSE(controls.active(*controls.find("Atk R")));
    expectClearOfThePanel(controls, session.runtime());
    gui.queuePress("Actions");
    frame();
    frame();
    EXPECT_TRUE(controls.active(*controls.find("Dash"))) << "folded again, they come back";
}

TEST(OnScreenControlsLayout, PedalsShowOnlyWhileAVehicleIsDrivenAndFeedTheThrottle) {
    ScenarioWindow window;
    DesktopSession& session = window.session;
    const auto frame = [&] { window.frame(); };
    OnScreenControls& controls = session.controls();
    // Both pedals are found before any scene runs, so find also returns controls that are not
    // active. The pointers are used across two scene starts and their rectangles read afresh each
    // time, which requires the controls to stay where they are in memory.
    const OnScreenControl* gas = controls.find("Gas");
    const OnScreenControl* brake = controls.find("Brake");
    ASSERT_TRUE(gas && brake);
    // A static choice shared by the whole process, set before the drive scene starts so that the
    // result does not depend on an earlier test.
    DriveSceneManager::SELECTED_TRUCK = 0;
    ASSERT_TRUE(session.startScene("drive"));
    frame();
    frame();
    ASSERT_TRUE(controls.shown());
    EXPECT_TRUE(controls.active(*gas) && controls.active(*brake)) << "in the test drive";
    EXPECT_TRUE(controls.active(*controls.find("Move"))) << "the stick steers";
    for (const char* onFoot : {"Dash", "Atk R", "Q", "E", "Debug"}) {
        EXPECT_FALSE(controls.active(*controls.find(onFoot))) << onFoot << " is not for driving";
    }
    const TouchControls& touch = session.runtime().service<TouchControls>();
    ASSERT_TRUE(controls.press(3, {gas->rect.x + 2, gas->rect.y + 2}));
    frame();
    EXPECT_NEAR(touch.axisRaw("Vertical"), 1.0f, 1e-4);
    // The throttle is released and the brake pressed with no frame between, so the axis must go
    // straight from 1 to -1 with nothing left over from the first finger.
    controls.release(3);
    ASSERT_TRUE(controls.press(4, {brake->rect.x + 2, brake->rect.y + 2}));
    frame();
    EXPECT_NEAR(touch.axisRaw("Vertical"), -1.0f, 1e-4);
    controls.release(4);
    frame();
    EXPECT_EQ(touch.axisRaw("Vertical"), 0.0f);

    // On foot there is nothing to drive: no pedals, and a press where the throttle was
    // throttles nothing (the dash stick has the place back).
    ASSERT_TRUE(session.startScene("gameplay"));
    frame();
    session.runtime()
        .find("GameManager")
        ->findPath("Objective/Start")
        ->getComponent<Button>()
        ->click();
    frame();
    frame();
    ASSERT_TRUE(controls.shown());
    EXPECT_FALSE(controls.active(*gas) || controls.active(*brake));
    // The point is two pixels inside the bottom right corner of the throttle's rectangle. The
    // result of the press is not checked, as another control may take it; only the axis matters.
    controls.press(5, {gas->rect.x + gas->rect.width - 2, gas->rect.y + gas->rect.height - 2});
    frame();
    EXPECT_EQ(touch.axisRaw("Vertical"), 0.0f);
    controls.release(5);
}

TEST(DesktopWindow, TheInterfaceFollowsTheWindowsSize) {
    RuntimeOptions runtime;
    runtime.assetDir = CANOPY_GAME_ASSET_DIR;
    runtime.headless = false;
    runtime.echoLog = false;
    DesktopOptions options;
    // A fixed frame time makes game time independent of the machine, and with vsync off the loop
    // below does not wait for the display.
    options.fixedFrameTime = 1.0 / 60.0;
    options.sound = false;
    options.vsync = false;
    DesktopSession session(runtime, options);
    ASSERT_TRUE(session.startScene("gameplay"));
    session.requestWindowSize(1024, 768);
    Vector2 size;
    // The window system may apply the new size some time after the request, so frames are run
    // until the session reports it. The limit is 200 rounds of at least 5 ms, about a second,
    // after which the assertion below fails.
    for (int i = 0; i < 200 && !(size == Vector2{1024, 768}); ++i) {
        session.beginFrame();
        session.runtime().frame(session.frameTime());
        session.present();
        size = session.screenSize();
        ::usleep(5000);
    }
    ASSERT_EQ(size, (Vector2{1024, 768})) << "the window reports its new size";
    EXPECT_EQ(session.runtime().app().screenWidth(), 1024);
    EXPECT_EQ(session.picture().width, 1024);
    // The pause button, anchored to the top right, followed the screen's edge.
    const Interface& ui = session.runtime().service<Interface>();
    SceneObject* pause = session.runtime().find("GameManager")->findChild("PauseButton");
    ASSERT_NE(pause, nullptr);
    const Rect r = ui.placement(*pause->getComponent<Button>()).rect;
    // The button keeps 20 reference pixels from the right edge: at a scale of 0.8 that is 16, so
    // its right side lies at 1008.
    EXPECT_NEAR(r.x + r.width, 1024 - 20 * 0.8f, 0.01f);
    const OnScreenControl* dash = session.controls().find("Dash");
    ASSERT_NE(dash, nullptr);
    EXPECT_LE(dash->rect.x + dash->rect.width, 1024.0f) << "the controls follow too";
}

TEST(DesktopWindow, TheWheelScrollsTheLevelRowRolledOrPushedSideways) {
    ScenarioWindow window;
    DesktopSession& session = window.session;
    const auto frame = [&] { window.frame(); };
    ASSERT_TRUE(session.startScene("AllScenes"));
    frame();
    SceneObject* hub = session.runtime().find("Hub");
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->findPath("MainMenu/Play")->getComponent<Button>()->click());
    frame();
    auto* row = hub->findPath("LevelSelection/Row")->getComponent<ScrollView>();
    ASSERT_TRUE(row && row->visible());
    row->setHorizontalNormalizedPosition(0.5f);
    const Vector2 over = centreOf(session.runtime().service<Interface>().placement(*row).rect);
    const auto wheel = [&](float x, float y, bool flipped) {
        // The event starts zeroed and only the precise amounts are filled in, so the whole-number
        // wheel fields stay 0. The pointer is put on the middle of the row so that the row is what
        // gets scrolled.
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<int>(over.x);
        e.wheel.mouseY = static_cast<int>(over.y);
        // SDL_PushEvent returns 1 when the event was queued. A failure here leaves only the
        // lambda, and the test goes on to its next check.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        frame();
    };
    const struct {
        float x, y;
        bool flipped;
        // Rolling up (y = 1) or pushing left (x = -1) moves toward the start, the opposite toward
        // the end. A flipped direction reverses both, so y = 1 flipped goes toward the end.
        int toward; // -1: toward the start, 1: toward the end.
    } cases[] = {{0, 1, false, -1},  {0, -1, false, 1}, {1, 0, false, 1},
                 {-1, 0, false, -1}, {0, 1, true, 1},   {1, 0, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.flipped ? ", flipped" : ""));
        // Each case starts from the middle, which leaves room to move either way and keeps the
        // cases independent of each other.
        row->setHorizontalNormalizedPosition(0.5f);
        wheel(c.x, c.y, c.flipped);
        const float moved = row->horizontalNormalizedPosition() - 0.5f;
        // Multiplying by the expected sign lets one check serve both directions: a move of -0.05
        // toward the start gives 0.05 and passes, while a move the wrong way or none at all fails.
        EXPECT_GT(moved * static_cast<float>(c.toward), 0.01f);
    }
}

} // namespace
} // namespace canopy
