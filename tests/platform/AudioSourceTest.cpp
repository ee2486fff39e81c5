// Audio sources, clips and the audio service: playing, stopping, looping, activation,
// scene switches, and what the headless output hears.

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/HeadlessAudioOutput.hpp"
#include "platform/audio/WaveFile.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace canopy::test {
namespace {

namespace fs = std::filesystem;

/// A runtime with the audio service, and a way to put a source on a new object.
struct AudioFixture : ::testing::Test {
    // The three members depend on each other in this order: the service needs the runtime, and the
    // output is taken from the service. Members are initialised as declared, so they must not be
    // reordered.
    std::unique_ptr<Runtime> rt = makeRuntime();
    Audio& audio = rt->addService(std::make_unique<Audio>(*rt));
    HeadlessAudioOutput& output = *audio.outputAs<HeadlessAudioOutput>();

    // The object is inactive while the source is set up, so its activation at the end sees the
    // clip and both flags. With playOnAwake and a clip, the source is already playing when this
    // returns.
    AudioSource& source(const std::string& name, AssetRef<AudioClip> clip, bool playOnAwake,
                        bool loop = false, SceneObject* parent = nullptr) {
        SceneObject& o = rt->createObject(name, parent);
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.setClip(std::move(clip));
        s.setPlayOnAwake(playOnAwake);
        s.setLoop(loop);
        o.setActive(true);
        return s;
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) {
            rt->frame(dt);
        }
    }
};

struct PlayCase {
    const char* name;
    bool loop;
    double timeScale;
    // With a 0.5 s clip, four frames reach 0.4 s and five reach the end. The looping case runs 2.3
    // s, well into its fifth round.
    int frames; // Of 0.1 s, after play() on a 0.5 s clip.
    bool playing;
};

TEST_F(AudioFixture, ClipsRunForTheirLengthOfRealTime) {
    const std::vector<PlayCase> cases = {
        {"still playing just before the end", false, 1, 4, true},
        {"ends after its length", false, 1, 5, false},
        {"a paused game does not hold the clip", false, 0, 5, false},
        {"a slowed game does not stretch the clip", false, 0.001, 5, false},
        {"a looping clip goes on", true, 1, 23, true},
    };
    const auto clip = AudioClip::tone(440, 0.5f);
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, as they all share one runtime. Scales of 0 and 0.001 would keep
        // a clip that followed game time from ending within five frames.
        rt->time().setTimeScale(c.timeScale);
        AudioSource& s = source(c.name, clip, false, c.loop);
        s.play();
        EXPECT_TRUE(s.isPlaying());
        frames(c.frames);
        EXPECT_EQ(s.isPlaying(), c.playing);
        // The last entry belongs to this case, because each case starts exactly one voice.
        EXPECT_EQ(output.plays().back().stopped, !c.playing)
            << "the voice is released at the end of the frame in which the clip ran out";
        // The looping and unfinished cases are still sounding here. For the others this is a stop
        // on a source that has already ended, which must change nothing.
        s.stop();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(output.plays().back().stopped);
    }
}

TEST_F(AudioFixture, PlayRestartsFromTheStartAndCountsEachStart) {
    AudioSource& s = source("music", AudioClip::tone(220, 1), false);
    s.play();
    frames(3);
    EXPECT_NEAR(s.playbackTime(), 0.3, 1e-6);
    // The old voice has to be stopped and a second one started, so the output lists two plays.
    // Each start counts, even one that interrupts another.
    s.play();
    EXPECT_NEAR(s.playbackTime(), 0, 1e-9) << "play() while playing starts over";
    EXPECT_EQ(s.playCount(), 2);
    ASSERT_EQ(output.plays().size(), 2u);
    EXPECT_TRUE(output.plays()[0].stopped) << "the restarted voice is not left sounding";
    EXPECT_FALSE(output.plays()[1].stopped);
    // 0.9 s after the restart, and 1.2 s after the first play. A clip that still ended by its
    // first start would already be silent; one more frame completes the full second.
    frames(9);
    EXPECT_TRUE(s.isPlaying()) << "the restart runs its full length";
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakePlaysAtEveryActivationAndDeactivationStops) {
    // The clip lasts 5 s and no frame is run in this test, so a silence found below can only come
    // from deactivating or disabling, not from the clip running out.
    AudioSource& s = source("line", AudioClip::tone(300, 5), true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 1);

    // Hiding and showing the object starts the line over.
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(output.soundingVoices(), 0u);
    s.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 2);

    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // A refused play is not counted either, so the count stays at 2.
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source does not play";
    EXPECT_EQ(s.playCount(), 2);

    AudioSource& quiet = source("quiet", AudioClip::tone(300, 5), false);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(quiet.playCount(), 0);
}

TEST_F(AudioFixture, ClipChangesAndMissingClips) {
    // Activation with playOnAwake but without a clip is not an error: nothing reaches the output
    // and no play is counted.
    AudioSource& s = source("manager", nullptr, true);
    EXPECT_FALSE(s.isPlaying()) << "no clip, nothing to play";
    EXPECT_EQ(s.playCount(), 0);
    EXPECT_TRUE(output.plays().empty());

    const auto music = AudioClip::tone(200, 10);
    const auto jingle = AudioClip::tone(800, 1);
    s.setClip(music);
    s.play();
    s.setClip(jingle);
    // Setting a clip stops the old sound but does not start the new one; that takes the play()
    // below.
    EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one";
    s.play();
    ASSERT_EQ(output.plays().size(), 2u);
    EXPECT_EQ(output.plays()[1].clip, jingle);
    EXPECT_TRUE(output.plays()[0].stopped);

    s.setVolume(0.25f);
    EXPECT_FLOAT_EQ(output.plays()[1].settings.volume, 0.25f) << "volume applies while playing";

    // A scenario's `set REF.clip none` writes the field without going through setClip.
    ASSERT_TRUE(s.type().field("clip")->set(&s, Value(std::shared_ptr<Asset>())));
    EXPECT_FALSE(s.isPlaying());
    // The source reports silence at once, but since the field was written directly, nothing has
    // told the output yet. The voice is released when the next frame runs.
    rt->frame(0.1);
    EXPECT_TRUE(output.plays()[1].stopped);
}

TEST_F(AudioFixture, SurvivingSourceKeepsPlayingAcrossASceneSwitch) {
    // A minute long and looping, so neither source can end by itself during the few frames of this
    // test.
    const auto music = AudioClip::tone(200, 60, Waveform::Triangle);
    AudioSource& kept = source("Music", music, true, true);
    AudioSource& left = source("Ambience", music, true, true);
    rt->keepAcrossLoads(kept.object());
    // The reference turns false once its source is destroyed. The plain reference left dangles
    // after the switch and must not be used from there on, which is why the checks go through
    // leftRef and the output.
    const Ref<AudioSource> leftRef(left);
    frames(2);

    RuntimeInternals(*rt).switchScene(std::make_unique<Scene>("next", 1), {});
    frames(2);
    EXPECT_FALSE(leftRef) << "the old scene's source is gone";
    EXPECT_TRUE(kept.isPlaying());
    EXPECT_EQ(kept.playCount(), 1) << "the survivor is not restarted";
    // The order is that of the two starts above, the kept source first. A third entry would mean
    // that the survivor had been started again.
    ASSERT_EQ(output.plays().size(), 2u);
    EXPECT_FALSE(output.plays()[0].stopped);
    EXPECT_TRUE(output.plays()[1].stopped) << "destroying a source silences it";
}

/// An asset folder of its own, for clip files.
struct AudioClipFiles : ::testing::Test {
    // The name of the running test is part of the path, so the tests of this fixture do not write
    // into each other's folder.
    fs::path dir =
        fs::temp_directory_path() /
        ("canopy-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates dir as well as the audio folder in it. Writing does not create folders, so the files
    // of a test have to go into one of these two.
    AudioClipFiles() { fs::create_directories(dir / "audio"); }
    ~AudioClipFiles() override { fs::remove_all(dir); }

    void write(const std::string& path, const std::string& text) {
        std::ofstream(dir / path) << text;
    }
};

TEST_F(AudioClipFiles, GeneratedClipsReadTheirNotesAndRejectBadValues) {
    write("audio/tune.json", R"({"type": "AudioClip", "fields": {"waveform": "square",
        "notes": [[440, 0.25], [0, 0.5], [660, 0.25]], "volume": 0.5}})");
    AssetLibrary assets(dir);
    const auto tune = assets.get<AudioClip>("audio/tune.json");
    // 0.25 + 0.5 + 0.25 s. A note of frequency 0 is a rest and counts toward the length like the
    // others.
    EXPECT_DOUBLE_EQ(tune->length(), 1.0) << "notes without a length last as long as the notes";

    const PcmBuffer pcm = tune->render(8000);
    ASSERT_EQ(pcm.samples.size(), 8000u);
    float peak = 0;
    for (float s : pcm.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-6f) << "volume is the peak";
    // Sample 3000 at 8000 per second is 0.375 s into the clip, inside the rest that lasts from
    // 0.25 to 0.75 s.
    EXPECT_EQ(pcm.samples[3000], 0.0f) << "a rest is silent";

    struct Bad {
        const char* fields;
        // The text that the error must contain, so that the author of a clip learns which value to
        // change. Notes are counted from 0: notes[1] is the second one, whose length is 0.
        const char* names;
    };
    const std::vector<Bad> bad = {
        {R"({"frequency": 440, "length": -1})", "length"},
        {R"({"frequency": 440, "length": 1, "volume": 2})", "volume"},
        {R"({"frequency": 0, "length": 1})", "frequency"},
        {R"({"notes": [[440, 0.5], [220, 0]]})", "notes[1]"},
        {R"({"file": "audio/x.wav", "notes": [[440, 1]]})", "notes"},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].fields);
        // Each case gets a file name of its own, so no load can be answered from an earlier case.
        const std::string path = "audio/bad" + std::to_string(i) + ".json";
        write(path, std::string(R"({"type": "AudioClip", "fields": )") + bad[i].fields + "}");
        try {
            assets.load(path);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(bad[i].names), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioClipFiles, ToneHasItsPitch) {
    const PcmBuffer pcm = AudioClip::tone(100, 1)->render(8000);
    int crossings = 0;
    for (std::size_t i = 1; i < pcm.samples.size(); ++i) {
        // Adds 1 whenever two neighbouring samples lie on different sides of zero. An exact 0
        // counts as positive, so passing through it is counted once and not twice.
        crossings += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
    }
    // A tone crosses zero twice in each period, so 100 Hz over one second gives 200. The margin of
    // 2 covers the first and last sample.
    EXPECT_NEAR(crossings, 200, 2);
}

TEST_F(AudioClipFiles, WaveFileClipsTakeTheirLengthFromTheFile) {
    // 3000 samples at 4000 per second make the 0.75 s expected below. The clip file gives no
    // length, so the value can come only from the wave file.
    PcmBuffer written{4000, std::vector<float>(3000)};
    for (std::size_t i = 0; i < written.samples.size(); ++i) {
        written.samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    ASSERT_TRUE(WaveFile::write(dir / "audio/hit.wav", written));
    write("audio/hit.json", R"({"type": "AudioClip", "fields": {"file": "audio/hit.wav"}})");
    // Begins like a wave file but holds no valid content after that, so it passes a look at the
    // first bytes and fails when it is read in full.
    write("audio/broken.wav", "RIFF....WAVEjunk");
    write("audio/broken.json", R"({"type": "AudioClip", "fields": {"file": "audio/broken.wav"}})");

    RuntimeOptions o = quietOptions();
    o.assetDir = dir;
    Runtime rt(o);
    rt.addService(std::make_unique<Audio>(rt));
    auto& s = rt.createObject("hit").addComponent<AudioSource>();
    s.setPlayOnAwake(false);
    s.setClip(rt.assets().get<AudioClip>("audio/hit.json"));
    s.play();
    EXPECT_DOUBLE_EQ(s.clip()->length(), 0.75);
    // Rendered at the rate of the file, so the samples correspond one to one and can be compared
    // by index. The small tolerance allows for rounding in the stored format.
    const PcmBuffer read = s.clip()->render(4000);
    ASSERT_EQ(read.samples.size(), written.samples.size());
    EXPECT_NEAR(read.samples[100], written.samples[100], 1e-4f);

    s.setClip(rt.assets().get<AudioClip>("audio/broken.json"));
    // Loading the clip's description and setting it both succeed; the broken wave file comes to
    // light only when the clip is played. The error reaches the caller of play().
    EXPECT_THROW(s.play(), LoadError);
}

// Goes through the clips of the asset folder itself, so a new clip is covered without a change
// here.
TEST(AudioAssets, OurClipsLoad) {
    AssetLibrary assets(quietOptions().assetDir);
    for (const auto& entry : fs::directory_iterator(assets.root() / "audio")) {
        // Skips whatever is not a clip description, such as wave files. Subfolders are not
        // entered.
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string path = "audio/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        const auto clip = assets.get<AudioClip>(path);
        // Some clips take their length from notes or from a wave file, so asking for it checks
        // more than the description.
        EXPECT_GT(clip->length(), 0);
    }
}

} // namespace
} // namespace canopy::test
