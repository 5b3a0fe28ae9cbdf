#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/EnemySpawnPoint.h"
#include "content/ArmyUi.h"
#include "content/Battlefield.h"
#include "content/GameGlobals.h"
#include "content/GameScene.h"
#include "content/GameSoundsTemplate.h"
#include "content/UnitTemplates.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "game/GameController.h"
#include "game/GameUI.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"
#include "model/InterstitialIntegration.h"
#include "tests/engine/storage/TestDataDir.h"
#include "ui/CameraAspect.h"
#include "ui/HUDFPS.h"

namespace pinfolk::test {

// The whole "Game" scene, headless, with every engine system the game runs on, a store of its own, and
// taps played through the scripted input as a player's would be. Enemy armies are test armies: army N
// holds N + 1 soldiers on the battlefield's middle.
class FlowFixture : public ::testing::Test {
  public:
    static constexpr float kDt = 1.0f / 60.0f;

  protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::RenderOptions render;
        render.headless = true;
        engine::InstallRender(render);
        engine::Screen::SetResolution(width_, height_, false);
        engine::InstallInput();
        engine::InputSystem::Get().ResetState();
        engine::InputSystem::Get().SetScreenSizeSource([] {
            return std::pair{engine::Screen::width(), engine::Screen::height()};
        });
        engine::InstallPhysics();
        engine::InstallNavigation();
        engine::InstallAnimation();
        engine::InstallAudio(engine::AudioOutput::Silent);
        engine::InstallWidgets();
        ResetWorld();
        engine::Random::InitState(20261230);

        data_.emplace("flow");
        ASSERT_TRUE(data_->OpenStore());

        ClearStatics();
        ASSERT_TRUE(RegisterUnitContent());
        ASSERT_TRUE(RegisterArmyContent());
        RegisterMusicTemplate();
        ASSERT_TRUE(RegisterBattlefieldContent());
        RegisterTestArmies();
        engine::SceneManager::Clear();
        RegisterGameScene();
        engine::ScriptedInput::Reset();
        engine::ScriptedInput::SetObjectResolver(ResolveTapTarget);
    }

    void TearDown() override {
        engine::ScriptedInput::Reset();
        ResetWorld();
        engine::SceneManager::Clear();
        ClearStatics();
        engine::AnalyticsClient::Shutdown();
        data_.reset();
        engine::Time::set_timeScale(1.0f);
        engine::Log::SetQuiet(false);
    }

    static void ResetWorld() {
        const std::vector<engine::GameObject*> objects = engine::World::Get().Objects();
        for (engine::GameObject* go : objects)
            if (go->transform().parent()) go->transform().SetParent(nullptr);
        engine::World::Reset();
    }

    static void ClearStatics() {
        ResetGameGlobals(GlobalsScope::Run);
        FrameRate::fps = 60.0f;
    }

    // Army N: N + 1 soldiers of the given type in a block, between the two castles.
    static void RegisterTestArmies(UnitType type = UnitType::UnarmedKnight) {
        for (int n = 0; n <= 25; ++n)
            engine::Resources::Register("EnemyArmies/EnemyArmyLevel" + std::to_string(n), [n, type] {
                engine::GameObject* army = engine::GameObject::Create("EnemyArmy" + std::to_string(n));
                for (int i = 0; i <= n; ++i) {
                    engine::GameObject* point = engine::GameObject::Create("Spawn", &army->transform());
                    point->transform().set_localPosition({-40.0f + 6.0f * static_cast<float>(i / 5), 0,
                                                          -12.0f + 6.0f * static_cast<float>(i % 5)});
                    point->transform().set_localEulerAngles({0, -90, 0});
                    point->AddComponent<EnemySpawnPoint>()->_unitType = type;
                }
                return army;
            });
    }

    // Loads the battle scene; `configure` sees the manager before anything of the scene has started.
    void LoadGame(const std::function<void(Manager&)>& configure = {}) {
        engine::World::Get().LoadSceneNow("Game");
        if (configure)
            if (Manager* manager = engine::FindObjectOfType<Manager>(true)) configure(*manager);
        Frames(2);
    }
    // The battle scene after its start fade, ready for placing units.
    void StartPlacement(const std::function<void(Manager&)>& configure = {}) {
        LoadGame(configure);
        Seconds(1.0f);
    }
    // Places soldiers and presses play; returns once the enemy army stands on the field.
    void StartBattle(int soldiers) {
        PlaceUnits(1, soldiers);
        Tap("Play button");
        ASSERT_TRUE(RunUntil([] { return LiveUnits(GameModel::EnemyTroops) > 0; }, 1.0f));
        // Every spawn point of the army makes its unit within 0.1 s.
        Seconds(0.15f);
    }
    // Removes every unit of a side at once, as deaths would, in the same frame.
    static void KillAll(GameModel::UnitList& units, GameModel::UnitObjectList& objects) {
        for (const auto& unit : units)
            if (engine::Transform* t = unit.Get()) engine::Destroy(&t->gameObject());
        units.clear();
        objects.clear();
    }
    static GameController::Step Step() { return GameController::Instance->frameStep; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::World::Get().Frame(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    // Steps until the condition holds; false when it did not within `seconds` of frames.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (condition()) return true;
            engine::World::Get().Frame(kDt);
        }
        return condition();
    }

    // Plays a script (lines of docs/input-script.md, times from now) to its end.
    void Play(const std::string& script) {
        engine::InputScript parsed = engine::ParseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        engine::ScriptedInput::Start(std::move(parsed.commands));
        for (int i = 0; i < 6000 && !engine::ScriptedInput::done(); ++i)
            engine::World::Get().Frame(kDt);
        ASSERT_FALSE(engine::ScriptedInput::failed()) << engine::ScriptedInput::error();
        ASSERT_TRUE(engine::ScriptedInput::done());
    }
    void Tap(const std::string& name) { Play("at 0 tap-object " + name + "\n"); }

    // The first battle's tutorial keeps the unit bar hidden until the camera has been to the enemy castle
    // and back: the arrow keys take it there once the swipe is asked for. Returns with the bar shown.
    void PassTutorialSwipe() {
        ASSERT_TRUE(RunUntil([] { return Active("Tutorial text panel"); }, 3.0f));
        Play("at 0 hold RightArrow 5\nat 5.1 hold LeftArrow 5\n");
        ASSERT_TRUE(RunUntil([] { return Active("Game UI"); }, 2.0f));
    }

    // Selects a troop and places it on `count` cells of the main block, column by column.
    void PlaceUnits(int troop, int count) {
        std::string script = "at 0 tap-object Unit button " + std::to_string(troop) + "\n";
        for (int i = 0; i < count; ++i)
            script += "at 0 tap-object FormationButton " + std::to_string(i / 6 - 3) + " " +
                      std::to_string(i % 6 - 3) + "\n";
        Play(script);
    }

    // Active or not.
    static engine::GameObject* FindAny(std::string_view name) {
        for (engine::GameObject* go : engine::World::Get().Objects())
            if (!go->IsBeingDestroyed() && go->name() == name) return go;
        return nullptr;
    }
    static bool Active(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

    static size_t LiveUnits(const GameModel::UnitList& units) {
        size_t n = 0;
        for (const auto& u : units)
            if (u) ++n;
        return n;
    }

    // As the game's runner resolves a tap-object: a user-interface element, else an object with a
    // collider through the main camera.
    static std::optional<engine::Vector2> ResolveTapTarget(std::string_view name) {
        if (auto ui = engine::UiScreenCentre(name)) return ui;
        for (engine::GameObject* go : engine::World::Get().Objects()) {
            if (go->name() != name || !go->activeInHierarchy() || go->IsBeingDestroyed()) continue;
            auto* collider = go->GetComponent<engine::Collider>();
            if (!collider || !collider->isActiveAndEnabled()) continue;
            engine::Camera* cam = engine::Camera::main();
            if (!cam) return std::nullopt;
            engine::Vector3 p = cam->WorldToScreenPoint(collider->bounds().center);
            if (p.z <= 0) continue;
            return engine::Vector2(p.x, static_cast<float>(engine::Screen::height()) - p.y);
        }
        return std::nullopt;
    }

    int width_ = 1280, height_ = 720;
    std::optional<TestDataDir> data_;
};

} // namespace pinfolk::test
