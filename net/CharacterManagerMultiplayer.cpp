/*
 * Lets each player of a two-player battle earn gold, deploy troops, drop bombs and box-select
 * units, and lets the host check what the joining player asks for. Start finds and wires the local
 * player's screen objects; Update then charges the bomb, turns clicks into actions and refreshes
 * the bars and buttons. On the host a click acts directly, on the other device it becomes a
 * command. The host keeps its own tally of the joining player's gold and bomb charge and tests
 * commands against that, not against the numbers the sender shows.
 */
#include "net/CharacterManagerMultiplayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/networking/NetworkManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Cursor.h"
#include "engine/render/Light.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "model/TouchControls.h"
#include "net/CharacterMultiplayer.h"
#include "net/GameManagerMultiplayer.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"

namespace pinfolk {

using namespace twoplayer;

namespace {

constexpr engine::Color kAffordable{1, 1, 1, 1};
constexpr engine::Color kTooDear{0.7f, 0.7f, 0.7f, 1};
constexpr engine::Color kBombReady{0, 1, 1, 1};
// Height the bomb's range marker hangs at, above the field.
constexpr float kRangeMarkerHeight = 75.0f;
// The host also counts this much of the joining player's charge as full: the two clocks start apart.
constexpr float kBombChargeSlack = 0.05f;

// Without an event system nothing counts as UI, so clicks go to the field.
bool PointerOverUi() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

engine::Image* ImageOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// Does nothing for an empty handle, so callers may pass screen objects that Start did not find,
// and calls SetActive only on a change.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}

std::string ShortFloat(float v) {
    char buf[32];
    // %g drops trailing zeros and keeps six digits: 12.50 prints as 12.5, 100 as 100, and a
    // million as 1e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative
    // for a non-ASCII byte, hence the cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

CharacterMultiplayer* UnitOf(engine::GameObject* go) {
    return go ? go->GetComponent<CharacterMultiplayer>() : nullptr;
}

} // namespace

CharacterManagerMultiplayer::CharacterManagerMultiplayer() {
    RegisterNetCarrier<CharacterManagerMultiplayer>();
}

// Start passes "AddGold" to InvokeRepeating as text, so the name there and the one in this table
// have to change together.
const engine::MethodTable& CharacterManagerMultiplayer::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<CharacterManagerMultiplayer>({
        {"AddGold", &CharacterManagerMultiplayer::AddGold},
        {"selectCharacters", &CharacterManagerMultiplayer::selectCharacters},
        {"placeBomb", &CharacterManagerMultiplayer::placeBomb},
    });
    return table;
}

// Start looks the target up only while the handle is empty, so clearing it here makes the next
// Start search again.
void CharacterManagerMultiplayer::ResetStatics() {
    target = {};
    selectionMode = false;
}

// Gives 0 when this object has no match component. AddGold, the player's part of Update and the
// host's tally all ask for exactly 2, so they then stand still.
size_t CharacterManagerMultiplayer::PlayersOnDevice() const {
    if (auto* match = gameObject().GetComponent<GameManagerMultiplayer>())
        return match->ControllersOnDevice();
    return 0;
}

void CharacterManagerMultiplayer::Start() {
    // These two are set before the return because the object of the other player needs them too:
    // on the host, ServerTrackClient works on the joining player's object, which is not the local
    // one there.
    killsList = FindObjectAnyState(kKillsList);
    serverGold_ = gold;
    if (!isLocalPlayer()) return;
    selectionButton = FindObjectAnyState(kSelectionButton);
    if (!target) target = FindObjectAnyState(kTarget);
    Show(target, false);
    engine::Cursor::SetCursor(cursorTexture, {0, 0});
    troopButtonsPanel = FindObjectAnyState(kTroopButtons);
    BuildTroopButtons();
    goldWarning = FindObjectAnyState(kGoldWarning);
    Show(goldWarning, false);
    // Pays first after 1 second, then at each addGoldTime, or each second if that is not positive.
    // ServerTrackClient copies this timing for the host's tally, so a change here has to be made
    // there as well.
    InvokeRepeating("AddGold", 1.0f, addGoldTime > 0.0f ? addGoldTime : 1.0f);
    bombLoadingBar = FindObjectAnyState(kLoadingBar);
    bombButton = FindObjectAnyState(kBombButton);
    bombRangeIndicator = FindObjectAnyState(kBombRange);
    Show(bombRangeIndicator, false);
    bombArmed = false;
    if (engine::GameObject* bar = FindObjectAnyState(kGoldBar)) goldBar = bar->GetComponent<engine::Image>();
    if (engine::GameObject* text = FindObjectAnyState(kGoldText))
        goldText = text->GetComponent<engine::Text>();
    unitDeployWarning1 = FindObjectAnyState(kDeployWarning1);
    unitDeployWarning2 = FindObjectAnyState(kDeployWarning2);
    Show(unitDeployWarning1, false);
    Show(unitDeployWarning2, false);
    if (bombButton)
        if (auto* b = bombButton->GetComponent<engine::Button>())
            b->onClick.AddListener(this, &CharacterManagerMultiplayer::OnBombButton);
    if (selectionButton)
        if (auto* b = selectionButton->GetComponent<engine::Button>())
            b->onClick.AddListener(this, &CharacterManagerMultiplayer::OnCharacterSelectionButton);
}

void CharacterManagerMultiplayer::BuildTroopButtons() {
    engine::GameObject* panel = troopButtonsPanel.Get();
    if (!panel || !button) return;
    for (size_t i = 0; i < troops.size(); ++i) {
        MultiplayerTroop& troop = troops[i];
        engine::GameObject* copy = engine::Instantiate(button, &panel->transform());
        if (!copy) continue;
        copy->set_name(std::to_string(i));
        // The panel lays its buttons out in a row.
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            const engine::Vector2 size = rect->sizeDelta();
            // The step is the button's own width plus a gap of 8: with buttons 100 wide, the third
            // one (i = 2) stands at x = 216.
            rect->Set({0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i) * (size.x + 8.0f), 0.0f}, size);
        }
        if (engine::Transform* outline = copy->transform().Find("Outline")) {
            outline->gameObject().SetActive(i == 0 && highlightSelectedButton);
            if (auto* image = outline->gameObject().GetComponent<engine::Image>())
                image->set_color(buttonHighlight);
        }
        if (auto* image = copy->GetComponent<engine::Image>()) image->set_color(troop.buttonImage);
        if (auto* b = copy->GetComponent<engine::Button>()) {
            // Captured by value, so each button keeps its own index after the loop has moved on.
            const int32_t index = static_cast<int32_t>(i);
            b->onClick.AddListener([this, index] { selectUnit(index); });
        }
        if (auto* text = copy->GetComponentInChildren<engine::Text>(true))
            text->set_text(troop.label + "\nPrice: " + std::to_string(troop.troopCosts) +
                           "\n Damage: " + ShortFloat(troop.damage) + "\n Lives: " + ShortFloat(troop.lives));
        // Kept for later: selectUnit finds the outline through it and Update shades the button's
        // face.
        troop.button = copy;
    }
}

void CharacterManagerMultiplayer::selectUnit(int32_t index) {
    // An index outside the list leaves the current selection and its outline as they were.
    if (index < 0 || index >= static_cast<int32_t>(troops.size())) return;
    if (highlightSelectedButton)
        for (size_t i = 0; i < troops.size(); ++i)
            if (engine::GameObject* b = troops[i].button.Get())
                if (engine::Transform* outline = b->transform().Find("Outline"))
                    outline->gameObject().SetActive(static_cast<int32_t>(i) == index);
    selectedTroopIndex = index;
}

void CharacterManagerMultiplayer::AddGold() {
    if (!isLocalPlayer() || PlayersOnDevice() != 2) return;
    // The sum is cut at the limit: with maxGold 100 and addGold 5, a balance of 98 becomes 100. A
    // balance at or over the limit is left alone.
    if (gold < maxGold) gold = std::min(maxGold, gold + static_cast<float>(addGold));
}

// The sign of this object's own x decides which half is its player's. The strip from -2 to 2
// belongs to neither, so a left-hand player is refused at x = -1.5, and an object at exactly x = 0
// has no half. The local click and the host's AcceptPlacement both go through this test.
bool CharacterManagerMultiplayer::OnOwnHalf(const engine::Vector3& point) const {
    if (!ownHalfOnly) return true;
    const float side = transform().position().x;
    return (side < 0 && point.x < -2.0f) || (side > 0 && point.x > 2.0f);
}

void CharacterManagerMultiplayer::Update() {
    const float dt = engine::Time::deltaTime();
    // Has to stand before the return below: the joining player's object on the host is not a local
    // player, and its gold and bomb tally would otherwise stop.
    if (isServer() && !isLocalPlayer()) ServerTrackClient(dt);
    if (!isLocalPlayer() || PlayersOnDevice() != 2) return;

    // 1. Bomb charge.
    if (bombCharge < 1.0f) {
        bombCharge += dt * bombLoadingSpeed;
        if (engine::Image* bar = ImageOf(bombLoadingBar)) bar->set_color(engine::Color::Red());
        if (bombButton)
            if (auto* b = bombButton->GetComponent<engine::Button>()) b->set_interactable(false);
    } else {
        bombCharge = 1.0f;
        if (engine::Image* bar = ImageOf(bombLoadingBar)) bar->set_color(kBombReady);
        if (bombButton)
            if (auto* b = bombButton->GetComponent<engine::Button>()) b->set_interactable(true);
    }
    // The charge may pass 1 in the frame that completes it and is set back only in the next one,
    // so the fill is capped here.
    if (engine::Image* bar = ImageOf(bombLoadingBar)) bar->set_fillAmount(std::min(bombCharge, 1.0f));

    // 2. Clicks on the field.
    engine::RaycastHit hit;
    bool hitSomething = false;
    if (engine::Camera* camera = engine::Camera::main())
        hitSomething =
            engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit);
    const bool overUi = PointerOverUi();
    // Comes before the marker step: a click that drops the bomb clears bombArmed, and the marker
    // it has just hidden is not shown again in the same frame.
    if (hitSomething && engine::Input::GetMouseButtonDown(0)) HandleClick(hit);

    // 3. The bomb's range marker.
    if (hitSomething && hit.collider && bombArmed && !overUi)
        if (engine::GameObject* marker = bombRangeIndicator.Get()) {
            marker->transform().set_position({hit.point.x, kRangeMarkerHeight, hit.point.z});
            if (auto* light = marker->GetComponent<engine::Light>()) light->spotAngle = BombRange;
            Show(bombRangeIndicator, true);
        }

    // 4. Box selection.
    TouchControls* controls = TouchControls::TwoPlayer;
    if (engine::Input::GetMouseButtonDown(0) && selectionMode && !bombArmed &&
        (!controls || !controls->MoveModeOn())) {
        dragStart = engine::Input::mousePosition();
        showSelectionBox = dragging = true;
    }
    // Also runs in the frame of the press, so the box starts with no size instead of reaching to
    // the end of the previous drag.
    if (dragging) {
        dragEnd = engine::Input::mousePosition();
        // On release OnGUI stops drawing the box and picking units; those already selected stay
        // so.
        if (!engine::Input::GetMouseButton(0)) showSelectionBox = dragging = false;
    }

    // 5. Own units.
    ownUnits = TaggedOnDevice(host ? kPlayer1Unit : kPlayer2Unit, DeviceOf(*this));

    // 6. Keys.
    if (engine::Input::GetKey(engine::KeyCode::X))
        for (engine::GameObject* unit : ownUnits)
            if (CharacterMultiplayer* c = UnitOf(unit)) c->selected = false;
    // GetKeyDown answers once per press, which a toggle needs; deselecting with X can be repeated
    // each frame without harm.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) selectCharacters();

    // 7, 8. Gold and button faces.
    if (engine::Image* bar = goldBar.Get()) bar->set_fillAmount(maxGold > 0 ? gold / maxGold : 0.0f);
    if (engine::Text* text = goldText.Get()) text->set_text(ShortFloat(gold));
    // Uses the same gold >= cost comparison as HandleClick, so a button turns grey exactly when
    // its troop cannot be paid for.
    for (const MultiplayerTroop& troop : troops)
        if (engine::GameObject* b = troop.button.Get())
            if (auto* image = b->GetComponent<engine::Image>())
                image->set_color(gold >= static_cast<float>(troop.troopCosts) ? kAffordable : kTooDear);
}

void CharacterManagerMultiplayer::HandleClick(const engine::RaycastHit& hit) {
    const bool overUi = PointerOverUi();
    const bool validTroop =
        selectedTroopIndex >= 0 && selectedTroopIndex < static_cast<int32_t>(troops.size());
    // Without a valid troop the cost is far above any real balance, so the gold test below fails
    // and no bad index reaches the spawn.
    const float cost =
        validTroop ? static_cast<float>(troops[static_cast<size_t>(selectedTroopIndex)].troopCosts) : 1e30f;
    if (gold < cost && !overUi) StartGoldWarning();
    engine::GameObject* hitObject = hit.transform ? &hit.transform->gameObject() : nullptr;
    if (hit.collider && hitObject) {
        TouchControls* controls = TouchControls::TwoPlayer;
        // True when the click would place a unit if the spot allows it. The half of the field is
        // tested apart from this, so that the branches below can tell a wrong half, which earns a
        // warning, from a click that was not meant to deploy. Where touch controls exist, deploy
        // mode must be on as well.
        const bool base = hitObject->CompareTag(kBattleGround) && !selectionMode && !bombArmed && !overUi &&
                          gold >= cost && (!controls || controls->DeployModeOn());
        const float side = transform().position().x;
        if (base && OnOwnHalf(hit.point)) {
            if (isServer())
                SpawnUnitHere(hit.point, selectedTroopIndex, true);
            else
                CallCmdSpawnUnit(hit.point, selectedTroopIndex);
            // Lowers the balance this device shows and spends. For the joining player, the host
            // takes the cost from serverGold_ separately when the command arrives.
            gold -= cost;
        } else if (base && ownHalfOnly && side < 0 && hit.point.x > -2.0f) {
            // For example, a left-hand player clicking at x = 0 gets warning 2, and a right-hand
            // player clicking there gets warning 1.
            StartDeployWarning(2);
        } else if (base && ownHalfOnly && side > 0 && hit.point.x < 2.0f) {
            StartDeployWarning(1);
        }
    }
    // Stands outside the deploy test because a bomb costs no gold and may fall on either half.
    if (bombArmed && !overUi) {
        if (isServer()) {
            DropBomb(hit.point);
        } else {
            CallCmdSpawnExplosion(hit.point);
        }
        // Restarts the charge on this device; for the joining player the command's handler
        // restarts the host's tally.
        bombCharge = 0.0f;
        bombArmed = false;
        Show(bombRangeIndicator, false);
    } else if (hitObject && hitObject->CompareTag(kBattleGround) && bombArmed && overUi) {
        // A click on the UI in front of the battle ground disarms the bomb but keeps its charge,
        // so placeBomb can arm it again at once.
        bombArmed = false;
        Show(bombRangeIndicator, false);
    }
}

void CharacterManagerMultiplayer::SpawnNetworked(const engine::Prefab* prefab, const engine::Vector3& at) {
    if (!prefab) return;
    engine::GameObject* go = engine::Instantiate(prefab, at, engine::Quaternion(1, 0, 0, 0));
    engine::NetworkManager* device = DeviceOf(*this);
    if (go && device) device->Spawn(go);
}

void CharacterManagerMultiplayer::SpawnUnitHere(const engine::Vector3& point, int32_t troopIndex,
                                                bool player1) {
    // Repeats the range check of the command handler because HandleClick and CallCmdSpawnUnit also
    // lead here.
    if (troopIndex < 0 || troopIndex >= static_cast<int32_t>(troops.size())) return;
    const engine::Prefab* unitTemplate = troops[static_cast<size_t>(troopIndex)].deployableTroops;
    engine::NetworkManager* device = DeviceOf(*this);
    if (!unitTemplate || !device) return;
    engine::GameObject* unit = engine::Instantiate(unitTemplate);
    if (!unit) return;
    unit->transform().set_position(point);
    // The unit gets the owner of this player object, so a unit placed for the joining player goes
    // to that player's connection; 0 is passed when there is no identity.
    device->Spawn(unit, identity() ? identity()->owner() : 0);
    // Tagging follows the spawn, since the RPC names the unit by a network reference that
    // receivers resolve to their own copy. Each side gets its own unit tag, then the unit and
    // castle tags of the opponent as what to attack.
    if (player1)
        CallRpcAddTags(unit, std::string(kPlayer1Unit), std::string(kPlayer2Unit),
                       std::string(kPlayer2Castle), kPlayer1Colour);
    else
        CallRpcAddTags(unit, std::string(kPlayer2Unit), std::string(kPlayer1Unit),
                       std::string(kPlayer1Castle), kPlayer2Colour);
    SpawnNetworked(newUnitEffect, point);
}

// BombRange is a diameter: at 30, units up to and including 15 from the point are hit. Their lives
// are set to 0, and the objects themselves are not destroyed here.
void CharacterManagerMultiplayer::KillWithin(std::string_view tag, const engine::Vector3& point) {
    for (engine::GameObject* go : TaggedOnDevice(tag, DeviceOf(*this)))
        if (CharacterMultiplayer* unit = UnitOf(go))
            if (Distance(go->transform().position(), point) <= BombRange * 0.5f) unit->lives = 0.0f;
}

// The bomb of player 1, hence the tag of player 2's units; the bomb command's handler does the
// same with the sides swapped. A player's own units are not hit.
void CharacterManagerMultiplayer::DropBomb(const engine::Vector3& point) {
    SpawnNetworked(bombExplosion, point);
    KillWithin(kPlayer2Unit, point);
}

// Only arms a fully charged bomb. HandleClick drops it at the next click on the field and then
// empties the charge.
void CharacterManagerMultiplayer::placeBomb() {
    if (isLocalPlayer() && bombCharge >= 1.0f) bombArmed = true;
}

void CharacterManagerMultiplayer::OnBombButton() {
    placeBomb();
}

void CharacterManagerMultiplayer::OnCharacterSelectionButton() {
    selectCharacters();
}

// Switches selection mode on or off. Switching on ends deploy mode and camera movement, so that a
// drag draws a box instead; switching off deselects the player's units, hides the target and frees
// the camera, but does not bring deploy mode back.
void CharacterManagerMultiplayer::selectCharacters() {
    selectionMode = !selectionMode;
    TouchControls* controls = TouchControls::TwoPlayer;
    if (selectionMode) {
        if (engine::Image* image = ImageOf(selectionButton)) image->set_color(engine::Color::Red());
        engine::Cursor::SetCursor(cursorTexture1, {0, 0});
        if (controls) {
            // The call flips the mode, so without this check it would turn deploy mode on when it
            // was off.
            if (controls->DeployModeOn()) controls->ToggleDeployMode();
            controls->SetCameraEnabled(false);
        }
        return;
    }
    if (engine::Image* image = ImageOf(selectionButton)) image->set_color(engine::Color::White());
    engine::Cursor::SetCursor(cursorTexture, {0, 0});
    for (engine::GameObject* unit : ownUnits)
        if (CharacterMultiplayer* c = UnitOf(unit)) c->selected = false;
    Show(target, false);
    if (controls) controls->SetCameraEnabled(true);
}

void CharacterManagerMultiplayer::OnGUI() {
    if (!showSelectionBox || !isLocalPlayer()) return;
    engine::Camera* camera = engine::Camera::main();
    const float screenHeight = camera ? static_cast<float>(camera->pixelHeight()) : 0.0f;
    const float left = std::min(dragStart.x, dragEnd.x);
    // Mouse y grows upwards and GUI y downwards, so the top edge comes from the larger y. On a
    // screen 1080 high, a drag from y = 300 to y = 700 gives top 380 and height 400. Unit
    // positions below are flipped in the same way before the comparison.
    const float top = screenHeight - std::max(dragStart.y, dragEnd.y);
    const float width = std::abs(dragStart.x - dragEnd.x), height = std::abs(dragStart.y - dragEnd.y);
    engine::GUI::Box(engine::Rect{left, top, width, height}, "", rectangleStyle);
    if (!camera) return;
    for (engine::GameObject* unit : ownUnits) {
        CharacterMultiplayer* c = UnitOf(unit);
        if (!c) continue;
        engine::Vector3 p = camera->WorldToScreenPoint(unit->transform().position());
        p.y = screenHeight - p.y;
        // Only ever sets the mark, so a unit the box has touched stays selected when the box
        // shrinks away from it; X or leaving selection mode clears it.
        if (p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height) c->selected = true;
    }
}

// The host announces the kill by RPC. The joining player's report goes out as a command, which the
// host's handler turns down, so the kill counters follow the host's announcements.
void CharacterManagerMultiplayer::enemyUnitKilled(const std::string& tag, const std::string& unitType) {
    if (host)
        CallRpcEnemyUnitKilled(tag, unitType);
    else
        CallCmdEnemyUnitKilled(tag, unitType);
}

void CharacterManagerMultiplayer::ShowKillLabel(const std::string& unitType) {
    engine::GameObject* list = killsList.Get();
    if (!list || !killLabel) return;
    engine::GameObject* label = engine::Instantiate(killLabel, &list->transform());
    if (!label) return;
    if (auto* text = label->GetComponentInChildren<engine::Text>(true))
        text->set_text("ENEMY " + Upper(ShownText(unitType)) + " KILLED");
    killLabels_.emplace_back(label);
    // Labels destroyed elsewhere leave empty handles; they go first, so that the limit below
    // counts live lines only and removes the oldest of them.
    std::erase_if(killLabels_, [](const engine::Ref<engine::GameObject>& l) { return !l; });
    while (killLabels_.size() > kMaxKillLabels) {
        if (engine::GameObject* oldest = killLabels_.front().Get()) engine::Destroy(oldest);
        killLabels_.pop_front();
    }
    // Newest on top, one line under another.
    float y = 0.0f;
    for (auto it = killLabels_.rbegin(); it != killLabels_.rend(); ++it)
        if (engine::GameObject* line = it->Get())
            if (auto* rect = line->GetComponent<engine::RectTransform>()) {
                const engine::Vector2 size = rect->sizeDelta();
                rect->Set({1, 1}, {1, 1}, {1, 1}, {0.0f, y}, size);
                y -= size.y + 2.0f;
            }
}

// ---- sending ----

void CharacterManagerMultiplayer::CallCmdSpawnUnit(const engine::Vector3& position, int32_t troopIndex) {
    // The lambda places a unit for player 1, while the command's handler places one for player 2,
    // as a command that arrives over the network is the joining player's.
    SendNetCommand(*this, CmdSpawnUnitArgs{position, troopIndex},
                   [&] { SpawnUnitHere(position, troopIndex, true); });
}

void CharacterManagerMultiplayer::CallCmdEnemyUnitKilled(const std::string& tag,
                                                         const std::string& unitType) {
    SendNetCommand(*this, CmdEnemyUnitKilledArgs{tag, unitType},
                   [&] { CallRpcEnemyUnitKilled(tag, unitType); });
}

void CharacterManagerMultiplayer::CallCmdSpawnExplosion(const engine::Vector3& position) {
    SendNetCommand(*this, CmdSpawnExplosionArgs{position}, [&] { DropBomb(position); });
}

void CharacterManagerMultiplayer::CallRpcAddTags(engine::GameObject* unit, const std::string& tag,
                                                 const std::string& attackTag,
                                                 const std::string& attackCastleTag,
                                                 const engine::Color& colour) {
    SendNetRpc(*this, RpcAddTagsArgs{NetReference(unit), tag, attackTag, attackCastleTag, colour});
}

void CharacterManagerMultiplayer::CallRpcEnemyUnitKilled(const std::string& tag,
                                                         const std::string& unitType) {
    SendNetRpc(*this, RpcEnemyUnitKilledArgs{tag, unitType});
}

// ---- on the host: the joining player's commands ----

void CharacterManagerMultiplayer::Refuse(const char* why) {
    ++refused_;
    // Logs the first five refusals and then each hundredth, so a stream of bad commands cannot
    // fill the log, while the number shown still counts them all.
    if (refused_ <= 5 || refused_ % 100 == 0)
        engine::Log::Warning(std::string("two-player: a command of the joining player was refused: ") + why +
                             " (" + std::to_string(refused_) + " so far)");
}

void CharacterManagerMultiplayer::ServerTrackClient(float seconds) {
    // Refilled before the check for two players, so the placement allowance recovers even while
    // gold and charge stand still.
    spawnBudget_.Refill(seconds);
    if (PlayersOnDevice() != 2) return;
    // The joining player's gold and bomb as its own device counts them, started when the host saw it.
    if (!serverTracking_) {
        serverTracking_ = true;
        // One second to the first payment, as InvokeRepeating has it in Start.
        serverPayTimer_ = 1.0f;
    }
    serverPayTimer_ -= seconds;
    // A loop because one long frame may cover several payments. With addGoldTime 0.5 and 0.3 left,
    // a frame of 1.2 seconds brings the timer to -0.9; two payments bring it to 0.1, so no time is
    // lost. The fallback to 1 keeps the step positive, without which the loop would not end.
    while (serverPayTimer_ <= 0.0f) {
        if (serverGold_ < maxGold) serverGold_ = std::min(maxGold, serverGold_ + static_cast<float>(addGold));
        serverPayTimer_ += addGoldTime > 0.0f ? addGoldTime : 1.0f;
    }
    if (serverBombCharge_ < 1.0f)
        serverBombCharge_ = std::min(1.0f, serverBombCharge_ + seconds * bombLoadingSpeed);
}

bool CharacterManagerMultiplayer::AcceptPlacement(const engine::Vector3& position) const {
    // Finite is needed on its own because OnOwnHalf accepts every point when ownHalfOnly is off.
    return Finite(position) && OnOwnHalf(position) && OnBattleGround(position);
}

void CharacterManagerMultiplayer::OnNetCommand(const CmdSpawnUnitArgs& a) {
    if (a.troopIndex < 0 || a.troopIndex >= static_cast<int32_t>(troops.size()))
        return Refuse("no such troop");
    // Taken before the place and gold checks, so placements refused for those reasons use up the
    // allowance too.
    if (!spawnBudget_.Take()) return Refuse("too many placements");
    if (!AcceptPlacement(a.position)) return Refuse("a placement off the player's half of the battle ground");
    const float cost = static_cast<float>(troops[static_cast<size_t>(a.troopIndex)].troopCosts);
    // One payment of slack, since the two clocks may differ by that much. With addGold 10 and a
    // tally of 95, a troop costing 100 is accepted and the tally falls to -5, which later payments
    // make up.
    if (serverGold_ + static_cast<float>(addGold) < cost) return Refuse("a placement without the gold");
    serverGold_ -= cost;
    SpawnUnitHere(a.position, a.troopIndex, false);
}

void CharacterManagerMultiplayer::OnNetCommand(const CmdEnemyUnitKilledArgs&) {
    // The host counts every death itself; a client's word on kills is never needed.
    Refuse("a kill reported by the joining player");
}

void CharacterManagerMultiplayer::OnNetCommand(const CmdSpawnExplosionArgs& a) {
    if (!Finite(a.position)) return Refuse("a bomb at no place");
    // With the slack of 0.05, a tally of 0.96 passes and one of 0.94 is refused.
    if (serverBombCharge_ + kBombChargeSlack < 1.0f) return Refuse("a bomb before it was charged");
    serverBombCharge_ = 0.0f;
    SpawnNetworked(bombExplosion, a.position);
    KillWithin(kPlayer1Unit, a.position);
}

// ---- on every device ----

void CharacterManagerMultiplayer::OnNetRpc(const RpcAddTagsArgs& a) {
    engine::GameObject* unit = ResolveNetObject(*this, a.unit);
    CharacterMultiplayer* c = UnitOf(unit);
    if (!c) return;
    // Update gathers ownUnits and KillWithin its victims by this tag, so each device sets it on
    // its own copy of the unit.
    unit->set_tag(ShownText(a.tag));
    c->attackTag = ShownText(a.attackTag);
    c->attackCastleTag = ShownText(a.attackCastleTag);
    if (engine::GameObject* fill = c->healthBarFill.Get())
        if (auto* image = fill->GetComponent<engine::Image>()) image->set_color(a.healthColour);
}

// The tag is that of the fallen unit, so the kill goes to the other side: a death among player 1's
// units adds to player2kills on each device that gets the RPC, but the label appears only where
// host is false. Other tags change nothing.
void CharacterManagerMultiplayer::OnNetRpc(const RpcEnemyUnitKilledArgs& a) {
    if (a.tag == kPlayer1Unit) {
        if (!host) ShowKillLabel(a.unitType);
        ++player2kills;
    } else if (a.tag == kPlayer2Unit) {
        if (host) ShowKillLabel(a.unitType);
        ++player1kills;
    }
}

// ---- warnings ----

void CharacterManagerMultiplayer::StartGoldWarning() {
    StartCoroutine(ShowGoldWarningRoutine());
}

void CharacterManagerMultiplayer::StartDeployWarning(int which) {
    StartCoroutine(ShowDeployWarningRoutine(which));
}

engine::Routine CharacterManagerMultiplayer::ShowGoldWarningRoutine() {
    engine::GameObject* warning = goldWarning.Get();
    // Ends while the warning is already up; otherwise a second click would start a second timer,
    // and the first one would hide the warning too early for it.
    if (!warning || warning->activeSelf()) co_return;
    warning->SetActive(true);
    co_await engine::Seconds{2.0f};
    // Goes through the handle again instead of the pointer from before the wait, as the object may
    // have been destroyed in those two seconds.
    Show(goldWarning, false);
}

// Keeps the chosen warning as a handle across the wait, for the same reason. A number other than 1
// or 2 gives an empty handle, and the routine ends without showing anything.
engine::Routine CharacterManagerMultiplayer::ShowDeployWarningRoutine(int which) {
    engine::Ref<engine::GameObject> warning = which == 1   ? unitDeployWarning1
                                              : which == 2 ? unitDeployWarning2
                                                           : engine::Ref<engine::GameObject>();
    if (!warning) co_return;
    Show(warning, true);
    co_await engine::Seconds{1.0f};
    Show(warning, false);
}

} // namespace pinfolk
