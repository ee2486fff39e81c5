/*
 * Registers the label's fields and the names that stand for its alignments.
 */
#include "platform/ui/Text.hpp"

namespace canopy {

template <> const EnumInfo& enumInfo<TextAlignment>() {
    // The numbers follow the order of the enumerators in the header, so reordering those means
    // changing this table too. As a function static it is built on first use, whatever the order
    // of static initialisation.
    static const EnumInfo info{"TextAlignment",
                               {{"UpperLeft", 0},
                                {"UpperCenter", 1},
                                {"UpperRight", 2},
                                {"MiddleLeft", 3},
                                {"MiddleCenter", 4},
                                {"MiddleRight", 5},
                                {"LowerLeft", 6},
                                {"LowerCenter", 7},
                                {"LowerRight", 8}}};
    return info;
}

void Text::describe(TypeBuilder<Text>& t) {
    describeWidget(t);
    t.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize_)
        .field("color", &Text::color_)
        .field("alignment", &Text::alignment_);
}

namespace {
const TypeRegistration<Text> registration("Text");
} // namespace

} // namespace canopy
