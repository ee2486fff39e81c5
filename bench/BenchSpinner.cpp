/*
 * Turns speed into a growing angle, by the runtime's frame step or by a direct spin call, in a
 * class reachable from elsewhere only through its base.
 */
#include "BenchSpinner.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {
namespace {

class Spinner final : public BenchSpinner {
public:
    static void describe(TypeBuilder<Spinner>& t) { t.fields<&Spinner::speed>(); }
    void spin(float dt) override { angle += speed * dt; }

protected:
    // A fixed step of 0.016: at speed 1 each frame adds 0.016.
    void onUpdate() override { angle += speed * 0.016f; }
};
const TypeRegistration<Spinner> spinnerType("BenchSpinner");

} // namespace

BenchSpinner& addBenchSpinner(SceneObject& object) {
    return object.addComponent<Spinner>();
}

} // namespace canopy
