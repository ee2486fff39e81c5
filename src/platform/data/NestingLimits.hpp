#pragma once
// The nesting limits of scene, template and asset files (kMaxObjectDepth objects,
// kMaxValueDepth levels inside one field value), checked on the JSON before any of the
// recursive readers (or a copy of a value) meets it.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace canopy::platform {

/// A whole scene or template document; raises LoadError naming `file`.
void checkDocumentNesting(const nlohmann::json& document, const std::string& file);
/// A data asset's "fields" object.
void checkFieldsNesting(const nlohmann::json& fields, const std::string& file);

} // namespace canopy::platform
