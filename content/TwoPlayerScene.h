#pragma once

namespace pinfolk {

inline constexpr const char* kTwoPlayerScene = "Two players";

// The two-player scene: a camera and the network's connection controls; its player objects are the
// network probes for now.
void RegisterTwoPlayerScene();

} // namespace pinfolk
