#pragma once

namespace pinfolk {

// Registers the outro scenes: "Outro0" (after the last locations are won; "Outro1" follows it) and
// "Outro1" (the end; the map follows it).
void RegisterOutroScenes();

} // namespace pinfolk
