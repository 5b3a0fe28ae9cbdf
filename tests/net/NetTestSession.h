/*
 * Runs a complete host and client inside one World, so a single thread of frames drives both ends
 * of the connection. Messages that reach a carrier go through Record, which checks their values
 * and adds them to one process-wide journal. NetPair owns the two managers, connects them and
 * keeps the net ids of the players and units that later steps address. NetFuzzer builds on a
 * connected pair: it encodes valid frames against those ids, mutates them, feeds them straight to
 * a manager's packet handler, and replaces the pair when the objects its seeds rely on are gone.
 * Start must succeed before the fuzzer's other methods are used.
 */
#pragma once
// Two devices of the two-player battle in one process (a host and a joining client on 127.0.0.1), with
// stand-in carriers of every command and remote call; for the tests, the fuzz run and the benchmark.
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkManager.h"
#include "net/NetCalls.h"
#include "net/NetMessages.h"
#include "net/UnitSyncState.h"

namespace pinfolk::nettest {

// What the carriers received: "host CmdSpawnUnit", "client RpcAddTags", ..., the arguments as they would
// be written again, and the count of received values the rules do not allow.
struct Journal {
    std::vector<std::string> lines;
    // Keyed by the same text as the line, such as "host CmdShoot", so a later message of that kind
    // on that side replaces the earlier bytes.
    std::map<std::string, std::vector<uint8_t>> lastArgs;
    uint64_t received = 0;
    uint64_t violations = 0;
    // When false, lines and lastArgs stop growing, which suits long runs, while received and
    // violations go on counting.
    bool keepLines = true;
};
// One journal serves both sides and any later pair in the process. Nothing in this header clears
// it, so a caller that counts must reset it or compare with an earlier reading.
inline Journal& journal() {
    static Journal j;
    return j;
}

// False if any component is NaN or infinite.
inline bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Only the position is judged here; a troop index of any value adds no violation.
inline void Check(const CmdSpawnUnitArgs& a) {
    if (!Finite(a.position)) ++journal().violations;
}
inline void Check(const CmdGoToClickedPositionArgs& a) {
    if (!Finite(a.position)) ++journal().violations;
}
inline void Check(const CmdSpawnExplosionArgs& a) {
    if (!Finite(a.position)) ++journal().violations;
}
inline void Check(const RpcSetClosestCastleArgs& a) {
    if (!Finite(a.position)) ++journal().violations;
}
// Each string is counted on its own, so one message can add up to three violations. A string of
// exactly kMaxStringBytes already counts as too long.
inline void Check(const RpcAddTagsArgs& a) {
    for (const std::string* s : {&a.tag, &a.attackTag, &a.attackCastleTag})
        if (s->size() >= engine::NetWriter::kMaxStringBytes) ++journal().violations;
}
// However many of the three numbers are not finite, the message adds a single violation. The kill
// counts are integers and need no such check.
inline void Check(const RpcEndBattleArgs& a) {
    if (!std::isfinite(a.player1CastleLives) || !std::isfinite(a.player2CastleLives) ||
        !std::isfinite(a.duration))
        ++journal().violations;
}
// Picked when no overload above fits the message exactly, and it counts nothing. A new overload
// belongs above Record, because a template finds the names of this namespace only where they are
// declared before it.
template <class Args> void Check(const Args&) {}

// Counting and checking come before the keepLines test, so both totals stay right when no lines
// are kept.
template <class Args> void Record(const engine::NetworkBehaviour& at, const Args& args) {
    Journal& j = journal();
    ++j.received;
    Check(args);
    if (!j.keepLines) return;
    std::string line = std::string(at.isServer() ? "host " : "client ") + Info(Args::kMessage).name;
    engine::NetWriter w;
    // Encoding the decoded arguments again lets a test compare bytes with what the sender wrote,
    // without a comparison for each message type.
    Write(w, args);
    j.lastArgs[line].assign(w.data().begin(), w.data().end());
    // The move leaves `line` unspecified, so its use as a key has to come first.
    j.lines.push_back(std::move(line));
}

// Stand-ins for the components that carry the messages in the game.
template <class Self, class... Messages> class Carrier : public engine::NetworkBehaviour {
  public:
    using NetMessagesCarried = std::tuple<Messages...>;
    // Runs for each object built and again from RegisterTemplates, so registering the same class
    // repeatedly has to be harmless.
    Carrier() { RegisterNetCarrier<Self>(); }
    template <class Args> void OnNetCommand(const Args& a) { Record(*this, a); }
    template <class Args> void OnNetRpc(const Args& a) { Record(*this, a); }
};

class ArmyCarrier : public Carrier<ArmyCarrier, CmdSpawnUnitArgs, CmdEnemyUnitKilledArgs,
                                   CmdSpawnExplosionArgs, RpcAddTagsArgs, RpcEnemyUnitKilledArgs> {
  public:
    static constexpr const char* kNetClassName = "TestArmyCarrier";
};
class MatchCarrier : public Carrier<MatchCarrier, RpcEndBattleArgs> {
  public:
    static constexpr const char* kNetClassName = "TestMatchCarrier";
};
class UnitCarrier : public Carrier<UnitCarrier, CmdGoToClickedPositionArgs, RpcSetClosestCastleArgs,
                                   RpcSetCurrentTargetArgs, RpcChangeDestinationArgs, RpcSetAnimationArgs,
                                   RpcResumeAgentArgs> {
  public:
    static constexpr const char* kNetClassName = "TestUnitCarrier";
    UnitSyncState sync;
    // Goes through SetSyncVar with the field's own bit, so the change is marked for OnSerialize;
    // writing to `sync` directly would set no bit.
    void SetCurrentTargetPosition(const engine::Vector3& p) {
        SetSyncVar(p, sync.currentTargetPosition, UnitSyncState::kCurrentTargetPosition);
    }
    bool OnSerialize(engine::NetWriter& w, bool initialState) override {
        return sync.Write(w, initialState, syncVarDirtyBits());
    }
    void OnDeserialize(engine::NetReader& r, bool initialState) override {
        sync.Read(r, initialState);
        // A read that failed part way is not judged, since its fields may be only partly filled.
        // The two positions together add at most one violation.
        if (r.ok() && !(Finite(sync.clickedPosition) && Finite(sync.currentTargetPosition)))
            ++journal().violations;
    }
};
class ArcherCarrier : public Carrier<ArcherCarrier, CmdShootArgs, RpcAssignArrowArgs> {
  public:
    static constexpr const char* kNetClassName = "TestArcherCarrier";
};

inline constexpr const char* kPlayerTemplate = "NetTest/Player";
inline constexpr const char* kUnitTemplate = "NetTest/Unit";

// Must run before the managers start, because they refer to the templates by name.
inline void RegisterTemplates() {
    RegisterNetCarrier<ArmyCarrier>();
    RegisterNetCarrier<MatchCarrier>();
    RegisterNetCarrier<UnitCarrier>();
    RegisterNetCarrier<ArcherCarrier>();
    engine::Resources::Register(kPlayerTemplate, [] {
        auto* go = engine::GameObject::Create("Player");
        go->AddComponent<engine::NetworkIdentity>(kPlayerTemplate);
        go->AddComponent<ArmyCarrier>();
        go->AddComponent<MatchCarrier>();
        return go;
    });
    // The order of the components matters: BuildSeeds addresses UnitCarrier as the first behaviour
    // and writes two state blocks, the unit's and then the archer's. Adding or moving a carrier
    // here means changing those seeds.
    engine::Resources::Register(kUnitTemplate, [] {
        auto* go = engine::GameObject::Create("Unit");
        go->AddComponent<engine::NetworkIdentity>(kUnitTemplate);
        go->AddComponent<UnitCarrier>();
        go->AddComponent<ArcherCarrier>();
        return go;
    });
}

// A host and a client, connected, each with both player objects, and two units: one the joiner owns and
// one the host owns.
struct NetPair {
    engine::NetworkManager host, client;
    engine::ConnectionId joiner = 0;
    uint32_t hostPlayer = 0, joinerPlayer = 0, joinerUnit = 0, hostUnit = 0;

    // The World is given the address of each member, so a NetPair has to stay where it was built
    // until the destructor takes both out again.
    NetPair() {
        for (engine::NetworkManager* m : {&host, &client}) {
            // One process runs both sides: a manager shutting down waits on a peer that cannot answer.
            m->config().stopTimeout = 0.3f;
            m->SetPlayerTemplate(kPlayerTemplate);
            m->RegisterSpawnable(kUnitTemplate);
            m->SetPlayerStarts({{{-20, 0, 0}, {1, 0, 0, 0}}, {{20, 0, 0}, {1, 0, 0, 0}}});
            engine::World::Get().AddSystem(m);
        }
    }
    ~NetPair() {
        // The client leaves first, while the host is still up. Each manager is shut down before it
        // is removed from the World.
        for (engine::NetworkManager* m : {&client, &host}) {
            m->Shutdown();
            engine::World::Get().RemoveSystem(m);
        }
    }

    // Frames until `done` holds; false after five seconds of wall-clock time.
    template <class F> static bool PumpUntil(F done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::World::Get().Frame(0.02f);
        }
        return true;
    }

    bool Connect() {
        RegisterTemplates();
        // Port 0 leaves the choice of a free port to the system, so the client has to ask the host
        // which one it got. That keeps parallel runs from colliding.
        if (!host.StartHost(0, "127.0.0.1") || !client.StartClient("127.0.0.1", host.port())) return false;
        // Two players on the host are not enough: the client must also have spawned both player
        // objects before their ids are of use on both sides.
        if (!PumpUntil([&] { return host.PlayerCount() == 2 && client.SpawnedCount() == 2; })) return false;
        // Index 0 is the host's own local connection, so the joiner is at index 1.
        joiner = host.Connections().at(1);
        hostPlayer = NetId(host.PlayerObject(engine::kLocalConnection));
        joinerPlayer = NetId(host.PlayerObject(joiner));
        joinerUnit = SpawnUnit(joiner);
        hostUnit = SpawnUnit(engine::kLocalConnection);
        bool ok = PumpUntil([&] { return client.Find(joinerUnit) && client.Find(hostUnit); });
        engine::World::Get().Frame(0.02f);
        return ok;
    }
    // Spawns on the host only; the client's copy arrives over the connection in later frames,
    // which is why Connect waits for both ids. The id is read after Spawn has run.
    uint32_t SpawnUnit(engine::ConnectionId owner) {
        auto* go = engine::Instantiate(engine::Resources::Load(kUnitTemplate));
        host.Spawn(go, owner);
        return NetId(go);
    }
    // Returns 0 for a null object or one without an identity, so a failed lookup shows up as id 0
    // and not as a crash.
    static uint32_t NetId(engine::GameObject* go) {
        auto* id = go ? go->GetComponent<engine::NetworkIdentity>() : nullptr;
        return id ? id->netId() : 0;
    }
    // Null both when the id is unknown on the host and when its object lacks a T. The same id
    // given to OnClient reaches the client's separate copy.
    template <class T> T* OnHost(uint32_t netId) {
        auto* go = host.FindObject(netId);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T> T* OnClient(uint32_t netId) {
        auto* go = client.FindObject(netId);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

// Frames a peer may send, mutated at random from valid ones of every kind, fed to the receiving side.
class NetFuzzer {
  public:
    // The bytes are whole frames without the leading side byte, which Mutate adds at the end.
    struct Seed {
        bool toServer;
        std::vector<uint8_t> bytes;
    };

    bool Start() {
        pair_ = std::make_unique<NetPair>();
        if (!pair_->Connect()) return false;
        BuildSeeds();
        return true;
    }

    // One input: the first byte says which side hears it (odd: the host, from the joiner), the rest is the
    // packet.
    void FeedOne(const uint8_t* data, size_t size) {
        if (size == 0) return;
        std::span<const uint8_t> packet(data + 1, size - 1);
        if (data[0] & 1)
            pair_->host.HandlePacket(pair_->joiner, packet);
        else
            pair_->client.HandlePacket(0, packet);
        // Counts each packet handed over, including those the manager drops.
        ++decoded_;
        // Frames cost far more than packets, so one runs per 512 inputs and the pair is examined
        // only then. Damage done by input 513 is noticed at input 1024.
        if (decoded_ % 512 == 0) {
            engine::World::Get().Frame(0.02f);
            if (!Intact()) Restart();
        }
    }

    // Needs the seeds that Start builds, since the index is taken modulo their number. The result
    // has the layout FeedOne expects.
    std::vector<uint8_t> Mutate(std::mt19937& rng) {
        const Seed& seed = seeds_[rng() % seeds_.size()];
        std::vector<uint8_t> b = seed.bytes;
        if (rng() % 8 == 0) { // two frames in one packet
            const Seed& other = seeds_[rng() % seeds_.size()];
            // Both frames must be meant for the same side, as one packet has one receiver.
            // Otherwise the second is left out.
            if (other.toServer == seed.toServer) b.insert(b.end(), other.bytes.begin(), other.bytes.end());
        }
        static const uint8_t kInteresting[] = {0,   1,   2,   4,   7,   0x7F, 0x80, 0xFF,
                                               240, 241, 248, 249, 250, 251,  252};
        int ops = 1 + static_cast<int>(rng() % 4);
        // Erasing or cutting can empty the buffer, and the check on b stops the loop before a
        // modulo by zero.
        for (int i = 0; i < ops && !b.empty(); ++i) {
            size_t at = rng() % b.size();
            switch (rng() % 7) {
            case 0:
                b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                b[at] = kInteresting[rng() % sizeof kInteresting];
                break;
            case 2:
                b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                break;
            case 3:
                b.erase(b.begin() + static_cast<long>(at));
                break;
            case 4:
                b.resize(at);
                break;
            case 5: // the frame's length
                // Moves the byte by -2 to +2 and wraps at the ends: 1 with a step of -2 becomes
                // 255. A second frame joined on behind keeps its own length.
                b[0] = static_cast<uint8_t>(b[0] + (rng() % 5) - 2);
                break;
            default:
                b[at] = static_cast<uint8_t>(rng());
            }
        }
        // Added after the mutations, so no change to the bytes can send the packet to the other
        // side.
        b.insert(b.begin(), static_cast<uint8_t>(seed.toServer ? 1 : 0));
        return b;
    }

    // A restart inside FeedOne rebuilds this list, so references to its elements must not be kept
    // across that call.
    const std::vector<Seed>& seeds() const { return seeds_; }
    uint64_t decoded() const { return decoded_; }
    // The managers' counters vanish with a replaced pair, so the total adds what Restart saved to
    // the counts of the present pair.
    uint64_t dropped() const {
        return droppedBefore_ + pair_->host.stats().dropped + pair_->client.stats().dropped;
    }
    uint64_t restarts() const { return restarts_; }
    NetPair& pair() { return *pair_; }

  private:
    // Looks for the objects the seeds are addressed to or name on each side. Without them further
    // inputs would mostly end at a failed lookup and test little.
    bool Intact() {
        NetPair& p = *pair_;
        return p.client.clientReady() && p.client.Find(p.hostPlayer) && p.client.Find(p.joinerUnit) &&
               p.client.Find(p.hostUnit) && p.host.Find(p.joinerPlayer) && p.host.Find(p.joinerUnit);
    }
    void Restart() {
        // Has to be read before the pair is destroyed. The pair in turn goes before World::Reset,
        // because its destructor removes the managers from the World.
        droppedBefore_ += pair_->host.stats().dropped + pair_->client.stats().dropped;
        pair_.reset();
        engine::World::Reset();
        ++restarts_;
        Start();
    }
    // The caller picks toServer to match the message: true for a Cmd, false for an Rpc. The
    // carrier is the net id of an object that has the component for it.
    template <class Args> void Add(bool toServer, uint32_t carrier, const Args& args) {
        engine::NetWriter w;
        WriteFrame(w, carrier, args);
        seeds_.push_back({toServer, {w.data().begin(), w.data().end()}});
    }
    void BuildSeeds() {
        // Start runs again after a restart, and seeds made for the old pair's ids must not remain.
        seeds_.clear();
        NetPair& p = *pair_;
        Add(true, p.joinerPlayer, CmdSpawnUnitArgs{{-5, 0, 3}, 2});
        Add(true, p.joinerPlayer, CmdEnemyUnitKilledArgs{"Player 1 unit", "Knight"});
        Add(true, p.joinerPlayer, CmdSpawnExplosionArgs{{4, 0, -2}});
        Add(true, p.joinerUnit, CmdGoToClickedPositionArgs{{1, 0, 1}});
        Add(true, p.joinerUnit, CmdShootArgs{engine::Quaternion(1, 0, 0, 0)});
        Add(false, p.hostPlayer,
            RpcAddTagsArgs{p.joinerUnit, "Player 2 unit", "Player 1 unit", "Player 1 castle",
                           engine::Color(0, 0, 1, 1)});
        Add(false, p.hostPlayer, RpcEnemyUnitKilledArgs{"Player 2 unit", "Archer"});
        Add(false, p.joinerUnit, RpcSetClosestCastleArgs{{30, 0, 0}, 241});
        Add(false, p.joinerUnit, RpcSetCurrentTargetArgs{p.hostUnit});
        Add(false, p.joinerUnit, RpcChangeDestinationArgs{2});
        Add(false, p.joinerUnit, RpcSetAnimationArgs{"Attacking", true});
        Add(false, p.joinerUnit, RpcResumeAgentArgs{});
        Add(false, p.hostPlayer, RpcEndBattleArgs{0, 120.5f, 83.4f, 3, 9});
        Add(false, p.joinerUnit, RpcAssignArrowArgs{p.hostUnit});

        UnitSyncState s;
        s.clickedPosition = {1, 2, 3};
        s.goingToClickedPos = true;
        engine::NetWriter update, block;
        // The state is written to its own buffer first, since its size has to stand before it in
        // the message.
        s.Write(block, false, UnitSyncState::kAllBits);
        size_t start = update.BeginMessage(static_cast<uint16_t>(engine::NetMessageKind::StateUpdate));
        update.WritePackedUInt32(p.joinerUnit);
        update.WritePackedUInt32(1); // the first behaviour: the unit
        update.WritePackedUInt32(static_cast<uint32_t>(block.size()));
        update.WriteBytes(block.data());
        update.EndMessage(start);
        seeds_.push_back({false, {update.data().begin(), update.data().end()}});

        engine::NetWriter spawn, initial;
        s.Write(initial, true, 0);
        start = spawn.BeginMessage(static_cast<uint16_t>(engine::NetMessageKind::Spawn));
        // The Destroy seed below names the same id, so the two in sequence make the client create
        // an object and then remove it.
        spawn.WritePackedUInt32(1000);
        spawn.WritePackedUInt32(engine::NetworkAssetId(kUnitTemplate));
        spawn.WriteByte(0);
        spawn.WriteVector3({0, 0, 5});
        spawn.WriteQuaternion(engine::Quaternion(1, 0, 0, 0));
        // Two blocks follow, one for each carrier on the unit template: UnitCarrier's initial
        // state and an empty one for ArcherCarrier.
        spawn.WritePackedUInt32(2);
        spawn.WritePackedUInt32(static_cast<uint32_t>(initial.size()));
        spawn.WriteBytes(initial.data());
        spawn.WritePackedUInt32(0);
        spawn.EndMessage(start);
        seeds_.push_back({false, {spawn.data().begin(), spawn.data().end()}});

        engine::NetWriter destroy;
        start = destroy.BeginMessage(static_cast<uint16_t>(engine::NetMessageKind::Destroy));
        destroy.WritePackedUInt32(1000);
        destroy.EndMessage(start);
        seeds_.push_back({false, {destroy.data().begin(), destroy.data().end()}});
    }

    // Null until Start has run, and replaced by Restart, so a reference from pair() is valid only
    // until the next restart.
    std::unique_ptr<NetPair> pair_;
    std::vector<Seed> seeds_;
    uint64_t decoded_ = 0, droppedBefore_ = 0, restarts_ = 0;
};

} // namespace pinfolk::nettest
