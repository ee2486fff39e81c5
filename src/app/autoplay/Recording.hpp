#pragma once
// The text form of what the bot held on the touch-control layer, one frame a line, after a
// header with the run's seed, frame time and levels, so a run can be played back without
// the bot and compared. Line: "axes NAME:VALUE ... | buttons NAME ... | keys NAME ... |
// pointer X Y DOWN" (DOWN three 0/1 digits for the pointer buttons, "pointer -" for none).
// Numbers are written shortest-exact, so a line read back is the sample written.
// Depends on the input-source interface only.

#include "platform/input/InputSource.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace canopy {

struct RecordingHeader {
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;
    int firstLevel = 1;
    int lastLevel = 10;
    bool operator==(const RecordingHeader&) const = default;
};

std::string recordingHeaderLine(const RecordingHeader& header);
std::optional<RecordingHeader> parseRecordingHeader(std::string_view line);

std::string recordLine(const InputSample& sample);
/// Empty when the line is not one `recordLine` writes.
std::optional<InputSample> parseRecordLine(std::string_view line);

/// Plays a recording back: one recorded sample per frame, then nothing held.
class ReplayInput : public InputSource {
public:
    explicit ReplayInput(std::vector<InputSample> samples) : samples_(std::move(samples)) {}

    void sample(InputSample& out) override;
    bool finished() const { return next_ >= samples_.size(); }

private:
    std::vector<InputSample> samples_;
    std::size_t next_ = 0;
};

/// Reads a whole recording; on a bad line, `error` names its number and nothing is kept.
bool readRecording(std::istream& in, RecordingHeader& header, std::vector<InputSample>& samples,
                   std::string& error);

} // namespace canopy
