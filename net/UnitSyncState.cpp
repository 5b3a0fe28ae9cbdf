/*
 * Encodes and decodes a unit's synchronised variables; both directions must test the bits in the
 * same order.
 */
#include "net/UnitSyncState.h"

namespace pinfolk {

bool UnitSyncState::Write(engine::NetWriter& w, bool initialState, uint32_t dirtyBits) const {
    if (initialState) {
        // Two vectors of 12 bytes and a bool make the 25 of kInitialStateBytes.
        w.WriteVector3(clickedPosition);
        w.WriteVector3(currentTargetPosition);
        w.WriteBool(goingToClickedPos);
        return true;
    }
    uint32_t mask = dirtyBits & kAllBits;
    // With bits 1 and 4 dirty, the mask is 5, followed by clickedPosition and goingToClickedPos.
    w.WritePackedUInt32(mask);
    if (mask & kClickedPosition) w.WriteVector3(clickedPosition);
    if (mask & kCurrentTargetPosition) w.WriteVector3(currentTargetPosition);
    if (mask & kGoingToClickedPos) w.WriteBool(goingToClickedPos);
    return mask != 0;
}

bool UnitSyncState::Read(engine::NetReader& r, bool initialState) {
    // Starts from the current state, so unmarked variables keep their values.
    UnitSyncState next = *this;
    uint32_t mask = kAllBits;
    if (!initialState) {
        mask = r.ReadPackedUInt32();
        if (mask & ~kAllBits) r.Fail();
    }
    if (mask & kClickedPosition) next.clickedPosition = r.ReadVector3();
    if (mask & kCurrentTargetPosition) next.currentTargetPosition = r.ReadVector3();
    if (mask & kGoingToClickedPos) next.goingToClickedPos = r.ReadBool();
    if (!r.ok()) return false;
    *this = next;
    return true;
}

} // namespace pinfolk
