/*
 * Runs the player's side of the battle: gold, troop buttons, group selection and the making of
 * units. A unit is either placed straight on a cell by SpawnCharacter or bought through
 * selectUnit, which pays at once and puts the troop index in buildQueue. Update drives BuildTick,
 * which counts the front entry down; FinishBuild then makes the unit at the castle gate and starts
 * the next build. GameModel::Gold is also changed elsewhere, so Update compares it with
 * colouredFor_ to keep the button colours current. A troop index is a position in both troops and
 * buildSliders.
 */
#include "battle/CharacterManager.h"

#include <algorithm>
#include <string>

#include "battle/CastleVisuals.h"
#include "battle/Character.h"
#include "battle/GameSounds.h"
#include "battle/buttonStats.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Cursor.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "model/BattleOutcome.h"
#include "model/GameModel.h"
#include "model/TouchControls.h"

namespace pinfolk {

namespace {

constexpr engine::Color kAffordable = engine::Color::White();
constexpr engine::Color kTooDear{0.7f, 0.7f, 0.7f, 1.0f};

// Gives null for an empty reference as well as for an object without an Image, so callers need one
// test.
engine::Image* ImageOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

} // namespace

const engine::MethodTable& CharacterManager::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<CharacterManager>({
        {"selectCharacters", &CharacterManager::selectCharacters},
        {"ShowGoldWarning", &CharacterManager::ShowGoldWarning},
        {"RefreshTroopButtonColors", &CharacterManager::RefreshTroopButtonColors},
        {"OnUnitSelectInvoke", &CharacterManager::OnUnitSelectInvoke},
        {"StartNextBuild", &CharacterManager::StartNextBuild},
        {"RefreshBuildQueueBadges", &CharacterManager::RefreshBuildQueueBadges},
    });
    return table;
}

void CharacterManager::Awake() {
    charactersRoot = engine::GameObject::Create("Characters");
    selectionButton = engine::GameObject::Find("Character selection button");
}

void CharacterManager::Start() {
    GameModel::PlayerDefend();
    // Set here and not in Awake, so code that runs earlier finds null and has to cope, as
    // CharacterAAA::MoveToGate does by adding to GameModel::Gold itself.
    Instance = this;
    engine::Cursor::SetCursor(cursorTexture, {0, 0});
    goldText = engine::GameObject::Find("gold text");
    addedGoldText = engine::GameObject::Find("added gold text");
    goldWarning = engine::GameObject::Find("gold warning");
    if (goldWarning) goldWarning->SetActive(false);
    // Stored before the event is raised, so listeners that read selectedUnit get the new value.
    selectedUnit = kStartSelection;
    UnitSelectAction.Raise();
}

void CharacterManager::Update() {
    // Catches gold changes that bypass AddGold, such as the price taken in SpawnCharacter.
    if (colouredFor_ != GameModel::Gold) RefreshTroopButtonColors();
    BuildTick();
}

void CharacterManager::OnDestroy() {
    // Another manager may have taken over Instance; clearing it unchecked would cut that one off.
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::OnSelectUnit(int32_t index) {
    selectedUnit = index;
    UnitSelectAction.Raise();
}

void CharacterManager::OnUnitSelectInvoke() {
    UnitSelectAction.Raise();
}

int32_t CharacterManager::GetUnitPrice(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(troops.size())) {
        engine::Log::Warning("CharacterManager: no troop " + std::to_string(index) + " in a list of " +
                             std::to_string(troops.size()));
        // To the caller this looks like a free troop; the warning is what tells the two apart.
        return 0;
    }
    return troops[static_cast<size_t>(index)].troopCosts;
}

void CharacterManager::SpawnCharacter(engine::GameObject& cell) {
    if (BattleOutcome::gameOver) return;
    if (selectedUnit < 0 || selectedUnit >= static_cast<int32_t>(troops.size())) return;
    const Troop& t = troops[static_cast<size_t>(selectedUnit)];
    // The price is checked here but taken once the unit exists, so a missing template or a failed
    // Instantiate costs nothing. Gold equal to the price is enough.
    if (GameModel::Gold < t.troopCosts) {
        ShowGoldWarning();
        return;
    }
    engine::Log::Info("CharacterManager spawn unit " + std::to_string(selectedUnit));
    if (!t.deployableTroops) {
        engine::Log::Error("CharacterManager: troop " + std::to_string(selectedUnit) +
                           " has no unit template");
        return;
    }
    const engine::Vector3 at = cell.transform().position();
    // The template's own rotation is replaced below, so the unit is made facing anywhere.
    engine::GameObject* unit = engine::Instantiate(t.deployableTroops, at, engine::Quaternion(1, 0, 0, 0));
    if (!unit) return;
    if (newUnitEffect) engine::Instantiate(newUnitEffect, at, engine::Quaternion(1, 0, 0, 0));

    const float factor = selectedUnit == kSmallTroop ? kSmallTroopScale : kTroopScale;
    unit->transform().set_localScale(unit->transform().localScale() * factor);
    unit->transform().set_eulerAngles({0, 90, 0});
    // up is read after the rotation is set. A turn about y leaves it pointing straight up, so the
    // unit sinks by 0.1: a height of 2 becomes 1.9.
    unit->transform().set_position(unit->transform().position() - unit->transform().up() * 0.1f);

    GameModel::AddPlayerTroop(unit->transform());
    GameModel::Gold -= t.troopCosts;
    if (GameModel::LocationIndex == 0 && GameModel::Level() == 0) {
        if (selectedUnit == kGoldMinerTroop) ++TrainedGoldMiners;
        if (selectedUnit == kSoldierTroop) ++TrainedSoldiers;
    }
    // A used cell is switched off; the early returns above leave it on, so it can be tried again.
    cell.SetActive(false);
    unit->set_layer(2);
}

void CharacterManager::ShowGoldWarning() {
    StartCoroutine(GoldWarning());
}

engine::Routine CharacterManager::GoldWarning() {
    // While the warning is showing, further calls end here, so they neither stack nor extend its
    // time.
    if (!goldWarning || goldWarning->activeSelf()) co_return;
    goldWarning->SetActive(true);
    co_await engine::Seconds{kGoldWarningSeconds};
    // Tested again because the object may have been destroyed during the wait.
    if (goldWarning) goldWarning->SetActive(false);
}

void CharacterManager::AddGold(int32_t amount, bool show) {
    GameModel::Gold += amount;
    RefreshTroopButtonColors();
    // The popup takes its text from this field, so it is set before the coroutine starts; 25 shows
    // as "+25".
    lastAddedGold = amount;
    if (show) StartCoroutine(AddedGoldPopup());
}

engine::Routine CharacterManager::AddedGoldPopup() {
    if (!addedGoldText) co_return;
    if (auto* text = addedGoldText->GetComponent<engine::Text>())
        text->set_text("+" + std::to_string(lastAddedGold));
    addedGoldText->SetActive(true);
    co_await engine::Seconds{kAddedGoldSeconds};
    if (addedGoldText) addedGoldText->SetActive(false);
}

void CharacterManager::RefreshTroopButtonColors() {
    size_t offered = 0;
    if (GameModel::LocationInfo && GameModel::LocationInfo->unitTypeCount() > 0)
        offered = static_cast<size_t>(GameModel::LocationInfo->unitTypeCount());
    // Cut to the list's size to keep the index in range: 5 offered out of 8 troops colours indexes
    // 0 to 4, and 12 offered stops at 7. Without LocationInfo no button is coloured.
    if (offered > troops.size()) offered = troops.size();
    // Recorded even when no button gets a colour; otherwise Update would call this again in each
    // frame.
    colouredFor_ = GameModel::Gold;
    for (size_t i = 0; i < offered; ++i) {
        const Troop& t = troops[i];
        // A button taken off a locked troop keeps the locked face.
        if (!t.button || t.button->IsBeingDestroyed()) continue;
        if (auto* image = t.button->GetComponent<engine::Image>())
            image->set_color(GameModel::Gold >= t.troopCosts ? kAffordable : kTooDear);
    }
}

// A toggle. Switching on ends deploy mode and holds the camera; switching off frees the camera but
// does not bring deploy mode back.
void CharacterManager::selectCharacters() {
    selectionMode = !selectionMode;
    if (selectionMode) {
        if (auto* image = ImageOf(selectionButton)) image->set_color(engine::Color::Red());
        engine::Cursor::SetCursor(cursorTexture1, {0, 0});
        if (TouchControls* controls = TouchControls::SinglePlayer) {
            if (controls->DeployModeOn()) controls->ToggleDeployMode();
            controls->SetCameraEnabled(false);
        }
        return;
    }
    if (auto* image = ImageOf(selectionButton)) image->set_color(engine::Color::White());
    engine::Cursor::SetCursor(cursorTexture, {0, 0});
    for (const auto& unit : selectedCharacters)
        if (unit)
            if (auto* c = unit->GetComponent<Character>()) c->selected = false;
    if (target) target->SetActive(false);
    if (TouchControls* controls = TouchControls::SinglePlayer) controls->SetCameraEnabled(true);
}

// ---- build queue ----

float CharacterManager::CurrentBuildProgress() const {
    // With a total of 10 and 4 left the result is 0.6. The guard avoids dividing by zero, so a
    // troop with no build time reports 0.
    if (unitInBuild < 0 || !(buildTimeTotal > 0.0f)) return 0.0f;
    return 1.0f - buildTimeLeft / buildTimeTotal;
}

void CharacterManager::selectUnit(int32_t index) {
    // An index outside troops leaves the highlights as they were. It still reaches OnSelectUnit,
    // while AddCharacterToBuildQueue turns it away.
    if (highlightSelectedButton && index >= 0 && index < static_cast<int32_t>(troops.size()))
        for (size_t i = 0; i < troops.size(); ++i)
            if (engine::Button* button = troops[i].button.Get())
                if (engine::Transform* outline = button->transform().Find(kHighlightChild))
                    outline->gameObject().SetActive(static_cast<int32_t>(i) == index);
    OnSelectUnit(index);
    AddCharacterToBuildQueue(index);
}

void CharacterManager::AddCharacterToBuildQueue(int32_t index) {
    if (BattleOutcome::gameOver) return;
    // StartNextBuild and FinishBuild index troops without a check and rely on this one, so troops
    // must not shrink while entries wait.
    if (index < 0 || index >= static_cast<int32_t>(troops.size())) return;
    if (GameModel::LocationIndex == 0 && GameModel::Level() == 0) {
        if (index == kGoldMinerTroop) ++TrainedGoldMiners;
        if (index == kSoldierTroop) ++TrainedSoldiers;
    }
    if (GameSounds* sounds = GameSounds::Instance) sounds->PlayButtonSound();
    const Troop& t = troops[static_cast<size_t>(index)];
    if (GameModel::Gold < t.troopCosts) {
        ShowGoldWarning();
        return;
    }
    GameModel::Gold -= t.troopCosts;
    buildQueue.push_back(index);
    // Starting while a build is under way would reset its countdown; the new entry waits until
    // FinishBuild gets to it.
    if (unitInBuild < 0) StartNextBuild();
    RefreshBuildQueueBadges();
}

void CharacterManager::StartNextBuild() {
    if (buildQueue.empty()) {
        unitInBuild = -1;
        buildTimeLeft = buildTimeTotal = 0.0f;
    } else {
        // The entry is read but left in the queue while it is being built; FinishBuild removes it.
        // A unitInBuild of -1 means nothing is being built.
        unitInBuild = buildQueue.front();
        buildTimeLeft = buildTimeTotal = troops[static_cast<size_t>(unitInBuild)].buildTime;
    }
    ShowBuildSliders();
}

void CharacterManager::ShowBuildSliders() {
    // When unitInBuild is -1 no index matches, so every slider is hidden.
    for (size_t i = 0; i < buildSliders.size(); ++i)
        if (engine::Slider* slider = buildSliders[i].Get())
            slider->gameObject().SetActive(static_cast<int32_t>(i) == unitInBuild);
}

void CharacterManager::RefreshBuildQueueBadges() {
    for (size_t i = 0; i < troops.size(); ++i) {
        engine::Button* button = troops[i].button.Get();
        buttonStats* badge = button ? button->GetComponent<buttonStats>() : nullptr;
        if (!badge) continue;
        // The entry being built is still queued and counts too: a queue of 0, 0, 4 shows 2 on
        // troop 0 and 1 on troop 4.
        const auto count = std::count(buildQueue.begin(), buildQueue.end(), static_cast<int32_t>(i));
        badge->ShowQueued(static_cast<int>(count));
    }
}

void CharacterManager::BuildTick() {
    // Handled before the countdown, so a unit that FinishBuild makes in this tick gets its order
    // in the next one. A unit that is gone by then yields null and is skipped.
    for (const auto& ref : leftTheGate_)
        if (Character* unit = ref.Get()) {
            if (GameModel::PlayerOrder == ArmyOrder::Attack)
                unit->OnAttackStart();
            else
                unit->MarchToDefence();
        }
    leftTheGate_.clear();
    if (unitInBuild < 0) return;
    // Overshoot is not carried over: 0.01 left minus a frame of 0.03 gives -0.02, and the next
    // build still starts with its full time.
    buildTimeLeft -= engine::Time::deltaTime();
    if (buildTimeLeft > 0.0f) return;
    FinishBuild();
}

void CharacterManager::FinishBuild() {
    const int32_t index = unitInBuild;
    const Troop& t = troops[static_cast<size_t>(index)];
    // Gate and template are tested before the queue is touched, so a paid entry stays in front and
    // BuildTick tries again next frame. Progress reads 1 meanwhile if the build time is above 0.
    const PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance;
    const engine::Transform* gate = castle ? castle->GatePosPlayer.Get() : nullptr;
    if (!gate || !t.deployableTroops) {
        // Nowhere to make it yet: the build waits at its end.
        buildTimeLeft = 0.0f;
        return;
    }
    // Has to happen before StartNextBuild, which would otherwise pick the same entry again.
    if (!buildQueue.empty()) buildQueue.erase(buildQueue.begin());
    if (engine::GameObject* unit =
            engine::Instantiate(t.deployableTroops, gate->position(), engine::Quaternion(1, 0, 0, 0))) {
        // Multiplies the template's own scale instead of replacing it, so size differences between
        // templates remain.
        const float factor = index == kSmallTroop ? kSmallTroopScale : kTroopScale;
        unit->transform().set_localScale(unit->transform().localScale() * factor);
        unit->transform().set_eulerAngles({0, 90, 0});
        if (charactersRoot) unit->transform().SetParent(&charactersRoot->transform(), true);
        unit->set_layer(2);
        GameModel::AddPlayerTroop(unit->transform());
        // A plain unit waits for orders; this one joins the army's current one once it has started.
        if (Character* character = unit->GetComponent<Character>()) leftTheGate_.emplace_back(character);
        PlayReadySound(index);
    }
    StartNextBuild();
    RefreshBuildQueueBadges();
}

void CharacterManager::PlayReadySound(int32_t index) {
    GameSounds* sounds = GameSounds::Instance;
    if (!sounds) return;
    // Troops 7 and 6 have calls of their own. The others share one call with a number chosen by
    // index: 0 passes 1.2, 4 passes 0.7, and 2, for example, passes 1.0.
    if (index == 7)
        sounds->PlayWizardReadySound();
    else if (index == 6)
        sounds->PlayRobotReadySound();
    else
        sounds->PlaySoldierReadySound(index == 0 ? 1.2f : index == 4 ? 0.7f : 1.0f);
}

} // namespace pinfolk
