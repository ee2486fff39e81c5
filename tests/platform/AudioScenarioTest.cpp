// The audio expectations of scenario files, on a small scene built in code: a music object
// that plays on activation and a manager that holds a reference to it.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "support/ScenarioText.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <iostream>

namespace canopy::test {
namespace {

// Stands in for a manager that keeps its audio source in a field, so that a script can reach the
// source through the reference and not only by the name of its object.
class MusicHolder : public Component {
public:
    static void describe(TypeBuilder<MusicHolder>& t) {
        // The registered name is the last part of the path the scripts use,
        // AudioScenarioMusicHolder.mAudioSource.
        t.field("mAudioSource", &MusicHolder::mAudioSource);
    }
    Ref<AudioSource> mAudioSource;
};
const TypeRegistration<MusicHolder> holderType("AudioScenarioMusicHolder");

struct AudioScenario : ::testing::Test {
    std::unique_ptr<Runtime> rt = makeRuntime();

    AudioScenario() {
        rt->addService(std::make_unique<Audio>(*rt));
        SceneObject& music = rt->createObject("Music");
        // The source starts when its object is activated, so the object stays inactive until the
        // clip is set. On an active object the source would come up with no clip, and the first
        // play the scripts count would be missing.
        music.setActive(false);
        auto& source = music.addComponent<AudioSource>();
        source.setClip(rt->assets().get<AudioClip>("audio/levelComplete.json"));
        music.setActive(true);
        rt->createObject("Manager").addComponent<MusicHolder>().mAudioSource = source;
    }

    // Gives 0 when every line held, 1 when an expectation failed and 2 when a line could not be
    // understood; the reason goes into report.
    int run(const std::string& text, std::string& report) {
        return runScenarioText(*rt, "audio.scn", text, report);
    }
};

TEST_F(AudioScenario, PlayingAndPlayCounts) {
    std::string report;
    // The activation is play 1, and the two calls of play make 2 and 3. Stopping or changing the
    // clip adds nothing to the count. The looping clip must still sound after 30 s.
    const int status = run(R"(
expect playing Music
expect playing AudioScenarioMusicHolder.mAudioSource
expect plays Music:AudioSource 1
expect clip Music audio/levelComplete.json
until silent Music within 2
call Music:AudioSource.play
expect playing Music
expect plays Music 2
call Music:AudioSource.stop
expect silent Music
set Music:AudioSource.clip audio/jungleTheme.json
set Music:AudioSource.loop true
call Music:AudioSource.play
wait 30
expect playing Music
expect plays Music 3
)",
                           report);
    EXPECT_EQ(status, 0) << report;
}

TEST_F(AudioScenario, FailuresAndMalformedLines) {
    struct Case {
        const char* script;
        int status;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"expect plays Music 2", 1, "1 play(s)"},
        {"expect silent Music", 1, "playing"},
        {"expect playing Manager", 1, "no AudioSource"},
        {"expect playing Nobody", 1, "did not resolve"},
        {"expect plays Music two", 2, "count"},
        {"expect playing", 2, "argument"},
    };
    // All the scripts run on the same runtime, one after another. The first needs exactly one play
    // and the second needs the music still sounding, so no script before them may start, stop or
    // outlast it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string report;
        EXPECT_EQ(run(c.script, report), c.status);
        EXPECT_NE(report.find(c.mentions), std::string::npos) << report;
    }
}

} // namespace
} // namespace canopy::test
