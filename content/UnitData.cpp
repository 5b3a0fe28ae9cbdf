/*
 * Turns the text of the units file into a catalog keyed by entry name. ParseUnitData walks the
 * top-level tables, lets Resolve lay each entry over its bases and the defaults, and hands the
 * merged table to ReadEntry, which fills one UnitData through a FieldReader. Problems go into one
 * shared error list and reading carries on, so a single run can report many of them. Checks that
 * span entries come last, since they need the filled catalog. A catalog is returned only if the
 * error list did not grow.
 */
#include "content/UnitData.h"

#include "battle/UnitNames.h"
#include "content/DataFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <toml++/toml.h>

namespace pinfolk {

namespace {

// A reserved top-level name: the entry loop in ParseUnitData skips it, so it is never looked up as
// a unit type.
constexpr std::string_view kDefaults = "defaults";
// This key is still in the table that Resolve merges, which is why ReadEntry has to mark it as
// used.
constexpr std::string_view kBase = "base";
// Upper bounds of the numbers: far above any unit of the game, low enough that a slip is seen.
constexpr double kMaxLives = 100000.0;
constexpr double kMaxDamage = 100000.0;
constexpr double kMaxDistance = 1000.0; // world units
constexpr double kMaxSeconds = 600.0;
constexpr double kMaxDegreesPerSecond = 36000.0;
constexpr double kMaxDamageFactor = 100.0;
// Clip events may call only what the unit controller offers to clips.
constexpr auto& kClipEventMethods = UnitNames::ClipEvents;
// The names are compared exactly, case included. An empty projectile is accepted by ReadEntry
// before this list is looked at.
constexpr std::string_view kProjectiles[] = {"Arrow", "Bullet"};

std::string Format(float value) {
    return NumberText(value);
}

// Copies `from` over `into`: tables merge key by key, anything else replaces.
void MergeInto(toml::table& into, const toml::table& from) {
    // With radius and speed in the defaults' agent table and speed alone in the entry's, the
    // result keeps the default radius and takes the entry's speed.
    for (const auto& [key, node] : from) {
        if (const toml::table* sub = node.as_table()) {
            // Looking up a missing key in a toml++ table inserts nothing, so a table without a
            // counterpart falls through to the plain insert below.
            if (toml::table* existing = into[key].as_table()) {
                MergeInto(*existing, *sub);
                continue;
            }
        }
        // Lists are replaced whole: an entry that gives its own list of events does not add to the
        // one it inherits.
        into.insert_or_assign(key, node);
    }
}

// An unknown name gives an empty optional, which is distinct from the valid choice "none".
std::optional<AttackParticles> AttackParticlesFromName(std::string_view name) {
    if (name == "none") return AttackParticles::None;
    if (name == "muzzle") return AttackParticles::Muzzle;
    if (name == "sparks") return AttackParticles::Sparks;
    if (name == "flame") return AttackParticles::Flame;
    if (name == "zap") return AttackParticles::Zap;
    return std::nullopt;
}

// Reads the clips by hand, since their names are free and each holds a nested list of events.
// Without a clips table unit.clips stays empty, and ReadEntry then skips its search for needed
// clips.
void ReadClips(FieldReader& in, UnitData& unit) {
    const toml::node* node = in.Get("animation.clips");
    // The keys inside the clips are checked here, by the last else of the inner loop, so the table
    // as a whole counts as used.
    in.MarkUsed("animation.clips");
    if (!node) return;
    const toml::table* clips = node->as_table();
    if (!clips || clips->empty()) {
        in.Fail("animation.clips", "expected a table of clips");
        return;
    }
    for (const auto& [key, value] : *clips) {
        const std::string field = "animation.clips." + std::string(key.str());
        const toml::table* clip = value.as_table();
        if (!clip) {
            in.Fail(field, "expected a table with length, loop and events");
            continue;
        }
        UnitClipData data;
        data.name = std::string(key.str());
        for (const auto& [clipKey, clipValue] : *clip) {
            const std::string sub = field + "." + std::string(clipKey.str());
            if (clipKey == "length") {
                // Whole numbers are accepted as well as fractions. The comparisons are written
                // negated so that nan, which TOML allows, fails too: any comparison with it is
                // false.
                const std::optional<double> length =
                    clipValue.is_number() ? clipValue.value<double>() : std::nullopt;
                if (!length || !(*length > 0.0) || !(*length <= kMaxSeconds))
                    in.Fail(sub, "expected a number above 0 and at most " + NumberText(kMaxSeconds));
                else
                    data.length = static_cast<float>(*length);
            } else if (clipKey == "loop") {
                if (!clipValue.is_boolean())
                    in.Fail(sub, "expected true or false");
                else
                    data.loop = *clipValue.value<bool>();
            } else if (clipKey == "events") {
                const toml::array* events = clipValue.as_array();
                if (!events) {
                    in.Fail(sub, "expected a list of { time, call } tables");
                    // Goes on to the clip's next key, so a bad list of events does not hide an
                    // error in its length or loop.
                    continue;
                }
                for (const toml::node& e : *events) {
                    const toml::table* event = e.as_table();
                    const toml::node* time = event ? event->get("time") : nullptr;
                    const toml::node* call = event ? event->get("call") : nullptr;
                    // A size of exactly 2 together with both lookups means that an event can carry
                    // no extra or misspelt key.
                    if (!event || event->size() != 2 || !time || !time->is_number() || !call ||
                        !call->is_string()) {
                        in.Fail(sub, "expected a list of { time, call } tables");
                        // The first bad event ends the list, which keeps one mistake from filling
                        // the report with the same message.
                        break;
                    }
                    const auto method = *call->value<std::string>();
                    bool known = false;
                    for (std::string_view m : kClipEventMethods)
                        known = known || m == method;
                    if (!known) {
                        in.Fail(sub, "\"" + method + "\" is no method a clip event can call");
                        break;
                    }
                    // The time is not compared with the length yet, because the clip's length may
                    // not have been read at this point of the loop.
                    data.events.push_back({static_cast<float>(*time->value<double>()), method});
                }
            } else {
                in.Fail(sub, "not a field of this entry");
            }
        }
        // Length is the one field a clip must give; without the others it does not loop and has no
        // events.
        if (!clip->get("length")) in.Fail(field + ".length", "missing");
        // Both ends are allowed: in a clip of 1.2 s an event at 1.2 passes and one at 1.3 fails.
        // Time and length are narrowed to float alike, so an event written at exactly the length
        // stays inside.
        for (const engine::AnimationEvent& e : data.events)
            if (e.time < 0.0f || e.time > data.length) {
                in.Fail(field + ".events", "an event at " + Format(e.time) + " s lies outside the clip's " +
                                               Format(data.length) + " s");
                break;
            }
        // A clip with a bad field is stored as well, so ReadEntry does not also report it as
        // missing.
        unit.clips.push_back(std::move(data));
    }
}

// Fills two parallel lists: the factor at a position in the values belongs to the unit type at the
// same position in the keys, so both must keep the same order and length.
void ReadDamageFactors(FieldReader& in, UnitData& unit) {
    const std::vector<std::string> keys = in.Texts("_unitDamageFactors.keys");
    const bool hasValues = in.Has("_unitDamageFactors.values");
    unit.damageFactorValues = in.Numbers("_unitDamageFactors.values", 0.0, kMaxDamageFactor);
    for (const std::string& key : keys) {
        // Random is a member of the enum but no unit with an entry of its own, so it is refused
        // like an unknown name.
        if (std::optional<UnitType> type = UnitTypeFromName(key); type && *type != UnitType::Random)
            unit.damageFactorKeys.push_back(*type);
        else
            in.Fail("_unitDamageFactors.keys", "\"" + key + "\" is not a unit type");
    }
    // The lengths are compared only when the values are there and nothing has failed so far, so an
    // earlier mistake does not bring a second message about counts.
    if (!hasValues || in.failed()) return;
    // Counts the names as written in the file: three keys with two values fail.
    if (keys.size() != unit.damageFactorValues.size())
        in.Fail("_unitDamageFactors.values",
                "expected as many values as keys (" + std::to_string(keys.size()) + ")");
}

// The names passed as text beside each lookup function are separate from what that function
// accepts, so a new kind of weapon, shield, headgear or mount has to be added in both places.
void ReadLook(FieldReader& in, StickFigure& look) {
    look.body = in.Choice<BodyKind>("look.body", BodyKindFromName, "stick, bulky, ball");
    look.height = in.NumberAbove("look.height", 0.0, 50.0);
    look.girth = in.NumberAbove("look.girth", 0.0, 10.0);
    look.headSize = in.NumberAbove("look.headSize", 0.0, 1.0);
    look.bodyColor = in.Colour("look.bodyColor", true);
    look.headColor = in.Colour("look.headColor", true);
    look.accentColor = in.Colour("look.accentColor", true);
    look.useArmyColour = in.Bool("look.useArmyColour");
    look.weapon =
        in.Choice<WeaponKind>("look.weapon", WeaponKindFromName,
                              "none, fists, sword, laser_sword, axe, spear, club, hammer, pickaxe, bow, "
                              "rifle, laser_rifle, flamethrower, staff, claws, katana, spikes");
    look.weaponScale = in.NumberAbove("look.weaponScale", 0.0, 10.0);
    look.shield = in.Choice<ShieldKind>("look.shield", ShieldKindFromName, "none, round, kite, tower");
    look.headgear =
        in.Choice<HeadgearKind>("look.headgear", HeadgearKindFromName,
                                "none, helmet, horned_helmet, hood, wizard_hat, crown, cap, bandana, "
                                "visor, antennae");
    look.mount = in.Choice<MountKind>("look.mount", MountKindFromName,
                                      "none, horse, wolf, shark, spider_legs, wheels");
    look.headSprite = in.Text("look.headSprite", true);
}

// Reads all fields even after one has failed, then checks the rules that tie fields together. It
// sees the merged table, so it cannot tell whether a value came from the entry, a base or the
// defaults.
UnitData ReadEntry(FieldReader& in, const std::string& name, UnitType type) {
    UnitData unit;
    unit.name = name;
    unit.type = type;
    unit.lives = in.NumberAbove("lives", 0.0, kMaxLives);
    unit.damage = in.Number("damage", 0.0, kMaxDamage);
    unit.minAttackDistance = in.NumberAbove("minAttackDistance", 0.0, kMaxDistance);
    unit.goldCollector = in.Bool("_goldCollector");
    unit.legacyController = in.Choice<bool>("controller", {{"Character", false}, {"CharacterAAA", true}});
    unit.castleStoppingDistance = in.Number("castleStoppingDistance", 0.0, kMaxDistance);
    unit.ragdoll = in.Bool("ragdoll");
    unit.useEnemyMaterials = in.Bool("_useEnemyMaterials");
    unit.useBlood = in.Bool("_useBlood");
    unit.attackSoundsGroupA = in.Integer("_attackSoundsGroupA", -1, 1000);
    unit.attackSoundsPitch = in.NumberAbove("_attackSoundsPitch", 0.0, 3.0);
    unit.particlesDelay = in.Number("_particlesDelay", 0.0, kMaxSeconds);
    unit.attackParticles = in.Choice<AttackParticles>("attackParticles", AttackParticlesFromName,
                                                      "none, muzzle, sparks, flame, zap");
    unit.dust = in.Bool("dust");
    unit.attackingAnimNames = in.Texts("_attackingAnimNames");
    ReadDamageFactors(in, unit);
    unit.RUNNING = in.Text("RUNNING", false);
    unit.ATTACKING = in.Text("ATTACKING", false);
    unit.IDLE = in.Text("IDLE", false);
    unit.DEATH = in.Text("DEATH", true);

    unit.wizard = in.Bool("wizard");
    unit.skeleton = in.Text("skeleton", true);
    unit.skeletonAmount = in.Integer("skeletonAmount", 0, 100);
    unit.newSkeletonsWaitTime = in.Number("newSkeletonsWaitTime", 0.0, kMaxSeconds);
    // Tests just that a name is given. Whether that entry exists is checked in ParseUnitData,
    // because the summoned unit may be read after the wizard.
    if (unit.wizard && unit.skeleton.empty())
        in.Fail("skeleton", "a wizard needs the name of the unit it summons");
    if (unit.wizard && unit.skeletonAmount < 1) in.Fail("skeletonAmount", "a wizard summons at least 1");
    // A zero wait would make the summoning routine spin without end in one frame.
    if (unit.wizard && !(unit.newSkeletonsWaitTime > 0.0f))
        in.Fail("newSkeletonsWaitTime", "expected a number above 0 for a wizard");

    unit.projectile = in.Text("projectile", true);
    if (!unit.projectile.empty()) {
        bool known = false;
        for (std::string_view shot : kProjectiles)
            known = known || shot == unit.projectile;
        if (!known) in.Fail("projectile", "expected \"\", Arrow or Bullet, not \"" + unit.projectile + "\"");
    }
    unit.energyBalls = in.Bool("energyBalls");
    unit.spikes = in.Bool("spikes");
    unit.bomber = in.Bool("bomber");
    unit.attackRadius = in.Number("attackRadius", 0.0, 10.0);

    unit.speed = in.Number("agent.speed", 0.0, 100.0);
    unit.acceleration = in.NumberAbove("agent.acceleration", 0.0, 1000.0);
    unit.angularSpeed = in.Number("agent.angularSpeed", 0.0, kMaxDegreesPerSecond);
    unit.radius = in.NumberAbove("agent.radius", 0.0, 5.0);
    unit.agentHeight = in.NumberAbove("agent.height", 0.0, 50.0);
    unit.stoppingDistance = in.Number("agent.stoppingDistance", 0.0, 100.0);

    // An empty kind gets no message from the test below and leaves the unit with the animator.
    const std::string kind = in.Text("animation.kind", false);
    if (kind == "legacy")
        unit.legacyAnimation = true;
    else if (kind != "animator" && !kind.empty())
        in.Fail("animation.kind", "expected animator or legacy, not \"" + kind + "\"");
    ReadClips(in, unit);

    // Collects the clips the unit will ask for by name. An animator unit with attacking names Hit
    // and Kick needs those two in place of ATTACKING; a legacy unit needs ATTACKING whatever that
    // list holds.
    std::vector<std::string> needed = {unit.RUNNING, unit.IDLE};
    if (unit.attackingAnimNames.empty() || unit.legacyAnimation)
        needed.push_back(unit.ATTACKING);
    else
        needed.insert(needed.end(), unit.attackingAnimNames.begin(), unit.attackingAnimNames.end());
    if (!unit.DEATH.empty()) {
        needed.push_back(unit.DEATH);
        // Only the legacy player shows a death clip; an animated unit would leave a frozen corpse.
        if (!unit.legacyAnimation) in.Fail("DEATH", "a death clip needs animation.kind = \"legacy\"");
    }
    if (unit.wizard && !unit.legacyAnimation) needed.push_back("Spawning");
    // With no clips at all the search is skipped, as otherwise each needed name would be reported
    // on top of the real problem.
    if (!unit.clips.empty())
        for (const std::string& clip : needed)
            if (!clip.empty() && !unit.Clip(clip))
                in.Fail("animation.clips", "missing the clip \"" + clip + "\"");

    ReadLook(in, unit.look);
    // Must come before ReportUnknown, or an entry that names a base would have that key reported.
    // ReportUnknown itself has to follow all the reads, since a field not read yet would look
    // unknown.
    in.MarkUsed(kBase);
    in.ReportUnknown();
    return unit;
}

// The entry with its bases and the defaults merged under it; none (and an error) for a broken chain.
std::optional<toml::table> Resolve(const toml::table& root, const std::string& name, std::string_view prefix,
                                   std::vector<std::string>& errors) {
    // Runs from the entry itself to its outermost base. The pointers lead into root, which stays
    // unchanged while they are in use.
    std::vector<const toml::table*> chain;
    std::set<std::string> seen;
    std::string at = name;
    for (;;) {
        // The result is null both for a missing name and for one that is not a table, so both give
        // the same message.
        const toml::table* entry = root[at].as_table();
        if (!entry) {
            errors.push_back(std::string(prefix) + "[" + name + "] base: no entry named \"" + at + "\"");
            return std::nullopt;
        }
        // Stops a ring of bases, which would keep this loop going forever: with A based on B and B
        // on A, the third step finds A again.
        if (!seen.insert(at).second) {
            errors.push_back(std::string(prefix) + "[" + name + "] base: the chain of bases loops at \"" +
                             at + "\"");
            return std::nullopt;
        }
        chain.push_back(entry);
        const toml::node* base = entry->get(kBase);
        if (!base) break;
        if (!base->is_string()) {
            // Names the entry in the chain that holds the bad value, which need not be the one
            // being resolved.
            errors.push_back(std::string(prefix) + "[" + at + "] base: expected the name of another entry");
            return std::nullopt;
        }
        at = *base->value<std::string>();
    }
    toml::table merged;
    // The defaults go in first and so have the lowest rank. If they are missing or not a table,
    // the merge starts from nothing.
    if (const toml::table* defaults = root[kDefaults].as_table()) merged = *defaults;
    // Walks backwards so that nearer entries win: for A based on B based on C, the order is C, B,
    // A.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        MergeInto(merged, **it);
    return merged;
}

} // namespace

// The pointer leads into the clips vector, so adding or removing clips can leave it dangling. Null
// means that there is no such clip.
const UnitClipData* UnitData::Clip(std::string_view clipName) const {
    for (const UnitClipData& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer belongs to the catalog and lasts as long as its entry.
const UnitData* UnitCatalog::Find(std::string_view name) const {
    const auto it = units.find(name);
    return it == units.end() ? nullptr : &it->second;
}

// Goes through the type's name, since the catalog is keyed by names and not by types.
const UnitData* UnitCatalog::Find(pinfolk::UnitType type) const {
    return Find(UnitTypeName(type));
}

// Relies on the enum's values running from 0 to kUnitTypeCount - 1 without gaps.
std::vector<pinfolk::UnitType> UnitTypesWithTemplates() {
    std::vector<UnitType> out;
    for (int32_t i = 0; i < kUnitTypeCount; ++i)
        if (static_cast<UnitType>(i) != UnitType::Random) out.push_back(static_cast<UnitType>(i));
    return out;
}

std::optional<UnitCatalog> ParseUnitData(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by growth and not by the
    // list being empty.
    const size_t startErrors = errors.size();
    const std::string prefix = std::string(fileName) + ": ";
    std::optional<toml::table> parsed = ParseDataFile(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;

    // Reported once here; Resolve passes over a defaults value that is not a table without a word.
    if (const toml::node* defaults = root.get(kDefaults); defaults && !defaults->is_table())
        errors.push_back(prefix + "[defaults]: expected a table");

    UnitCatalog catalog;
    for (const auto& [key, node] : root) {
        const std::string name(key.str());
        if (name == kDefaults) continue;
        const std::optional<UnitType> type = UnitTypeFromName(name);
        if (!type || *type == UnitType::Random) {
            errors.push_back(prefix + "[" + name + "]: not the name of a unit type");
            continue;
        }
        if (!node.is_table()) {
            errors.push_back(prefix + "[" + name + "]: expected a table");
            continue;
        }
        // A broken chain leaves this unit out, but the remaining entries are still read and
        // checked.
        std::optional<toml::table> merged = Resolve(root, name, prefix, errors);
        if (!merged) continue;
        FieldReader reader(*merged, prefix + "[" + name + "]", errors);
        catalog.units.emplace(name, ReadEntry(reader, name, *type));
    }

    // Looks in the parsed text and not in the catalog, so an entry that is present but broken is
    // not also called missing.
    for (UnitType type : UnitTypesWithTemplates())
        if (!root.get(UnitTypeName(type)))
            errors.push_back(prefix + "[" + std::string(UnitTypeName(type)) + "]: missing entry");
    // Runs after all entries are in the catalog, so a wizard may summon a unit that stands later
    // in the file.
    for (const auto& [name, unit] : catalog.units)
        if (unit.wizard && !unit.skeleton.empty() && !catalog.Find(unit.skeleton))
            errors.push_back(prefix + "[" + name + "] skeleton: no entry named \"" + unit.skeleton + "\"");

    // All or nothing: one bad field in one entry withholds the whole catalog.
    if (errors.size() > startErrors) return std::nullopt;
    return catalog;
}

// Messages carry the bare file name without its folders.
std::optional<UnitCatalog> LoadUnitData(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::optional<std::string> text = ReadDataFile(file, errors);
    if (!text) return std::nullopt;
    return ParseUnitData(*text, file.filename().string(), errors);
}

} // namespace pinfolk
