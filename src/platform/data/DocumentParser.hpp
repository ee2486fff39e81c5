#pragma once
// Reads the objects of a scene or template file into checked specs: plain objects and
// template instances (the template read, its instance's children, extra children and
// overrides applied), their pose, components and fields, each field checked by ValueChecker.
// A fault raises LoadError naming the file, the object path and the field.

#include "platform/data/SceneDocument.hpp"
#include "platform/data/ValueChecker.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>

namespace canopy::platform {

class DocumentParser {
public:
    explicit DocumentParser(ParseContext ctx) : ctx_(std::move(ctx)) {}

    /// Parses one object entry (plain or template instance) whose path will be
    /// joinDocumentPath(parentPath, name); `base` is the prefix that references written in this
    /// entry are relative to.
    ObjectSpec parseObject(const nlohmann::json& j, const std::string& parentPath,
                           const std::string& base, const std::string* nameOverride = nullptr);

private:
    ObjectSpec parsePlain(const nlohmann::json& j, const std::string& parentPath,
                          const std::string& base, const std::string* nameOverride);

    ObjectSpec parseInstance(const nlohmann::json& j, const std::string& parentPath,
                             const std::string& base);

    /// Extra children placed under a child of the template: {"Reveal": [ entries ]}.
    void addChildrenUnder(ObjectSpec& spec, const nlohmann::json& under, const std::string& path,
                          const std::string& base);

    /// What plain objects and template instances share: the known keys, the pose, extra
    /// components and children.
    void readBody(const nlohmann::json& j, const std::set<std::string, std::less<>>& known,
                  ObjectSpec& spec, const std::string& path, const std::string& base);

    void readPose(const nlohmann::json& j, ObjectSpec& spec, const std::string& path) const;

    ComponentSpec parseComponent(const nlohmann::json& c, const std::string& path,
                                 const std::string& base);

    void setField(ComponentSpec& spec, const std::string& path, const std::string& name,
                  const nlohmann::json& value, const std::string& base);

    nlohmann::json readTemplateDocument(const std::string& templatePath,
                                        const std::string& parentPath);

    /// Overrides are written "childPath:Type.field" (an empty child path is the instance),
    /// or "childPath:active" for a child's saved active flag.
    void applyOverrides(ObjectSpec& spec, const nlohmann::json& overrides, const std::string& path,
                        const std::string& base);

    static ObjectSpec* findSpec(ObjectSpec& root, const std::string& relative);

    ParseContext ctx_;
    std::set<std::string> templateStack_;
    int depth_ = 0; // Objects entered above the one being read.
};

} // namespace canopy::platform
