/*
 * Sets up a headless engine with input, physics and widgets, in which tests load the army
 * interface, play input scripts and look objects up by name. A test calls Load, which runs
 * BuildScene through the scene manager, and then Play, whose commands find their targets through
 * Resolve. Time moves by Frame alone, a sixtieth of a second at a step, so results don't depend on
 * the speed of the machine. The engine's parts are shared by the whole process, which is why they
 * are reset both before and after a test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "battle/CharacterManager.h"
#include "battle/UnitType.h"
#include "content/ArmyUi.h"
#include "content/GameGlobals.h"
#include "content/TroopData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/EventSystem.h"
#include "game/Manager.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"
#include "tests/engine/storage/TestDataDir.h"
#include "ui/FormationButtonsVisuals.h"
#include "ui/UiBuilder.h"

namespace pinfolk::test {

// The army pieces of the battle scene, built by BuildArmyUi from the real troops.toml into a scene of their
// own with a camera over the grid, stand-in unit templates, a fresh store and the engine's input, physics
// and interface systems. Taps go through the scripted input, as `--input-script` plays them.
class ArmyUiTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr const char* kScene = "Army test";

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::InstallRender({.headless = true});
        engine::Screen::SetResolution(1280, 720, false);
        engine::World::Reset();
        engine::InstallInput();
        engine::InputSystem::Get().ResetState();
        // Handed over as a function and not as two numbers, so the input system can follow a later
        // change of resolution.
        engine::InputSystem::Get().SetScreenSizeSource([] {
            return std::pair{engine::Screen::width(), engine::Screen::height()};
        });
        engine::InstallPhysics();
        engine::InstallWidgets();
        engine::ScriptedInput::Reset();
        engine::ScriptedInput::SetObjectResolver(Resolve);
        engine::Resources::Clear();
        data_.emplace("ui");
        // The fresh store is opened before the model is reset, so whatever the reset reads or
        // writes concerns this test's directory.
        ASSERT_TRUE(data_->OpenStore());
        ResetModel();
        std::vector<std::string> errors;
        catalog_ = LoadTroopData(std::filesystem::path(PINFOLK_CONTENT_DIR) / "troops.toml", errors);
        // The loop below dereferences the catalog, so a failed load ends the set-up here and
        // reports the first error.
        ASSERT_TRUE(catalog_) << (errors.empty() ? "" : errors.front());
        for (const TroopEntry& t : catalog_->troops) {
            const std::string type(UnitTypeName(t.unit));
            // The factory runs later, when a unit is created, so it takes its own copy of the type
            // name; a reference would point at a loop variable that is gone.
            engine::Resources::Register("Units/" + type,
                                        [type] { return engine::GameObject::Create("Unit " + type); });
        }
        ASSERT_TRUE(RegisterArmyContent());
        // The lambda holds this fixture, so TearDown has to clear the scene manager before the
        // fixture goes away. BuildScene is virtual, which lets a derived fixture supply a scene of
        // its own.
        engine::SceneManager::Register(kScene, [this] { BuildScene(); });
    }
    void TearDown() override {
        engine::ScriptedInput::Reset();
        // Objects are destroyed while the scenes and the store still exist; the data directory is
        // the last of these to go.
        engine::World::Reset();
        engine::SceneManager::Clear();
        engine::InputSystem::Get().ResetState();
        ResetModel();
        data_.reset();
        engine::Log::SetQuiet(false);
    }
    static void ResetModel() { ResetGameGlobals(GlobalsScope::Run); }

    // What the scene builder adds around the army pieces.
    virtual void BuildScene() {
        engine::GameObject* canvas = ui::ScreenCanvas("Canvas", 0);
        engine::GameObject* panel = ui::Group("Game UI", canvas->transform(), ui::Place::Stretch());
        BuildArmyUi(panel->transform());
        auto* camera = engine::GameObject::Create("Main Camera");
        camera->set_tag("MainCamera");
        // The camera looks 42 down over 44 forward, about 44 degrees below the horizontal, with no
        // turn to the side. The position has to be set first, as LookAt works out the direction
        // from where the camera stands.
        camera->transform().set_position({-102, 45, -48});
        camera->transform().LookAt(engine::Vector3{-102, 3, -4});
        camera->AddComponent<engine::Camera>();
    }

    // Loads the scene at `level` and runs past the buttons' delayed set-up.
    void Load(int level = 0) {
        // Set before the load, so pieces that read the level while they are built find the right
        // one.
        GameModel::SetLevel(level);
        engine::World::Get().LoadSceneNow(kScene);
        Run(0.2f);
    }

    static void Frame() { engine::World::Get().Frame(kDt); }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. For 0.2 seconds the division may come out just
        // below 12, and plain truncation would then run 11 frames.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
            Frame();
    }
    // Plays the lines of an input script (times from now) and runs until they are done.
    static void Play(std::string_view script) {
        // A failed assert in here leaves Play alone: the calling test is marked as failed but goes
        // on.
        engine::InputScript parsed = engine::ParseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        engine::ScriptedInput::Start(std::move(parsed.commands));
        // Waits for at most 600 frames, 10 seconds of game time, so a script that never ends can't
        // hang the run.
        for (int i = 0; i < 600 && !engine::ScriptedInput::done(); ++i)
            Frame();
        ASSERT_FALSE(engine::ScriptedInput::failed()) << engine::ScriptedInput::error();
        // Gives the last command one more frame to take effect before the test looks at the
        // result.
        Frame();
    }
    // The app's resolver: a named interface element, else a scene object with a collider seen by the camera.
    static std::optional<engine::Vector2> Resolve(std::string_view name) {
        if (auto ui = engine::UiScreenCentre(name)) return ui;
        for (engine::GameObject* go : engine::World::Get().Objects()) {
            // Several objects may bear the same name, so one that is inactive, has no collider or
            // lies behind the camera is passed over and the search goes on.
            if (go->name() != name || !go->activeInHierarchy()) continue;
            auto* collider = go->GetComponent<engine::Collider>();
            engine::Camera* camera = engine::Camera::main();
            if (!collider || !camera) continue;
            const engine::Vector3 p = camera->WorldToScreenPoint(collider->bounds().center);
            // A point behind the camera would still project to some place on the screen, but a tap
            // there would not hit the object.
            if (p.z <= 0) continue;
            // The camera counts y from the bottom and the pointer from the top: at a height of
            // 720, a y of 200 becomes 520.
            return engine::Vector2(p.x, static_cast<float>(engine::Screen::height()) - p.y);
        }
        return std::nullopt;
    }

    // Unlike Resolve, this finds inactive objects too. Objects already marked for destruction are
    // skipped while they are still in the world's list, and the first match wins.
    static engine::GameObject* Named(std::string_view name) {
        for (engine::GameObject* go : engine::World::Get().Objects())
            if (go->name() == name && !go->IsBeingDestroyed()) return go;
        return nullptr;
    }
    // For 1 and 2 this gives "FormationButton 1 2".
    static std::string CellName(int a, int b) {
        return "FormationButton " + std::to_string(a) + " " + std::to_string(b);
    }

    std::optional<TroopCatalog> catalog_;
    // Optional, so that SetUp and TearDown decide when the directory exists, and not the life of
    // the fixture object.
    std::optional<TestDataDir> data_;
};

} // namespace pinfolk::test
