// The bot's input source and its recording: what it holds each sample, taps that last one
// sample, and the recording's text form, read back to the same samples or refused by line.

#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Recording.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace canopy {
namespace {

using autoplay::BotInput;
using autoplay::RecordingHeader;
using autoplay::ReplayInput;

// The presence check comes before the coordinates because reading through an empty optional is
// undefined: once both sides agree, testing a.pointer alone is enough. Axes and coordinates are
// compared exactly, with no tolerance, so a value such as 0.1f has to survive being written as
// text and parsed again.
bool same(const InputSample& a, const InputSample& b) {
    return a.axes == b.axes && a.buttons == b.buttons && a.keys == b.keys &&
           a.pointer.has_value() == b.pointer.has_value() &&
           (!a.pointer || (a.pointer->x == b.pointer->x && a.pointer->y == b.pointer->y)) &&
           a.pointerButtons == b.pointerButtons;
}

// The text already ends in a newline, so frames can be put one after another behind a header
// without a separator.
std::string line(const InputSample& s) {
    std::ostringstream out;
    autoplay::writeFrame(out, s);
    return out.str();
}

// A sixtieth of a second has no exact decimal form, so comparing a read header with this one also
// checks that the frame time is written with enough digits.
const RecordingHeader kHeader{
    .seed = 42, .frameTime = 1.0 / 60.0, .levels = autoplay::LevelSpan{2, 5}};

TEST(AutoplayInput, HoldsWhatItIsToldAndTapsForOneSample) {
    BotInput bot(1.0 / 60.0);
    bot.steer(0.1f, -1);
    bot.holdButton("AttackR");
    bot.pressButton("Jump");
    bot.holdKey("Q");
    bot.tap({640.5f, 360});
    std::vector<InputSample> samples(3);
    // Nothing is told to the bot between these samples, so a difference between the first and the
    // second comes only from taps running out.
    for (InputSample& s : samples) {
        bot.sample(s);
    }
    // Steering with 0 takes the vertical axis out of the sample altogether; it is not kept as an
    // entry of value 0.
    bot.steer(0.1f, 0);
    bot.releaseButton("AttackR");
    InputSample last;
    bot.sample(last);

    EXPECT_EQ(samples[0].axes.at("Horizontal"), 0.1f);
    EXPECT_TRUE(samples[0].buttons.contains("Jump"));
    EXPECT_FALSE(samples[1].buttons.contains("Jump")) << "a tap is one sample";
    EXPECT_TRUE(samples[1].buttons.contains("AttackR"));
    EXPECT_TRUE(samples[0].pointerButtons[0]);
    EXPECT_FALSE(samples[1].pointerButtons[0]) << "the pointer lets go after one sample";
    ASSERT_TRUE(samples[1].pointer);
    EXPECT_EQ(samples[1].pointer->x, 640.5f) << "and stays where it tapped";
    EXPECT_TRUE(samples[2].keys.contains("Q"));
    EXPECT_FALSE(last.axes.contains("Vertical"));
    EXPECT_FALSE(last.buttons.contains("AttackR"));

    // Held and tapped inputs look alike in the text. The tap shows as p: for the place and d: for
    // the pointer button that is down.
    EXPECT_EQ(line(samples[0]),
              "f a:Horizontal=0.1 a:Vertical=-1 b:AttackR b:Jump k:Q p:640.5,360 d:0\n");
    std::stringstream file;
    autoplay::writeHeader(file, kHeader);
    for (const InputSample& s : samples) {
        file << line(s);
    }
    const autoplay::RecordingRead back = autoplay::readRecording(file);
    ASSERT_TRUE(back.recording) << back.error;
    ASSERT_EQ(back.recording->frames.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_TRUE(same(back.recording->frames[i], samples[i])) << line(samples[i]);
    }
}

TEST(AutoplayInput, ARecordingReadsBackOrNamesItsBadLine) {
    const auto read = [](const std::string& text) {
        std::istringstream in(text);
        return autoplay::readRecording(in);
    };
    std::ostringstream header;
    autoplay::writeHeader(header, kHeader);
    // The bare header must be accepted first; otherwise the bad frames below, which are appended
    // to it, could be refused because of the header.
    const auto headerOnly = read(header.str());
    ASSERT_TRUE(headerOnly.recording) << headerOnly.error;
    EXPECT_EQ(headerOnly.recording->header, kHeader);
    // Each text ends with its bad line: a seed that is no number, a zero time step, a range
    // starting below level 1, a range running backwards, another format number, and a wrong first
    // line.
    for (const char* bad : {"canopy recording 1\nseed x\n", "canopy recording 1\nseed 1\ndt 0\n",
                            "canopy recording 1\nseed 1\ndt 0.1\nlevels 0-2\n",
                            "canopy recording 1\nseed 1\ndt 0.1\nlevels 3-2\n",
                            "canopy recording 2\n", "recording\n"}) {
        EXPECT_FALSE(read(bad).recording) << bad;
    }
    // The empty string appends a blank line, which is refused, while a lone "f" is accepted
    // further down as a frame with nothing held.
    for (const char* bad : {"", "f a:H=x", "f a::1", "f p:1", "f d:012x", "f b:", "g", "f x"}) {
        EXPECT_FALSE(read(header.str() + bad + "\n").recording) << '"' << bad << '"';
    }
    EXPECT_TRUE(read(header.str() + "f\n").recording);

    const auto file = read(header.str() + "f b:Jump\nf a:Horizontal=1 p:3,4\n");
    ASSERT_TRUE(file.recording) << file.error;
    ASSERT_EQ(file.recording->frames.size(), 2u);
    ReplayInput replay(file.recording->frames);
    InputSample s;
    replay.sample(s);
    EXPECT_TRUE(s.buttons.contains("Jump"));
    // Clearing between samples makes sure that what is found next was put there by that frame and
    // was not left over from the one before.
    s.clear();
    replay.sample(s);
    EXPECT_EQ(s.axes.at("Horizontal"), 1);
    // The replay counts as finished once its last frame has been handed out, without needing a
    // further call.
    EXPECT_TRUE(replay.finished());
    s.clear();
    replay.sample(s);
    EXPECT_TRUE(s.axes.empty() && s.buttons.empty() && !s.pointer) << "nothing held after the end";

    // Lines are counted from the top of the file: the header takes five, "f" is the sixth and
    // "nonsense" the seventh.
    const auto broken = read(header.str() + "f\nnonsense\n");
    EXPECT_FALSE(broken.recording);
    EXPECT_NE(broken.error.find("line 7"), std::string::npos) << broken.error;
}

} // namespace
} // namespace canopy
