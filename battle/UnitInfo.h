#pragma once
#include <cstdint>
#include <string>

namespace pinfolk {

// What the enemy pays for one unit type and where its template lives.
class UnitInfo {
  public:
    UnitInfo(std::string resourcePath, int32_t cost, int32_t buildSeconds)
        : resourcePath_(std::move(resourcePath)), cost_(cost), buildSeconds_(buildSeconds) {}

    // "Units/" followed by the type's name.
    const std::string& resourcePath() const { return resourcePath_; }
    // Gold.
    int32_t cost() const { return cost_; }
    // Seconds added to the enemy's build timer when this unit is chosen next.
    int32_t buildSeconds() const { return buildSeconds_; }

    bool operator==(const UnitInfo&) const = default;

  private:
    std::string resourcePath_;
    int32_t cost_;
    int32_t buildSeconds_;
};

} // namespace pinfolk
