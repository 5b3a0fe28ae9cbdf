/*
 * Tests what happens when a castle piece runs out of lives: it is removed, an explosion and
 * perhaps a fracture take its place, and a marked enemy piece wins the battle. Most tests build a
 * bare piece with Piece(), set `lives` directly and let a frame pass, then look for marker objects
 * by name. One test uses the real battlefield content with physics to follow the rubble until it
 * is gone. The last covers the flicker of torches and the noise function of their control.
 */
#include <algorithm>
#include <string>

#include "battle/Castle.h"
#include "battle/FireLightControl.h"
#include "content/Battlefield.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "tests/battle/BattleFixture.h"

namespace pinfolk::test {
namespace {

// A castle piece with a marker fracture and explosion, to see where and how they are created.
class CastleTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Victory is static, so it is cleared on both sides of each test.
        BattleOutcome::victory = false;
        engine::Resources::Register("Game/Explosion",
                                    [] { return engine::GameObject::Create("Test explosion"); });
        // Pieces hold a pointer to this prefab, so it lives in the fixture and not in a local
        // variable.
        fracture_ = {"Test fracture", [] { return engine::GameObject::Create("Test fracture"); }};
    }
    void TearDown() override {
        BattleOutcome::victory = false;
        BattleFixture::TearDown();
    }

    // Makes a piece with 50 lives, tilted about all three axes so that a test can see which part
    // of the turn survives. Without a fracture the pointer keeps its default.
    Castle* Piece(const std::string& name, const std::string& tag, bool withFracture = true) {
        auto* go = engine::GameObject::Create(name);
        go->set_tag(tag);
        go->transform().set_position({10, 3, -4});
        go->transform().set_eulerAngles({20, 45, 10});
        auto* piece = go->AddComponent<Castle>();
        piece->lives = 50.0f;
        if (withFracture) piece->fracture = &fracture_;
        return piece;
    }

    engine::Prefab fracture_;
};

TEST_F(CastleTest, APieceAboveZeroStandsAndOneAtZeroFallsInTheNextFrame) {
    Castle* piece = Piece("Wall 0", "Enemy Castle");
    // The reference turns false once the piece is destroyed, which the raw pointer cannot show;
    // `piece` must not be used after that frame.
    engine::Ref<Castle> ref = piece;
    Frame();
    Frame();
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine::GameObject::Find("Test explosion"), nullptr);
    piece->lives = 0.0f;
    Frame();
    EXPECT_FALSE(ref);
    engine::GameObject* explosion = engine::GameObject::Find("Test explosion");
    ASSERT_NE(explosion, nullptr);
    // The piece stands at height 3 and the explosion appears 3 above it, with x unchanged.
    EXPECT_NEAR(explosion->transform().position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(explosion->transform().position().x, 10.0f, 1e-4f);
    engine::GameObject* broken = engine::GameObject::Find("Test fracture");
    ASSERT_NE(broken, nullptr);
    EXPECT_NEAR(broken->transform().position().z, -4.0f, 1e-4f);
    // Only the turn about the vertical axis is kept.
    const engine::Vector3 euler = broken->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    EXPECT_NEAR(euler.y, 45.0f, 0.01f);
    EXPECT_NEAR(euler.z, 0.0f, 0.01f);
}

TEST_F(CastleTest, OverkillShowsZeroBeforeThePieceIsRemoved) {
    Castle* piece = Piece("Tower 1", "Player Castle");
    Frame();
    piece->lives = -35.0f;
    // Called directly because a whole frame would also remove the piece, and its lives could no
    // longer be read.
    piece->Update();
    EXPECT_FLOAT_EQ(piece->lives, 0.0f);
    EXPECT_TRUE(piece->gameObject().IsBeingDestroyed());
}

TEST_F(CastleTest, TheGateBreaksUnrotated) {
    // A piece with either name breaks without any turn, although Piece() gives it 45 degrees about
    // the vertical axis.
    for (const char* name : {"Castle gate", "1"}) {
        SCOPED_TRACE(name);
        Castle* piece = Piece(name, "Enemy Castle");
        Frame();
        piece->lives = 0.0f;
        Frame();
        engine::GameObject* broken = engine::GameObject::Find("Test fracture");
        ASSERT_NE(broken, nullptr);
        // The quaternion takes w first, so this is the identity, and the angle to it is the whole
        // remaining turn.
        EXPECT_NEAR(engine::math::Angle(broken->transform().rotation(), engine::Quaternion(1, 0, 0, 0)), 0.0f,
                    0.01f);
        // Removed at once, or the next name would find this fracture instead of its own.
        engine::DestroyImmediate(broken);
    }
}

TEST_F(CastleTest, OnlyAMarkedEnemyPieceWinsTheBattle) {
    struct Case {
        const char* tag;
        bool marked, fracture, wins;
    };
    // The win needs both the enemy tag and the mark. The second case shows that it does not need a
    // fracture, and the last two each lack one of the conditions.
    for (const Case& c :
         {Case{"Enemy Castle", true, true, true}, Case{"Enemy Castle", true, false, true},
          Case{"Enemy Castle", false, true, false}, Case{"Player Castle", true, true, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.marked ? " marked" : "") +
                     (c.fracture ? "" : " without fracture"));
        // A win in one case would otherwise still be set in the next.
        BattleOutcome::victory = false;
        Castle* piece = Piece("Keep", c.tag, c.fracture);
        piece->_victoryOnDestroy = c.marked;
        Frame();
        piece->lives = -1.0f;
        Frame();
        EXPECT_EQ(BattleOutcome::victory, c.wins);
        EXPECT_NE(engine::GameObject::Find("Test explosion"), nullptr) << "every fall explodes";
        EXPECT_EQ(engine::GameObject::Find("Test fracture") != nullptr, c.fracture);
        // Clears every leftover by name so the next case sees only its own. Immediate destruction
        // lets the search run dry and end the loop.
        for (const char* leftover : {"Test explosion", "Test fracture"})
            while (engine::GameObject* go = engine::GameObject::Find(leftover))
                engine::DestroyImmediate(go);
    }
}

TEST_F(CastleTest, ARealPieceBreaksIntoBlocksThatFallOntoTheGround) {
    engine::InstallPhysics();
    // Brings in the real prefabs; the searches below use their names, "Fracture" and "Explosion",
    // not those of the markers.
    ASSERT_TRUE(RegisterBattlefieldContent());
    engine::Instantiate(engine::Resources::Load("Backgrounds/Background0"));
    engine::GameObject* castle = engine::Instantiate(engine::Resources::Load("EnemyCastles/EnemyCastle0"));
    Castle* tower = nullptr;
    for (Castle* piece : castle->GetComponentsInChildren<Castle>())
        if (piece->name() == "Tower 0") tower = piece;
    ASSERT_NE(tower, nullptr);
    // Takes the tower's position as its base and adds the collider's height to get its top.
    const float top = tower->transform().position().y +
                      castle->transform().Find("Tower 0")->GetComponent<engine::BoxCollider>()->size().y;
    Frame();
    tower->lives = 0.0f;
    Frame();
    engine::GameObject* broken = engine::GameObject::Find("Fracture");
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(engine::GameObject::Find("Explosion"), nullptr);
    const auto bodies = broken->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_GE(bodies.size(), 8u);
    const float ground = battlefield::kGroundHeight;
    // Average height of the blocks above the ground. It reads the body pointers, so it may only be
    // called while the rubble still exists.
    auto meanHeight = [&] {
        float sum = 0.0f;
        for (engine::Rigidbody* body : bodies)
            sum += body->transform().position().y - ground;
        return sum / static_cast<float>(bodies.size());
    };
    // Measured in the frame of the break, before the blocks have had time to fall. An evenly
    // filled column averages half its height, so 0.4 leaves some room.
    const float before = meanHeight();
    EXPECT_GT(before, (top - ground) * 0.4f) << "the blocks fill the piece";

    Run(4.0f);
    EXPECT_LT(meanHeight(), before * 0.5f) << "the blocks came down";
    // Half a unit of slack, as this reads a block's position and not its lowest point.
    for (engine::Rigidbody* body : bodies)
        EXPECT_GT(body->transform().position().y, ground - 0.5f) << "and rest on the ground, not under it";
    // Nine seconds after the break in all: the rubble must still be there at 4 s, when its blocks
    // are read, and be gone by now.
    Run(5.0f);
    EXPECT_EQ(engine::GameObject::Find("Fracture"), nullptr) << "the rubble clears itself away";
}

TEST_F(CastleTest, TorchesFlickerWithinTheirRangeAndOutOfStep) {
    // Both torches are made in the same way, so any difference between them has to come from the
    // control itself.
    auto torch = [] {
        auto* go = engine::GameObject::Create("Torch");
        auto* light = go->AddComponent<engine::Light>();
        go->AddComponent<FireLightControl>();
        return light;
    };
    engine::Light* a = torch();
    engine::Light* b = torch();
    // Both start outside the allowed range of 1.5 to 2.5, on the far side, so the first reading
    // replaces them.
    float lowest = 10.0f, highest = 0.0f;
    int differ = 0;
    for (int i = 0; i < 600; ++i) {
        Frame();
        for (engine::Light* light : {a, b}) {
            lowest = std::min(lowest, light->intensity);
            highest = std::max(highest, light->intensity);
        }
        // Counts the frames in which the two lights clearly differ; more than half of the 600 must
        // do so.
        differ += std::abs(a->intensity - b->intensity) > 0.01f ? 1 : 0;
    }
    EXPECT_GE(lowest, 1.5f);
    EXPECT_LE(highest, 2.5f);
    EXPECT_GT(highest - lowest, 0.3f);
    EXPECT_GT(differ, 300);
    // Tries negative, whole and very large coordinates. Near 65000 a float moves in steps of about
    // 0.004, so the fraction within a cell is coarse, yet the noise must stay from 0 to 1.
    for (float x : {-3.7f, 0.0f, 0.5f, 12345.6f, 64999.9f})
        for (float y : {0.0f, 0.25f, 7.9f, 100.1f}) {
            const float n = FireLightControl::PerlinNoise(x, y);
            EXPECT_GE(n, 0.0f);
            EXPECT_LE(n, 1.0f);
        }
}

} // namespace
} // namespace pinfolk::test
