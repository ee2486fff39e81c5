#pragma once
// A template file, read and checked once: the object tree that Runtime::instantiate copies
// (projectiles, broken stones) and that scene files place with their own overrides.

#include "platform/data/Asset.hpp"
#include "platform/data/SceneDocument.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class Template : public Asset {
public:
    const ObjectSpec& spec() const { return spec_; }
    static void describe(TypeBuilder<Template>&) {}

private:
    friend class AssetLibrary;
    ObjectSpec spec_;
};

} // namespace canopy
