#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/networking/NetBuffer.h"

namespace pinfolk {

// Every command (client to server) and remote call (server to every client) of the two-player battle.
enum class NetMessage : uint8_t {
    CmdSpawnUnit,
    CmdEnemyUnitKilled,
    CmdSpawnExplosion,
    CmdGoToClickedPosition,
    CmdShoot,
    RpcAddTags,
    RpcEnemyUnitKilled,
    RpcSetClosestCastle,
    RpcSetCurrentTarget,
    RpcChangeDestination,
    RpcSetAnimation,
    RpcResumeAgent,
    RpcEndBattle,
    RpcAssignArrow,
};
constexpr size_t kNetMessageCount = 14;

// Frame kinds of the layer that commands and remote calls travel in.
constexpr uint16_t kCommandKind = 5;
constexpr uint16_t kRemoteCallKind = 2;

struct NetMessageInfo {
    NetMessage message;
    const char* name;
    uint32_t id; // registered id; every one is 2^24 or more, so it always takes five bytes
    bool command;
    const char* carrier; // the class that sends and receives it
};

const std::array<NetMessageInfo, kNetMessageCount>& NetMessages();
const NetMessageInfo& Info(NetMessage message);
// The message of that kind registered under the id, or none.
const NetMessageInfo* FindNetMessage(bool command, uint32_t id);

// The arguments of each message in wire order. A signed argument travels as its 32-bit unsigned cast; an
// object reference or network id is the packed network id, 0 for none. Read fails (and leaves the
// struct as it was) on anything the encodings do not allow.
struct CmdSpawnUnitArgs {
    static constexpr NetMessage kMessage = NetMessage::CmdSpawnUnit;
    engine::Vector3 position{0.0f};
    int32_t troopIndex = 0;
};
struct CmdEnemyUnitKilledArgs {
    static constexpr NetMessage kMessage = NetMessage::CmdEnemyUnitKilled;
    std::string tag, unitType;
};
struct CmdSpawnExplosionArgs {
    static constexpr NetMessage kMessage = NetMessage::CmdSpawnExplosion;
    engine::Vector3 position{0.0f};
};
struct CmdGoToClickedPositionArgs {
    static constexpr NetMessage kMessage = NetMessage::CmdGoToClickedPosition;
    engine::Vector3 position{0.0f};
};
struct CmdShootArgs {
    static constexpr NetMessage kMessage = NetMessage::CmdShoot;
    engine::Quaternion rotation{1, 0, 0, 0};
};
struct RpcAddTagsArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcAddTags;
    uint32_t unit = 0; // object reference
    std::string tag, attackTag, attackCastleTag;
    engine::Color healthColour;
};
struct RpcEnemyUnitKilledArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcEnemyUnitKilled;
    std::string tag, unitType;
};
struct RpcSetClosestCastleArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcSetClosestCastle;
    engine::Vector3 position{0.0f};
    int32_t castleIndex = 0;
};
struct RpcSetCurrentTargetArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcSetCurrentTarget;
    uint32_t target = 0; // network id
};
struct RpcChangeDestinationArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcChangeDestination;
    int32_t destination = 0;
};
struct RpcSetAnimationArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcSetAnimation;
    std::string parameter;
    bool value = false;
};
struct RpcResumeAgentArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcResumeAgent;
};
struct RpcEndBattleArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcEndBattle;
    float player1CastleLives = 0, player2CastleLives = 0, duration = 0;
    int32_t player1Kills = 0, player2Kills = 0;
};
struct RpcAssignArrowArgs {
    static constexpr NetMessage kMessage = NetMessage::RpcAssignArrow;
    uint32_t arrow = 0; // object reference
};

void Write(engine::NetWriter& w, const CmdSpawnUnitArgs& a);
void Write(engine::NetWriter& w, const CmdEnemyUnitKilledArgs& a);
void Write(engine::NetWriter& w, const CmdSpawnExplosionArgs& a);
void Write(engine::NetWriter& w, const CmdGoToClickedPositionArgs& a);
void Write(engine::NetWriter& w, const CmdShootArgs& a);
void Write(engine::NetWriter& w, const RpcAddTagsArgs& a);
void Write(engine::NetWriter& w, const RpcEnemyUnitKilledArgs& a);
void Write(engine::NetWriter& w, const RpcSetClosestCastleArgs& a);
void Write(engine::NetWriter& w, const RpcSetCurrentTargetArgs& a);
void Write(engine::NetWriter& w, const RpcChangeDestinationArgs& a);
void Write(engine::NetWriter& w, const RpcSetAnimationArgs& a);
void Write(engine::NetWriter& w, const RpcResumeAgentArgs& a);
void Write(engine::NetWriter& w, const RpcEndBattleArgs& a);
void Write(engine::NetWriter& w, const RpcAssignArrowArgs& a);

bool Read(engine::NetReader& r, CmdSpawnUnitArgs& a);
bool Read(engine::NetReader& r, CmdEnemyUnitKilledArgs& a);
bool Read(engine::NetReader& r, CmdSpawnExplosionArgs& a);
bool Read(engine::NetReader& r, CmdGoToClickedPositionArgs& a);
bool Read(engine::NetReader& r, CmdShootArgs& a);
bool Read(engine::NetReader& r, RpcAddTagsArgs& a);
bool Read(engine::NetReader& r, RpcEnemyUnitKilledArgs& a);
bool Read(engine::NetReader& r, RpcSetClosestCastleArgs& a);
bool Read(engine::NetReader& r, RpcSetCurrentTargetArgs& a);
bool Read(engine::NetReader& r, RpcChangeDestinationArgs& a);
bool Read(engine::NetReader& r, RpcSetAnimationArgs& a);
bool Read(engine::NetReader& r, RpcResumeAgentArgs& a);
bool Read(engine::NetReader& r, RpcEndBattleArgs& a);
bool Read(engine::NetReader& r, RpcAssignArrowArgs& a);

// The whole frame of a message: 16-bit body length, 16-bit kind, packed id, the carrier's packed network
// id, the arguments. False (and `out` failed) when an argument was refused, e.g. a string of 32768 bytes
// or more.
template <class Args> bool WriteFrame(engine::NetWriter& out, uint32_t carrierNetId, const Args& args) {
    const NetMessageInfo& info = Info(Args::kMessage);
    size_t start = out.BeginMessage(info.command ? kCommandKind : kRemoteCallKind);
    out.WritePackedUInt32(info.id);
    out.WritePackedUInt32(carrierNetId);
    Write(out, args);
    return out.EndMessage(start);
}

// Reads the arguments, all of them and nothing after; false leaves `args` untouched.
template <class Args> bool ReadArgs(engine::NetReader& r, Args& args) {
    Args read;
    if (!Read(r, read) || !r.AtEnd()) return false;
    args = std::move(read);
    return true;
}

// Longest received text a component shows (a unit type in the kill feed, say), in bytes; longer ones
// are cut at a character boundary.
constexpr size_t kMaxShownTextBytes = 64;
std::string ShownText(std::string_view received);

} // namespace pinfolk
