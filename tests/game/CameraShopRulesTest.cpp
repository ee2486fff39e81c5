// The arithmetic and edge cases of the cameras and the shop: the offset turn and the clamped
// ease, the stand behind a facing and the zoom within bounds, the drag's bound test, the card
// buttons for each owned flag, the carousel's steps, a camera whose target goes, the player
// registry outliving its manager, and the references each component marks as required.

#include "app/GameRuntime.hpp"
#include "cameras/CameraController.hpp"
#include "cameras/CameraDragMove.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/PlayerInstanceManager.hpp"
#include "shop/SelectionManager.hpp"
#include "shop/ShopSlot.hpp"
#include "support/TestRuntime.hpp"
#include "vehicles/VehicleController.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Most camera, drag and carousel rules are checked by calling static functions with tables of
// inputs and worked results, no scene needed. Where the outcome hangs on objects being shown,
// destroyed or loaded, a test builds its own runtime and steps it by hand. The registration test
// reads the global type registry instead, and the player registry test reads a static handle that
// outlives the runtime's objects. The helper here compares vectors axis by axis, so a failure
// names the axis that is off; callers pass a looser tolerance where their expected values are
// rounded.
void expectNear(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(FollowCamera, TurnsTheOffsetAboutUpWithPositiveDegreesFromZTowardsX) {
    struct Case {
        Vector3 offset;
        float degrees;
        Vector3 turned;
    };
    // Height passes through unchanged; the ground part turns as x' = x cos + z sin and z' = z cos
    // - x sin. For (0, 4, -8) at 90 degrees that gives x' = -8 and z' = 0. The last row pins the
    // sign: +x goes to -z, not +z.
    const Case cases[] = {
        {{0, 0, 1}, 90, {1, 0, 0}},   {{0, 4, -8}, 90, {-8, 4, 0}}, {{0, 4, -8}, -90, {8, 4, 0}},
        {{0, 4, -8}, 180, {0, 4, 8}}, {{3, 1, 0}, 360, {3, 1, 0}},  {{0, 4, -8}, 0, {0, 4, -8}},
        {{1, 0, 0}, 90, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A failure inside expectNear reports the helper's own line, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(c.degrees);
        expectNear(CameraController::turnedOffset(c.offset, c.degrees), c.turned);
    }
}

TEST(FollowCamera, EasesByTheFractionClampedToZeroAndOne) {
    const Vector3 from{0, 0, 0};
    const Vector3 to{10, -20, 4};
    struct Case {
        float fraction;
        Vector3 at;
    };
    // A quarter of the way to (10, -20, 4) is (2.5, -5, 1). A fraction of 1.5, as a long frame
    // could produce, must land on the target rather than overshoot it, and a negative one must not
    // back away.
    const Case cases[] = {{0.25f, {2.5f, -5, 1}}, {1, to}, {1.5f, to}, {0, from}, {-0.5f, from}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        expectNear(CameraController::eased(from, to, c.fraction), c.at);
    }
}

TEST(FollowCamera, StandsBehindTheFacingFlattenedOntoTheGround) {
    struct Case {
        Vector3 forward;
        Vector3 offset; // 8 behind, 4 above.
    };
    // The facing is scaled back to unit length after its height is dropped. (0.6, -0.8, 0)
    // flattens to (0.6, 0, 0); without rescaling the camera would stand 4.8 behind instead of 8.
    // Straight down leaves nothing to rescale, so that row expects the same stand as a facing of
    // +z.
    const Case cases[] = {
        {{0, 0, 1}, {0, 4, -8}},
        {{1, 0, 0}, {-8, 4, 0}},
        {{0, 0, -1}, {0, 4, 8}},
        {{0.6f, -0.8f, 0}, {-8, 4, 0}}, // Tipped forward.
        {{0, -1, 0}, {0, 4, -8}},       // Straight down: behind along -z.
        {{0.7071f, 0, 0.7071f}, {-5.6569f, 4, -5.6569f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        // The diagonal row is written to four decimals (8 x 0.7071 = 5.657), too coarse for the
        // default tolerance.
        expectNear(CameraController::behind(c.forward, 8, 4), c.offset, 1e-3f);
    }
}

TEST(FollowCamera, ZoomsAlongTheOffsetWithinItsBounds) {
    struct Case {
        float pinch;
        float length; // Of an offset 8.944 long (0, 4, -8), within 3 to 16.
    };
    // The length is divided by the pinch, then clamped: 8.944 / 2 = 4.472, 8.944 / 4 = 2.236 is
    // raised to 3, and 8.944 / 0.5 = 17.889 is cut to 16. Zero and negative pinches leave the
    // offset as it was, which also keeps the division away from zero.
    const Case cases[] = {{1, 8.944f}, {2, 4.472f},  {4, 3},         {0.5f, 16},
                          {0, 8.944f}, {-1, 8.944f}, {1.25f, 7.155f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pinch);
        const Vector3 zoomed = CameraController::zoomed({0, 4, -8}, c.pinch, 3, 16);
        EXPECT_NEAR(zoomed.magnitude(), c.length, 1e-3f);
        // In (0, 4, -8) the depth is twice the height, so this ratio holds at any length as long
        // as the whole vector is scaled, not one axis clamped alone.
        EXPECT_NEAR(zoomed.y * 2, -zoomed.z, 1e-4f) << "the direction is kept";
    }
}

TEST(FollowCamera, HoldsStillOnceItsTargetIsDestroyed) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    SceneObject& target = runtime->createObject("Target");
    // The test never assigns cameraTarget; the tag is the only link it sets up between the camera
    // and this object.
    target.setTag("Player");
    SceneObject& cameraObject = runtime->createObject("Camera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<CameraController>();
    camera.offsetDistance = 8;
    camera.offsetHeight = 4;
    camera.smoothing = 5;
    runtime->frame(kFrame);
    // The jump gives the camera somewhere to go, and the pose below is taken after a single frame
    // of following it.
    target.transform().setPosition({5, 0, 0});
    runtime->frame(kFrame);
    const Vector3 before = cameraObject.transform().position();
    const Quaternion facing = cameraObject.transform().rotation();
    // The reference must not be used past this point, since the object goes away while the frames
    // below run.
    runtime->destroy(target);
    for (int i = 0; i < 10; ++i) {
        runtime->frame(kFrame);
    }
    EXPECT_FALSE(camera.cameraTarget);
    expectNear(cameraObject.transform().position(), before);
    // The rotation is compared exactly, without a tolerance: the camera has to leave its facing
    // alone, not work out nearly the same one again.
    EXPECT_EQ(cameraObject.transform().rotation(), facing);
}

TEST(PlayerRegistry, ReadsNoneOnceItsManagerIsGone) {
    auto runtime = makeRuntime();
    SceneObject& holder = runtime->createObject("Holder");
    auto& manager = holder.addComponent<PlayerInstanceManager>();
    // No frame has run yet, so the manager must register itself as it is added, not at its first
    // update.
    EXPECT_EQ(PlayerInstanceManager::instance.get(), &manager);
    runtime->destroy(holder);
    // The handle is read after a frame has followed the destroy; nothing here promises that it is
    // already empty between the two calls.
    runtime->frame(kFrame);
    EXPECT_EQ(PlayerInstanceManager::instance.get(), nullptr);
}

TEST(DragPan, TestsTheBoundBeforeTheStepInTheStepsDirection) {
    struct Case {
        float x, step;
        bool allowed;
    };
    // The present position is tested, not the one the step leads to: at 9.9 a step of 0.5 is
    // allowed and ends at 10.4, past the bound of 10. From there outward steps are refused but
    // inward ones still pass, so the camera cannot get stuck. A zero step is judged against the
    // lower bound, hence refused at -10 and allowed at 0.
    const Case cases[] = {
        {9.9f, 0.5f, true}, {10, 0.5f, false},    {10.4f, 0.5f, false},
        {10, -0.5f, true},  {-9.9f, -0.5f, true}, {-10, -0.5f, false},
        {-10, 0.5f, true},  {0, 0, true},         {-10, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraDragMove::stepAllowed(c.x, c.step, -10, 10), c.allowed)
            << "x " << c.x << ", step " << c.step;
    }
}

TEST(VehicleDrive, PedalsGiveFourOrSixWheelsWorthAndBrakeBeforeReversing) {
    // The controller stands alone, with no scene object or runtime, so pedals() must depend on
    // nothing but its arguments and the fields set here.
    VehicleController drive;
    drive.wheelForce = 1000;
    drive.brakeForce = 80;
    struct Case {
        float throttle, speed;
        int wheels;
        float engine, brake;
    };
    // Engine force is throttle x wheelForce x wheels: 0.5 x 1000 x 4 = 2000. Negative throttle at
    // speed 5 brakes in proportion instead (0.5 x 80 = 40) with no engine force, while at 0.2 the
    // vehicle already counts as slow enough to reverse. A throttle of 2 is held to 1, giving 4000
    // and not 8000; zero throttle coasts with neither force.
    const Case cases[] = {
        {1, 0, 4, 4000, 0},    {1, 0, 6, 6000, 0},   {0.5f, 3, 4, 2000, 0},
        {-1, 5, 4, 0, 80},     {-0.5f, 5, 6, 0, 40}, {-1, 0.2f, 4, -4000, 0},
        {-1, -3, 6, -6000, 0}, {2, 0, 4, 4000, 0},   {0, 5, 4, 0, 0},
    };
    for (const Case& c : cases) {
        const VehicleController::Pedals p = drive.pedals(c.throttle, c.speed, c.wheels);
        EXPECT_FLOAT_EQ(p.engine, c.engine) << c.throttle << " at " << c.speed;
        EXPECT_FLOAT_EQ(p.brake, c.brake) << c.throttle << " at " << c.speed;
    }
}

TEST(ShopCards, ShowTheButtonsForEachOwnedFlag) {
    auto runtime = makeRuntime();
    SceneObject& buy = runtime->createObject("Buy");
    SceneObject& play = runtime->createObject("Play");
    SceneObject& price = runtime->createObject("Price");
    const ShopSlot card{.buyButton = buy, .playButton = play, .priceTag = price};
    struct Case {
        int flag;
        bool buyShown, playShown, priceShown;
    };
    // Each case starts from the opposite of what a purchase shows: buy and price hidden,
    // play shown, so the price tag's "not touched" shows too.
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, false, true, false},
                          {-1, false, true, false}};
    for (const Case& c : cases) {
        buy.setActive(false);
        play.setActive(true);
        price.setActive(false);
        card.showOwned(c.flag);
        EXPECT_EQ(buy.activeSelf(), c.buyShown) << c.flag;
        EXPECT_EQ(play.activeSelf(), c.playShown) << c.flag;
        EXPECT_EQ(price.activeSelf(), c.priceShown) << c.flag;
    }
    // In the table, flag -1 ends just as it began, which setting the buttons for an owned vehicle
    // would also give. Starting from the opposite state shows that -1 really leaves all three
    // alone.
    buy.setActive(true);
    play.setActive(false);
    price.setActive(true);
    card.showOwned(-1);
    EXPECT_TRUE(buy.activeSelf());
    EXPECT_FALSE(play.activeSelf());
    EXPECT_TRUE(price.activeSelf());
}

TEST(Carousel, StepsWrapAroundItsThreePositions) {
    // Positions outside 0 to 2 go to the far end instead of being reduced modulo 3: -4 modulo 3 is
    // 2, whose left would be 1, yet 2 is expected; likewise 7 would give 2 to the right, yet 0 is
    // expected.
    EXPECT_EQ(SelectionManager::leftOf(0), 2);
    EXPECT_EQ(SelectionManager::leftOf(2), 1);
    EXPECT_EQ(SelectionManager::leftOf(-4), 2);
    EXPECT_EQ(SelectionManager::rightOf(0), 1);
    EXPECT_EQ(SelectionManager::rightOf(2), 0);
    EXPECT_EQ(SelectionManager::rightOf(7), 0);
}

TEST(Carousel, AFourthEntryIsHiddenByEveryMoveAndAShortListHidesAll) {
    auto runtime = makeRuntime();
    SceneObject& holder = runtime->createObject("Carousel");
    // The holder stays inactive until both lists are filled, so the component finds them complete
    // when it is switched on.
    holder.setActive(false);
    auto& carousel = holder.addComponent<SelectionManager>();
    std::vector<SceneObject*> entries;
    for (const char* name : {"A", "B", "C", "D"}) {
        entries.push_back(&runtime->createObject(name));
        carousel.vehicles.emplace_back(*entries.back());
    }
    // The one description is the same object as the first vehicle, so both lists act on it and the
    // last check covers a description list shorter than the three positions.
    carousel.descriptions = {Ref<SceneObject>(*entries[0])};
    holder.setActive(true);
    // Six moves go twice round the three positions and end where they began; the fourth entry must
    // stay hidden at each stop.
    for (int move = 0; move < 6; ++move) {
        carousel.moveRight();
        EXPECT_FALSE(entries[3]->activeSelf());
    }
    carousel.moveRight(); // To position 1: the one description hides.
    EXPECT_TRUE(entries[1]->activeSelf());
    EXPECT_FALSE(entries[0]->activeSelf());
}

TEST(Carousel, RestoresNormalSpeedWhenTheShopPanelFirstOpens) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    runtime->scenes().load("AllScenes");
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    // Slowed only after the scene has settled, and no frame runs before the check, so opening the
    // panel must itself restore the speed.
    runtime->time().setTimeScale(0.001);
    runtime->find("Hub")->findPath("Shop")->setActive(true);
    EXPECT_DOUBLE_EQ(runtime->time().timeScale(), 1.0);
}

TEST(Registrations, MarkEveryReferenceThePlayReadsAsRequired) {
    // These strings are registry keys and must match the registered spelling and letter case
    // exactly; renaming a type or field there means changing it here.
    const std::pair<const char*, const char*> required[] = {
        {"ObjectLockManager", "outOfCash"},
        {"ObjectLockManager", "plyerCash"},
        {"ObjectLockManager", "buyBTN3"},
        {"ObjectLockManager", "priceBTN4"},
        {"vehicleLockManager", "truckHolder"},
        {"vehicleLockManager", "playBTN2"},
        {"SelectionManager", "vehicles"},
        {"SelectionManager", "levelSelectionScene"},
        {"TruckSwitchManager", "p1"},
        {"TruckSwitchManager", "CarCam"},
        {"TruckSwitchManager", "tlit"},
        {"KestreleSuspension", "wheel"},
        {"SetPosition", "pos"},
        {"RaycastVehicle", "wheels"},
    };
    for (const auto& [type, field] : required) {
        const TypeInfo* info = TypeRegistry::global().find(type);
        // Fatal, because the pointer is dereferenced next; the required flag below is a plain
        // expectation, so one run lists all the unmarked fields.
        ASSERT_NE(info, nullptr) << type;
        const FieldInfo* f = info->field(field);
        ASSERT_NE(f, nullptr) << type << "." << field;
        EXPECT_TRUE(f->required) << type << "." << field;
    }
    // Set at start or optional: never refused at load.
    EXPECT_FALSE(TypeRegistry::global().find("SetPosition")->field("Player")->required);
    EXPECT_FALSE(TypeRegistry::global().find("CameraController")->field("cameraTarget")->required);
    EXPECT_FALSE(TypeRegistry::global().find("VehicleController")->field("power")->required);
}

} // namespace
} // namespace canopy::test
