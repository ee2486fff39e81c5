#pragma once
// The bot's hands on the touch-control layer: the axes it steers, the buttons and emulated
// keys it holds, and taps of the pointer at a point (down for one sample, up the next). It
// is one more input source beside the others; each sample is also kept as a recording line
// when recording. Depends on the input-source interface and the recording format.

#include "app/autoplay/Recording.hpp"
#include "platform/input/InputSource.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class BotInput : public InputSource {
public:
    /// 0 lets go of the axis.
    void setAxis(std::string_view name, float value);
    void holdButton(std::string_view name, bool held);
    /// Down in the next sample only.
    void tapButton(std::string_view name);
    void holdKey(std::string_view name, bool held);
    /// Moves the pointer there with the primary button down for the next sample; it lets go
    /// in the sample after, so a second tap needs a sample in between.
    void tapAt(Vector2 point);
    /// Lets go of every axis, button and key.
    void releaseAll();

    void startRecording() { recording_ = true; }
    const std::vector<std::string>& recorded() const { return lines_; }

    void sample(InputSample& out) override;

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> buttons_, keys_, taps_;
    std::optional<Vector2> pointer_;
    int pointerDown_ = 0; // Samples the primary button is still to be held.
    bool recording_ = false;
    std::vector<std::string> lines_;
};

} // namespace canopy
