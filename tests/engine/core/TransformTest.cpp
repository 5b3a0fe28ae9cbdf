/*
 * Checks that world poses and version counters stay right while ancestors move, parents change and
 * worker threads set positions. The fixture builds the same four-node tree for each test, with
 * child at local (1, 0, 0) and grandchild at (0, 0, 2), so expected positions can be worked out by
 * hand. Some tests read after every change and others only after several, because a pose or
 * version seen earlier must not hide a later move. Transform versions are compared only for being
 * equal or different, while the scope test counts exact steps of the root positions version.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A root with a child and a grandchild, and a second child beside the first.
class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::Reset();
        root = &GameObject::Create("root")->transform();
        child = &GameObject::Create("child", root)->transform();
        grandchild = &GameObject::Create("grandchild", child)->transform();
        sibling = &GameObject::Create("sibling", root)->transform();
        child->set_localPosition({1, 0, 0});
        grandchild->set_localPosition({0, 0, 2});
    }
    // Resets here as well as in SetUp so that the tree does not live on into tests outside this
    // fixture. The pointers below dangle from then on.
    void TearDown() override { engine::World::Reset(); }

    Transform* root = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
    Transform* sibling = nullptr;
};

TEST_F(TransformTest, DescendantsFollowEveryChangeOfAnAncestor) {
    ExpectNear(grandchild->position(), {1, 0, 2});
    root->set_position({10, 0, 0});
    ExpectNear(grandchild->position(), {11, 0, 2});
    // A quarter turn about +Y takes +X to -Z and +Z to +X.
    root->set_eulerAngles({0, 90, 0});
    // The child's offset (1, 0, 0) turns to (0, 0, -1), and the grandchild's (1, 0, 2) turns to
    // (2, 0, -1); both are added to the root at x = 10.
    ExpectNear(child->position(), {10, 0, -1});
    ExpectNear(grandchild->position(), {12, 0, -1});
    root->set_localScale({2, 2, 2});
    // The scale doubles the turned offset (2, 0, -1) to (4, 0, -2) before the root's position is
    // added.
    ExpectNear(grandchild->position(), {14, 0, -2});
    ExpectNear(grandchild->TransformPoint({0, 1, 0}), {14, 2, -2});
    child->set_localPosition({0, 1, 0});
    // The offset from the root is now (0, 1, 2), which scaled and turned gives (4, 2, 0).
    ExpectNear(grandchild->position(), {14, 2, 0});
    // Moves read back only at the end land all the same.
    root->set_position({0, 0, 0});
    root->set_eulerAngles({0, 0, 0});
    root->set_localScale({1, 1, 1});
    child->set_localPosition({1, 0, 0});
    ExpectNear(grandchild->position(), {1, 0, 2});
    // The point is the grandchild's own world position, so it maps to its local origin.
    ExpectNear(grandchild->InverseTransformPoint({1, 0, 2}), {0, 0, 0});
}

TEST_F(TransformTest, VersionMovesWithItselfAndItsAncestorsOnly) {
    struct Seen {
        uint64_t root, child, grandchild, sibling;
    };
    auto read = [&] {
        return Seen{root->version(), child->version(), grandchild->version(), sibling->version()};
    };
    Seen before = read();
    root->set_position({0, 1, 0});
    Seen after = read();
    EXPECT_NE(after.root, before.root);
    EXPECT_NE(after.child, before.child);
    EXPECT_NE(after.grandchild, before.grandchild);
    EXPECT_NE(after.sibling, before.sibling);

    before = read();
    // A change in the middle of the tree must reach down to the grandchild but neither up to the
    // root nor across to the sibling.
    child->set_localRotation(engine::math::Euler({0, 30, 0}));
    after = read();
    EXPECT_EQ(after.root, before.root);
    EXPECT_NE(after.child, before.child);
    EXPECT_NE(after.grandchild, before.grandchild);
    EXPECT_EQ(after.sibling, before.sibling);

    before = read();
    grandchild->set_localScale({3, 3, 3});
    after = read();
    EXPECT_EQ(after.child, before.child);
    EXPECT_NE(after.grandchild, before.grandchild);

    // Nothing moved: nothing changes, however often it is read.
    before = read();
    after = read();
    EXPECT_EQ(after.root, before.root);
    EXPECT_EQ(after.grandchild, before.grandchild);

    // A grandchild read only after two moves of the root still sees them.
    const uint64_t seen = grandchild->version();
    root->set_position({0, 2, 0});
    root->set_position({0, 3, 0});
    EXPECT_NE(grandchild->version(), seen);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndMovesTheVersion) {
    root->set_position({5, 0, 0});
    root->set_eulerAngles({0, 90, 0});
    // Kept as a copy, since the transform is changed below. The turned offset (2, 0, -1) on a root
    // at x = 5 makes it (7, 0, -1).
    const Vector3 world = grandchild->position();
    const uint64_t seen = grandchild->version();
    // The sibling has no offset of its own, so keeping the world position means the local one goes
    // from (0, 0, 2) to (1, 0, 2).
    grandchild->SetParent(sibling);
    ExpectNear(grandchild->position(), world);
    // The version moves although the world position does not, so a reader that watches versions
    // may see a change where the pose is the same.
    EXPECT_NE(grandchild->version(), seen);
    // Its old parent's moves no longer carry it; the new one's do.
    const uint64_t after = grandchild->version();
    child->set_localPosition({0, 0, 9});
    EXPECT_EQ(grandchild->version(), after);
    ExpectNear(grandchild->position(), world);
    sibling->set_localPosition({0, 4, 0});
    EXPECT_NE(grandchild->version(), after);
    // The root's turn is about Y, so a lift along Y passes through it unchanged and adds exactly
    // 4.
    ExpectNear(grandchild->position(), world + Vector3(0, 4, 0));
    grandchild->SetParent(nullptr);
    ExpectNear(grandchild->position(), world + Vector3(0, 4, 0));
}

// Makes a child of its own object as that object is freed; the child outlives it as a root.
class ChildMaker : public engine::Behaviour {
  public:
    // Runs while the parent is being freed but still stands at (5, 0, 0), so the new child reads 5
    // + 1 = 6. That read matters: the world pose worked out here must not be handed out again once
    // the parent is gone.
    void OnDestroy() override {
        made = &GameObject::Create("late child", &transform())->transform();
        made->set_localPosition({1, 0, 0});
        ExpectNear(made->position(), {6, 0, 0});
    }
    // Static, because the component holding it is freed before the test looks at the child.
    static inline Transform* made = nullptr;
};

TEST_F(TransformTest, ChildLeftByAFreedParentReadsItsLocalPoseAsWorld) {
    auto* parent = GameObject::Create("parent");
    parent->transform().set_position({5, 0, 0});
    parent->AddComponent<ChildMaker>();
    engine::World::Get().Frame(0.01f);
    engine::Destroy(parent);
    engine::World::Get().Frame(0.01f);
    ASSERT_NE(ChildMaker::made, nullptr);
    EXPECT_EQ(ChildMaker::made->parent(), nullptr);
    // Unlike SetParent(nullptr), which keeps the world pose, losing a freed parent keeps the local
    // pose, so x falls from 6 to 1.
    ExpectNear(ChildMaker::made->position(), {1, 0, 0});
    ExpectNear(ChildMaker::made->TransformPoint({0, 0, 0}), {1, 0, 0});
}

TEST_F(TransformTest, RootPositionsVersionCountsRootMovesAndReparenting) {
    uint64_t seen = Transform::rootPositionsVersion();
    // Neither moving a child nor turning a root changes a root's position, so the count stays.
    child->set_localPosition({2, 0, 0});
    root->set_eulerAngles({0, 45, 0});
    EXPECT_EQ(Transform::rootPositionsVersion(), seen);
    root->set_position({1, 0, 0});
    EXPECT_NE(Transform::rootPositionsVersion(), seen);
    seen = Transform::rootPositionsVersion();
    // The child becomes a root, which changes the set of root positions although nothing moved in
    // the world.
    child->SetParent(nullptr);
    EXPECT_NE(Transform::rootPositionsVersion(), seen);
}

// Roots moved from the workers of a phase inside the scope: the count moves once, when the last scope
// closes, and not at all when nothing moved or only a child did.
TEST_F(TransformTest, RootMovesFromWorkersBumpTheRootPositionsVersionOnceAtTheScopesEnd) {
    std::vector<Transform*> roots;
    for (int i = 0; i < 64; ++i)
        roots.push_back(&GameObject::Create("unit")->transform());
    engine::Workers::Get().SetThreads(4);
    uint64_t seen = Transform::rootPositionsVersion();
    {
        Transform::DeferRootMoves outer;
        {
            Transform::DeferRootMoves inner;
            // Each range writes only its own roots, so what the threads have in common is the
            // bookkeeping of root moves that the scope defers.
            engine::Workers::Get().ParallelFor(roots.size(), 1, [&](size_t begin, size_t end, int) {
                for (size_t i = begin; i < end; ++i)
                    roots[i]->set_position({static_cast<float>(i), 0, 1});
            });
        }
        // The inner scope has closed, but the outer one is still open, so the moves must not be
        // counted yet.
        EXPECT_EQ(Transform::rootPositionsVersion(), seen);
    }
    // 64 moves from several threads count as a single step.
    EXPECT_EQ(Transform::rootPositionsVersion(), seen + 1);
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_EQ(roots[i]->position(), Vector3(static_cast<float>(i), 0, 1));
    {
        Transform::DeferRootMoves scope;
        child->set_localPosition({3, 0, 0});
        root->set_eulerAngles({0, 90, 0});
    }
    EXPECT_EQ(Transform::rootPositionsVersion(), seen + 1);
    root->set_position({4, 0, 0});
    // With no scope open, a root move is counted at once.
    EXPECT_EQ(Transform::rootPositionsVersion(), seen + 2);
    // The worker pool is shared by the whole process, so the thread count is put back for the
    // tests that follow.
    engine::Workers::Get().SetThreads(1);
}

} // namespace
