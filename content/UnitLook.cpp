/*
 * Translates the enum kinds of a unit's look to and from the lower-case names used in data. Each
 * enum has one constant table of kind and name pairs, and both directions walk that same table, so
 * a name that is written out reads back as the same kind. The public functions only pick the
 * table; the two templates do the search. Nothing here changes after compile time, so calls need
 * no order.
 */
#include "content/UnitLook.h"

#include <array>
#include <utility>

namespace pinfolk {

namespace {

// N has to match the number of rows. Too small a value does not compile, but too large a one fills
// the rest with pairs of the first enumerator and an empty name, and empty text would then be
// found as a kind.
template <class Kind, size_t N> using Names = std::array<std::pair<Kind, std::string_view>, N>;

constexpr Names<BodyKind, 3> kBodies{
    {{BodyKind::Stick, "stick"}, {BodyKind::Bulky, "bulky"}, {BodyKind::Ball, "ball"}}};
// A new enumerator needs a row here as well as in the enum; without one it has no name and cannot
// be read from data.
constexpr Names<WeaponKind, 17> kWeapons{{
    {WeaponKind::None, "none"},
    {WeaponKind::Fists, "fists"},
    {WeaponKind::Sword, "sword"},
    {WeaponKind::LaserSword, "laser_sword"},
    {WeaponKind::Axe, "axe"},
    {WeaponKind::Spear, "spear"},
    {WeaponKind::Club, "club"},
    {WeaponKind::Hammer, "hammer"},
    {WeaponKind::Pickaxe, "pickaxe"},
    {WeaponKind::Bow, "bow"},
    {WeaponKind::Rifle, "rifle"},
    {WeaponKind::LaserRifle, "laser_rifle"},
    {WeaponKind::Flamethrower, "flamethrower"},
    {WeaponKind::Staff, "staff"},
    {WeaponKind::Claws, "claws"},
    {WeaponKind::Katana, "katana"},
    {WeaponKind::Spikes, "spikes"},
}};
constexpr Names<ShieldKind, 4> kShields{{{ShieldKind::None, "none"},
                                         {ShieldKind::Round, "round"},
                                         {ShieldKind::Kite, "kite"},
                                         {ShieldKind::Tower, "tower"}}};
constexpr Names<HeadgearKind, 10> kHeadgear{{
    {HeadgearKind::None, "none"},
    {HeadgearKind::Helmet, "helmet"},
    {HeadgearKind::HornedHelmet, "horned_helmet"},
    {HeadgearKind::Hood, "hood"},
    {HeadgearKind::WizardHat, "wizard_hat"},
    {HeadgearKind::Crown, "crown"},
    {HeadgearKind::Cap, "cap"},
    {HeadgearKind::Bandana, "bandana"},
    {HeadgearKind::Visor, "visor"},
    {HeadgearKind::Antennae, "antennae"},
}};
constexpr Names<MountKind, 6> kMounts{{
    {MountKind::None, "none"},
    {MountKind::Horse, "horse"},
    {MountKind::Wolf, "wolf"},
    {MountKind::Shark, "shark"},
    {MountKind::SpiderLegs, "spider_legs"},
    {MountKind::Wheels, "wheels"},
}};

// A linear search, which is enough for tables of at most 17 rows. The view returned points at a
// string literal, so it stays valid for the whole run.
template <class Kind, size_t N> std::string_view NameOf(const Names<Kind, N>& names, Kind kind) {
    for (const auto& [k, name] : names)
        if (k == kind) return name;
    // Reached only by a kind without a row, such as an integer cast to the enum.
    return {};
}

template <class Kind, size_t N>
std::optional<Kind> KindOf(const Names<Kind, N>& names, std::string_view text) {
    // The comparison is exact: "spider_legs" gives SpiderLegs, while "Spider_Legs" finds nothing.
    for (const auto& [k, name] : names)
        if (name == text) return k;
    // No match differs from the kind None: "none" yields an optional holding None, a misspelt word
    // yields an empty optional.
    return std::nullopt;
}

} // namespace

std::string_view ToString(BodyKind kind) {
    return NameOf(kBodies, kind);
}
std::string_view ToString(WeaponKind kind) {
    return NameOf(kWeapons, kind);
}
std::string_view ToString(ShieldKind kind) {
    return NameOf(kShields, kind);
}
std::string_view ToString(HeadgearKind kind) {
    return NameOf(kHeadgear, kind);
}
std::string_view ToString(MountKind kind) {
    return NameOf(kMounts, kind);
}
std::optional<BodyKind> BodyKindFromName(std::string_view name) {
    return KindOf(kBodies, name);
}
std::optional<WeaponKind> WeaponKindFromName(std::string_view name) {
    return KindOf(kWeapons, name);
}
std::optional<ShieldKind> ShieldKindFromName(std::string_view name) {
    return KindOf(kShields, name);
}
std::optional<HeadgearKind> HeadgearKindFromName(std::string_view name) {
    return KindOf(kHeadgear, name);
}
std::optional<MountKind> MountKindFromName(std::string_view name) {
    return KindOf(kMounts, name);
}

} // namespace pinfolk
