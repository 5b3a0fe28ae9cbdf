#include "content/UnitData.h"

#include "content/DataFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <toml++/toml.h>

namespace pinfolk {

namespace {

constexpr std::string_view kDefaults = "defaults";
constexpr std::string_view kBase = "base";
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Clip events may call only what the unit controller offers to clips.
constexpr std::string_view kClipEventMethods[] = {"OnSwordAttackSound", "OnGoldMinerAttack"};

std::string Format(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Copies `from` over `into`: tables merge key by key, anything else replaces.
void MergeInto(toml::table& into, const toml::table& from) {
    for (const auto& [key, node] : from) {
        if (const toml::table* sub = node.as_table()) {
            if (toml::table* existing = into[key].as_table()) {
                MergeInto(*existing, *sub);
                continue;
            }
        }
        into.insert_or_assign(key, node);
    }
}

// Reads the fields of one merged entry, remembering which it read so that the rest can be reported.
class EntryReader {
  public:
    EntryReader(const toml::table& table, std::string prefix, std::vector<std::string>& errors)
        : table_(table), prefix_(std::move(prefix)), errors_(errors) {}

    void Fail(std::string_view field, std::string_view what) {
        errors_.push_back(prefix_ + std::string(field) + ": " + std::string(what));
    }
    bool failed() const { return errors_.size() > startErrors_; }

    const toml::node* Get(std::string_view path) {
        used_.insert(std::string(path));
        const toml::node* node = table_.at_path(path).node();
        if (!node) Fail(path, "missing");
        return node;
    }
    bool Has(std::string_view path) const { return table_.at_path(path).node() != nullptr; }
    void MarkUsed(std::string_view path) { used_.insert(std::string(path)); }

    // A number in [min, max]; above min only when `exclusiveMin`.
    float Number(std::string_view path, float min, bool exclusiveMin, float max = kInfinity) {
        const toml::node* node = Get(path);
        if (!node) return min;
        const std::optional<double> value = node->is_number() ? node->value<double>() : std::nullopt;
        const bool ok =
            value && std::isfinite(*value) && (exclusiveMin ? *value > min : *value >= min) && *value <= max;
        if (!ok) {
            std::string want = exclusiveMin ? "expected a number above " + Format(min)
                                            : "expected a number of at least " + Format(min);
            if (max < kInfinity) want += " and at most " + Format(max);
            Fail(path, want);
            return min;
        }
        return static_cast<float>(*value);
    }

    int32_t Integer(std::string_view path, int32_t min, int32_t max) {
        const toml::node* node = Get(path);
        if (!node) return min;
        const std::optional<int64_t> value = node->is_integer() ? node->value<int64_t>() : std::nullopt;
        if (!value || *value < min || *value > max) {
            Fail(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return min;
        }
        return static_cast<int32_t>(*value);
    }

    bool Bool(std::string_view path) {
        const toml::node* node = Get(path);
        if (!node) return false;
        if (!node->is_boolean()) {
            Fail(path, "expected true or false");
            return false;
        }
        return *node->value<bool>();
    }

    std::string String(std::string_view path, bool allowEmpty) {
        const toml::node* node = Get(path);
        if (!node) return {};
        if (!node->is_string() || (!allowEmpty && node->value<std::string>()->empty())) {
            Fail(path, allowEmpty ? "expected a text" : "expected a text that is not empty");
            return {};
        }
        return *node->value<std::string>();
    }

    // "#rrggbb" or "#rrggbbaa".
    engine::Color Colour(std::string_view path) {
        const std::string text = String(path, true);
        if (text.empty() && failed()) return engine::Color::White();
        const bool shape = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shape) {
            Fail(path, "expected a colour such as \"#a0522d\", not \"" + text + "\"");
            return engine::Color::White();
        }
        auto channel = [&](size_t at) {
            return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }

    template <class Kind, class FromName>
    Kind Enum(std::string_view path, FromName fromName, std::string_view choices) {
        const std::string text = String(path, false);
        if (text.empty()) return Kind{};
        if (std::optional<Kind> kind = fromName(text)) return *kind;
        Fail(path, "expected one of " + std::string(choices) + ", not \"" + text + "\"");
        return Kind{};
    }

    std::vector<std::string> Strings(std::string_view path) {
        std::vector<std::string> out;
        const toml::node* node = Get(path);
        if (!node) return out;
        const toml::array* array = node->as_array();
        if (!array) {
            Fail(path, "expected a list of texts");
            return out;
        }
        for (const toml::node& item : *array) {
            if (!item.is_string() || item.value<std::string>()->empty()) {
                Fail(path, "expected a list of texts that are not empty");
                return {};
            }
            out.push_back(*item.value<std::string>());
        }
        return out;
    }

    // Leaf fields nobody read: typing mistakes in the file.
    void ReportUnused() { Walk(table_, ""); }

  private:
    void Walk(const toml::table& table, const std::string& at) {
        for (const auto& [key, node] : table) {
            const std::string path = at.empty() ? std::string(key.str()) : at + "." + std::string(key.str());
            if (used_.count(path)) continue;
            if (const toml::table* sub = node.as_table()) {
                Walk(*sub, path);
                continue;
            }
            Fail(path, "unknown field");
        }
    }

    const toml::table& table_;
    std::string prefix_;
    std::vector<std::string>& errors_;
    size_t startErrors_ = errors_.size();
    std::set<std::string, std::less<>> used_;
};

std::optional<AttackParticles> AttackParticlesFromName(std::string_view name) {
    if (name == "none") return AttackParticles::None;
    if (name == "muzzle") return AttackParticles::Muzzle;
    if (name == "sparks") return AttackParticles::Sparks;
    if (name == "flame") return AttackParticles::Flame;
    if (name == "zap") return AttackParticles::Zap;
    return std::nullopt;
}

void ReadClips(EntryReader& in, UnitData& unit) {
    const toml::node* node = in.Get("animation.clips");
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
                const std::optional<double> length =
                    clipValue.is_number() ? clipValue.value<double>() : std::nullopt;
                if (!length || !(*length > 0.0) || !std::isfinite(*length))
                    in.Fail(sub, "expected a number above 0");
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
                    continue;
                }
                for (const toml::node& e : *events) {
                    const toml::table* event = e.as_table();
                    const toml::node* time = event ? event->get("time") : nullptr;
                    const toml::node* call = event ? event->get("call") : nullptr;
                    if (!event || event->size() != 2 || !time || !time->is_number() || !call ||
                        !call->is_string()) {
                        in.Fail(sub, "expected a list of { time, call } tables");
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
                    data.events.push_back({static_cast<float>(*time->value<double>()), method});
                }
            } else {
                in.Fail(sub, "unknown field");
            }
        }
        if (!clip->get("length")) in.Fail(field + ".length", "missing");
        for (const engine::AnimationEvent& e : data.events)
            if (e.time < 0.0f || e.time > data.length) {
                in.Fail(field + ".events", "an event at " + Format(e.time) + " s lies outside the clip's " +
                                               Format(data.length) + " s");
                break;
            }
        unit.clips.push_back(std::move(data));
    }
}

void ReadDamageFactors(EntryReader& in, UnitData& unit) {
    const std::vector<std::string> keys = in.Strings("_unitDamageFactors.keys");
    const toml::node* node = in.Get("_unitDamageFactors.values");
    if (!node) return;
    const toml::array* values = node->as_array();
    if (!values) {
        in.Fail("_unitDamageFactors.values", "expected a list of numbers of at least 0");
        return;
    }
    for (const std::string& key : keys) {
        if (std::optional<UnitType> type = UnitTypeFromName(key); type && *type != UnitType::Random)
            unit.damageFactorKeys.push_back(*type);
        else
            in.Fail("_unitDamageFactors.keys", "\"" + key + "\" is not a unit type");
    }
    for (const toml::node& item : *values) {
        const std::optional<double> v = item.is_number() ? item.value<double>() : std::nullopt;
        if (!v || !(*v >= 0.0) || !std::isfinite(*v)) {
            in.Fail("_unitDamageFactors.values", "expected a list of numbers of at least 0");
            return;
        }
        unit.damageFactorValues.push_back(static_cast<float>(*v));
    }
    if (keys.size() != values->size())
        in.Fail("_unitDamageFactors.values",
                "expected as many values as keys (" + std::to_string(keys.size()) + ")");
}

void ReadLook(EntryReader& in, StickFigure& look) {
    look.body = in.Enum<BodyKind>("look.body", BodyKindFromName, "stick, bulky, ball");
    look.height = in.Number("look.height", 0.0f, true, 50.0f);
    look.girth = in.Number("look.girth", 0.0f, true, 10.0f);
    look.headSize = in.Number("look.headSize", 0.0f, true, 1.0f);
    look.bodyColor = in.Colour("look.bodyColor");
    look.headColor = in.Colour("look.headColor");
    look.accentColor = in.Colour("look.accentColor");
    look.useArmyColour = in.Bool("look.useArmyColour");
    look.weapon =
        in.Enum<WeaponKind>("look.weapon", WeaponKindFromName,
                            "none, fists, sword, laser_sword, axe, spear, club, hammer, pickaxe, bow, "
                            "rifle, laser_rifle, flamethrower, staff, claws, katana, spikes");
    look.weaponScale = in.Number("look.weaponScale", 0.0f, true, 10.0f);
    look.shield = in.Enum<ShieldKind>("look.shield", ShieldKindFromName, "none, round, kite, tower");
    look.headgear =
        in.Enum<HeadgearKind>("look.headgear", HeadgearKindFromName,
                              "none, helmet, horned_helmet, hood, wizard_hat, crown, cap, bandana, "
                              "visor, antennae");
    look.mount =
        in.Enum<MountKind>("look.mount", MountKindFromName, "none, horse, wolf, shark, spider_legs, wheels");
    look.headSprite = in.String("look.headSprite", true);
}

UnitData ReadEntry(EntryReader& in, const std::string& name, UnitType type) {
    UnitData unit;
    unit.name = name;
    unit.type = type;
    unit.lives = in.Number("lives", 0.0f, true);
    unit.damage = in.Number("damage", 0.0f, false);
    unit.minAttackDistance = in.Number("minAttackDistance", 0.0f, true);
    unit.goldCollector = in.Bool("_goldCollector");
    unit.useEnemyMaterials = in.Bool("_useEnemyMaterials");
    unit.useBlood = in.Bool("_useBlood");
    unit.attackSoundsGroupA = in.Integer("_attackSoundsGroupA", -1, 1000);
    unit.attackSoundsPitch = in.Number("_attackSoundsPitch", 0.0f, true, 3.0f);
    unit.particlesDelay = in.Number("_particlesDelay", 0.0f, false);
    unit.attackParticles = in.Enum<AttackParticles>("attackParticles", AttackParticlesFromName,
                                                    "none, muzzle, sparks, flame, zap");
    unit.dust = in.Bool("dust");
    unit.attackingAnimNames = in.Strings("_attackingAnimNames");
    ReadDamageFactors(in, unit);
    unit.RUNNING = in.String("RUNNING", false);
    unit.ATTACKING = in.String("ATTACKING", false);
    unit.IDLE = in.String("IDLE", false);
    unit.DEATH = in.String("DEATH", true);

    unit.wizard = in.Bool("wizard");
    unit.skeleton = in.String("skeleton", true);
    unit.skeletonAmount = in.Integer("skeletonAmount", 0, 100);
    unit.newSkeletonsWaitTime = in.Number("newSkeletonsWaitTime", 0.0f, false);
    if (unit.wizard && unit.skeleton.empty())
        in.Fail("skeleton", "a wizard needs the name of the unit it summons");
    if (unit.wizard && unit.skeletonAmount < 1) in.Fail("skeletonAmount", "a wizard summons at least 1");
    // A zero wait would make the summoning routine spin without end in one frame.
    if (unit.wizard && !(unit.newSkeletonsWaitTime > 0.0f))
        in.Fail("newSkeletonsWaitTime", "expected a number above 0 for a wizard");

    unit.speed = in.Number("agent.speed", 0.0f, false, 100.0f);
    unit.acceleration = in.Number("agent.acceleration", 0.0f, true, 1000.0f);
    unit.angularSpeed = in.Number("agent.angularSpeed", 0.0f, false);
    unit.radius = in.Number("agent.radius", 0.0f, true, 5.0f);
    unit.agentHeight = in.Number("agent.height", 0.0f, true, 50.0f);
    unit.stoppingDistance = in.Number("agent.stoppingDistance", 0.0f, false, 100.0f);

    const std::string kind = in.String("animation.kind", false);
    if (kind == "legacy")
        unit.legacyAnimation = true;
    else if (kind != "animator" && !kind.empty())
        in.Fail("animation.kind", "expected animator or legacy, not \"" + kind + "\"");
    ReadClips(in, unit);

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
    if (!unit.clips.empty())
        for (const std::string& clip : needed)
            if (!clip.empty() && !unit.Clip(clip))
                in.Fail("animation.clips", "missing the clip \"" + clip + "\"");

    ReadLook(in, unit.look);
    in.MarkUsed(kBase);
    in.ReportUnused();
    return unit;
}

// The entry with its bases and the defaults merged under it; none (and an error) for a broken chain.
std::optional<toml::table> Resolve(const toml::table& root, const std::string& name, std::string_view prefix,
                                   std::vector<std::string>& errors) {
    std::vector<const toml::table*> chain;
    std::set<std::string> seen;
    std::string at = name;
    for (;;) {
        const toml::table* entry = root[at].as_table();
        if (!entry) {
            errors.push_back(std::string(prefix) + "[" + name + "] base: no entry named \"" + at + "\"");
            return std::nullopt;
        }
        if (!seen.insert(at).second) {
            errors.push_back(std::string(prefix) + "[" + name + "] base: the chain of bases loops at \"" +
                             at + "\"");
            return std::nullopt;
        }
        chain.push_back(entry);
        const toml::node* base = entry->get(kBase);
        if (!base) break;
        if (!base->is_string()) {
            errors.push_back(std::string(prefix) + "[" + at + "] base: expected the name of another entry");
            return std::nullopt;
        }
        at = *base->value<std::string>();
    }
    toml::table merged;
    if (const toml::table* defaults = root[kDefaults].as_table()) merged = *defaults;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        MergeInto(merged, **it);
    return merged;
}

} // namespace

const UnitClipData* UnitData::Clip(std::string_view clipName) const {
    for (const UnitClipData& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

const UnitData* UnitCatalog::Find(std::string_view name) const {
    const auto it = units.find(name);
    return it == units.end() ? nullptr : &it->second;
}

const UnitData* UnitCatalog::Find(pinfolk::UnitType type) const {
    return Find(UnitTypeName(type));
}

std::vector<pinfolk::UnitType> UnitTypesWithTemplates() {
    std::vector<UnitType> out;
    for (int32_t i = 0; i < kUnitTypeCount; ++i)
        if (static_cast<UnitType>(i) != UnitType::Random) out.push_back(static_cast<UnitType>(i));
    return out;
}

std::optional<UnitCatalog> ParseUnitData(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& errors) {
    const size_t startErrors = errors.size();
    const std::string prefix = std::string(fileName) + ": ";
    std::optional<toml::table> parsed = ParseDataFile(text, fileName, errors);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;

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
        std::optional<toml::table> merged = Resolve(root, name, prefix, errors);
        if (!merged) continue;
        EntryReader reader(*merged, prefix + "[" + name + "] ", errors);
        catalog.units.emplace(name, ReadEntry(reader, name, *type));
    }

    for (UnitType type : UnitTypesWithTemplates())
        if (!root.get(UnitTypeName(type)))
            errors.push_back(prefix + "[" + std::string(UnitTypeName(type)) + "]: missing entry");
    for (const auto& [name, unit] : catalog.units)
        if (unit.wizard && !unit.skeleton.empty() && !catalog.Find(unit.skeleton))
            errors.push_back(prefix + "[" + name + "] skeleton: no entry named \"" + unit.skeleton + "\"");

    if (errors.size() > startErrors) return std::nullopt;
    return catalog;
}

std::optional<UnitCatalog> LoadUnitData(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::optional<std::string> text = ReadDataFile(file, errors);
    if (!text) return std::nullopt;
    return ParseUnitData(*text, file.filename().string(), errors);
}

} // namespace pinfolk
