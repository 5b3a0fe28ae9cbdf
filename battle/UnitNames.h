#pragma once
#include <array>
#include <string_view>

namespace pinfolk {

// Names that the unit templates (content/) write and the unit controllers look up or answer: the children
// of a unit's object, and the methods its animation clips' events call.
struct UnitNames {
    UnitNames() = delete;

    // The unit's health bar: a child "Health" holding a child "Healthbar" with the slider.
    static constexpr std::string_view Health = "Health";
    static constexpr std::string_view Healthbar = "Healthbar";
    // The marker shown while the unit is selected.
    static constexpr std::string_view SelectedMarker = "selected object";

    static constexpr std::string_view OnSwordAttackSound = "OnSwordAttackSound";
    static constexpr std::string_view OnGoldMinerAttack = "OnGoldMinerAttack";
    static constexpr std::string_view OnShoot = "OnShoot";
    // Every method a clip event of a unit may call; each is in the method table of a unit's component.
    static constexpr std::array<std::string_view, 3> ClipEvents = {OnSwordAttackSound, OnGoldMinerAttack,
                                                                   OnShoot};
};

} // namespace pinfolk
