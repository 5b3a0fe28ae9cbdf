/*
 * Runs the match from the controller of each player object, with the screen driven by the local
 * player's one alone. OnStartLocalPlayer and Start settle which side an object is on and tag its
 * castles; Update then sums the castles by those tags, so tagging has to come first. When a side
 * has fallen, the host sends the totals by remote call, and OnNetRpc hands them to the device's
 * own player, whose endBattle fills the result panel. Update then fades that panel in and stops
 * the match. The static battleEnded makes the first result final until Start or ResetStatics
 * clears it.
 */
#include "net/GameManagerMultiplayer.h"

#include <cmath>
#include <cstdio>

#include "battle/Castle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/networking/NetworkManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"

namespace pinfolk {

using namespace twoplayer;

namespace {

constexpr engine::Color kDefeatColour{0.9f, 0.2f, 0.2f, 0.95f};
constexpr engine::Color kVictoryColour{0.0f, 0.7f, 0.8f, 0.95f};

template <class T> T* ComponentOf(const char* name) {
    engine::GameObject* go = FindObjectAnyState(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// A total divided by a maximum of 0 gives infinity or NaN; both show as an empty bar. Finite
// values are clamped, so 1.2 shows as full.
void SetFill(const engine::Ref<engine::Image>& bar, float fill, const engine::Color& colour) {
    if (engine::Image* image = bar.Get()) {
        image->set_fillAmount(std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f);
        image->set_color(colour);
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->set_text(value);
}

// Drops the fraction, so 83.9 shows as "83". A castle total of 0.5 shows as "0" although the
// battle goes on, because the end test uses the float itself.
std::string Truncated(float value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

// A flag belongs to the player whose x has the same sign: a player at x = -20 colours the flags at
// negative x. A flag or player at exactly 0 matches neither side.
void ColourFlags(const engine::GameObject& player, const engine::Color& colour) {
    const float side = player.transform().position().x;
    for (engine::GameObject* flag : engine::GameObject::FindGameObjectsWithTag(kFlag)) {
        const float x = flag->transform().position().x;
        if (!((side < 0 && x < 0) || (side > 0 && x > 0))) continue;
        for (engine::MeshRenderer* r : flag->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (auto material = r->material()) material->set_color(colour);
    }
}

} // namespace

GameManagerMultiplayer::GameManagerMultiplayer() {
    // Constructing a second controller registers nothing more, because the registration is held in
    // a static per class.
    RegisterNetCarrier<GameManagerMultiplayer>();
}

void GameManagerMultiplayer::ResetStatics() {
    connectionPanel = {};
    battleEnded = false;
}

size_t GameManagerMultiplayer::ControllersOnDevice() const {
    engine::NetworkManager* device = DeviceOf(*this);
    size_t n = 0;
    // The world's objects are filtered by network manager, so only controllers under this one's
    // manager count. Objects being destroyed are skipped, so a leaving player stops counting
    // before its object is gone.
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (!go->IsBeingDestroyed())
            if (auto* gm = go->GetComponent<GameManagerMultiplayer>(); gm && DeviceOf(*gm) == device) ++n;
    return n;
}

CharacterManagerMultiplayer* GameManagerMultiplayer::Army() const {
    return gameObject().GetComponent<CharacterManagerMultiplayer>();
}

bool GameManagerMultiplayer::host() const {
    CharacterManagerMultiplayer* army = Army();
    return army && army->host;
}

engine::CanvasGroup* GameManagerMultiplayer::ResultGroup() const {
    engine::GameObject* panel = resultPanel.Get();
    return panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Tags the direct children only. ComputeCastleTotals later finds castles by this tag, and a tagged
// child without a Castle adds nothing to the sum.
void GameManagerMultiplayer::TagCastlesAndFlags(bool player2) {
    const std::string tag(player2 ? kPlayer2Castle : kPlayer1Castle);
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().GetComponent<engine::Camera>()) continue;
        child->gameObject().set_tag(tag);
    }
    ColourFlags(gameObject(), player2 ? kPlayer2Colour : kPlayer1Colour);
}

void GameManagerMultiplayer::OnStartLocalPlayer() {
    // The count includes this object. The first player finds 1 and becomes player 1 and host; a
    // joining player finds the host's copy already here, counts 2 and becomes player 2.
    const bool joined = ControllersOnDevice() == 2;
    TagCastlesAndFlags(joined);
    if (!joined)
        if (CharacterManagerMultiplayer* army = Army()) army->host = true;
    if (engine::GameObject* camera = cam.Get()) camera->SetActive(true);
}

void GameManagerMultiplayer::Start() {
    // Turns a player at negative x by 180 degrees about the vertical axis and leaves the other at
    // 0.
    transform().set_localRotation(engine::Quaternion(
        glm::radians(engine::Vector3{0.0f, transform().position().x < 0 ? 180.0f : 0.0f, 0.0f})));
    if (!isLocalPlayer()) {
        // The other player's copy takes the side that is still free. On the host, the local player
        // has already tagged player 1's castles, so the copy becomes player 2; on the joining
        // device that tag is absent, so the copy becomes player 1.
        const bool player1Present = !TaggedOnDevice(kPlayer1Castle, DeviceOf(*this)).empty();
        TagCastlesAndFlags(player1Present);
        return;
    }
    leftCastleText = ComponentOf<engine::Text>(kLeftCastleText);
    rightCastleText = ComponentOf<engine::Text>(kRightCastleText);
    leftCastleBar = ComponentOf<engine::Image>(kLeftCastleBar);
    rightCastleBar = ComponentOf<engine::Image>(kRightCastleBar);
    resultPanel = FindObjectAnyState(kResultPanel);
    resultTitle = ComponentOf<engine::Text>(kResultTitle);
    durationText = ComponentOf<engine::Text>(kDuration);
    killedEnemiesText = ComponentOf<engine::Text>(kKilledEnemies);
    killedAlliesText = ComponentOf<engine::Text>(kKilledAllies);
    if (engine::GameObject* panel = resultPanel.Get()) panel->SetActive(false);
    if (!connectionPanel) connectionPanel = FindObjectAnyState(kConnectionPanel);
    if (engine::GameObject* panel = connectionPanel.Get())
        if (auto* group = panel->GetComponent<engine::CanvasGroup>()) connectionPanelAlpha = group->alpha;
    // The flag is static and outlives a scene reload; left true, it would make endBattle return at
    // once in the next battle.
    battleEnded = false;
    ComputeCastleTotals();
    // Both bars are measured against player 1's total at this moment. If that is 300, player 2's
    // bar is half full at 150.
    player1CastleMax = player2CastleMax = player1CastleLives;
}

// Pieces at 60, -5 and 40 give 100: leaving out the negative one keeps it from lowering the sum.
void GameManagerMultiplayer::ComputeCastleTotals() {
    engine::NetworkManager* device = DeviceOf(*this);
    auto total = [device](std::string_view tag) {
        float sum = 0.0f;
        for (engine::GameObject* go : TaggedOnDevice(tag, device))
            if (auto* castle = go->GetComponent<Castle>(); castle && castle->lives > 0) sum += castle->lives;
        return sum;
    };
    player1CastleLives = total(kPlayer1Castle);
    player2CastleLives = total(kPlayer2Castle);
}

void GameManagerMultiplayer::ShowHud(bool isHost) {
    // Each player sees its own side on the left, in its own colour.
    if (isHost) {
        SetText(leftCastleText, Truncated(player1CastleLives));
        SetText(rightCastleText, Truncated(player2CastleLives));
        SetFill(rightCastleBar, player2CastleLives / player2CastleMax, kPlayer2Colour);
        SetFill(leftCastleBar, player1CastleLives / player1CastleMax, kPlayer1Colour);
    } else {
        SetText(leftCastleText, Truncated(player2CastleLives));
        SetText(rightCastleText, Truncated(player1CastleLives));
        SetFill(rightCastleBar, player1CastleLives / player1CastleMax, kPlayer1Colour);
        SetFill(leftCastleBar, player2CastleLives / player2CastleMax, kPlayer2Colour);
    }
}

void GameManagerMultiplayer::Update() {
    if (!isLocalPlayer()) return;
    engine::NetworkManager* device = DeviceOf(*this);
    const size_t players = ControllersOnDevice();
    if (players == 2) {
        matchSeen_ = true;
        if (!battleEnded) battleTime += engine::Time::deltaTime();
        if (engine::GameObject* panel = connectionPanel.Get()) {
            // Entered once, since the fade flag blocks it and the panel is inactive afterwards.
            // Time therefore starts again here after the wait for a second player, without undoing
            // the zero scale set when the battle ends.
            if (panel->activeSelf() && !fadingConnectionPanel) {
                engine::Time::set_timeScale(1.0f);
                fadingConnectionPanel = true;
                if (device) device->showConnectionControls = false;
            }
            if (fadingConnectionPanel) {
                if (connectionPanelAlpha > 0.0f) {
                    connectionPanelAlpha -= engine::Time::unscaledDeltaTime() * fadespeed;
                    if (auto* group = panel->GetComponent<engine::CanvasGroup>())
                        group->alpha = std::max(0.0f, connectionPanelAlpha);
                }
                if (connectionPanelAlpha <= 0.0f) {
                    fadingConnectionPanel = false;
                    panel->SetActive(false);
                }
            }
        }
        ComputeCastleTotals();
        ShowHud(host());
        // Sent again on each frame while a total stays at 0; endBattle ignores the repeats through
        // battleEnded.
        if (host() && (player1CastleLives <= 0.0f || player2CastleLives <= 0.0f)) {
            CharacterManagerMultiplayer* army = Army();
            CallRpcEndBattle(player1CastleLives, player2CastleLives, battleTime,
                             army ? army->player1kills : 0, army ? army->player2kills : 0);
        }
    } else {
        engine::Time::set_timeScale(0.0f);
        // The other player left mid-battle: the one who stayed wins instead of waiting for ever.
        if (matchSeen_ && !battleEnded) {
            CharacterManagerMultiplayer* army = Army();
            engine::Log::Info("two-player: the other player left the battle");
            const bool isHost = host();
            // The absent side is passed as 0, which endBattle reads as its defeat. A host with 250
            // left passes (250, 0) and gets "VICTORY".
            endBattle(isHost ? player1CastleLives : 0.0f, isHost ? 0.0f : player2CastleLives, battleTime,
                      army ? army->player1kills : 0, army ? army->player2kills : 0);
        }
    }
    engine::CanvasGroup* group = ResultGroup();
    // Unscaled, so a result shown while the game waits still comes in.
    if (battleEnded && group && group->alpha < 1.0f) {
        group->alpha = std::min(1.0f, group->alpha + engine::Time::unscaledDeltaTime() * fadespeed);
    } else if (battleEnded && !stopped_) {
        stopped_ = true;
        engine::Time::set_timeScale(0.0f);
        // Stopping flushes the results already sent, so the joining player has its result first.
        if (device && device->isServer()) {
            device->StopHost();
            if (onHostStopped) onHostStopped();
        }
    }
}

std::string GameManagerMultiplayer::DurationText(float seconds) {
    char line[32];
    std::snprintf(line, sizeof line, "%.1fs", std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0);
    return line;
}

void GameManagerMultiplayer::endBattle(float player1Lives, float player2Lives, float duration,
                                       int32_t player1Kills, int32_t player2Kills) {
    // battleEnded is shared by both controllers of the device, so a later result cannot overwrite
    // the first.
    if (battleEnded || !isLocalPlayer()) return;
    const bool isHost = host();
    if (engine::CanvasGroup* group = ResultGroup()) group->alpha = 0.0f;
    engine::Image* panelImage = resultPanel ? resultPanel->GetComponent<engine::Image>() : nullptr;
    std::string title = resultTitle ? std::string(resultTitle->text()) : std::string();
    // Defeat is tested first, so with both totals at 0 each device shows "DEFEAT". With neither at
    // 0, the title and colour stay as they were.
    if ((player1Lives <= 0 && isHost) || (player2Lives <= 0 && !isHost)) {
        title = "DEFEAT";
        if (panelImage) panelImage->set_color(kDefeatColour);
    } else if ((player1Lives <= 0 && !isHost) || (player2Lives <= 0 && isHost)) {
        title = "VICTORY";
        if (panelImage) panelImage->set_color(kVictoryColour);
    }
    SetText(resultTitle, title);
    // Kills are counted per player, so each device reads them from its own side: with 7 and 4, the
    // host shows 7 enemies and 4 allies, the joined player 4 and 7.
    const int32_t enemies = isHost ? player1Kills : player2Kills;
    const int32_t allies = isHost ? player2Kills : player1Kills;
    SetText(killedEnemiesText, std::to_string(enemies));
    SetText(killedAlliesText, std::to_string(allies));
    SetText(durationText, DurationText(duration));
    if (engine::GameObject* panel = resultPanel.Get()) panel->SetActive(true);
    battleEnded = true;
    engine::Log::Info("two-player result: " + title + " after " + DurationText(duration) +
                      ", enemies killed " + std::to_string(enemies) + ", allies lost " +
                      std::to_string(allies));
}

void GameManagerMultiplayer::backToMenu() {
    if (engine::NetworkManager* device = DeviceOf(*this)) {
        device->showConnectionControls = true;
        // A host is a client too, so the server test comes first; otherwise only its client half
        // would be stopped.
        if (device->isServer())
            device->StopHost();
        else if (device->isClient())
            device->StopClient();
    }
    // The time scale is still 0 after a finished battle or while waiting for a player, and would
    // carry over into the reloaded scene.
    engine::Time::set_timeScale(1.0f);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void GameManagerMultiplayer::CallRpcEndBattle(float player1Lives, float player2Lives, float duration,
                                              int32_t player1Kills, int32_t player2Kills) {
    SendNetRpc(*this, RpcEndBattleArgs{player1Lives, player2Lives, duration, player1Kills, player2Kills});
}

void GameManagerMultiplayer::OnNetRpc(const RpcEndBattleArgs& a) {
    // Runs on the copy of the host's object; the result goes to this device's own player.
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    // Climbs from the main camera to the top of its hierarchy, which must be the local player's
    // object. With no main camera the result is dropped.
    const engine::Transform* root = &main->transform();
    while (root->parent())
        root = root->parent();
    if (auto* own = root->gameObject().GetComponent<GameManagerMultiplayer>())
        own->endBattle(a.player1CastleLives, a.player2CastleLives, a.duration, a.player1Kills,
                       a.player2Kills);
}

} // namespace pinfolk
