#pragma once
// Lights a level's destinations one after another: any zone may raise `destbool`, and in
// its next frame the manager activates the next destination of its list.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class DestinationManager : public Component {
public:
    static void describe(TypeBuilder<DestinationManager>& t);

    /// Request to light the next destination; requests before the next frame merge.
    static inline bool destbool = false;

    std::vector<Ref<SceneObject>> dest;
    int startindex = 0;

    void activator();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    int destCounter = 0;
};

} // namespace canopy
