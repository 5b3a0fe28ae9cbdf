#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

// The device's back key (Escape on a desktop), shared by the screens shown over the game. A screen that
// closes on it registers while it is up; on a frame the key goes down, the screen registered last is told,
// and everything else sees no press. Main thread only.
class BackKey {
  public:
    using ScreenId = uint32_t; // never zero

    BackKey() = delete;

    // The screen goes with its owner: once the owner is destroyed it is forgotten.
    static ScreenId Register(const Object& owner, std::function<void()> onBack);
    // Unknown or zero ids are ignored.
    static void Unregister(ScreenId id);

    // True on the frame the key went down while no screen was registered. The first call of a frame
    // decides for the whole frame: a screen registered later in that frame does not take this press.
    // Every registered screen's owner calls it each frame, so that the press reaches the top screen.
    static bool Pressed();

    static bool AnyScreen();
    // Forgets every screen and the frame's decision (between tests, whose frames count again from 0).
    static void Reset();
};

} // namespace engine
