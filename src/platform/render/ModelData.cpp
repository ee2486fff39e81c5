/*
 * Looks up joints and clips by name with linear searches in which the first match wins.
 */
#include "platform/render/ModelData.hpp"

namespace canopy {

// The result is a position in `joints`, not a node index: with joints {4, 7}, the name of node 7
// gives 1. `nodes` must be the same model's.
int ModelSkin::findJoint(const std::string& name, const std::vector<ModelNode>& nodes) const {
    for (std::size_t j = 0; j < joints.size(); ++j) {
        if (nodes[static_cast<std::size_t>(joints[j])].name == name) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

const ModelClip* ModelData::findClip(const std::string& name) const {
    for (const ModelClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

} // namespace canopy
