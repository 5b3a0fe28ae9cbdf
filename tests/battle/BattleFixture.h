/*
 * Lets a battle test build ground, units and castles in code and step the engine by hand. SetUp
 * gives each test its own folder and preferences store, and TearDown closes and deletes them.
 * MakeUnit leaves the model's troop lists alone, while Spawn adds the unit to its side. Time moves
 * only when a test calls Frame or Run, so tests commonly run one frame after building units and
 * before reading or steering them.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "battle/CastleVisuals.h"
#include "battle/Character.h"
#include "content/GameGlobals.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGround.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"
#include "ui/HUDFPS.h"

namespace pinfolk::test {

// A fresh world, store, navigation system and game model for every test, and small test units: an
// object with an agent, the "Health"/"Healthbar" slider, the "selected object" marker and a Character.
class BattleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Resources::Clear();
        // A fixed seed makes random draws repeat from run to run; a test that wants other draws
        // seeds again itself.
        engine::Random::InitState(1234);
        // The process id and test name keep the folders of test processes running side by side
        // apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("pinfolk-battle-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed may have left a folder of the same
        // name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataDir::Set(dir_);
        // On failure this leaves SetUp at once; GoogleTest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "prefs.sqlite3"));
        engine::InstallNavigation();
        engine::InstallAnimation();
        engine::NavigationSystem::Get().Clear();
        ClearModel();
        // A static value, so one set by an earlier test would otherwise carry over.
        FrameRate::fps = 0.0f;
    }
    void TearDown() override {
        engine::World::Reset();
        engine::NavigationSystem::Get().Clear();
        ClearModel();
        // Closed before the folder is deleted, since the store's file lies in it.
        engine::PlayerPrefs::Close();
        engine::DataDir::Set({});
        std::filesystem::remove_all(dir_);
        engine::Log::SetQuiet(false);
    }

    static void ClearModel() { ResetGameGlobals(GlobalsScope::Run); }

    static engine::GameObject* Ground(float size = 200.0f) {
        auto* go = engine::GameObject::Create("Ground");
        // Only lays the plane down; a test that needs paths still has to bake the navigation
        // system afterwards.
        engine::NavMeshGround::AddPlane(*go, {size, size});
        return go;
    }

    // Builds a unit without registering it in the game model's lists.
    static Character* MakeUnit(const engine::Vector3& at, bool enemy,
                               const std::function<void(Character&)>& configure = {}) {
        auto* go = engine::GameObject::Create(enemy ? "Enemy unit" : "Player unit");
        go->transform().set_position(at);
        go->AddComponent<engine::NavMeshAgent>();
        auto* health = engine::GameObject::Create("Health", &go->transform());
        auto* bar = engine::GameObject::Create("Healthbar", &health->transform());
        bar->AddComponent<engine::RectTransform>();
        auto* slider = bar->AddComponent<engine::Slider>();
        auto* fill = engine::GameObject::Create("Fill", &bar->transform());
        slider->set_fillRect(fill->AddComponent<engine::RectTransform>());
        fill->AddComponent<engine::Image>();
        engine::GameObject::Create("selected object", &go->transform());
        // Added after the agent, health bar and marker, so they are in place whenever the
        // Character looks for them.
        auto* unit = go->AddComponent<Character>();
        // Many expectations rest on these round figures, such as 100 lives less 8 of damage; a
        // test that needs others changes them in configure.
        unit->lives = 100.0f;
        unit->damage = 10.0f;
        unit->minAttackDistance = 30.0f;
        // The side is set before configure runs, so the callback sees an enemy unit as an enemy
        // and has the last word on its fields.
        if (enemy) unit->SetIsEnemy();
        if (configure) configure(*unit);
        return unit;
    }

    // Builds a unit and registers it with its side, as the army builders do.
    static Character* Spawn(const engine::Vector3& at, bool enemy,
                            const std::function<void(Character&)>& configure = {}) {
        // Configured in full before it joins the list, so the model never holds a half-built unit.
        Character* unit = MakeUnit(at, enemy, configure);
        if (enemy)
            GameModel::AddEnemyTroop(unit->transform());
        else
            GameModel::AddPlayerTroop(unit->transform());
        return unit;
    }

    // Castle anchors at the two ends of the field.
    static void Castles(const engine::Vector3& player, const engine::Vector3& enemy) {
        auto* p = engine::GameObject::Create("Player castle");
        auto* pMark = engine::GameObject::Create("DefensePosPlayer", &p->transform());
        // Only the mark is moved; the castle object itself stays where it was created.
        pMark->transform().set_position(player);
        p->AddComponent<PlayerCastleVisuals>()->DefensePosPlayer = &pMark->transform();
        auto* e = engine::GameObject::Create("Enemy castle");
        auto* eMark = engine::GameObject::Create("DefensePosOpponent", &e->transform());
        eMark->transform().set_position(enemy);
        e->AddComponent<EnemyCastleVisuals>()->DefensePosOpponent = &eMark->transform();
    }

    static void Frame(float dt = 1.0f / 60.0f) { engine::World::Get().Frame(dt); }
    static void Run(float seconds, float dt = 1.0f / 60.0f) {
        // Rounds to the nearest whole frame: 4.9 s at 1/60 s gives 294 frames. Without the added
        // half, a quotient of 293.99 would be cut to 293.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }

    std::filesystem::path dir_;
};

} // namespace pinfolk::test
