#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/networking/NetBuffer.h"

namespace pinfolk {

// The synchronised variables of a networked unit and how they travel: the whole state in the spawn,
// then the packed dirty mask and the marked variables in bit order.
struct UnitSyncState {
    static constexpr uint32_t kClickedPosition = 1;
    static constexpr uint32_t kCurrentTargetPosition = 2;
    static constexpr uint32_t kGoingToClickedPos = 4;
    static constexpr uint32_t kAllBits = kClickedPosition | kCurrentTargetPosition | kGoingToClickedPos;
    static constexpr size_t kInitialStateBytes = 25;

    engine::Vector3 clickedPosition{0.0f};
    engine::Vector3 currentTargetPosition{0.0f};
    bool goingToClickedPos = false;

    // The initial state, or an update of the variables marked in `dirtyBits`; true when the update carries
    // a change (an update with nothing marked is the packed mask 0 alone).
    bool Write(engine::NetWriter& w, bool initialState, uint32_t dirtyBits) const;
    // Reads what Write wrote; a mask with any other bit, a value cut short or not finite fails the reader
    // and stores nothing.
    bool Read(engine::NetReader& r, bool initialState);
};

} // namespace pinfolk
