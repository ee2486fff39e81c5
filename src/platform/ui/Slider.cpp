/*
 * Registers the slider's fields and brings the stored value back through constrain() whenever a
 * bound or the whole-number rule changes.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

void Slider::describe(TypeBuilder<Slider>& t) {
    describeWidget(t);
    t.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("wholeNumbers", &Slider::wholeNumbers_);
}

void Slider::setMinValue(float minValue) {
    minValue_ = minValue;
    value_ = constrain(value_);
}

void Slider::setMaxValue(float maxValue) {
    maxValue_ = maxValue;
    // The stored value itself is cut, so raising the bound again does not restore it: 8 cut to 5
    // stays 5.
    value_ = constrain(value_);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    value_ = constrain(value_);
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    // Bounds in reverse order still work: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return span == 0 ? 0.0f : (value() - minValue_) / span;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

float Slider::constrain(float value) const {
    // Bounds written in either order still make a range; rounding first keeps a whole
    // number inside a range with fractional ends.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    if (wholeNumbers_) {
        // Halves round away from zero, so 2.5 becomes 3.
        value = std::round(value);
    }
    return std::clamp(value, lo, hi);
}

namespace {
const TypeRegistration<Slider> registration("Slider");
} // namespace

} // namespace canopy
