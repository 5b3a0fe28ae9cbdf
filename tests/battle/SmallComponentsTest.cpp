/*
 * Exercises several small scene components, each in a scene built by hand: the frame rate label,
 * the timed destroyer, the template spawner and the unit colours. Run and Frame advance the clock
 * in chosen steps, so timing results are exact and repeatable. Expectations then read what a
 * component left behind on its object, in the log or in shared state such as FrameRate::fps.
 */
#include "BattleFixture.h"

#include "battle/DestroyAfterTime.h"
#include "battle/MaterialsSettings.h"
#include "battle/TemplateSpawner.h"
#include "battle/UnitColors.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Text.h"
#include "model/BattleOutcome.h"
#include "ui/HUDFPS.h"

namespace pinfolk::test {
namespace {

class SmallComponentsTest : public BattleFixture {};

struct RateCase {
    float framesPerSecond;
    const char* label;
    engine::Color color;
};

TEST_F(SmallComponentsTest, FrameRateLabelShowsTheRateInItsColour) {
    const RateCase cases[] = {
        {60.0f, "60.00 FPS", engine::Color::Green()},
        {20.0f, "20.00 FPS", engine::Color(1.0f, 0.92f, 0.016f, 1.0f)},
        {8.0f, "8.00 FPS", engine::Color::Red()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both the label and FrameRate::fps are checked for each rate, so the previous label must
        // be gone before it could write to the shared value.
        engine::World::Reset();
        auto* go = engine::GameObject::Create("FPS");
        go->AddComponent<engine::RectTransform>();
        auto* text = go->AddComponent<engine::Text>();
        go->AddComponent<HUDFPS>();
        // The step sets the rate: for 8 frames a second each frame lasts 1 / 8 = 0.125 s.
        Run(1.05f, 1.0f / c.framesPerSecond);
        EXPECT_NEAR(FrameRate::fps, c.framesPerSecond, 0.01f);
        EXPECT_EQ(text->text(), c.label);
        EXPECT_EQ(text->color(), c.color);
    }
}

TEST_F(SmallComponentsTest, FrameRateLabelNeedsItsOwnText) {
    auto* elsewhere = engine::GameObject::Create("Label");
    elsewhere->AddComponent<engine::RectTransform>();
    auto* go = engine::GameObject::Create("FPS");
    auto* hud = go->AddComponent<HUDFPS>();
    // Handing over a Text from another object is not enough. The component looks on its own
    // object, logs the message, disables itself and leaves the rate at 0.
    hud->_text = elsewhere->AddComponent<engine::Text>();
    engine::LogCapture log;
    Run(1.0f);
    EXPECT_TRUE(log.Contains("UtilityFramesPerSecond needs a Text component!"));
    EXPECT_FALSE(hud->enabled());
    EXPECT_EQ(FrameRate::fps, 0.0f);
}

TEST_F(SmallComponentsTest, DestroyAfterTimeWaitsPastFiveSeconds) {
    auto* go = engine::GameObject::Create("Corpse");
    go->AddComponent<DestroyAfterTime>();
    engine::Ref<engine::GameObject> ref = go;
    // Twenty steps of 0.25 s reach exactly 5 s, where the object must still exist; the next frame,
    // at 5.25 s, removes it. Multiples of 0.25 are exact in floating point, so no rounding blurs
    // the limit.
    Run(5.0f, 0.25f);
    EXPECT_TRUE(ref);
    Frame(0.25f);
    EXPECT_FALSE(ref);
}

TEST_F(SmallComponentsTest, SpawnWithoutRotationGivesIdentity) {
    // The template is turned by 90 degrees on purpose: if Spawn kept the template's own rotation,
    // the identity check below would fail.
    engine::Resources::Register("Game/Turned", [] {
        auto* go = engine::GameObject::Create("Turned");
        go->transform().set_eulerAngles({0, 90, 0});
        return go;
    });
    engine::GameObject* plain = TemplateSpawner::Spawn("Game/Turned", {1, 2, 3});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(plain->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
    const engine::Quaternion turn = engine::math::Euler(0, 45, 0);
    engine::GameObject* turned = TemplateSpawner::Spawn("Game/Turned", {0, 0, 0}, turn);
    EXPECT_NEAR(engine::math::Angle(turned->transform().rotation(), turn), 0.0f, 1e-3f);
    // An unregistered path yields null, so callers have to check the result.
    EXPECT_EQ(TemplateSpawner::Spawn("Game/Nothing", {0, 0, 0}), nullptr);
}

TEST_F(SmallComponentsTest, UnitColorsWearTheirSidesEntry) {
    auto* settingsObject = engine::GameObject::Create("Materials");
    auto* settings = settingsObject->AddComponent<MaterialsSettings>();
    // Four entries make 0 to 3 the valid colours; the 7 used further down lies outside both
    // tables.
    for (int i = 0; i < 4; ++i) {
        settings->Materials.push_back(engine::Material::Create(engine::Color(0.1f * i, 0, 0)));
        settings->LightSaberSprites.push_back(std::make_shared<engine::Sprite>());
    }
    GameModel::SetPlayerColor(3);
    auto makeUnit = [](bool enemy) {
        auto* go = engine::GameObject::Create("Unit");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        auto* colors = go->AddComponent<UnitColors>();
        colors->IsEnemy = enemy;
        colors->_renderers = {renderer};
        return renderer;
    };
    engine::MeshRenderer* player = makeUnit(false);
    engine::MeshRenderer* enemy = makeUnit(true);
    Run(0.05f);
    EXPECT_EQ(player->sharedMaterial(), settings->Materials[3]);
    // The enemy takes colour 0 unless the player wears it. With the player on 3 it gets 0; with
    // the player read as 0 it moves on to 1.
    EXPECT_EQ(enemy->sharedMaterial(), settings->Materials[0]);

    // A stored colour outside the tables is read as colour 0; the enemy then moves off it.
    GameModel::SetPlayerColor(7);
    // A new pair is made after the change, so the result does not rest on units that were already
    // coloured.
    engine::MeshRenderer* stray = makeUnit(false);
    engine::MeshRenderer* strayEnemy = makeUnit(true);
    Run(0.05f);
    EXPECT_EQ(stray->sharedMaterial(), settings->Materials[0]);
    EXPECT_EQ(strayEnemy->sharedMaterial(), settings->Materials[1]);
}

} // namespace
} // namespace pinfolk::test
