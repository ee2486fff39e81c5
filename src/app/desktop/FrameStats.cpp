/*
 * Keeps parallel histories of the last 240 frames, turned from seconds into milliseconds on entry.
 * Medians work on a copy, because nth_element reorders its input and the histories must stay
 * oldest first.
 */
#include "app/desktop/FrameStats.hpp"

#include <algorithm>

namespace canopy {

void FrameStats::push(std::vector<double>& list, double ms) {
    if (list.size() == kHistory) {
        list.erase(list.begin());
    }
    list.push_back(ms);
}

void FrameStats::add(double frame, double simulation, double drawing, double hooks) {
    push(frames_, frame * 1000.0);
    push(simulation_, simulation * 1000.0);
    push(drawing_, drawing * 1000.0);
    push(hooks_, hooks * 1000.0);
}

double FrameStats::median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    // With an even count this picks the upper middle: 240 values give index 120.
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

} // namespace canopy
