#pragma once

namespace pinfolk {

// Registers every template and scene of the game, after loading and checking the data files; false
// (with each problem logged on its own line) when a data file is missing or wrong.
bool RegisterGameContent();

// The scene the game opens with.
const char* FirstScene();

} // namespace pinfolk
