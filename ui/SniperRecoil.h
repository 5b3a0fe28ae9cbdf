#pragma once

namespace pinfolk {

// The recoil of the first-person modes, as the battle camera reads it.
class SniperRecoil {
  public:
    SniperRecoil() = delete;

    // World units this frame: the camera's height step of the running recoil, 0 outside one.
    static inline float AddedHeight = 0.0f;
};

} // namespace pinfolk
