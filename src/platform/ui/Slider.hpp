#pragma once
// A slider widget: a value kept within [minValue, maxValue], optionally whole numbers only.
// Health bars over trees and stones and loading bars are sliders. A value written straight
// into the field (a scene file, a tool) is brought into range when it is read.
// Depends on Widget.

#include "platform/ui/Widget.hpp"

namespace canopy {

class Slider : public Widget {
public:
    static void describe(TypeBuilder<Slider>& t);

    float value() const { return constrain(value_); }
    void setValue(float value) { value_ = constrain(value); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changing a bound brings the value back into the new range.
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);
    /// The value as a fraction of the range, 0 at minValue; 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

protected:
    void onCreate() override { value_ = constrain(value_); }

private:
    float constrain(float value) const;

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
};

} // namespace canopy
