#pragma once
// The third pass over a read document: what each component's type requires of its object
// (see TypeInfo): required references set, needed components beside it or above it, a first
// child. The checks that read a built component run when the objects are built
// (scene/SceneBuilder). A fault raises LoadError naming the file and the component.

#include "platform/data/SceneDocument.hpp"

#include <string>
#include <vector>

namespace canopy::platform {

class RequirementChecker {
public:
    /// `openAbove`: the top objects' parents are not known yet (a template on its own).
    RequirementChecker(std::string file, bool openAbove)
        : file_(std::move(file)), openAbove_(openAbove) {}

    void check(const ObjectSpec& spec, const std::string& path);

private:
    void checkComponent(const ObjectSpec& spec, const ComponentSpec& c, const std::string& path);

    /// `note` says which template the object was copied from, if any.
    void checkRequiredField(const ComponentSpec& c, const FieldInfo& f, const std::string& where,
                            const std::string& note) const;

    bool inObjectOrParents(const TypeInfo& wanted) const;

    std::string file_;
    bool openAbove_;
    std::vector<const ObjectSpec*> ancestors_;
};

} // namespace canopy::platform
