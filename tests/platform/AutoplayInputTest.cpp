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

bool same(const InputSample& a, const InputSample& b) {
    return a.axes == b.axes && a.buttons == b.buttons && a.keys == b.keys &&
           a.pointer.has_value() == b.pointer.has_value() &&
           (!a.pointer || (a.pointer->x == b.pointer->x && a.pointer->y == b.pointer->y)) &&
           a.pointerButtons == b.pointerButtons;
}

TEST(AutoplayInput, HoldsWhatItIsToldAndTapsForOneSample) {
    BotInput bot;
    bot.startRecording();
    bot.setAxis("Horizontal", 0.1f);
    bot.setAxis("Vertical", -1);
    bot.holdButton("AttackR", true);
    bot.tapButton("Jump");
    bot.holdKey("Q", true);
    bot.tapAt({640.5f, 360});
    std::vector<InputSample> samples(3);
    for (InputSample& s : samples) {
        bot.sample(s);
    }
    bot.setAxis("Vertical", 0);
    bot.holdButton("AttackR", false);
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

    ASSERT_EQ(bot.recorded().size(), 4u);
    EXPECT_EQ(
        bot.recorded()[0],
        "axes Horizontal:0.1 Vertical:-1 | buttons AttackR Jump | keys Q | pointer 640.5 360 100");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto back = parseRecordLine(bot.recorded()[i]);
        ASSERT_TRUE(back) << bot.recorded()[i];
        EXPECT_TRUE(same(*back, samples[i])) << bot.recorded()[i];
    }
}

TEST(AutoplayInput, ARecordingReadsBackOrNamesItsBadLine) {
    const RecordingHeader header{.seed = 42, .dt = 1.0 / 60.0, .firstLevel = 2, .lastLevel = 5};
    EXPECT_EQ(parseRecordingHeader(recordingHeaderLine(header)), header);
    for (const char* bad : {"canopy-recording 1 seed x dt 0.1 levels 1-2",
                            "canopy-recording 1 seed 1 dt 0 levels 1-2",
                            "canopy-recording 1 seed 1 dt 0.1 levels 0-2",
                            "canopy-recording 1 seed 1 dt 0.1 levels 3-2",
                            "canopy-recording 2 seed 1 dt 0.1 levels 1-2", "recording"}) {
        EXPECT_FALSE(parseRecordingHeader(bad)) << bad;
    }
    for (const char* bad :
         {"", "axes | buttons | keys", "axes | buttons | keys | pointer 1 2",
          "axes H:x | buttons | keys | pointer -", "axes :1 | buttons | keys | pointer -",
          "axes | buttons | keys | pointer 1 2 102", "axes | keys | buttons | pointer -",
          "axes | buttons | keys | pointer - | more"}) {
        EXPECT_FALSE(parseRecordLine(bad)) << '"' << bad << '"';
    }
    EXPECT_TRUE(parseRecordLine("axes | buttons | keys | pointer -"));

    std::stringstream file;
    file << recordingHeaderLine(header) << "\n"
         << "axes | buttons Jump | keys | pointer -\n"
         << "axes Horizontal:1 | buttons | keys | pointer 3 4 000\n";
    RecordingHeader readHeader;
    std::vector<InputSample> samples;
    std::string error;
    ASSERT_TRUE(readRecording(file, readHeader, samples, error)) << error;
    EXPECT_EQ(readHeader, header);
    ASSERT_EQ(samples.size(), 2u);
    ReplayInput replay(samples);
    InputSample s;
    replay.sample(s);
    EXPECT_TRUE(s.buttons.contains("Jump"));
    s.clear();
    replay.sample(s);
    EXPECT_EQ(s.axes.at("Horizontal"), 1);
    EXPECT_TRUE(replay.finished());
    s.clear();
    replay.sample(s);
    EXPECT_TRUE(s.axes.empty() && s.buttons.empty() && !s.pointer) << "nothing held after the end";

    std::stringstream broken;
    broken << recordingHeaderLine(header) << "\naxes | buttons | keys | pointer -\nnonsense\n";
    EXPECT_FALSE(readRecording(broken, readHeader, samples, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_TRUE(samples.empty());
}

} // namespace
} // namespace canopy
