#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
} // namespace engine

namespace pinfolk {

// Loads the game's texts (texts.toml in `dataDir`, or in the content folder when empty) into the
// localisation tables and checks that English has every key the game asks for; false, with a line naming
// the file and the key, when not.
bool LoadGameTexts(const std::filesystem::path& dataDir = {});

// Registers the campaign map: its texts, the four zone panels "MenuMap/ZonesNewUI/MapZone0" to "MapZone3"
// and the scene "Map". False (with the problem logged) when the texts are missing or incomplete.
bool RegisterMapScene(const std::filesystem::path& dataDir = {});

// Builds the map scene into the current world; what the "Map" scene runs.
void BuildMapScene();

// The map's pictures, drawn in code: a star (gold, or grey while not won) and a location's castle.
std::shared_ptr<engine::Sprite> MapStarSprite(bool full);
std::shared_ptr<engine::Sprite> MapLocationPicture(int zone, int index);

// Object names of the map, for scripts and tests.
std::string LocationButtonName(int zone, int index);

} // namespace pinfolk
