// Navigation: which colliders the mesh is baked from, when it is baked, agents walking it,
// and the baked-mesh cache in the data folder.

#include "platform/navigation/Navigation.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshObstacle.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;
// Simulated seconds passed to each rt->frame() call, so 60 frames are one second of game time at
// time scale 1, however long the test really takes.
constexpr double kFrame = 1.0 / 60.0;

/// An axis-aligned box collider, so these tests need nothing of the physics world.
class TestBox : public Collider {
public:
    // Full edge lengths, not half extents, in the object's local space. appendWorldTriangles()
    // halves them around center_ and then applies the transform.
    Vector3 size = Vector3::one();

    // Writes the base class's flag directly, so a test can turn an already built ground into a
    // trigger.
    void makeTrigger() { isTrigger_ = true; }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size;
        return s;
    }
    // Appends 8 corners and 36 indices (12 triangles) to whatever the buffers already hold. The
    // indices start at `base`, the vertex count on entry, so several colliders can share one pair
    // of buffers; without it a second box would point at the first box's corners.
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override {
        const int base = static_cast<int>(vertices.size());
        // The bits of i choose the side on each axis: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
        // (binary 101) is +x, -y, +z. The face table below depends on this numbering.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                 (i & 4 ? 0.5f : -0.5f) * size.z);
            vertices.push_back(transform().transformPoint(center_ + corner));
        }
        // Each row walks round one face's edge, so neighbouring entries share an edge of the box.
        // All six are wound alike: for the top face {2, 3, 7, 6}, the cross product of 2->3 and
        // 2->7 points down, into the box. Reordering a single row would make that face disagree
        // with the others about which way it looks.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        // Splits the quad along the diagonal from its first to its third corner: {2, 3, 7, 6}
        // becomes triangles 2-3-7 and 2-7-6, which keep the quad's winding.
        for (const auto& f : faces) {
            indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
        }
    }
};

// mkdtemp() replaces the X's in place, so the pattern has to be a writable string, and it creates
// the folder under a unique name. ADD_FAILURE is used because a fatal assertion cannot appear in a
// function that returns a value; the caller then gets an empty path and the test is already marked
// failed.
fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "canopy-nav-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return {};
    }
    return pattern;
}

// Sums the straight segments between neighbouring corners, height differences included. An empty
// path or a single corner gives 0, since the loop starts at the second corner.
float pathLength(const std::vector<Vector3>& corners) {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        total += distance(corners[i - 1], corners[i]);
    }
    return total;
}

// Ignores height, because an agent or a mesh point may sit slightly above or below the ground it
// was asked for. (0, 0.2, 0) and (3, 0, 4) are 5 apart here.
float flatDistance(Vector3 a, Vector3 b) {
    return distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

/// A runtime with the navigation service and helpers to lay out a small level.
class NavigationWorld {
public:
    // With the default empty dataDir the navigation service writes no cache files, so worlds in
    // the other tests do not affect each other through the disk. The runtime must exist before the
    // service, which is constructed with a reference to it.
    explicit NavigationWorld(fs::path dataDir = {}) {
        RuntimeOptions o;
        o.assetDir = CANOPY_ASSET_DIR;
        o.dataDir = std::move(dataDir);
        o.echoLog = false;
        rt = std::make_unique<Runtime>(o);
        nav = &rt->addService(std::make_unique<Navigation>(*rt));
    }

    // `center` is a world position even when a parent is given: the block test puts a 4 m block at
    // y = 2 under a ground centred at y = -0.5 and expects its top at y = 4. The box has no
    // navigation marker of its own, so callers add one or rely on the parent's.
    SceneObject& box(const std::string& name, Vector3 center, Vector3 size,
                     SceneObject* parent = nullptr) {
        SceneObject& o = rt->createObject(name, parent);
        o.transform().setPosition(center);
        o.addComponent<TestBox>().size = size;
        return o;
    }
    /// Walkable ground whose top is at y = 0.
    SceneObject& ground(Vector3 center = {}, float width = 40, float depth = 40) {
        // The slab is 1 m thick, so lowering its centre by half a metre puts the top exactly at
        // center.y.
        SceneObject& o = box("Ground", center - Vector3(0, 0.5f, 0), {width, 1, depth});
        o.addComponent<NavMeshSurface>();
        return o;
    }
    // `center` is the middle of the footprint at foot level; the box is raised by half its height
    // to stand there. {0, 0, 0} with size {1, 2, 16} fills x from -0.5 to 0.5, y from 0 to 2 and z
    // from -8 to 8.
    SceneObject& obstacle(Vector3 center, Vector3 size) {
        SceneObject& o = box("Rock", center + Vector3(0, size.y / 2, 0), size);
        o.addComponent<NavMeshObstacle>();
        return o;
    }
    // May be called before or after the bake. The scene owns the component; the returned reference
    // is only borrowed.
    NavMeshAgent& agent(Vector3 at) {
        SceneObject& o = rt->createObject("Walker");
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt->frame(kFrame);
        }
    }
    /// Runs frames until `done` holds or `seconds` have passed; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the final frame still counts. Tests also put
        // checks inside `done` to have them run on every frame of a walk.
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) {
                return true;
            }
            rt->frame(kFrame);
        }
        return done();
    }

    // The runtime owns the navigation service; `nav` is a borrowed pointer into it and is valid
    // only as long as `rt` lives.
    std::unique_ptr<Runtime> rt;
    Navigation* nav = nullptr;
};

// ---------------------------------------------------------------------------------------
// What the mesh is baked from.

struct GeometryCase {
    const char* name;
    // Lays out the level in a new world before the bake, so the states it sets are the ones the
    // bake sees.
    std::function<void(NavigationWorld&)> build;
    bool walkableAtOrigin;
};

TEST(NavigationGeometry, OnlyActiveSolidMarkedCollidersAreWalkable) {
    const std::vector<GeometryCase> cases = {
        {"marked ground", [](NavigationWorld& w) { w.ground(); }, true},
        {"collider without a surface marker",
         [](NavigationWorld& w) {
             w.box("Plain", {0, -0.5f, 0}, {40, 1, 40});
         },
         false},
        {"inactive ground object", [](NavigationWorld& w) { w.ground().setActive(false); }, false},
        {"disabled surface marker",
         [](NavigationWorld& w) { w.ground().getComponent<NavMeshSurface>()->setEnabled(false); },
         false},
        {"disabled collider",
         [](NavigationWorld& w) { w.ground().getComponent<TestBox>()->setEnabled(false); }, false},
        {"trigger collider",
         [](NavigationWorld& w) { w.ground().getComponent<TestBox>()->makeTrigger(); }, false},
        {"collider on a child of a marked root",
         [](NavigationWorld& w) {
             // The marked object has no collider itself, so the origin can be walkable only
             // through the child's collider.
             SceneObject& level = w.rt->createObject("Level");
             level.addComponent<NavMeshSurface>();
             w.box("Floor", {0, -0.5f, 0}, {40, 1, 40}, &level);
         },
         true},
        {"child collider when the marker excludes children",
         [](NavigationWorld& w) {
             SceneObject& level = w.rt->createObject("Level");
             // The marker now covers its own object alone, and that object has no collider, so
             // nothing is left to bake.
             level.addComponent<NavMeshSurface>().includeChildren = false;
             w.box("Floor", {0, -0.5f, 0}, {40, 1, 40}, &level);
         },
         false},
        {"obstacle standing inside a marked level",
         [](NavigationWorld& w) {
             SceneObject& level = w.ground();
             // The rock reaches from y = 0 to 0.1 and 1 m to each side. The 0.5 m sample radius
             // used below therefore cannot reach the free ground around it and report a false
             // success.
             SceneObject& rock = w.box("Rock", {0, 0.05f, 0}, {2, 0.1f, 2}, &level);
             rock.addComponent<NavMeshObstacle>(); // Low enough to step on, were it ground.
         },
         false},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one case's colliders out of the next. The result of
        // bake() is not asserted, since several cases leave nothing to walk on.
        NavigationWorld w;
        c.build(w);
        w.nav->bake();
        EXPECT_EQ(w.nav->samplePosition({0, 0, 0}, 0.5f).has_value(), c.walkableAtOrigin);
    }
}

TEST(NavigationGeometry, ObstacleMakesThePathGoAround) {
    NavigationWorld w;
    w.ground();
    w.obstacle({0, 0, 0}, {1, 2, 16}); // A wall across the straight line, open at both ends.
    ASSERT_TRUE(w.nav->bake());

    std::vector<Vector3> corners;
    ASSERT_EQ(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);
    // A straight path has only its two end points; a third corner means it bends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(flatDistance(corners.front(), {-6, 0, 0}), 0, 0.1f);
    EXPECT_NEAR(flatDistance(corners.back(), {6, 0, 0}), 0, 0.1f);
    // Rounding one end of the wall takes about 9.7 + 1 + 9.7 = 20.4 m, while a path through it
    // would be 12 m. The limit of 16 separates the two without depending on the margin the mesh
    // keeps from walls.
    EXPECT_GT(pathLength(corners), 12 + 4) << "the straight line is 12 m; the wall is 16 m long";
    for (const Vector3& c : corners) {
        // Strict comparisons let a corner touch the wall's surface but not lie within it.
        EXPECT_FALSE(std::abs(c.x) < 0.5f && std::abs(c.z) < 8) << "a corner inside the wall";
    }
}

TEST(NavigationGeometry, ATallSolidBlockOnTheSurfaceIsWalkableOnTopAndSolidInside) {
    NavigationWorld w;
    SceneObject& ground = w.ground();
    // As a child of the ground it is covered by the ground's marker. It fills y from 0 to 4 and 5
    // m to each side of the origin.
    w.box("Block", {0, 2, 0}, {10, 4, 10}, &ground); // A lookout: part of the surface.
    ASSERT_TRUE(w.nav->bake());
    EXPECT_TRUE(w.nav->samplePosition({0, 4, 0}, 0.3f).has_value()) << "its top is walkable";
    // The nearest side of the block is 5 m away and its top 4 m up, so anything found within 1 m
    // could only be floor inside the block.
    EXPECT_FALSE(w.nav->samplePosition({0, 0, 0}, 1.0f).has_value())
        << "the ground under it is no hollow to walk in";
    std::vector<Vector3> corners;
    EXPECT_EQ(w.nav->findPath({-12, 0, 0}, {12, 0, 0}, corners), NavPathStatus::Complete);
    // Straight through is 24 m. Round a corner at (5, 5) it is about 8.6 + 10 + 8.6 = 27.2 m, so
    // 25 tells them apart.
    EXPECT_GT(pathLength(corners), 25) << "the way round the block";
}

// ---------------------------------------------------------------------------------------
// When the mesh is baked.

TEST(NavigationBaking, SceneLoadDropsTheMeshAndBakesAfterTheNextFramesDestructions) {
    NavigationWorld w;
    w.ground();
    // Covers x from 80 to 120, well apart from the first ground at -20 to 20, so each sample below
    // answers for one ground only.
    SceneObject& otherLevel = w.ground({100, 0, 0});
    ASSERT_TRUE(w.nav->bake());

    // Called directly to stand for a scene load. It drops the mesh at once but leaves the new bake
    // to the coming frame, so objects destroyed before that frame ends are left out.
    w.nav->sceneLoaded(*w.rt->activeScene());
    EXPECT_FALSE(w.nav->isReady()) << "the old mesh must not steer the new scene's agents";
    // The level set-up destroys the other levels' objects during the first frame.
    w.rt->destroy(otherLevel);
    w.frames(1);
    ASSERT_TRUE(w.nav->isReady());
    EXPECT_TRUE(w.nav->samplePosition({0, 0, 0}, 0.5f).has_value());
    EXPECT_FALSE(w.nav->samplePosition({100, 0, 0}, 0.5f).has_value())
        << "objects destroyed in that frame are not baked";
}

TEST(NavigationBaking, RequestedBakeHappensAtTheEndOfTheFrame) {
    NavigationWorld w;
    w.ground();
    w.nav->requestBake();
    EXPECT_FALSE(w.nav->isReady());
    w.frames(1);
    EXPECT_TRUE(w.nav->isReady());
    EXPECT_EQ(w.nav->stats().builds, 1);
    w.frames(3);
    EXPECT_EQ(w.nav->stats().builds, 1) << "one request, one bake";
}

// An obstacle that goes in play re-opens its area, and one that comes back closes it again:
// only the tiles under it are baked again, at the end of that frame, and an agent walking
// meanwhile keeps its destination.
struct ObstacleRemoval {
    // Becomes part of the test's name through the generator at the end of the instantiation, so it
    // may hold only letters and digits, unlike the free-text names of GeometryCase.
    const char* name;
    // Takes the world as well as the gate because destroying an object goes through the runtime.
    std::function<void(NavigationWorld&, SceneObject&)> remove;
};

class NavigationObstacleRemoval : public ::testing::TestWithParam<ObstacleRemoval> {};

TEST_P(NavigationObstacleRemoval, ReopensItsTilesAtTheEndOfTheFrame) {
    NavigationWorld w;
    // The ground is 120 m long so that the tiles under the 1 m thick gate are only some of all
    // tiles, as the comparison with `tiles` requires.
    w.ground({}, 120, 40);
    SceneObject& gate = w.obstacle({0, 0, 0}, {1, 2, 40}); // Closes the ground from edge to edge.
    NavMeshAgent& agent = w.agent({-6, 0, 0});
    ASSERT_TRUE(w.nav->bake());
    const int tiles = w.nav->stats().tileCount;
    // The only destination the agent gets in this test. Reaching it later shows that the order
    // survived both the closed gate and the tile re-bake.
    agent.setDestination({6, 0, 0});
    w.frames(30);
    std::vector<Vector3> corners;
    EXPECT_NE(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);
    EXPECT_LT(agent.transform().position().x, 0) << "the gate is shut";

    GetParam().remove(w, gate);
    EXPECT_EQ(w.nav->stats().tileRebakes, 0) << "nothing happens before the end of the frame";
    w.frames(1);
    // tileRebakes counts passes, not tiles; lastRebakeTiles holds the number of tiles in the
    // latest pass.
    EXPECT_EQ(w.nav->stats().tileRebakes, 1);
    EXPECT_EQ(w.nav->stats().builds, 1) << "no whole bake";
    EXPECT_GT(w.nav->stats().lastRebakeTiles, 0);
    EXPECT_LT(w.nav->stats().lastRebakeTiles, tiles) << "only the tiles under the gate";
    ASSERT_EQ(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);
    // The path is straight again, 12 m from x = -6 to 6, so no leftover of the gate bends it.
    EXPECT_NEAR(pathLength(corners), 12, 0.5f);
    EXPECT_TRUE(w.runUntil(
        [&] {
            return flatDistance(agent.transform().position(), {6, 0, 0}) < 0.1f;
        },
        10.0))
        << "the agent kept its destination and walks through";
    EXPECT_EQ(agent.destination().x, 6);
}

// Three ways for an obstacle to go. In the last one the object and its collider stay active and
// only the marker is off; the box has no surface marker either, so it stops blocking without
// becoming ground.
INSTANTIATE_TEST_SUITE_P(
    Gate, NavigationObstacleRemoval,
    ::testing::Values(ObstacleRemoval{"Destroyed",
                                      [](NavigationWorld& w, SceneObject& o) { w.rt->destroy(o); }},
                      ObstacleRemoval{"Deactivated",
                                      [](NavigationWorld&, SceneObject& o) { o.setActive(false); }},
                      ObstacleRemoval{"ObstacleDisabled",
                                      [](NavigationWorld&, SceneObject& o) {
                                          o.getComponent<NavMeshObstacle>()->setEnabled(false);
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationObstacles, OneActivatedInPlayCarvesItsAreaAndGoingTwiceInAFrameBakesOnce) {
    NavigationWorld w;
    w.ground({}, 120, 40);
    SceneObject& gate = w.obstacle({0, 0, 0}, {1, 2, 40});
    // Switched off before the bake, so the first mesh is whole and the later activation is what
    // has to cut it.
    gate.setActive(false);
    ASSERT_TRUE(w.nav->bake());
    std::vector<Vector3> corners;
    ASSERT_EQ(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);

    // Carving may need more polygons in a tile than the mesh numbers: then it bakes whole.
    gate.setActive(true);
    w.frames(1);
    // The first bake counts as one build. The activation then adds either one tile re-bake or one
    // further whole build, so the sum is 2 both ways.
    EXPECT_EQ(w.nav->stats().tileRebakes + w.nav->stats().builds, 2);
    EXPECT_NE(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);

    // Taken as a baseline because the activation may have been handled either way, leaving this at
    // 1 or 0.
    const int rebakes = w.nav->stats().tileRebakes;
    // Deactivating and destroying the same gate each remove the obstacle, yet both fall in one
    // frame and must be merged into one re-bake.
    gate.setActive(false);
    w.rt->destroy(gate);
    w.frames(1);
    EXPECT_EQ(w.nav->stats().tileRebakes, rebakes + 1) << "one re-bake for the frame";
    EXPECT_EQ(w.nav->findPath({-6, 0, 0}, {6, 0, 0}, corners), NavPathStatus::Complete);
    w.frames(2);
    EXPECT_EQ(w.nav->stats().tileRebakes, rebakes + 1);
}

// ---------------------------------------------------------------------------------------
// Agents.

TEST(NavigationAgent, ReachesItsDestinationAndStopsAtTheStoppingDistance) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-10, 0, 0});
    agent.stoppingDistance = 1.5f;
    ASSERT_TRUE(w.nav->bake());
    EXPECT_EQ(agent.remainingDistance(), 0) << "no destination, nothing left to walk";
    ASSERT_TRUE(agent.setDestination({10, 0, 0}));
    // The path is not there as soon as setDestination() returns; it is found during a later frame,
    // so the distance is read only after hasPath() holds.
    ASSERT_TRUE(w.runUntil([&] { return agent.hasPath(); }, 1.0));
    EXPECT_NEAR(agent.remainingDistance(), 20, 0.2f);

    float previous = agent.remainingDistance();
    Vector3 last = agent.transform().position();
    float fastest = 0;
    const bool stopped = w.runUntil(
        [&] {
            const float r = agent.remainingDistance();
            EXPECT_LE(r, previous + 0.01f) << "the remaining distance only falls";
            previous = r;
            const Vector3 now = agent.transform().position();
            // Speed is measured from the actual movement, not from velocity(), so a jump of the
            // transform would show. At 60 frames a second, 0.05 m in a frame is 3 m/s.
            fastest = std::max(fastest, flatDistance(now, last) / static_cast<float>(kFrame));
            last = now;
            // Both conditions are needed: the agent enters the stopping distance while still
            // braking, and it is also nearly still before it has set off.
            return r <= agent.stoppingDistance && agent.velocity().magnitude() < 0.05f;
        },
        15.0);
    ASSERT_TRUE(stopped);
    EXPECT_LE(fastest, agent.speed * 1.05f);
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance - 0.3f)
        << "it brakes to stop where the stopping distance begins, not at the destination";
    EXPECT_NEAR(flatDistance(agent.transform().position(), {10, 0, 0}), agent.stoppingDistance,
                0.3f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.25f) << "it stands on the ground";
    // A dot product of 0.95 allows about 18 degrees off the walking direction.
    EXPECT_GT(dot(agent.transform().forward(), Vector3::right()), 0.95f) << "it turned to walk";

    const Vector3 rest = agent.transform().position();
    w.frames(120);
    EXPECT_LT(distance(agent.transform().position(), rest), 0.02f) << "and it stays stopped";
    // The destination stays the point that was ordered, not the place where the agent stopped.
    EXPECT_EQ(agent.destination(), Vector3(10, 0, 0));
}

TEST(NavigationAgent, CreatedBeforeTheMeshKeepsItsDestinationAndMovesOnceBaked) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-5, 0, 0});
    w.frames(1); // Started, no mesh yet.
    // The order is accepted without a mesh and waits as a pending path.
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    w.frames(30);
    EXPECT_EQ(agent.transform().position(), Vector3(-5, 0, 0));
    EXPECT_TRUE(agent.pathPending());
    // Infinity keeps a test such as remainingDistance() <= stoppingDistance false while the path
    // is unknown; 0 would read as arrival.
    EXPECT_EQ(agent.remainingDistance(), NavMeshAgent::kInfinity) << "unknown, not arrived";

    w.nav->requestBake();
    w.frames(1);
    ASSERT_TRUE(w.nav->isReady());
    EXPECT_TRUE(w.runUntil(
        [&] {
            return flatDistance(agent.transform().position(), {5, 0, 0}) < 0.1f;
        },
        10.0));
}

TEST(NavigationAgent, WalksAroundAnObstacle) {
    NavigationWorld w;
    w.ground();
    w.obstacle({0, 0, 0}, {1, 2, 16});
    NavMeshAgent& agent = w.agent({-6, 0, 0});
    ASSERT_TRUE(w.nav->bake());
    agent.setDestination({6, 0, 0});
    ASSERT_TRUE(w.runUntil([&] { return agent.hasPath(); }, 1.0));
    EXPECT_GT(agent.remainingDistance(), 16);
    const bool arrived = w.runUntil(
        [&] {
            const Vector3 p = agent.transform().position();
            // Runs on every frame, so it checks the positions walked and not just the planned
            // corners.
            EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 8) << "walked through the wall";
            return flatDistance(p, {6, 0, 0}) < 0.1f;
        },
        20.0);
    EXPECT_TRUE(arrived);
}

TEST(NavigationAgent, MovesWithTheScaledFrameTime) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-5, 0, 0});
    ASSERT_TRUE(w.nav->bake());
    agent.setDestination({5, 0, 0});
    w.rt->time().setTimeScale(0);
    w.frames(30);
    EXPECT_EQ(agent.transform().position(), Vector3(-5, 0, 0)) << "a stopped world holds agents";
    w.rt->time().setTimeScale(0.5);
    w.frames(60); // One second of real time, half a second of game time.
    const float walked = flatDistance(agent.transform().position(), {-5, 0, 0});
    // Half a second of game time allows at most speed * 0.5 metres. The lower limit leaves room
    // for speeding up from rest.
    EXPECT_GT(walked, 0.5f);
    EXPECT_LT(walked, agent.speed * 0.5f + 0.01f);
}

TEST(NavigationAgent, DisablingStopsItAndForgetsTheDestination) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-10, 0, 0});
    ASSERT_TRUE(w.nav->bake());
    agent.setDestination({10, 0, 0});
    w.frames(30);
    agent.setEnabled(false);
    const Vector3 held = agent.transform().position();
    // The refused order must also leave no trace: the agent is enabled again below and has to stay
    // where it is.
    EXPECT_FALSE(agent.setDestination({0, 0, 5})) << "a disabled agent takes no orders";
    w.frames(30);
    EXPECT_EQ(agent.transform().position(), held);
    // Zero here means there is no destination, unlike the infinity of a path still pending.
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_EQ(agent.velocity(), Vector3());

    agent.setEnabled(true);
    w.frames(30);
    EXPECT_LT(flatDistance(agent.transform().position(), held), 0.05f)
        << "enabled again, it waits for a new destination";
    agent.setDestination({10, 0, 0});
    EXPECT_TRUE(w.runUntil(
        [&] {
            return flatDistance(agent.transform().position(), {10, 0, 0}) < 0.1f;
        },
        10.0));
}

TEST(NavigationAgent, IsStoppedHoldsItWithoutForgettingThePath) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-10, 0, 0});
    ASSERT_TRUE(w.nav->bake());
    agent.setDestination({10, 0, 0});
    w.frames(60);
    agent.isStopped = true;
    w.frames(60); // Time to brake from full speed.
    // Read only after the braking second, since the agent does not halt at once when isStopped is
    // set.
    const Vector3 held = agent.transform().position();
    w.frames(30);
    EXPECT_LT(flatDistance(agent.transform().position(), held), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    // No new setDestination() follows, so arriving proves that the old path was kept.
    agent.isStopped = false;
    EXPECT_TRUE(w.runUntil(
        [&] {
            return flatDistance(agent.transform().position(), {10, 0, 0}) < 0.1f;
        },
        10.0));
}

TEST(NavigationAgent, FollowsATeleportOfItsObject) {
    NavigationWorld w;
    w.ground();
    NavMeshAgent& agent = w.agent({-10, 0, -10});
    ASSERT_TRUE(w.nav->bake());
    agent.setDestination({10, 0, 10});
    w.frames(20);
    // Moves the object from outside the agent, in the middle of a walk. The agent must take up the
    // new position; otherwise it would pull the object back to its old route.
    agent.transform().setPosition({10, 0, -10});
    w.frames(2);
    EXPECT_LT(flatDistance(agent.transform().position(), {10, 0, -10}), 0.3f)
        << "it carries on from where it was put";
    // From (10, -10) to (10, 10) is 20 m, so the distance belongs to a path planned from the new
    // place.
    EXPECT_NEAR(agent.remainingDistance(), 20, 0.5f);
    EXPECT_TRUE(w.runUntil(
        [&] {
            return flatDistance(agent.transform().position(), {10, 0, 10}) < 0.1f;
        },
        10.0));
}

TEST(NavigationAgent, ChasingAMovingTargetKeepsCloseBehindIt) {
    NavigationWorld w;
    w.ground({}, 60, 60);
    w.obstacle({0, 0, 0}, {2, 2, 10});
    NavMeshAgent& agent = w.agent({-15, 0, 0});
    agent.stoppingDistance = 1;
    ASSERT_TRUE(w.nav->bake());
    // The target walks slower than the agent, around the obstacle; the agent re-aims every frame.
    Vector3 target{8, 0, -12};
    for (int i = 0; i < 600; ++i) {
        // At 2 m/s the target covers 20 m in the 600 frames, from z = -12 to z = 8. It is still
        // moving when the loop ends, so the agent is measured during the chase.
        target.z = std::min(12.0f, target.z + 2.0f * static_cast<float>(kFrame));
        agent.setDestination(target);
        w.frames(1);
    }
    EXPECT_LT(flatDistance(agent.transform().position(), target), agent.stoppingDistance + 0.5f);
}

// ---------------------------------------------------------------------------------------
// The cache of baked meshes.

class NavigationCache : public ::testing::Test {
protected:
    void TearDown() override {
        // With an error_code, remove_all() reports a failure through it instead of throwing out of
        // the tear-down.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// A fresh runtime on the same data folder, as when the level is loaded again.
    std::unique_ptr<NavigationWorld> level() {
        // Each call lays out the same geometry over the same folder, which is what lets a later
        // world find the file an earlier one wrote.
        auto w = std::make_unique<NavigationWorld>(dir);
        w->ground();
        w->obstacle({3, 0, 3}, {2, 2, 2});
        w->obstacle({-4, 0, 2}, {1, 3, 6});
        return w;
    }

    // GoogleTest builds a new fixture object for each test, so each test starts with its own empty
    // cache folder.
    fs::path dir = makeTempDir();
};

TEST_F(NavigationCache, SecondLoadOfTheSameLevelReadsTheBakedFile) {
    std::vector<Vector3> built, loaded;
    {
        auto first = level();
        ASSERT_TRUE(first->nav->bake());
        EXPECT_EQ(first->nav->stats().builds, 1);
        EXPECT_EQ(first->nav->stats().cacheLoads, 0);
        ASSERT_TRUE(fs::exists(first->nav->stats().lastCacheFile));
        first->nav->findPath({-10, 0, 0}, {10, 0, 5}, built);
    }
    auto second = level();
    ASSERT_TRUE(second->nav->bake());
    EXPECT_EQ(second->nav->stats().builds, 0);
    EXPECT_EQ(second->nav->stats().cacheLoads, 1);
    second->nav->findPath({-10, 0, 0}, {10, 0, 5}, loaded);
    // Compared exactly, with no tolerance: a loaded mesh must give the same corners as the one
    // that was built.
    EXPECT_EQ(loaded, built) << "the loaded mesh is the baked one";

    // An extra obstacle changes the geometry, so the cached file no longer matches and this world,
    // which had built nothing so far, makes its first build.
    second->obstacle({6, 0, -6}, {1, 1, 1});
    ASSERT_TRUE(second->nav->bake());
    EXPECT_EQ(second->nav->stats().builds, 1) << "other geometry, other file";
}

TEST_F(NavigationCache, NoDataFolderMeansNoFiles) {
    NavigationWorld w;
    w.ground();
    ASSERT_TRUE(w.nav->bake());
    // The same geometry again, but with no folder there is nothing to load, so it counts as a
    // second build.
    ASSERT_TRUE(w.nav->bake());
    EXPECT_EQ(w.nav->stats().builds, 2);
    EXPECT_TRUE(w.nav->stats().lastCacheFile.empty());
}

struct Damage {
    const char* name;
    // Edits a copy of the file's bytes in memory; the test writes the result back to disk.
    std::function<void(std::vector<char>&)> apply;
};

TEST_F(NavigationCache, DamagedFileIsRebuiltNotTrusted) {
    const std::vector<Damage> damages = {
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"cut in half", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"cut inside the header", [](std::vector<char>& b) { b.resize(20); }},
        {"junk appended", [](std::vector<char>& b) { b.insert(b.end(), 16, 'x'); }},
        {"other magic", [](std::vector<char>& b) { b[0] = 'X'; }},
        {"other format version", [](std::vector<char>& b) { b[8] ^= 0x7f; }},
        {"other key", [](std::vector<char>& b) { b[16] ^= 0x01; }},
        {"one payload byte flipped", [](std::vector<char>& b) { b[b.size() - 40] ^= 0x10; }},
    };
    fs::path file;
    {
        auto w = level();
        ASSERT_TRUE(w->nav->bake());
        file = w->nav->stats().lastCacheFile;
    }
    std::vector<char> good;
    {
        std::ifstream in(file, std::ios::binary);
        // istreambuf_iterator reads raw bytes and skips no whitespace, which a formatted stream
        // iterator would do by default.
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The damages use fixed positions: offsets 8 and 16, a cut to 20 bytes and a flip 40 bytes
    // before the end. They are in range, and the cut really shortens the file, only if it is large
    // enough.
    ASSERT_GT(good.size(), 100u);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Starts from the good bytes every time, so the damages do not add up.
        std::vector<char> bytes = good;
        d.apply(bytes);
        {
            // The block closes the stream, which flushes the bytes before the next world opens the
            // file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        auto w = level();
        ASSERT_TRUE(w->nav->bake());
        EXPECT_EQ(w->nav->stats().builds, 1);
        // The file was found and turned down, which differs from finding none; the bake still
        // succeeds by building anew.
        EXPECT_EQ(w->nav->stats().cacheRejects, 1);
        EXPECT_TRUE(w->nav->samplePosition({-10, 0, -10}, 0.5f).has_value());
        // A third world on the same folder loads from the cache, which shows that the rebuild
        // replaced the damaged file.
        auto again = level();
        ASSERT_TRUE(again->nav->bake());
        EXPECT_EQ(again->nav->stats().cacheLoads, 1) << "the rebuilt file is good again";
    }
}

} // namespace
} // namespace canopy
