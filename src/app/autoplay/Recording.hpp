#pragma once
// What a bot's run held on the touch layer, frame by frame, and the scripted source that plays
// it back. A recording is a text file:
//
//   canopy recording 1
//   seed 7
//   dt 0.016666666666666666
//   levels 1-3                  (as --levels wrote it, or "levels all")
//   screen 1280x720
//   f                           one line per frame, in order: what the source held
//   f a:Horizontal=0.5 a:Vertical=1 b:AttackR k:Q p:640,360 d:0
//
// Frame tokens: `a:NAME=VALUE` an axis, `b:NAME` a button, `k:NAME` an emulated key, `K:NAME`
// a device keyboard key, `p:X,Y` the pointer (screen pixels), `d:DIGITS` the pointer buttons
// held, `c:NAME` a connected controller. Names escape `%`, space, `:`, `=` and `,` (and any
// byte outside printable ASCII) as `%XX`. Numbers are written so that they read back exactly.
// Depends on LevelSpan and the input-source interface.

#include "app/autoplay/LevelSpan.hpp"
#include "platform/input/InputSource.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace canopy::autoplay {

struct RecordingHeader {
    std::uint64_t seed = 0;
    double frameTime = 1.0 / 60.0;
    std::optional<LevelSpan> levels; // Empty: the whole game.
    int screenWidth = 1280;
    int screenHeight = 720;
    bool operator==(const RecordingHeader&) const = default;
};

struct Recording {
    RecordingHeader header;
    std::vector<InputSample> frames;
};

/// The header's lines; then each frame's line follows as it is played.
void writeHeader(std::ostream& out, const RecordingHeader& header);
void writeFrame(std::ostream& out, const InputSample& held);
void writeRecording(std::ostream& out, const Recording& recording);

struct RecordingRead {
    std::optional<Recording> recording; // Empty when the text is not a recording.
    std::string error;                  // "line N: what is wrong"
};
RecordingRead readRecording(std::istream& in);

/// Plays a recording's frames: each sample reports the next frame, then nothing once all
/// were played.
class ReplayInput : public InputSource {
public:
    explicit ReplayInput(std::vector<InputSample> frames) : frames_(std::move(frames)) {}

    /// What the next sample reports (empty once finished).
    const InputSample& held() const;
    bool finished() const { return next_ >= frames_.size(); }
    std::size_t framesPlayed() const { return next_; }
    void sample(InputSample& out) override;

private:
    std::vector<InputSample> frames_;
    std::size_t next_ = 0;
    InputSample none_;
};

} // namespace canopy::autoplay
