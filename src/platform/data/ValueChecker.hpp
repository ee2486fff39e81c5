#pragma once
// The check of one field value written in a scene, template or asset file against the type
// the registry gives the field: its JSON shape, numbers that fit, enumeration names, the
// assets it names (loaded here) and the operations its call bindings name. A fault raises
// LoadError naming the file, where in it and the problem.

#include "platform/registry/TypeInfo.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace canopy {
class Asset;
class AssetLibrary;
} // namespace canopy

namespace canopy::platform {

struct ParseContext {
    std::string file; // As reported in errors.
    AssetLibrary& assets;
    bool allowSceneRefs = true;
};

class ValueChecker {
public:
    ValueChecker(ParseContext& ctx, std::string where) : ctx_(ctx), where_(std::move(where)) {}

    /// Checks the shape of `v` against `type`; loads referenced assets into `assets`.
    void check(const nlohmann::json& v, const FieldType& type,
               std::vector<std::shared_ptr<Asset>>& assets);

    [[noreturn]] void fail(const std::string& problem) const;

private:
    void require(bool ok, const char* problem) const;

    void checkEnum(const nlohmann::json& v, const EnumInfo& e) const;

    void checkNumbers(const nlohmann::json& v, std::size_t min, std::size_t max,
                      const char* problem) const;

    void checkAsset(const nlohmann::json& v, const FieldType& type,
                    std::vector<std::shared_ptr<Asset>>& assets) const;

    void checkCall(const nlohmann::json& v, std::vector<std::shared_ptr<Asset>>& assets);

    ParseContext& ctx_;
    std::string where_;
};

/// Whole numbers beyond an int would wrap, numbers beyond a float read as infinite.
bool fitsInt(const nlohmann::json& v);
bool fitsFloat(const nlohmann::json& v);
/// An [x, y, z] of numbers that fit a float.
Vector3 readVector(const nlohmann::json& v, const std::string& file, const std::string& where);

} // namespace canopy::platform
