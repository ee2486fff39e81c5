// The bot's input source and its recordings: what BotInput holds frame by frame, the text
// format read back exactly, malformed recordings refused with their line, and a replay of a
// recording driving the same frames as the bot did, pointer path included.

#include "app/autoplay/Recording.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace canopy::test {
namespace {

using autoplay::BotInput;
using autoplay::LevelSpan;
using autoplay::Recording;
using autoplay::RecordingHeader;
using autoplay::ReplayInput;

// Checks the bot's input from three sides: the samples BotInput yields frame by frame, the text
// form of a recording, and a whole run played twice. For the last, a Stage is driven by live bot
// commands while the samples are collected, these go through the writer and the reader, and a
// second, identical Stage is fed from the result. Both stages keep a journal of what game code
// saw, and equal journals prove the replay. Samples are compared field by field here, with pointer
// coordinates read only when both sides have a pointer.
bool same(const InputSample& a, const InputSample& b) {
    const bool pointer =
        a.pointer.has_value() == b.pointer.has_value() &&
        (!a.pointer || (a.pointer->x == b.pointer->x && a.pointer->y == b.pointer->y));
    return a.axes == b.axes && a.buttons == b.buttons && a.keys == b.keys &&
           a.keyboardKeys == b.keyboardKeys && pointer && a.pointerButtons == b.pointerButtons &&
           a.controllers == b.controllers;
}

// Gives a sample in the recording's own line format, line end included. It serves both to pin that
// format and to make a failed comparison readable.
std::string shown(const InputSample& s) {
    std::ostringstream out;
    autoplay::writeFrame(out, s);
    return out.str();
}

TEST(BotInput, PressesCyclesAndTapsLastTheirFramesAndNoMore) {
    BotInput bot(kFrame);
    InputSample s;
    bot.steer(0.5f, -2);
    bot.pressButton("AttackR");
    bot.holdButton("Shield");
    bot.holdKey("Q");
    bot.cycleWeapon(1);
    // Commands given before a sample gather into the same frame: steering, a press, two holds, a
    // weapon cycle and a tap all show up in the one sample below.
    bot.tap({100, 50});
    EXPECT_TRUE(bot.busy());
    bot.sample(s);
    EXPECT_EQ(s.axes.at("Horizontal"), 0.5f);
    EXPECT_EQ(s.axes.at("Vertical"), -1.0f) << "axes are kept to -1..1";
    EXPECT_EQ(s.axes.at("SwitchLeftRight"), 1.0f);
    EXPECT_TRUE(s.buttons.contains("AttackR") && s.buttons.contains("Shield"));
    ASSERT_TRUE(s.pointer);
    EXPECT_TRUE(s.pointerButtons[0]) << "the finger is down in the first frame";

    bot.cycleWeapon(1); // Refused: the axis must rest a frame between two cycles.
    // The sample is reused without clearing it, so BotInput has to replace what the frame before
    // left there; otherwise the one-frame press would still be seen.
    bot.sample(s);
    EXPECT_FALSE(s.buttons.contains("AttackR")) << "a press lasts one frame";
    EXPECT_TRUE(s.buttons.contains("Shield"));
    EXPECT_FALSE(s.axes.contains("SwitchLeftRight")) << "the cycle axis rests";
    EXPECT_FALSE(s.pointerButtons[0]) << "and is lifted in the second";
    // The lifted finger still reports its place, so the release lands where the press did.
    EXPECT_EQ(s.pointer->x, 100);
    EXPECT_TRUE(s.keys.contains("Q")) << "a held key stays";
    // The shield and the key are still held here, so holds do not count as busy. A loop that waits
    // for busy() to end would otherwise never finish.
    EXPECT_FALSE(bot.busy());

    // Zero is how steering on one axis is let go; the other axis keeps its 0.5.
    bot.steer(0.5f, 0);
    bot.releaseButton("Shield");
    InputSample released;
    bot.sample(released);
    EXPECT_FALSE(released.axes.contains("Vertical")) << "an axis at rest is not reported";
    EXPECT_FALSE(released.buttons.contains("Shield"));

    bot.releaseAll();
    bot.sample(s);
    EXPECT_TRUE(s.axes.empty() && s.buttons.empty());
}

TEST(BotInput, ADragMovesAFrameAtATimeAndRestsBeforeItLetsGo) {
    BotInput bot(0.05);
    bot.drag({200, 100}, {100, 100}, 4);
    std::vector<InputSample> frames;
    // Sampling is what moves the gesture on, so the loop ends once the lifting frame has been
    // taken.
    while (bot.busy()) {
        frames.emplace_back();
        bot.sample(frames.back());
    }
    // Down at the start, four moves, a rest of at least 0.1 s (three frames of 0.05), lifted.
    ASSERT_EQ(frames.size(), 1u + 4u + 3u + 1u);
    EXPECT_EQ(frames[0].pointer->x, 200);
    // The 100 to travel are split over 4 moves of 25, giving x = 175, 150, 125 and 100 in frames 1
    // to 4.
    EXPECT_EQ(frames[1].pointer->x, 175);
    EXPECT_EQ(frames[4].pointer->x, 100);
    // Stops one short of the end: the last frame is the lift, and the resting frames 5 to 7 must
    // still have the finger down.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].pointerButtons[0]) << "frame " << i;
    }
    EXPECT_FALSE(frames.back().pointerButtons[0]);
}

TEST(Recording, WrittenAndReadBackItIsTheSame) {
    InputSample pinned;
    pinned.axes = {{"Horizontal", 0.1f}, {"Vertical", -1}};
    pinned.buttons = {"AttackR", "Jump"};
    pinned.keys = {"Q"};
    pinned.pointer = Vector2{640.5f, 360};
    pinned.pointerButtons[0] = true;
    // Pins the text itself, which a round trip alone can't do, since writer and reader could
    // change together. The float 0.1f must come out as 0.1 and not as a longer decimal.
    EXPECT_EQ(shown(pinned),
              "f a:Horizontal=0.1 a:Vertical=-1 b:AttackR b:Jump k:Q p:640.5,360 d:0\n");

    Recording r;
    // The largest 64-bit unsigned value: a reader going through a signed or floating type would
    // not give it back.
    r.header = {.seed = 18446744073709551615ull,
                .frameTime = 1.0 / 60.0,
                .levels = LevelSpan{3, 7},
                .screenWidth = 2340,
                .screenHeight = 1080};
    // Frame 0 stays empty on purpose of the round trip: a frame that holds nothing still takes up
    // its turn and may not be dropped.
    r.frames.resize(3);
    // Values with no exact short decimal, to show that the text carries enough digits to restore
    // the same float; same() compares without a tolerance.
    r.frames[1].axes = {{"Horizontal", 0.1f}, {"Vertical", -0.333333343f}};
    // The names contain a space, which parts the tokens of a line, and the marks that the format
    // itself uses, so they come back whole only if the writer escapes them.
    r.frames[1].buttons = {"AttackR", "Climb Off Top", "odd%:=,name"};
    r.frames[1].keys = {"Q", "LeftShift"};
    // Kept apart from the keys above; a reader that merged the two sets would fail the comparison.
    r.frames[1].keyboardKeys = {"F"};
    r.frames[1].pointer = Vector2{640.25f, 1e-7f};
    r.frames[1].pointerButtons = {true, false, true};
    r.frames[1].controllers = {"Pad 1"};
    // A pointer outside the screen with no button down is a valid frame too.
    r.frames[2].pointer = Vector2{-3, 7};

    for (const auto& levels :
         {std::optional<LevelSpan>{LevelSpan{3, 7}}, std::optional<LevelSpan>{}}) {
        // The same recording is written once with a span of levels and once without, and a missing
        // span must come back as missing.
        r.header.levels = levels;
        std::stringstream text;
        autoplay::writeRecording(text, r);
        const autoplay::RecordingRead back = autoplay::readRecording(text);
        ASSERT_TRUE(back.recording) << back.error << "\n" << text.str();
        EXPECT_EQ(back.recording->header, r.header);
        ASSERT_EQ(back.recording->frames.size(), r.frames.size());
        for (std::size_t i = 0; i < r.frames.size(); ++i) {
            EXPECT_TRUE(same(back.recording->frames[i], r.frames[i]))
                << "frame " << i << ": " << shown(back.recording->frames[i]);
        }
    }

    std::stringstream headerOnly;
    // The loop's last pass left the levels empty, so this header is one without a span.
    autoplay::writeHeader(headerOnly, r.header);
    const autoplay::RecordingRead bare = autoplay::readRecording(headerOnly);
    ASSERT_TRUE(bare.recording) << bare.error;
    EXPECT_EQ(bare.recording->header, r.header);
    EXPECT_TRUE(bare.recording->frames.empty()) << "a recording of no frames is its header";
}

TEST(Recording, AMalformedRecordingIsRefusedNamingItsLine) {
    const std::string header =
        "canopy recording 1\nseed 1\ndt 0.02\nlevels 1-10\nscreen 1280x720\n";
    // The header cases go down line by line, as its fields have a fixed order: a screen line in
    // the place of the levels is refused. They also set limits: dt above 0, levels from 1 to 10 in
    // rising order, a screen with no zero side. The frame cases cover an axis beyond 1, a pointer
    // with one coordinate, a button index past 2, empty names and unknown marks.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: not a recording"},
        {"canopy recording 2\n", "line 1: not a recording"},
        {"recording\n", "line 1: not a recording"},
        {"canopy recording 1\nseed x\n", "line 2: bad seed"},
        {"canopy recording 1\nseed -1\n", "line 2: bad seed"},
        {"canopy recording 1\nseed 1\n", "line 3: the header ends before \"dt\""},
        {"canopy recording 1\nseed 1\ndt 0\n", "line 3: bad dt"},
        {"canopy recording 1\nseed 1\ndt 0.02\nlevels 0-3\n", "line 4: bad levels"},
        {"canopy recording 1\nseed 1\ndt 0.02\nlevels 4-2\n", "line 4: bad levels"},
        {"canopy recording 1\nseed 1\ndt 0.02\nlevels 11\n", "line 4: bad levels"},
        {"canopy recording 1\nseed 1\ndt 0.02\nscreen 1x1\n", "line 4: expected \"levels"},
        {"canopy recording 1\nseed 1\ndt 0.02\nlevels all\nscreen 0x720\n", "line 5: bad screen"},
        {header + "f\nx\n", "line 7: a frame line starts with \"f\""},
        {header + "f a:Horizontal=2\n", "line 6: bad frame token \"a:Horizontal=2\""},
        {header + "f b:Bad%4\n", "line 6: bad frame token"},
        {header + "f p:1\n", "line 6: bad frame token"},
        {header + "f d:3\n", "line 6: bad frame token"},
        {header + "f z:what\n", "line 6: bad frame token"},
        {header + "\n", "line 6: a frame line starts with \"f\", got \"\""},
        {header + "g\n", "line 6: a frame line starts with \"f\", got \"g\""},
        {header + "f x\n", "line 6: bad frame token \"x\""},
        {header + "f a:H=x\n", "line 6: bad frame token \"a:H=x\""},
        {header + "f a::1\n", "line 6: bad frame token \"a::1\""},
        {header + "f b:\n", "line 6: bad frame token \"b:\""},
        {header + "f d:012x\n", "line 6: bad frame token \"d:012x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        const autoplay::RecordingRead read = autoplay::readRecording(in);
        EXPECT_FALSE(read.recording);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the table may leave out the tail of a message.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
    }
    // Cuts the good header off just before its levels line, keeping the first three lines, and
    // puts a one-level line in its place.
    std::istringstream single(header.substr(0, header.find("levels")) + "levels 4\nscreen 8x6\n");
    const autoplay::RecordingRead one = autoplay::readRecording(single);
    ASSERT_TRUE(one.recording) << one.error;
    EXPECT_EQ(one.recording->header.levels, (LevelSpan{4, 4})) << "a single number is one level";
}

TEST(Recording, AReplayPlaysItsFramesInTurnAndHoldsNothingAfterTheEnd) {
    // Three frames: an empty one, a press, and an axis with a pointer. The empty one comes first,
    // so skipping it would shift the other two and fail the checks in turn.
    std::istringstream in("canopy recording 1\nseed 1\ndt 0.02\nlevels all\nscreen 1280x720\n"
                          "f\nf b:Jump\nf a:Horizontal=1 p:3,4\n");
    const autoplay::RecordingRead read = autoplay::readRecording(in);
    ASSERT_TRUE(read.recording) << read.error;
    ASSERT_EQ(read.recording->frames.size(), 3u) << "a bare \"f\" is a frame that holds nothing";
    ReplayInput replay(read.recording->frames);
    InputSample s;
    replay.sample(s);
    EXPECT_TRUE(s.axes.empty() && s.buttons.empty() && !s.pointer);
    // Cleared before the next call, so whatever is found afterwards was put there by that call.
    s.clear();
    replay.sample(s);
    EXPECT_TRUE(s.buttons.contains("Jump"));
    s.clear();
    replay.sample(s);
    EXPECT_EQ(s.axes.at("Horizontal"), 1);
    // True as soon as the last frame has been handed out, with no further sample needed to notice
    // the end.
    EXPECT_TRUE(replay.finished());
    s.clear();
    replay.sample(s);
    EXPECT_TRUE(s.axes.empty() && s.buttons.empty() && !s.pointer) << "nothing held after the end";
}

// ---------------------------------------------------------------------------------------
// A replay drives the same frames.

/// Writes what the game sees of the touch layer each frame, and counts the clicks it gets.
class InputJournal : public Component {
public:
    // The button in Stage binds to this method by the text "Clicked", so it has to be registered
    // under that name.
    static void describe(TypeBuilder<InputJournal>& t) { t.operations<&InputJournal::Clicked>(); }
    void Clicked() { lines.push_back("clicked"); }
    std::vector<std::string> lines;

protected:
    void onUpdate() override {
        const TouchControls& c = runtime().service<TouchControls>();
        std::ostringstream line;
        // Takes raw and smoothed axes, press edges and the pointer, so a replay that is one frame
        // late changes the text. The stream's default of six significant digits sets how small a
        // difference can be and still show.
        line << c.axisRaw("Horizontal") << ' ' << c.axisSmoothed("Vertical") << ' '
             << c.buttonDown("AttackR") << c.buttonUp("AttackR") << c.keyDown("Q") << ' '
             << c.axisRaw("SwitchLeftRight") << ' ' << c.pointerPosition().x << ','
             << c.pointerPosition().y << ' ' << c.pointerButton(0);
        // The scroll position depends on the whole drag so far, so it catches a pointer path that
        // went astray in an earlier frame.
        if (const ScrollView* row = runtime().findComponent<ScrollView>()) {
            line << " row " << row->horizontalNormalizedPosition();
        }
        lines.push_back(line.str());
    }
    void onGui() override {
        // An immediate-mode button answers true in the frame it is clicked, so the click lands in
        // the same list as the frame lines and its order among them is compared too.
        if (runtime().service<ImmediateGui>().button({1000, 600, 200, 80}, "Climb")) {
            lines.push_back("climb");
        }
    }
};
const TypeRegistration<InputJournal> journalType("AutoplayTestInputJournal");

/// A small screen: a button, a scroll row with content to drag, the journal.
struct Stage {
    Stage() {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        // Must come before the button's binding below, which takes this pointer as its target.
        journal = &rt->createObject("Journal").addComponent<InputJournal>();
        Button& play = rt->createObject("Play").addComponent<Button>();
        play.setRect({100, 100, 200, 60});
        CallBinding call;
        call.target = Ref<Component>(journal);
        call.operation = "Clicked";
        play.addOnClick(call);
        ScrollView& row = rt->createObject("Row").addComponent<ScrollView>();
        row.setRect({0, 400, 600, 120});
        // Three times the row's width, leaving 1200 to scroll.
        row.setContentWidth(1800);
        // Gives the widgets a first frame before any pointer arrives. It adds to the journal as
        // well, equally in both stages.
        rt->frame(0);
    }
    /// Plays `frames` frames from `source`: between frames the pointer path gets what the
    /// next sample reports, as the bot's host hands it over.
    std::vector<InputSample> play(std::function<const InputSample&()> held,
                                  std::function<void(int)> think, int frames) {
        PointerRelay relay(*rt);
        std::vector<InputSample> seen;
        for (int i = 0; i < frames; ++i) {
            // The order within a turn matters: commands first, then a copy of what they lead to,
            // then the pointer path, and last the frame that takes the sample. Copying after the
            // frame would record the following sample.
            think(i);
            seen.push_back(held());
            relay.forward(held());
            rt->frame(kFrame);
        }
        return seen;
    }
    std::unique_ptr<Runtime> rt = makeRuntime();
    InputJournal* journal = nullptr;
};

TEST(Recording, AReplayOfTheBotsInputsDrivesTheSameFrames) {
    Stage bot;
    // The service takes ownership and gives back a reference to the base type; the cast is sound
    // because the object was made as a BotInput on the same line.
    auto& input = static_cast<BotInput&>(
        bot.rt->service<TouchControls>().addSource(std::make_unique<BotInput>(kFrame)));
    const auto think = [&](int frame) {
        switch (frame) {
        case 2:
            input.steer(1, 0.5f);
            break;
        case 5:
            input.pressButton("AttackR");
            break;
        case 6:
            input.pressKey("Q");
            input.cycleWeapon(-1);
            break;
        case 8:
            // Inside the button, which covers x 100 to 300 and y 100 to 160.
            input.tap({200, 130});
            break; // The button.
        case 12:
            // Inside the drawn control, which covers x 1000 to 1200 and y 600 to 680.
            input.tap({1100, 640});
            break; // The drawn "Climb".
        case 16:
            // Starts and ends inside the row and goes 300 to the left in 10 moves, 30 a frame,
            // which pulls later content into view.
            input.drag({500, 460}, {200, 460}, 10);
            break; // The row.
        case 40:
            input.releaseAll();
            break;
        default:
            break;
        }
    };
    Recording recording;
    // Only the frames are filled in; the header keeps its default values, which must therefore be
    // ones the reader accepts.
    recording.frames = bot.play([&]() -> const InputSample& { return input.held(); }, think, 60);
    // Without these checks two journals in which nothing happened would also be equal. They make
    // sure that the click, the drawn button and the drag took effect in the first run.
    ASSERT_EQ(std::count(bot.journal->lines.begin(), bot.journal->lines.end(), "clicked"), 1);
    ASSERT_EQ(std::count(bot.journal->lines.begin(), bot.journal->lines.end(), "climb"), 1);
    ASSERT_GT(bot.rt->findComponent<ScrollView>()->horizontalNormalizedPosition(), 0.1f)
        << "the drag scrolled the row";

    std::stringstream text;
    autoplay::writeRecording(text, recording);
    autoplay::RecordingRead read = autoplay::readRecording(text);
    ASSERT_TRUE(read.recording) << read.error;

    Stage replay;
    // The frames are moved out of the read result, which must not be used for them afterwards.
    auto& source = static_cast<ReplayInput&>(replay.rt->service<TouchControls>().addSource(
        std::make_unique<ReplayInput>(std::move(read.recording->frames))));
    // Nothing thinks here: the recorded frames are the sole input. The frame count must match the
    // first run, or the journals would differ in length.
    replay.play([&]() -> const InputSample& { return source.held(); }, [](int) {}, 60);
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(replay.journal->lines, bot.journal->lines);
}

} // namespace
} // namespace canopy::test
