#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace pinfolk {

// One army colour of colours.toml.
struct ArmyColour {
    std::string name;
    engine::Color body;
    engine::Color sword;
};

// The checked colours file: at least two colours, so that the two armies can always differ.
std::optional<std::vector<ArmyColour>> ParseArmyColours(std::string_view text, std::string_view fileName,
                                                        std::vector<std::string>& errors);

// Loads colours.toml from `dataDir` (the content folder when empty) and registers the colour screen's
// scene "ColorSelect"; false, with each problem logged, when the file is missing or wrong.
bool RegisterArmyColours(const std::filesystem::path& dataDir = {});
// The colours last registered.
const std::vector<ArmyColour>& ArmyColours();

// Adds the scene's MaterialsSettings, filled from the colours, to `owner`.
void AddMaterialsSettings(engine::GameObject& owner);

} // namespace pinfolk
