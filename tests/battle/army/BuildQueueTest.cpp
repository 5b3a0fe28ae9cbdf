/*
 * Drives the army builder's queue from an order, through its timed build, to a unit at the gate,
 * and then checks a panel that previews animation clips. Manager() wires a builder to buttons,
 * badges and sliders and keeps the badge parts in badges_ in troop order, so one index serves
 * troop, badge and slider. The tests set gold after that, queue troops by index, let time pass
 * with Frame or Run, and read finished units back from GameModel::PlayerTroops.
 */
#include "../BattleFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/CharacterManager.h"
#include "battle/buttonStats.h"
#include "engine/animation/Animation.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "ui/AnimationPreviewButtons.h"

namespace pinfolk::test {
namespace {

class BuildQueueTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Ground(400.0f);
        GameModel::Gold = 0;
        GameModel::PlayerOrder = ArmyOrder::Attack;
        BattleOutcome::gameOver = false;
        Castles({-60, 0, 0}, {60, 0, 0});
        auto* castle = engine::GameObject::Find("Player castle");
        gate_ = engine::GameObject::Create("GatePosPlayer", &castle->transform());
        // The first test expects finished units near this x, so the two values must change
        // together.
        gate_->transform().set_position({-50, 0, 0});
        castle->GetComponent<PlayerCastleVisuals>()->GatePosPlayer = &gate_->transform();
        // Must be registered before Manager() loads it by name. The lambda captures nothing, so it
        // can only call MakeUnit without a fixture object.
        engine::Resources::Register("Test/Queued", [] { return &MakeUnit({0, 0, 0}, false)->gameObject(); });
    }
    void TearDown() override {
        // The flag is static and one test sets it, so it is cleared here to keep it from reaching
        // later tests.
        BattleOutcome::gameOver = false;
        BattleFixture::TearDown();
    }

    struct Badge {
        engine::GameObject* visuals;
        engine::Text* text;
        engine::GameObject* stats;
    };

    // An army builder whose troops cost `costs` and take `seconds` to build, each with a unit button that
    // carries a badge, and a build slider.
    CharacterManager* Manager(const std::vector<int32_t>& costs, const std::vector<float>& seconds) {
        auto* go = engine::GameObject::Create("CharacterManager");
        auto* manager = go->AddComponent<CharacterManager>();
        // Reads seconds[i] for each cost, so both lists must have the same length.
        for (size_t i = 0; i < costs.size(); ++i) {
            auto* button = engine::GameObject::Create("Unit button " + std::to_string(i));
            button->AddComponent<engine::RectTransform>();
            auto* badge = engine::GameObject::Create("Badge", &button->transform());
            badge->AddComponent<engine::RectTransform>();
            auto* text = badge->AddComponent<engine::Text>();
            // Hidden to begin with, so a badge seen active later was shown by queueing.
            badge->SetActive(false);
            auto* stats = engine::GameObject::Create(buttonStats::kStatsChild, &button->transform());
            auto* holder = button->AddComponent<buttonStats>();
            holder->BuildQueueVisuals = badge;
            holder->BuildQueueText = text;
            badges_.push_back({badge, text, stats});
            Troop troop;
            troop.deployableTroops = engine::Resources::Load("Test/Queued");
            troop.troopCosts = costs[i];
            troop.buildTime = seconds[i];
            troop.button = button->AddComponent<engine::Button>();
            manager->troops.push_back(troop);
            auto* slider = engine::GameObject::Create("Build slider " + std::to_string(i));
            slider->AddComponent<engine::RectTransform>();
            manager->buildSliders.emplace_back(slider->AddComponent<engine::Slider>());
        }
        // Runs the builder's start once troops, buttons and sliders are all in place.
        Frame();
        return manager;
    }

    // Gathers the player's units whose references still hold. It does not look at where they
    // stand, so position needs a check of its own.
    static std::vector<Character*> AtTheGate() {
        std::vector<Character*> out;
        for (const auto& unit : GameModel::PlayerTroops)
            if (unit) out.push_back(unit->gameObject().GetComponent<Character>());
        return out;
    }

    engine::GameObject* gate_ = nullptr;
    std::vector<Badge> badges_;
};

TEST_F(BuildQueueTest, QueuedUnitsLeaveTheGateOneAfterAnotherWithBadgesAndProgress) {
    CharacterManager* manager = Manager({30, 40}, {2.0f, 1.0f});
    EXPECT_FALSE(badges_[0].stats->activeSelf());
    EXPECT_EQ(manager->CurrentBuildProgress(), 0.0f);
    // Must follow Manager(), because the builder's start puts the order back to Defend and undoes
    // the Attack chosen in SetUp.
    GameModel::PlayerAttack();
    // Pays for exactly this queue: 30 + 30 + 40 = 100, so the gold ends at 0.
    GameModel::Gold = 100;
    manager->AddCharacterToBuildQueue(0);
    manager->AddCharacterToBuildQueue(0);
    // Selecting a troop this way also queues it, unlike OnSelectUnit, which the placement tests
    // use.
    manager->selectUnit(1);
    EXPECT_EQ(GameModel::Gold, 0);
    EXPECT_EQ(manager->SelectedUnit(), 1);
    EXPECT_EQ(manager->buildQueue, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_TRUE(badges_[0].visuals->activeSelf());
    EXPECT_EQ(badges_[0].text->text(), "2");
    EXPECT_EQ(badges_[1].text->text(), "1");
    // Only the troop now being built shows its slider; troop 1 is still waiting.
    EXPECT_TRUE(manager->buildSliders[0]->gameObject().activeSelf());
    EXPECT_FALSE(manager->buildSliders[1]->gameObject().activeSelf());

    Run(1.0f);
    EXPECT_NEAR(manager->CurrentBuildProgress(), 0.5f, 0.02f);
    EXPECT_TRUE(AtTheGate().empty());
    // Now 2.05 s in, just past the first 2 s build. The extra 0.05 s carries on to the checks at
    // 4.05 s and 5.05 s, after builds that end at 4 s and 5 s.
    Run(1.05f);
    ASSERT_EQ(AtTheGate().size(), 1u);
    EXPECT_NEAR(AtTheGate()[0]->transform().position().x, -50.0f, 0.5f);
    EXPECT_EQ(badges_[0].text->text(), "1");
    Run(2.0f);
    EXPECT_EQ(AtTheGate().size(), 2u);
    EXPECT_FALSE(badges_[0].visuals->activeSelf());
    EXPECT_TRUE(manager->buildSliders[1]->gameObject().activeSelf());
    Run(1.0f);
    EXPECT_EQ(AtTheGate().size(), 3u);
    EXPECT_FALSE(badges_[1].visuals->activeSelf());
    // -1 means that nothing is being built.
    EXPECT_EQ(manager->unitInBuild, -1);
    EXPECT_EQ(manager->CurrentBuildProgress(), 0.0f);
    // Out of the gate, each joins the army's attack.
    Frame();
    for (Character* unit : AtTheGate())
        EXPECT_EQ(unit->behaviourAction, &Character::AttackTick);
}

TEST_F(BuildQueueTest, FirstBattleCountsQueuedMinersAndSoldiersForItsTutorial) {
    CharacterManager* manager = Manager({10, 10, 10}, {1.0f, 1.0f, 1.0f});
    // The counters are static, so they are zeroed before and after the test.
    CharacterManager::TrainedGoldMiners = CharacterManager::TrainedSoldiers = 0;
    GameModel::SetLevel(0);
    GameModel::LocationIndex = 0;
    GameModel::Gold = 100;
    // Troop 0 counts as a miner and troop 1 as a soldier; troop 2 adds to neither, which gives 2
    // and 1.
    for (int32_t index : {0, 0, 1, 2})
        manager->AddCharacterToBuildQueue(index);
    EXPECT_EQ(CharacterManager::TrainedGoldMiners, 2);
    EXPECT_EQ(CharacterManager::TrainedSoldiers, 1);
    GameModel::LocationIndex = 1;
    // 60 gold is left, so this order is affordable; the count stays at 2 because the location is
    // no longer the first.
    manager->AddCharacterToBuildQueue(0);
    EXPECT_EQ(CharacterManager::TrainedGoldMiners, 2);
    CharacterManager::TrainedGoldMiners = CharacterManager::TrainedSoldiers = 0;
    GameModel::LocationIndex = 0;
}

TEST_F(BuildQueueTest, ShortGoldLateOrUnknownTroopsQueueNothing) {
    CharacterManager* manager = Manager({30}, {1.0f});
    GameModel::Gold = 29;
    manager->AddCharacterToBuildQueue(0);
    // The list holds one troop, so 5 lies past its end and -1 before its start. Both must be
    // ignored without touching the gold.
    manager->AddCharacterToBuildQueue(5);
    manager->AddCharacterToBuildQueue(-1);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_EQ(GameModel::Gold, 29);
    // Exactly the price, so the finished battle is the only reason left to refuse.
    GameModel::Gold = 30;
    BattleOutcome::gameOver = true;
    manager->AddCharacterToBuildQueue(0);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_EQ(GameModel::Gold, 30);
}

TEST_F(BuildQueueTest, InstantBuildsNeverReportANonNumber) {
    // With a build time of 0, plain elapsed time over build time would be 0 / 0, which is not a
    // number.
    CharacterManager* manager = Manager({10}, {0.0f});
    GameModel::Gold = 20;
    manager->AddCharacterToBuildQueue(0);
    manager->AddCharacterToBuildQueue(0);
    EXPECT_FALSE(std::isnan(manager->CurrentBuildProgress()));
    Frame();
    Frame();
    EXPECT_EQ(AtTheGate().size(), 2u);
    EXPECT_EQ(manager->CurrentBuildProgress(), 0.0f);
}

TEST_F(BuildQueueTest, BuildWaitsAtItsEndWhileThereIsNoGate) {
    CharacterManager* manager = Manager({10}, {0.5f});
    // Removed after the builder has started, so the build can run but its unit has nowhere to
    // appear.
    engine::DestroyImmediate(gate_);
    GameModel::Gold = 10;
    manager->AddCharacterToBuildQueue(0);
    // Twice the build time, so a progress of 1 rather than 2 shows that it is capped. The unit
    // keeps its place in the queue.
    Run(1.0f);
    EXPECT_TRUE(AtTheGate().empty());
    EXPECT_EQ(manager->buildQueue.size(), 1u);
    EXPECT_FLOAT_EQ(manager->CurrentBuildProgress(), 1.0f);
}

// A model's clip count and the buttons expected for it, which is the smaller of the clip count and
// 18.
struct PreviewCase {
    int clips;
    int buttons;
};

TEST_F(BuildQueueTest, PreviewPanelRowsAndPress) {
    for (const PreviewCase c : {PreviewCase{12, 12}, PreviewCase{30, 18}, PreviewCase{3, 3}}) {
        SCOPED_TRACE(c.clips);
        // Clears the previous case's model and panel from the world.
        engine::World::Reset();
        auto* model = engine::GameObject::Create("Model");
        std::vector<engine::AnimationClipPtr> clips;
        for (int i = 0; i < c.clips; ++i)
            clips.push_back(engine::MakeClip("Clip" + std::to_string(i + 1), 1.0f));
        auto* animation = model->AddComponent<engine::Animation>(clips);
        // Keeps the model still, so a playing clip can only come from Press.
        animation->set_playAutomatically(false);
        auto* panel = engine::GameObject::Create("Preview")->AddComponent<buttons>();
        panel->go = model;
        Frame();
        EXPECT_EQ(panel->buttonCount, 18);
        EXPECT_EQ(std::min<int>(panel->buttonCount, static_cast<int>(panel->clipNames.size())), c.buttons);
        // Press counts from 0 while the clip names count from 1, so 2 plays "Clip3".
        panel->Press(2);
        EXPECT_TRUE(animation->IsPlaying("Clip3"));
        EXPECT_EQ(animation->wrapMode(), engine::WrapMode::Loop);
    }
    // Ten buttons fill a row, with steps of 110 across and 100 down. Button 9 is at x = 20 + 9 *
    // 110 = 1010, and button 11 is in the second row and column, at 20 + 110 = 130 and 20 + 100 =
    // 120.
    EXPECT_EQ(buttons::ButtonRect(0), engine::Rect(20, 20, 100, 60));
    EXPECT_EQ(buttons::ButtonRect(9), engine::Rect(1010, 20, 100, 60));
    EXPECT_EQ(buttons::ButtonRect(10), engine::Rect(20, 120, 100, 60));
    EXPECT_EQ(buttons::ButtonRect(11), engine::Rect(130, 120, 100, 60));
}

} // namespace
} // namespace pinfolk::test
