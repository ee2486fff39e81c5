#pragma once
// A collider's Bullet shape, built from what its component describes with the object's scale
// applied, and the volume a body weighs its colliders by.

#include "platform/physics/bullet/ColliderRecord.hpp"

namespace canopy::platform {

/// Builds the record's shape (and mesh) afresh and notes what it was built from.
void buildShape(ColliderRecord& c);

/// The shape's volume; a mesh, a surface, has none.
float shapeVolume(const ColliderShape& s);

} // namespace canopy::platform
