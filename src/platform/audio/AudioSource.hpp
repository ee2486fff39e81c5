#pragma once
// A sound player on a scene object: a clip (settable at run time), whether it plays when
// the object is activated, whether it loops, and its volume. It plays through the Audio
// service when the runtime has one; a non-looping clip stops after its length of unscaled
// time. A source on an object that survives scene loads keeps playing across the load.

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioOutput.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Audio;

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    const AssetRef<AudioClip>& clip() const { return clip_; }
    /// Changing the clip stops what the source was playing.
    void setClip(AssetRef<AudioClip> clip);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    /// 0..1; applies at once to what is playing.
    void setVolume(float volume);

    /// Plays the clip from its start, restarting it if it was playing. Does nothing without
    /// a clip or while the source is disabled or its object inactive.
    void play();
    void stop();
    bool isPlaying() const;
    /// Seconds into the clip while playing (wrapping when looping), else 0.
    double playbackTime() const;
    /// How many times the clip has been started since this source was created.
    int playCount() const { return playCount_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Audio;

    double now() const;
    /// Ends the current voice without counting anything.
    void release();

    AssetRef<AudioClip> clip_;
    bool playOnAwake_ = true;
    bool loop_ = false;
    float volume_ = 1;

    bool playing_ = false;
    double startedAt_ = 0;
    VoiceId voice_ = 0;
    int playCount_ = 0;
};

} // namespace canopy
