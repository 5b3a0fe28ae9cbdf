/*
 * Turns the battle's commands and remote calls into bytes and back, and holds the table that ties
 * each message to its registered id, direction and carrier class. WriteFrame takes a message's row
 * from Info and calls the Write overload for its arguments; on the way in, FindNetMessage gives
 * the row for an id and ReadArgs calls the matching Read. Each Write and Read pair must handle the
 * same fields in the same order with the same encodings, since no field is labelled on the wire.
 * ShownText stands apart and shortens received text for display.
 */
#include "net/NetMessages.h"

#include <cassert>

namespace pinfolk {

using engine::NetReader;
using engine::NetWriter;

// The rows must stay in the order of the NetMessage enumerators, because Info uses the enumerator
// as the index. A new message needs an enumerator, a row and a higher kNetMessageCount together.
const std::array<NetMessageInfo, kNetMessageCount>& NetMessages() {
    // Built on the first call and kept for the rest of the run, so references and pointers into it
    // stay valid.
    static const std::array<NetMessageInfo, kNetMessageCount> table = {{
        {NetMessage::CmdSpawnUnit, "CmdSpawnUnit", 0xA546AAA9, true, "CharacterManagerMultiplayer"},
        {NetMessage::CmdEnemyUnitKilled, "CmdEnemyUnitKilled", 0x93460C53, true,
         "CharacterManagerMultiplayer"},
        {NetMessage::CmdSpawnExplosion, "CmdSpawnExplosion", 0x24325110, true, "CharacterManagerMultiplayer"},
        {NetMessage::CmdGoToClickedPosition, "CmdGoToClickedPosition", 0xFEBF2BDC, true,
         "CharacterMultiplayer"},
        {NetMessage::CmdShoot, "CmdShoot", 0xBA843668, true, "ArcherMultiplayer"},
        {NetMessage::RpcAddTags, "RpcAddTags", 0xF92BC14E, false, "CharacterManagerMultiplayer"},
        {NetMessage::RpcEnemyUnitKilled, "RpcEnemyUnitKilled", 0x483D01BD, false,
         "CharacterManagerMultiplayer"},
        {NetMessage::RpcSetClosestCastle, "RpcSetClosestCastle", 0x787C6036, false, "CharacterMultiplayer"},
        {NetMessage::RpcSetCurrentTarget, "RpcSetCurrentTarget", 0x9DBBB3EF, false, "CharacterMultiplayer"},
        {NetMessage::RpcChangeDestination, "RpcChangeDestination", 0x1A010E57, false, "CharacterMultiplayer"},
        {NetMessage::RpcSetAnimation, "RpcSetAnimation", 0x8401FD89, false, "CharacterMultiplayer"},
        {NetMessage::RpcResumeAgent, "RpcResumeAgent", 0xDFFD49B1, false, "CharacterMultiplayer"},
        {NetMessage::RpcEndBattle, "RpcEndBattle", 0x89BFD7BE, false, "GameManagerMultiplayer"},
        {NetMessage::RpcAssignArrow, "RpcAssignArrow", 0x6305924D, false, "ArcherMultiplayer"},
    }};
    return table;
}

const NetMessageInfo& Info(NetMessage message) {
    const auto& table = NetMessages();
    // For example, CmdShoot is enumerator 4 and takes row 4. The assert below catches a row out of
    // place, but only in builds without NDEBUG.
    size_t i = static_cast<size_t>(message);
    assert(i < table.size() && table[i].message == message && "the message table follows the enum");
    return table[i];
}

// Both the id and the direction must match, so a command's id that arrives as a remote call finds
// nothing. Callers must handle the null result.
const NetMessageInfo* FindNetMessage(bool command, uint32_t id) {
    for (const NetMessageInfo& info : NetMessages())
        if (info.id == id && info.command == command) return &info;
    return nullptr;
}

// ---- writing ----

void Write(NetWriter& w, const CmdSpawnUnitArgs& a) {
    w.WriteVector3(a.position);
    // An index of -1 would travel as 0xFFFFFFFF, which takes five bytes in the packed form.
    w.WritePackedInt32(a.troopIndex);
}
void Write(NetWriter& w, const CmdEnemyUnitKilledArgs& a) {
    // Nothing is returned here when the writer refuses a string; WriteFrame learns of it from
    // EndMessage.
    w.WriteString(a.tag);
    w.WriteString(a.unitType);
}
void Write(NetWriter& w, const CmdSpawnExplosionArgs& a) {
    w.WriteVector3(a.position);
}
void Write(NetWriter& w, const CmdGoToClickedPositionArgs& a) {
    w.WriteVector3(a.position);
}
void Write(NetWriter& w, const CmdShootArgs& a) {
    w.WriteQuaternion(a.rotation);
}
void Write(NetWriter& w, const RpcAddTagsArgs& a) {
    w.WritePackedUInt32(a.unit);
    // Three strings in a row: if Write and Read disagreed on their order, the frame would still
    // decode, but with the tags mixed up.
    w.WriteString(a.tag);
    w.WriteString(a.attackTag);
    w.WriteString(a.attackCastleTag);
    w.WriteColor(a.healthColour);
}
void Write(NetWriter& w, const RpcEnemyUnitKilledArgs& a) {
    w.WriteString(a.tag);
    w.WriteString(a.unitType);
}
void Write(NetWriter& w, const RpcSetClosestCastleArgs& a) {
    w.WriteVector3(a.position);
    w.WritePackedInt32(a.castleIndex);
}
void Write(NetWriter& w, const RpcSetCurrentTargetArgs& a) {
    w.WritePackedUInt32(a.target);
}
void Write(NetWriter& w, const RpcChangeDestinationArgs& a) {
    w.WritePackedInt32(a.destination);
}
void Write(NetWriter& w, const RpcSetAnimationArgs& a) {
    w.WriteString(a.parameter);
    w.WriteBool(a.value);
}
// There are no arguments, so the frame ends after the carrier's network id.
void Write(NetWriter&, const RpcResumeAgentArgs&) {}
void Write(NetWriter& w, const RpcEndBattleArgs& a) {
    // The floats and the kill counts each go player 1 first; a swap on one side only would go
    // unnoticed and exchange the players' results.
    w.WriteFloat(a.player1CastleLives);
    w.WriteFloat(a.player2CastleLives);
    w.WriteFloat(a.duration);
    w.WritePackedInt32(a.player1Kills);
    w.WritePackedInt32(a.player2Kills);
}
void Write(NetWriter& w, const RpcAssignArrowArgs& a) {
    w.WritePackedUInt32(a.arrow);
}

// ---- reading: into a copy, kept only when every field was there and valid ----

bool Read(NetReader& r, CmdSpawnUnitArgs& a) {
    // The pattern of the Read overloads: fields go into a local, one ok() check covers them all,
    // and only then is the caller's struct assigned.
    CmdSpawnUnitArgs v;
    v.position = r.ReadVector3();
    v.troopIndex = r.ReadPackedInt32();
    if (!r.ok()) return false;
    a = v;
    return true;
}
bool Read(NetReader& r, CmdEnemyUnitKilledArgs& a) {
    CmdEnemyUnitKilledArgs v;
    v.tag = r.ReadString();
    v.unitType = r.ReadString();
    if (!r.ok()) return false;
    // Moved rather than copied, as the local strings are not needed again.
    a = std::move(v);
    return true;
}
bool Read(NetReader& r, CmdSpawnExplosionArgs& a) {
    engine::Vector3 p = r.ReadVector3();
    if (!r.ok()) return false;
    a.position = p;
    return true;
}
bool Read(NetReader& r, CmdGoToClickedPositionArgs& a) {
    engine::Vector3 p = r.ReadVector3();
    if (!r.ok()) return false;
    a.position = p;
    return true;
}
bool Read(NetReader& r, CmdShootArgs& a) {
    engine::Quaternion q = r.ReadQuaternion();
    if (!r.ok()) return false;
    a.rotation = q;
    return true;
}
bool Read(NetReader& r, RpcAddTagsArgs& a) {
    RpcAddTagsArgs v;
    v.unit = r.ReadPackedUInt32();
    v.tag = r.ReadString();
    v.attackTag = r.ReadString();
    v.attackCastleTag = r.ReadString();
    v.healthColour = r.ReadColor();
    if (!r.ok()) return false;
    a = std::move(v);
    return true;
}
bool Read(NetReader& r, RpcEnemyUnitKilledArgs& a) {
    RpcEnemyUnitKilledArgs v;
    v.tag = r.ReadString();
    v.unitType = r.ReadString();
    if (!r.ok()) return false;
    a = std::move(v);
    return true;
}
bool Read(NetReader& r, RpcSetClosestCastleArgs& a) {
    RpcSetClosestCastleArgs v;
    v.position = r.ReadVector3();
    v.castleIndex = r.ReadPackedInt32();
    if (!r.ok()) return false;
    a = v;
    return true;
}
bool Read(NetReader& r, RpcSetCurrentTargetArgs& a) {
    // Only the encoding is checked. An id of 0 is valid and means no target, and whether another
    // id names a live object is for the caller to find out.
    uint32_t id = r.ReadPackedUInt32();
    if (!r.ok()) return false;
    a.target = id;
    return true;
}
bool Read(NetReader& r, RpcChangeDestinationArgs& a) {
    // A negative number passes too, so a receiver that uses this as an index has to check its
    // range.
    int32_t d = r.ReadPackedInt32();
    if (!r.ok()) return false;
    a.destination = d;
    return true;
}
bool Read(NetReader& r, RpcSetAnimationArgs& a) {
    RpcSetAnimationArgs v;
    v.parameter = r.ReadString();
    v.value = r.ReadBool();
    if (!r.ok()) return false;
    a = std::move(v);
    return true;
}
bool Read(NetReader& r, RpcResumeAgentArgs&) {
    // Nothing to read, but a reader that has already failed is still refused. Stray bytes after
    // the carrier id are caught by AtEnd in ReadArgs.
    return r.ok();
}
bool Read(NetReader& r, RpcEndBattleArgs& a) {
    RpcEndBattleArgs v;
    // Unlike a plain float read, this refuses NaN and infinity, so the lives and the duration can
    // be compared and shown as ordinary numbers.
    v.player1CastleLives = r.ReadFiniteFloat();
    v.player2CastleLives = r.ReadFiniteFloat();
    v.duration = r.ReadFiniteFloat();
    v.player1Kills = r.ReadPackedInt32();
    v.player2Kills = r.ReadPackedInt32();
    if (!r.ok()) return false;
    a = v;
    return true;
}
bool Read(NetReader& r, RpcAssignArrowArgs& a) {
    uint32_t id = r.ReadPackedUInt32();
    if (!r.ok()) return false;
    a.arrow = id;
    return true;
}

std::string ShownText(std::string_view received) {
    if (received.size() <= kMaxShownTextBytes) return std::string(received);
    // Here the text has at least 65 bytes, so received[64] exists. If a three-byte character fills
    // bytes 63 to 65, byte 64 is a continuation byte, the cut moves to 63, finds the lead byte
    // there and keeps 63 bytes. The test for cut > 0 stops the index from wrapping when the text
    // holds only continuation bytes, which gives an empty result.
    size_t cut = kMaxShownTextBytes;
    // Back up over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<uint8_t>(received[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(received.substr(0, cut));
}

} // namespace pinfolk
