#pragma once
#include <cstdint>
#include <string>

namespace pinfolk {

// One campaign location: what its battle loads, what unlocks it, and its stored completion.
class LocationInfo {
  public:
    LocationInfo(std::string locationId, int32_t backgroundIndex, int32_t playerCastleIndex,
                 int32_t enemyCastleIndex, int32_t requiredStars, std::string title, int32_t unitTypeCount,
                 bool showUnitActions);

    int32_t BackgroundIndex() const { return backgroundIndex_; }
    int32_t playerCastleIndex() const { return playerCastleIndex_; }
    int32_t enemyCastleIndex() const { return enemyCastleIndex_; }
    // Completed locations of its own zone needed before it opens.
    int32_t requiredStars() const { return requiredStars_; }
    // Zone, underscore, position in the zone ("0_3"); the stem of its stored keys.
    const std::string& locationId() const { return locationId_; }
    const std::string& title() const { return title_; }
    // How many of the army builder's first unit types this location offers.
    int32_t unitTypeCount() const { return unitTypeCount_; }
    // Whether the attack and defend buttons are shown in its battle.
    bool showUnitActions() const { return showUnitActions_; }

    // "<id>COMPLETE" and "LOG_COMPLETE<id>".
    std::string CompleteKey() const;
    std::string LogCompleteKey() const;

    bool IsComplete() const;
    void SetComplete(bool value) const;
    // Reports the first completion of this location to analytics; later calls do nothing.
    void LogCompleteOnce() const;

  private:
    int32_t backgroundIndex_;
    int32_t playerCastleIndex_;
    int32_t enemyCastleIndex_;
    int32_t requiredStars_;
    std::string locationId_;
    std::string title_;
    int32_t unitTypeCount_;
    bool showUnitActions_;
};

} // namespace pinfolk
