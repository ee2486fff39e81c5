#pragma once
// The second pass over a read document: every reference written in it must lead to an object
// of the same document (and, for component references and call bindings, to one with a
// component of the right type). A fault raises LoadError naming the file and the field.

#include "platform/data/SceneDocument.hpp"

#include <string>
#include <vector>

namespace canopy::platform {

void checkReferences(const std::string& file, const std::vector<ObjectSpec>& roots);

/// The spec's first component of the type or one derived from it, or null.
const ComponentSpec* findComponentOf(const ObjectSpec& spec, const TypeInfo& wanted);

} // namespace canopy::platform
