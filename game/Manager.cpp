#include "game/Manager.h"
#include "model/BattleOutcome.h"

#include <string>

#include "battle/Castle.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/GameSounds.h"
#include "battle/TemplateSpawner.h"
#include "battle/UnitsRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/BattleScreenNames.h"
#include "game/GameController.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

// Panels start hidden as often as shown, so inactive objects count.
engine::GameObject* FindAny(std::string_view name) {
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (!go->IsBeingDestroyed() && go->name() == name) return go;
    return nullptr;
}

bool Active(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    return go && go->activeSelf();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

engine::Text* LabelOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

float SumLives(const std::vector<engine::Ref<Castle>>& pieces) {
    float sum = 0;
    for (const engine::Ref<Castle>& piece : pieces)
        if (const Castle* castle = piece.Get(); castle && castle->lives > 0) sum += castle->lives;
    return sum;
}

// A label's text, rebuilt only when the number it shows changes.
void ShowNumber(const engine::Ref<engine::GameObject>& object, int value, int& shown) {
    if (value == shown) return;
    if (engine::Text* text = LabelOf(object)) {
        text->set_text(std::to_string(value));
        shown = value;
    }
}

void SetBar(const engine::Ref<engine::GameObject>& bar, float value, float max) {
    if (engine::GameObject* go = bar.Get())
        if (engine::Image* image = go->GetComponent<engine::Image>())
            image->set_fillAmount(max > 0 ? value / max : 0);
}

} // namespace

std::string Manager::UnitCountText(int players, int enemies, int selected) {
    return "Player Units: " + std::to_string(players) + "  |  Enemy Units: " + std::to_string(enemies) +
           "  |  Selected Units: " + std::to_string(selected);
}

std::string Manager::MissionText(bool destroy, int32_t kills, int32_t seconds) {
    if (destroy) return "Destroy castle of the opponent";
    if (kills < 1 && seconds < 1) return "No mission";
    if (kills < 1) return "Battle at least " + std::to_string(seconds) + " seconds.";
    if (seconds < 1) return "Kill " + std::to_string(kills) + " enemies.";
    return "- Kill " + std::to_string(kills) + " enemies. \n- Battle at least " + std::to_string(seconds) +
           " seconds.";
}

void Manager::Start() {
    using N = BattleScreenNames;
    // A missing object is named once, at the start; the steps that use it then do nothing.
    auto Find = [](std::string_view name) {
        engine::GameObject* go = FindAny(name);
        if (!go) engine::Log::Warning("Manager: the scene has no object named \"" + std::string(name) + "\"");
        return go;
    };
    Instance = this;
    UnitsRegistry::Init();
    startLevel_ = GameModel::Level();
    // Each mission counts its own kills.
    BattleOutcome::enemiesKilled = 0;
    if (!GameModel::LocationInfo) GameModel::LocationInfo.emplace("0_1", 0, 0, 0, 0, "Default", 6, true);
    const LocationInfo& location = *GameModel::LocationInfo;
    engine::Log::Info("GameModel.LocationInfo.BackgroundIndex = " +
                      std::to_string(location.BackgroundIndex()));
    TemplateSpawner::Spawn("Backgrounds/Background" + std::to_string(location.BackgroundIndex()), {0, 0, 0});
    TemplateSpawner::Spawn("EnemyCastles/EnemyCastle" + std::to_string(location.enemyCastleIndex()),
                           {0, 0, 0});
    TemplateSpawner::Spawn("PlayerCastles/PlayerCastle" + std::to_string(location.playerCastleIndex()),
                           {0, 0, 0});

    StartMenu = Find(N::StartPanel);
    gameOverPanel = Find(N::GameOverPanel);
    victoryPanel = Find(N::VictoryPanel);
    gamePanel = Find(N::GamePanel);
    characterPanel = Find(N::CharacterPanel);
    showHideUnitsButton = Find(N::ShowHideUnits);
    showHideMinimapButton = Find(N::ShowHideMinimap);
    unitCountLabel = Find(N::UnitCountLabel);
    playerCastleText = Find(N::PlayerCastleText);
    enemyCastleText = Find(N::EnemyCastleText);
    playerCastleBar = Find(N::PlayerCastleBar);
    enemyCastleBar = Find(N::EnemyCastleBar);
    missionPanel = Find(N::Mission);
    engine::Time::set_timeScale(0.0f);

    Show(StartMenu, true);
    Show(gameOverPanel, false);
    Show(victoryPanel, false);
    Show(gamePanel, false);
    BattleOutcome::gameOver = BattleOutcome::victory = false;
    if (engine::GameObject* start = StartMenu.Get())
        if (const engine::Image* image = start->GetComponent<engine::Image>())
            startPanelAlpha = image->color().a;

    // The castles were made this frame; their pieces count from now.
    SumCastleLives();
    playerCastleMax = playerCastleStrength;
    enemyCastleMax = enemyCastleStrength;

    if (engine::GameObject* mission = missionPanel.Get()) {
        if (engine::Transform* text = mission->transform().Find(N::MissionText))
            if (engine::Text* label = text->gameObject().GetComponent<engine::Text>())
                label->set_text(MissionText(destroyCastle, killEnemies, timeSeconds));
        mission->SetActive(false);
    }
    missionTime = 0;
    startGame();
}

void Manager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Manager::startGame() {
    if (engine::GameObject* start = StartMenu.Get())
        for (engine::Transform* child : start->transform().children())
            child->gameObject().SetActive(false);
    engine::Time::set_timeScale(1.0f);
    fadingStartPanel = true;
}

void Manager::SumCastleLives() {
    enemyCastleStrength = SumLives(GameModel::EnemyCastlePieces);
    playerCastleStrength = SumLives(GameModel::PlayerCastlePieces);
}

bool Manager::BattleRunning() const {
    const GameController* flow = GameController::Instance;
    return !flow || flow->frameStep != &GameController::RefreshGold;
}

bool Manager::FlowLost() const {
    const GameController* flow = GameController::Instance;
    return flow && flow->frameStep == &GameController::IdleAfterDefeat;
}

bool Manager::FirstBattle() const {
    return GameModel::LocationIndex == 0 && startLevel_ == 0;
}

bool Manager::MissionWon() const {
    if (destroyCastle && enemyCastleStrength <= 0) return true;
    if (killEnemies >= 1 && BattleOutcome::enemiesKilled >= killEnemies && timeSeconds >= 1 &&
        missionTime > timeSeconds)
        return true;
    if (timeSeconds >= 1 && missionTime > timeSeconds && killEnemies <= 0) return true;
    // A frame in which several enemies die may pass the goal by more than one kill.
    return killEnemies >= 1 && BattleOutcome::enemiesKilled >= killEnemies && timeSeconds <= 0;
}

void Manager::Update() {
    const float dt = engine::Time::deltaTime();
    const bool running = BattleRunning();

    goldDripTimer -= dt;
    if (goldDripTimer < 0 && GameModel::PlayerMiners.empty()) {
        const int gold = engine::Random::Range(5, 10);
        if (CharacterManager* army = CharacterManager::Instance)
            army->AddGold(gold, false);
        else
            GameModel::Gold += gold;
        // A whole number of seconds from 5 to 10: the upper bound of a whole range is drawn as excluded.
        goldDripTimer = static_cast<float>(engine::Random::Range(5, 11));
    }

    SumCastleLives();
    ShowNumber(playerCastleText, static_cast<int>(playerCastleStrength), shownPlayerStrength_);
    ShowNumber(enemyCastleText, static_cast<int>(enemyCastleStrength), shownEnemyStrength_);
    SetBar(enemyCastleBar, enemyCastleStrength, enemyCastleMax);
    SetBar(playerCastleBar, playerCastleStrength, playerCastleMax);

    // The mission clock and the results wait for play: the placement phase is no battle.
    if (running) {
        missionTime += dt;
        if (!BattleOutcome::victory && playerCastleStrength <= 0) BattleOutcome::gameOver = true;
        // Both castles falling in one frame is a defeat and a victory; a battle lost before wins nothing.
        if (!lostBefore_ && !BattleOutcome::victory && MissionWon()) BattleOutcome::victory = true;
    }

    // The flow shows the same panel as its defeat screen, so whether it is up cannot tell what was done.
    if (BattleOutcome::gameOver && !gameOverHandled_) {
        gameOverHandled_ = true;
        Show(gamePanel, false);
        Show(gameOverPanel, true);
        StartCoroutine(ReturnAfterGameOver());
    }

    if (BattleOutcome::victory && !lostBefore_ && !victoryHandled) {
        victoryHandled = true;
        // With a battle controller in the scene the tutorial is stored with the rest of the victory.
        if (FirstBattle() && !GameController::Instance) GameModel::SetTutorialFinished(true);
        StartCoroutine(ShowVictoryAfterPause());
    }
    // A battle the flow lost (every unit gone) earns nothing either, whatever the mission's clock does next.
    lostBefore_ = BattleOutcome::gameOver || FlowLost();

    if (fadingStartPanel && startPanelAlpha > 0) {
        startPanelAlpha -= dt * fadespeed;
        if (engine::GameObject* start = StartMenu.Get())
            if (engine::Image* image = start->GetComponent<engine::Image>()) {
                engine::Color c = image->color();
                c.a = startPanelAlpha;
                image->set_color(c);
            }
    }
    if (startPanelAlpha <= 0 && !startPanelDone) {
        fadingStartPanel = false;
        Show(StartMenu, false);
        if (!FirstBattle()) Show(gamePanel, true);
        startPanelDone = true;
    }

    if (engine::GameObject* minimap = Minimap.Get()) {
        // The settings menu is not part of this scene yet; it would also hide the minimap.
        const bool covered = Active(StartMenu) || Active(gameOverPanel) || Active(victoryPanel);
        minimap->SetActive(minimapShown && !covered);
    }

    if (engine::Text* label = LabelOf(unitCountLabel)) {
        // The model's lists hold the live units of each side.
        int players = 0, enemies = 0, selected = 0;
        for (const engine::Ref<engine::GameObject>& unit : GameModel::PlayerTroopObjects)
            players += unit ? 1 : 0;
        for (const engine::Ref<Character>& unit : GameModel::Characters)
            if (const Character* c = unit.Get(); c && c->selected && c->gameObject().tag() == "Knight")
                ++selected;
        for (const engine::Ref<engine::GameObject>& unit : GameModel::EnemyTroopObjects)
            enemies += unit ? 1 : 0;
        if (players != shownCounts_[0] || enemies != shownCounts_[1] || selected != shownCounts_[2]) {
            shownCounts_[0] = players;
            shownCounts_[1] = enemies;
            shownCounts_[2] = selected;
            label->set_text(UnitCountText(players, enemies, selected));
        }
    }
}

engine::Routine Manager::ReturnAfterGameOver() {
    // A surrender leaves the game stopped, so the wait is counted on the clock that keeps running.
    co_await engine::RealSeconds{3.0f};
    BackToMap();
}

engine::Routine Manager::ShowVictoryAfterPause() {
    // The way out of an end panel does not wait for game time, which a pause may have stopped.
    co_await engine::RealSeconds{1.4f};
    ShowVictory();
}

void Manager::ShowVictory() {
    if (!victoryShown_) {
        victoryShown_ = true;
        Show(gamePanel, false);
        Show(victoryPanel, true);
        if (GameModel::LocationInfo) {
            GameModel::LocationInfo->SetComplete(true);
            GameModel::LocationInfo->LogCompleteOnce();
        }
        if (GameSounds* sounds = GameSounds::Instance) sounds->PlayVictorySound();
    }
    if (!leaving_) {
        leaving_ = true;
        StartCoroutine(LeaveAfterPause());
    }
}

engine::Routine Manager::LeaveAfterPause() {
    co_await engine::RealSeconds{4.0f};
    LeaveAfterVictory();
}

void Manager::LeaveAfterVictory() {
    if (!victoryShown_) {
        leaving_ = true;
        ShowVictory();
    }
    if (GameModel::LocationIndex >= 5 && startLevel_ == 3)
        LoadOutro();
    else
        BackToMap();
}

void Manager::BackToMap() {
    if (engine::SceneManager::Has("Map"))
        engine::SceneManager::LoadScene("Map");
    else
        GameController::LoadBattleScene();
}

void Manager::LoadOutro() {
    if (engine::SceneManager::Has("Outro0"))
        engine::SceneManager::LoadScene("Outro0");
    else
        BackToMap();
}

void Manager::surrender() {
    // A won battle stays won: the victory's way out is already under way.
    if (BattleOutcome::victory) return;
    engine::Time::set_timeScale(0.0f);
    BattleOutcome::gameOver = true;
}

void Manager::endGame() {
    engine::Application::Quit();
}

void Manager::openMissionPanel() {
    Show(missionPanel, true);
}

void Manager::showHideMinimap() {
    minimapShown = !minimapShown;
    if (engine::Text* label = LabelOf(showHideMinimapButton)) label->set_text(minimapShown ? "-" : "+");
}

void Manager::showHideUnits() {
    engine::GameObject* panel = characterPanel.Get();
    if (!panel) return;
    panel->SetActive(!panel->activeSelf());
    if (engine::Text* label = LabelOf(showHideUnitsButton)) label->set_text(panel->activeSelf() ? "-" : "+");
}

const engine::MethodTable& Manager::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<Manager>({
        {"startGame", &Manager::startGame},
        {"surrender", &Manager::surrender},
        {"endGame", &Manager::endGame},
        {"LoadOutro", &Manager::LoadOutro},
        {"openMissionPanel", &Manager::openMissionPanel},
        {"showHideMinimap", &Manager::showHideMinimap},
        {"showHideUnits", &Manager::showHideUnits},
        {"ShowVictory", &Manager::ShowVictory},
        {"BackToMap", &Manager::BackToMap},
        {"LeaveAfterVictory", &Manager::LeaveAfterVictory},
    });
    return table;
}

} // namespace pinfolk
