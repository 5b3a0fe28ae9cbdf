/*
 * Exercises the network layer with a small exchange that can be followed in the log. On the host,
 * the probe player's Update waits for two players and spawns one probe object; on a joined device
 * it sends a numbered command about once a second. OnCommand runs on the server, changes the
 * object's synchronised value and sends the same number back, which OnRpc logs. The value itself
 * travels through OnSerialize and OnDeserialize of the object. RegisterNetProbe has to run before
 * the network starts, since it registers the classes, handlers and templates that the rest relies
 * on.
 */
#include "net/NetProbe.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace pinfolk {

using engine::NetReader;
using engine::NetworkRegistry;
using engine::NetWriter;

namespace {

// Builds a complete frame with one packed number as its only argument. The bytes are copied out
// because the writer is local to this call.
std::vector<uint8_t> Frame(engine::NetMessageKind kind, uint32_t id, uint32_t carrier, uint32_t value) {
    NetWriter w;
    size_t start = w.BeginMessage(static_cast<uint16_t>(kind));
    w.WritePackedUInt32(id);
    w.WritePackedUInt32(carrier);
    w.WritePackedUInt32(value);
    w.EndMessage(start);
    return {w.data().begin(), w.data().end()};
}

// Several managers can share one process and one World, so an object counts only if its identity
// belongs to the given manager. Returns the first match, or null before the object is spawned.
NetProbeObject* FindProbeObject(engine::NetworkManager& manager) {
    for (engine::GameObject* go : engine::World::Get().Objects())
        if (auto* p = go->GetComponent<NetProbeObject>();
            p && p->identity() && p->identity()->manager() == &manager)
            return p;
    return nullptr;
}

} // namespace

void NetProbePlayer::RegisterNetClass() {
    NetworkRegistry::RegisterClass("NetProbePlayer", 0);
    NetworkRegistry::Register<NetProbePlayer>(NetworkRegistry::Kind::Command, kCmdProbe, "NetProbePlayer",
                                              "CmdProbe", &OnCommand);
    NetworkRegistry::Register<NetProbePlayer>(NetworkRegistry::Kind::RemoteCall, kRpcProbe, "NetProbePlayer",
                                              "RpcProbe", &OnRpc);
}

void NetProbePlayer::OnStartLocalPlayer() {
    engine::Log::Info("net probe: local player " + std::to_string(netId()) +
                      (isServer() ? " on the host" : " joined"));
}

void NetProbePlayer::Update() {
    engine::NetworkManager* m = identity() ? identity()->manager() : nullptr;
    if (!isLocalPlayer() || !m) return;
    if (isServer()) {
        size_t players = m->PlayerCount();
        // Logged only when the count changes; otherwise every frame would add a line.
        if (players != players_) {
            players_ = players;
            engine::Log::Info("net probe: players " + std::to_string(players));
        }
        if (players == 2 && !objectSpawned_) {
            // Set before loading, so the spawn is tried only once, even if the template gives no
            // object or the second player leaves and returns.
            objectSpawned_ = true;
            auto* go = engine::Instantiate(engine::Resources::Load(kNetProbeObjectTemplate));
            if (go) {
                // Set before Spawn so that the initial state already carries 41.
                go->GetComponent<NetProbeObject>()->SetValue(41);
                m->Spawn(go, m->Connections().back());
            }
        }
        return;
    }
    // The next time is counted from now and not from the last due time, so a long frame is not
    // followed by a burst of commands.
    if (engine::Time::unscaledTime() < nextCommand_ || !m->clientReady()) return;
    nextCommand_ = engine::Time::unscaledTime() + 1.0f;
    ++round_;
    SendCommandFrame(Frame(engine::NetMessageKind::Command, kCmdProbe, netId(), round_));
}

bool NetProbePlayer::OnCommand(engine::NetworkBehaviour& target, NetReader& r) {
    uint32_t round = r.ReadPackedUInt32();
    if (!r.AtEnd()) return false;
    // Away from the server the command is accepted as well formed but has no effect.
    if (!target.isServer()) return true;
    engine::Log::Info("net probe: command " + std::to_string(round));
    // Round 3 sets the value to 300, so a value in the log can be matched to its round. Without an
    // object the reply is still sent.
    if (NetProbeObject* object = FindProbeObject(*target.identity()->manager()))
        object->SetValue(static_cast<int>(round) * 100);
    target.SendRpcFrame(Frame(engine::NetMessageKind::RemoteCall, kRpcProbe, target.netId(), round));
    return true;
}

bool NetProbePlayer::OnRpc(engine::NetworkBehaviour& target, NetReader& r) {
    uint32_t round = r.ReadPackedUInt32();
    if (!r.AtEnd()) return false;
    engine::Log::Info(std::string("net probe: ") + (target.isServer() ? "host heard round " : "round trip ") +
                      std::to_string(round));
    return true;
}

void NetProbeObject::RegisterNetClass() {
    NetworkRegistry::RegisterClass("NetProbeObject", 0);
}

void NetProbeObject::OnStartClient() {
    if (!isServer()) engine::Log::Info("net probe: object arrived with value " + std::to_string(value_));
}

bool NetProbeObject::OnSerialize(NetWriter& w, bool initialState) {
    // The initial state is the value alone, without a mask. An update starts with its mask: 1 and
    // the value after a change, or just 0, in which case the result is false.
    uint32_t bits = initialState ? 1u : syncVarDirtyBits() & 1u;
    if (!initialState) w.WritePackedUInt32(bits);
    if (bits) w.WritePackedInt32(value_);
    return bits != 0;
}

void NetProbeObject::OnDeserialize(NetReader& r, bool initialState) {
    uint32_t bits = initialState ? 1u : r.ReadPackedUInt32();
    // Bit 1 is the only one in use, so any other bit fails the reader. The value is read into a
    // local, which leaves value_ as it was on failure.
    if (bits & ~1u) r.Fail();
    int v = bits ? r.ReadPackedInt32() : value_;
    if (!r.ok()) return;
    value_ = v;
    if (!initialState) engine::Log::Info("net probe: object value " + std::to_string(value_));
}

void RegisterNetProbe(engine::NetworkManager& manager) {
    NetProbePlayer::RegisterNetClass();
    NetProbeObject::RegisterNetClass();
    // The factory builds a new object on each call, with the identity added ahead of the behaviour
    // that relies on it.
    engine::Resources::Register(kNetProbePlayerTemplate, [] {
        auto* go = engine::GameObject::Create("Net probe player");
        go->AddComponent<engine::NetworkIdentity>(kNetProbePlayerTemplate);
        go->AddComponent<NetProbePlayer>();
        return go;
    });
    engine::Resources::Register(kNetProbeObjectTemplate, [] {
        auto* go = engine::GameObject::Create("Net probe object");
        go->AddComponent<engine::NetworkIdentity>(kNetProbeObjectTemplate);
        go->AddComponent<NetProbeObject>();
        return go;
    });
    manager.SetPlayerTemplate(kNetProbePlayerTemplate);
    manager.RegisterSpawnable(kNetProbeObjectTemplate);
    manager.SetPlayerStarts({{{-20, 0, 0}, {1, 0, 0, 0}}, {{20, 0, 0}, {1, 0, 0, 0}}});
}

} // namespace pinfolk
