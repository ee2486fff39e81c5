// The loading screen's background load, as tools read it through the registry.

#include "frontend/LoadingManager.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Builds a loading screen by hand and follows a single load from before its first frame until the
// new scene stands in its place. The load's state is read as text through the type registry, as a
// tool would, and the manager's own members are used only for set-up.
TEST(LoadingManager, ItsBackgroundLoadReadsAsNoneThenLoading) {
    auto runtime = makeRuntime();
    runtime->scenes().readBuildList();
    SceneObject& screen = runtime->createObject("Loading");
    auto& manager = screen.addComponent<LoadingManager>();
    manager.LevelName = "gameplay";
    manager.loadingSlider =
        Ref<Slider>(&runtime->createObject("Bar", &screen).addComponent<Slider>());
    manager.loadingText = Ref<Text>(&runtime->createObject("Status", &screen).addComponent<Text>());

    const TypeInfo* type = TypeRegistry::global().find("LoadingManager");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field("asyncOper");
    ASSERT_NE(field, nullptr);
    auto read = [&] { return field->get(type->instanceOf(manager)).as<std::string>(); };

    EXPECT_EQ(read(), "none");
    runtime->frame(kFrame); // starts the load
    EXPECT_EQ(read(), "loading");
    // Through the registry the field can be read but not written: set refuses and returns false.
    EXPECT_FALSE(field->set(type->instanceOf(manager), Value("done")));
    // The load ends by replacing the loading screen with the new scene.
    const Ref<LoadingManager> screenAlive(&manager);
    // The reference turns false once the manager is destroyed. The cap of 120 frames keeps a load
    // that never finishes from hanging the test.
    for (int i = 0; i < 120 && screenAlive; ++i) {
        runtime->frame(kFrame);
    }
    EXPECT_FALSE(screenAlive);
    ASSERT_NE(runtime->activeScene(), nullptr);
    EXPECT_EQ(runtime->activeScene()->name(), "gameplay");
}

} // namespace
} // namespace canopy::test
