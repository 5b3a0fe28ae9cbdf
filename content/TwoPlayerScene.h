#pragma once

namespace pinfolk {

inline constexpr const char* kTwoPlayerScene = "Two players";
// A bare scene for checks of the network alone: a camera, the connection controls and probe players.
inline constexpr const char* kNetProbeScene = "NetProbe";

// The two-player battle and the network probe scene.
void RegisterTwoPlayerScene();

} // namespace pinfolk
