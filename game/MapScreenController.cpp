/*
 * Drives the campaign map from scene start to the launch of a battle. Start settles the language,
 * turns the stored level into a zone and has ShowZone build that zone's panel and texts; paging
 * goes through PageTo, which delays the same ShowZone behind a fade. The two location handlers
 * record a choice and open a pop-up, and OnButtonStartMission later copies that choice into
 * GameModel before LoadGame changes the scene. Locks and star counts are read from CampaignTable
 * each time they are needed, so the map keeps no copy of them.
 */
#include "game/MapScreenController.h"

#include <algorithm>
#include <string>

#include "battle/TemplateSpawner.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/widgets/Text.h"
#include "game/LocationObjectivesUIOnMap.h"
#include "game/LocationObjectivesUIOnMapNew.h"
#include "game/MapZoneUI.h"
#include "game/NotificationWindow.h"
#include "model/Analytics.h"
#include "model/CampaignTable.h"
#include "model/GameModel.h"

namespace pinfolk {
namespace {

constexpr const char* kEnglish = "EN";

// A reference that yields null is skipped, so callers need not check for objects that are not
// there.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

std::string Tr(std::string_view key) {
    return engine::Localization::GetTranslation(key);
}

} // namespace

// The result can index the zone names directly: a level of -1 gives 0, and 4 or more gives 3.
int32_t MapScreenController::ZoneOfLevel(int32_t level) {
    return std::clamp(level, 0, kZoneCount - 1);
}

// The text names the zone before this one, so `zone` must be at least 1; 0 would turn into index
// -1, a huge size_t.
std::string MapScreenController::ZoneLockedText(int32_t zone) {
    const std::string& previous = CampaignTable::ZoneNames[static_cast<size_t>(zone - 1)];
    // If the previous zone is locked too, the text asks for more stars there without a number.
    // Otherwise it gives the count, with a separate key for the singular: 1 uses MORE_STAR_IN, 3
    // uses MORE_STARS_IN.
    if (CampaignTable::IsZoneLocked(zone - 1))
        return Tr("GET_MORE_STARS_IN") + " " + previous + " " + Tr("FIRST");
    const int32_t stars = CampaignTable::GetZoneUnlockStars(zone);
    return Tr("GET") + " " + std::to_string(stars) + " " + Tr(stars == 1 ? "MORE_STAR_IN" : "MORE_STARS_IN") +
           " " + previous + " " + Tr("FIRST");
}

std::string MapScreenController::ZoneUnlockedText(int32_t zone) {
    return Tr("UNLOCKED_A") + " " + CampaignTable::ZoneNames[static_cast<size_t>(zone)] + " !";
}

int32_t MapScreenController::ZoneToAnnounce(int32_t shownZone) {
    auto due = [](int32_t z) {
        // The range test comes first, so the table is not asked about zone 4 when zone 3, the last
        // one, is shown. The notification flag keeps a zone from being announced again on a later
        // start.
        return z >= 1 && z < kZoneCount && !CampaignTable::IsZoneLocked(z) &&
               !CampaignTable::IsZoneUnlockNotificationShown(z);
    };
    // The next zone goes first: with zone 1 shown and both 1 and 2 open but unannounced, 2 is
    // returned and 1 has to wait.
    if (due(shownZone + 1)) return shownZone + 1;
    // A victory raises the stored level past the zone played, so the zone that the fifth star opened is
    // the one shown, not the next.
    if (due(shownZone)) return shownZone;
    return -1;
}

void MapScreenController::Start() {
    const std::string language = engine::Localization::CurrentLanguage();
    const bool english = engine::Localization::SetCurrentLanguage(kEnglish);
    if (language != kEnglish) {
        // Only a change of language is worth a reload: one that cannot be made would reload for ever. The
        // map that follows does the rest, so that nothing shown now (a zone announcement) is lost with it.
        if (english) {
            // The return leaves before Instance, the analytics events and the first-launch flag
            // are touched, so the reloaded map is the one that handles them, once.
            engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
            return;
        }
        engine::Log::Error("Map: the language \"" + std::string(kEnglish) +
                           "\" is not loaded; texts stay in \"" + language + "\"");
    }

    Analytics::Init();
    // Set only on the path that stays on this map; OnDestroy relies on that when it compares.
    Instance = this;
    engine::AudioListener::set_volume(0.5f);
    if (GameModel::IsFirstLaunch()) {
        Analytics::LogEvent(Analytics::Events::FirstLaunch);
        GameModel::SetFirstLaunch(false);
    }
    Analytics::LogEvent(Analytics::Events::LoadedMapScreen);
    engine::QualitySettings::SetQualityLevel(0);
    engine::Time::set_timeScale(1.0f);
    // Runs before ShowZone and ZoneToAnnounce, which both read the campaign table.
    CampaignTable::InitCampaign();

    const int32_t level = GameModel::Level();
    _currentZone = ZoneOfLevel(level);
    if (_currentZone != level)
        engine::Log::Warning("Map: stored level " + std::to_string(level) + " is no zone; showing zone " +
                             std::to_string(_currentZone));
    ShowZone(_currentZone);

    // Example: stored level 1 with zone 2 just opened shows zone 1, announces 2, stores 2 and
    // shows it. The next start opens on zone 2 and, its flag being set, stays quiet about it.
    if (const int32_t zone = ZoneToAnnounce(_currentZone); zone >= 0) {
        if (NotificationWindow* window = _notificationWindow.Get())
            window->ShowNotification(ZoneUnlockedText(zone));
        {
            // The inner block ends the transaction before ShowZone runs; the flag and the new
            // level are both written while it lives.
            engine::PlayerPrefs::Transaction announced;
            CampaignTable::SetZoneUnlockNotificationShown(zone);
            GameModel::SetLevel(zone);
        }
        ShowZone(zone);
        if (engine::AudioSource* fanfare = _zoneUnlockedAudio.Get()) fanfare->Play();
    }

    HideFadeToBlack();
}

void MapScreenController::OnDestroy() {
    // Another controller may have taken over Instance by now, and its pointer must survive the end
    // of this one.
    if (Instance == this) Instance = nullptr;
}

void MapScreenController::Update() {
    if (engine::BackKey::Pressed()) {
        // Preferences are saved before the request to quit, so that progress does not depend on
        // what happens during shutdown.
        engine::PlayerPrefs::Save();
        engine::Application::Quit();
    }
}

// Rebuilds everything that depends on the zone, so it can also be called again for the zone
// already shown. `zone` must be from 0 to 3, because it indexes the names and forms the template
// path, such as MapZone2.
void MapScreenController::ShowZone(int32_t zone) {
    if (engine::GameObject* panel = _zonePanel.Get()) engine::Destroy(panel);
    // Cleared at once, so that the member does not refer to the old panel if the spawn below
    // yields nothing.
    _zonePanel.Reset();
    _currentZone = zone;
    const bool locked = CampaignTable::IsZoneLocked(zone);
    // The marker belongs to a location of the old panel, so it is parked far away until another is
    // chosen.
    if (engine::Transform* circle = SelectCircle.Get()) circle->set_position(kOutOfSight);

    engine::GameObject* panel =
        TemplateSpawner::Spawn("MenuMap/ZonesNewUI/MapZone" + std::to_string(zone), {0, 0, 0});
    _zonePanel = panel;
    if (panel)
        if (MapZoneUI* zoneUi = panel->GetComponent<MapZoneUI>()) zoneUi->Init(_mapCamera.Get(), locked);

    const int stars = CampaignTable::GetZoneStars(zone);
    engine::Log::Info("starsCollected = " + std::to_string(stars));
    if (engine::Text* text = _textCollectedStars.Get())
        text->set_text(std::to_string(stars) + "/" + std::to_string(CampaignTable::GetLocationCount(zone)));
    if (engine::Text* text = _textZoneName.Get())
        text->set_text(CampaignTable::ZoneNames[static_cast<size_t>(zone)]);

    // A pop-up left open would still describe a location of the zone just left.
    CloseObjectivesUI();
    Show(_zoneLockedUI, false);
    if (locked) {
        Show(_zoneLockedUI, true);
        if (engine::Text* text = _textZoneLocked.Get()) text->set_text(ZoneLockedText(zone));
    }
}

void MapScreenController::ShowCurrentZone() {
    ShowZone(_currentZone);
}

void MapScreenController::HideFadeToBlack() {
    if (engine::Animator* fade = _fadeToBlack.Get()) fade->gameObject().SetActive(false);
}

void MapScreenController::PlaySelectSound() {
    if (engine::AudioSource* click = _selectZoneAudio.Get()) click->Play();
}

void MapScreenController::ClosePolicyBanner() {
    if (engine::GameObject* policy = _privacyPolicy.Get()) policy->SendMessage("ClosePolicyBannerGUI");
}

// The zone changes at once but its panel only 0.1 seconds later, under the fade. A second press in
// that gap therefore counts on from the new zone, and ShowCurrentZone shows whichever zone is
// current when it runs.
void MapScreenController::PageTo(int32_t zone) {
    _currentZone = zone;
    if (engine::Animator* fade = _fadeToBlack.Get()) {
        fade->gameObject().SetActive(true);
        fade->Play("FadeInBlack");
    }
    Invoke("ShowCurrentZone", 0.1f);
    // Later than the swap, which leaves the fade 0.3 seconds over the new panel.
    Invoke("HideFadeToBlack", 0.4f);
    PlaySelectSound();
}

void MapScreenController::OnButtonNextZone() {
    // Paging wraps round: after zone 3 comes 0, and going back from 0 leads to 3. Locked zones are
    // not skipped, since ShowZone has a banner for them.
    PageTo(_currentZone >= kZoneCount - 1 ? 0 : _currentZone + 1);
}

void MapScreenController::OnButtonPreviousZone() {
    PageTo(_currentZone <= 0 ? kZoneCount - 1 : _currentZone - 1);
}

void MapScreenController::CloseObjectivesUI() {
    if (LocationObjectivesUIOnMap* popup = _locationObjectivesUIOnMap.Get()) popup->CloseObjectives();
}

void MapScreenController::OnPressLocationButtonNewUI(int32_t zone, int32_t index,
                                                     std::shared_ptr<engine::Sprite> picture) {
    const bool locked = CampaignTable::IsLocationLocked(zone, index);
    // Kept even for a locked location, so OnButtonStartMission has to check the lock again. The
    // zone and index stored next belong to this location and change together with it.
    _selectedLocation = CampaignTable::GetLocation(zone, index);
    selectedZone_ = pressedZone_ = zone;
    selectedIndex_ = _selectedLocationIndex = index;
    if (locked) {
        if (LocationObjectivesUIOnMap* popup = _locationObjectivesUIOnMap.Get())
            popup->SetNeedMoreStars(*_selectedLocation, CampaignTable::GetZoneStars(zone));
    } else {
        if (LocationObjectivesUIOnMapNew* popup = _locationObjectivesUIOnMapNew.Get())
            popup->SetObjectives(*_selectedLocation, 0, std::move(picture));
        // Only an open location closes the banner; a locked one just shows how many stars are
        // missing.
        ClosePolicyBanner();
    }
    PlaySelectSound();
}

// Uses one pop-up for both cases and leaves `_selectedLocation` alone, recording only the zone and
// index of the press.
void MapScreenController::OnPressLocationButton(int32_t zone, int32_t index) {
    const bool locked = CampaignTable::IsLocationLocked(zone, index);
    pressedZone_ = zone;
    _selectedLocationIndex = index;
    if (LocationObjectivesUIOnMap* popup = _locationObjectivesUIOnMap.Get()) {
        const LocationInfo& location = CampaignTable::GetLocation(zone, index);
        if (locked)
            popup->SetNeedMoreStars(location, CampaignTable::GetZoneStars(zone));
        else
            popup->SetObjectives(location);
    }
    if (!locked) ClosePolicyBanner();
    PlaySelectSound();
}

void MapScreenController::OnButtonStartMission() {
    // The chosen location is started in its own zone, whichever zone is shown now, and only while open:
    // the level and index stored here decide the battle's army and where a victory leads.
    int32_t zone = _currentZone;
    int32_t index = _selectedLocationIndex;
    // A held location brings its own zone and index. If location 2 of zone 1 was chosen and the
    // player then paged to zone 3, zone 1 and index 2 are still used.
    if (_selectedLocation) {
        zone = selectedZone_;
        index = selectedIndex_;
    } else if (pressedZone_ >= 0) {
        zone = pressedZone_;
    }
    if ((_selectedLocation || pressedZone_ >= 0) && CampaignTable::IsLocationLocked(zone, index)) {
        engine::Log::Warning("Map: location " + std::to_string(zone) + "_" + std::to_string(index) +
                             " is locked; no mission started");
        return;
    }
    GameModel::LocationInfo = _selectedLocation;
    GameModel::SetLevel(zone);
    GameModel::LocationIndex = index;
    engine::Log::Info("MapScreenController OnButtonStartMission");
    if (engine::Animator* fade = _fadeToBlack.Get()) {
        fade->gameObject().SetActive(true);
        fade->Play("FadeBlack");
    }
    PlaySelectSound();
    // The scene change waits a second so that the fade and the click can play.
    Invoke("LoadGame", 1.0f);
}

void MapScreenController::LoadGame() {
    // The colour screen comes first; once a colour was chosen it passes on to the battle at once.
    engine::SceneManager::LoadScene(engine::SceneManager::Has("ColorSelect") ? "ColorSelect" : "Game");
}

void MapScreenController::LoadOutro() {
    engine::SceneManager::LoadScene("Outro0");
}

// ShowCurrentZone, HideFadeToBlack and LoadGame are listed because Invoke refers to them by these
// strings; renaming one means changing both places.
const engine::MethodTable& MapScreenController::Methods() const {
    static const engine::MethodTable table = engine::MakeMethods<MapScreenController>({
        {"OnButtonNextZone", &MapScreenController::OnButtonNextZone},
        {"OnButtonPreviousZone", &MapScreenController::OnButtonPreviousZone},
        {"OnButtonStartMission", &MapScreenController::OnButtonStartMission},
        {"CloseObjectivesUI", &MapScreenController::CloseObjectivesUI},
        {"LoadOutro", &MapScreenController::LoadOutro},
        {"ShowCurrentZone", &MapScreenController::ShowCurrentZone},
        {"HideFadeToBlack", &MapScreenController::HideFadeToBlack},
        {"LoadGame", &MapScreenController::LoadGame},
    });
    return table;
}

} // namespace pinfolk
