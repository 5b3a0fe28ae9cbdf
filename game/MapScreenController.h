#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "model/LocationInfo.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Text;
struct Sprite;
} // namespace engine

namespace pinfolk {

class LocationObjectivesUIOnMap;
class LocationObjectivesUIOnMapNew;
class NotificationWindow;

// The campaign map: one zone at a time with its location buttons, its name and star count, a banner while
// it is locked, the objectives pop-ups of the chosen location, paging through the zones, and the start of
// the chosen location's battle.
class MapScreenController : public engine::Behaviour {
  public:
    // The last map controller that started; none once it is gone.
    static inline MapScreenController* Instance = nullptr;
    static constexpr int32_t kZoneCount = 4;
    // Where the selection marker waits while nothing is chosen.
    static constexpr engine::Vector3 kOutOfSight{1000, 1000, 1000};

    engine::Ref<LocationObjectivesUIOnMap> _locationObjectivesUIOnMap;
    engine::Ref<LocationObjectivesUIOnMapNew> _locationObjectivesUIOnMapNew;
    std::optional<LocationInfo> _selectedLocation;
    // Completed locations and location count of the shown zone ("3/7").
    engine::Ref<engine::Text> _textCollectedStars;
    engine::Ref<engine::Text> _textZoneName;
    // Full-screen fade, on its own object; states "FadeInBlack" (paging) and "FadeBlack" (leaving).
    engine::Ref<engine::Animator> _fadeToBlack;
    engine::Ref<engine::GameObject> _zonePanel;
    // Shown zone, 0 to 3.
    int32_t _currentZone = 0;
    engine::Ref<engine::Camera> _mapCamera;
    engine::Ref<engine::Text> _textZoneLocked;
    engine::Ref<engine::GameObject> _zoneLockedUI;
    engine::Ref<NotificationWindow> _notificationWindow;
    engine::Ref<engine::AudioSource> _selectZoneAudio;
    engine::Ref<engine::AudioSource> _zoneUnlockedAudio;
    // The privacy screen's object; told "ClosePolicyBannerGUI" when an open location is chosen. May be none.
    engine::Ref<engine::GameObject> _privacyPolicy;
    engine::Ref<engine::Transform> SelectCircle;
    // Position within its zone of the location last chosen, by either button kind.
    int32_t _selectedLocationIndex = 0;

    void OnButtonNextZone();
    void OnButtonPreviousZone();
    void OnButtonStartMission();
    // Closes the first objectives pop-up only.
    void CloseObjectivesUI();
    void LoadOutro();
    void OnPressLocationButtonNewUI(int32_t zone, int32_t index, std::shared_ptr<engine::Sprite> picture);
    void OnPressLocationButton(int32_t zone, int32_t index);
    void ShowZone(int32_t zone);

    // The zone a stored level shows: the level itself, held to the zones there are.
    static int32_t ZoneOfLevel(int32_t level);
    // The banner of a locked zone and the message that announces an opened one.
    static std::string ZoneLockedText(int32_t zone);
    static std::string ZoneUnlockedText(int32_t zone);
    // The zone this map start announces as newly opened, or -1.
    static int32_t ZoneToAnnounce(int32_t shownZone);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

  private:
    void ShowCurrentZone();
    void HideFadeToBlack();
    void LoadGame();
    void PlaySelectSound();
    void ClosePolicyBanner();
    void PageTo(int32_t zone);

    // Zone and position of `_selectedLocation`, and the zone of the last press by either kind.
    int32_t selectedZone_ = -1;
    int32_t selectedIndex_ = -1;
    int32_t pressedZone_ = -1;
};

} // namespace pinfolk
