#pragma once
// Frame times of the window: the last few hundred frames (whole frame, simulation, the
// components' hooks within it, drawing) for the F3 overlay and the benchmark's median. Plain
// data, no library headers.

#include <cstddef>
#include <vector>

namespace canopy {

class FrameStats {
public:
    static constexpr std::size_t kHistory = 240;

    /// Seconds of one whole frame, of its Runtime::frame, of its drawing and of the
    /// components' hooks inside Runtime::frame.
    void add(double frame, double simulation, double drawing, double hooks);
    std::size_t count() const { return frames_.size(); }
    /// Medians over the kept history, in milliseconds; 0 with no history.
    double medianFrameMs() const { return median(frames_); }
    double medianSimulationMs() const { return median(simulation_); }
    double medianDrawingMs() const { return median(drawing_); }
    double medianHooksMs() const { return median(hooks_); }
    /// Oldest first, in milliseconds.
    const std::vector<double>& frameHistoryMs() const { return frames_; }

private:
    static double median(std::vector<double> values);
    static void push(std::vector<double>& list, double ms);

    std::vector<double> frames_, simulation_, drawing_, hooks_;
};

} // namespace canopy
