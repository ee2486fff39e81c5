#pragma once
// Lights a level's destinations one after another: any zone may ask for the next one
// (requestNext, the registered class-wide `destbool`), and in its next frame the manager
// activates the next destination of its list.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class DestinationManager : public Component {
public:
    static void describe(TypeBuilder<DestinationManager>& t);

    /// Request to light the next destination; requests before the next frame merge.
    static inline bool nextRequested = false;
    static void requestNext();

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
