#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pinfolk {

// The shape a stick figure is drawn with.
enum class BodyKind { Stick, Bulky, Ball };
enum class WeaponKind {
    None,
    Fists,
    Sword,
    LaserSword,
    Axe,
    Spear,
    Club,
    Hammer,
    Pickaxe,
    Bow,
    Rifle,
    LaserRifle,
    Flamethrower,
    Staff,
    Claws,
    Katana,
    Spikes,
};
enum class ShieldKind { None, Round, Kite, Tower };
enum class HeadgearKind { None, Helmet, HornedHelmet, Hood, WizardHat, Crown, Cap, Bandana, Visor, Antennae };
enum class MountKind { None, Horse, Wolf, Shark, SpiderLegs, Wheels };

// How to draw one kind of unit as a stick figure: plain data read from units.toml.
struct StickFigure {
    BodyKind body = BodyKind::Stick;
    // World units from the feet (or the mount's back, with a mount) to the top of the head, before scale.
    float height = 2.0f;
    // Limb and trunk thickness as a multiple of a plain soldier's, > 0.
    float girth = 1.0f;
    // Head diameter as a fraction of the height, in (0, 1).
    float headSize = 0.18f;
    engine::Color bodyColor = engine::Color::White();
    engine::Color headColor = engine::Color::White();
    // Weapon, helmet and trim.
    engine::Color accentColor = engine::Color::White();
    bool useArmyColour = true;
    WeaponKind weapon = WeaponKind::None;
    // Weapon length as a multiple of its usual one, > 0.
    float weaponScale = 1.0f;
    ShieldKind shield = ShieldKind::None;
    HeadgearKind headgear = HeadgearKind::None;
    MountKind mount = MountKind::None;
    // Name of a head sprite drawn over the head ("zombie", "skull"); empty for a plain round head.
    std::string headSprite;

    bool operator==(const StickFigure&) const = default;
};

// The stick figure of a unit, carried by every unit template next to its Character for the renderer.
// Which army the unit fights for is its Character's IsEnemy() (or UnitColors::IsEnemy on a ragdoll);
// with `useArmyColour` the body takes that army's colour in place of `bodyColor`.
class UnitLook : public engine::Component {
  public:
    StickFigure figure;
};

std::string_view ToString(BodyKind kind);
std::string_view ToString(WeaponKind kind);
std::string_view ToString(ShieldKind kind);
std::string_view ToString(HeadgearKind kind);
std::string_view ToString(MountKind kind);
// The kind named by its lower-case data name ("spider_legs"); none for any other text.
std::optional<BodyKind> BodyKindFromName(std::string_view name);
std::optional<WeaponKind> WeaponKindFromName(std::string_view name);
std::optional<ShieldKind> ShieldKindFromName(std::string_view name);
std::optional<HeadgearKind> HeadgearKindFromName(std::string_view name);
std::optional<MountKind> MountKindFromName(std::string_view name);

} // namespace pinfolk
