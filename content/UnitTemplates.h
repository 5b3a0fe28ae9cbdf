#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/UnitData.h"

namespace engine {
class GameObject;
}

namespace pinfolk {

// The unit templates "Units/<TypeName>" (and "Units/Skeleton", "Units/ShieldKnightLight") and the effect
// "Game/BloodRedDarker", built from the checked units.toml.
class UnitTemplates {
  public:
    UnitTemplates() = delete;

    // Builds the object tree of one unit: Character with its values, NavMeshAgent, capsule collider,
    // Animator (or legacy Animation) with its states and clips, the children "Health"/"Healthbar",
    // "selected object" and "dust", attack particles, UnitColors and the UnitLook.
    static engine::GameObject* Build(const UnitData& unit);
    // Registers every template of the catalog (replacing earlier ones) and the blood effect.
    static void Register(const UnitCatalog& catalog);
    // The catalog last registered; empty before.
    static const UnitCatalog& Catalog();
    // Units built from the templates since the program started (summoned skeletons included).
    static uint64_t BuiltCount();
};

// Loads and checks units.toml from `dataDir` (the content folder when empty) and registers the unit and
// effect templates and "Music/Music"; false, with each problem logged on its own line, when the file is
// missing or wrong. Call once before any scene is built; a second call reloads.
bool RegisterUnitContent(const std::filesystem::path& dataDir = {});

} // namespace pinfolk
