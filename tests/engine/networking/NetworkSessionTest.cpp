/*
 * Runs a host and its clients as three NetworkManager objects in one process and checks joining,
 * spawning, state updates, calls, dropped frames and shutdown. The managers are systems of the
 * same World, so one World frame drives them together, while connections go over the loopback
 * address. Most tests call Connect first and then pump frames until an expected result appears on
 * the other side. Probe is the networked behaviour under test; its journal and echoes belong to
 * one copy, while the events list is shared by both sides and shows their combined order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/networking/NetworkManager.h"

using namespace engine;

namespace {

// Filled by Probe's handlers on either side and cleared in SetUp, so a test can compare the whole
// list.
std::vector<std::string> events;

// A networked behaviour with one synchronised number, one command and one remote call.
class Probe : public NetworkBehaviour {
  public:
    static constexpr uint32_t kPoke = 0x10000001, kEcho = 0x10000002;
    int value = 0; // synchronised, dirty bit 1

    Probe() { Register(); }
    static void Register() {
        // The registry is static and outlives each test, so the flag lets the entries be added
        // once per process although every Probe constructor calls this.
        static bool done = false;
        if (done) return;
        done = true;
        NetworkRegistry::RegisterClass("Probe", 0);
        NetworkRegistry::Register<Probe>(NetworkRegistry::Kind::Command, kPoke, "Probe", "CmdPoke",
                                         [](NetworkBehaviour& b, NetReader& r) {
                                             // The argument is read in full and the end checked
                                             // before anything runs, so a frame with bytes left
                                             // over changes no state. Returning false reports it
                                             // as unusable.
                                             int v = r.ReadPackedInt32();
                                             if (!r.AtEnd()) return false;
                                             // The cast is unchecked; it relies on the registry
                                             // handing this entry a Probe.
                                             static_cast<Probe&>(b).OnPoke(v);
                                             return true;
                                         });
        NetworkRegistry::Register<Probe>(NetworkRegistry::Kind::RemoteCall, kEcho, "Probe", "RpcEcho",
                                         [](NetworkBehaviour& b, NetReader& r) {
                                             int v = r.ReadPackedInt32();
                                             if (!r.AtEnd()) return false;
                                             static_cast<Probe&>(b).echoes.push_back(v);
                                             events.push_back(Side(b) + " echo " + std::to_string(v));
                                             return true;
                                         });
    }
    static std::string Side(const NetworkBehaviour& b) { return b.isServer() ? "host" : "client"; }

    // The last argument is the dirty bit for this variable. An equal value marks nothing, so no
    // update follows. Code that assigns the field directly bypasses the marking.
    void SetValue(int v) { SetSyncVar(v, value, 1u); }
    // Asks the server to run OnPoke on its copy of this object. The result is false when the
    // sending side does not own the object.
    bool Poke(int v) { return SendCommandFrame(Frame(NetMessageKind::Command, kPoke, netId(), v)); }
    // Sends from the server to the clients' copies; the result is false on a client.
    bool Echo(int v) { return SendRpcFrame(Frame(NetMessageKind::RemoteCall, kEcho, netId(), v)); }

    // A call to `netId`'s probe with the number `v`.
    static std::vector<uint8_t> Frame(NetMessageKind kind, uint32_t id, uint32_t netId, int v) {
        NetWriter w;
        size_t start = w.BeginMessage(static_cast<uint16_t>(kind));
        w.WritePackedUInt32(id);
        w.WritePackedUInt32(netId);
        w.WritePackedInt32(v);
        w.EndMessage(start);
        return {w.data().begin(), w.data().end()};
    }

    void OnStartLocalPlayer() override { journal.push_back("local player"); }
    void OnStartClient() override { journal.push_back("client"); }
    void Start() override { journal.push_back("start"); }

    // The initial form is the bare value, since a new copy needs it whether or not it is dirty.
    // Later updates start with a mask: value 5 when dirty gives 1, 5, and a clean object gives
    // just 0. The result tells the caller whether there was anything to send.
    bool OnSerialize(NetWriter& w, bool initial) override {
        if (initial) {
            w.WritePackedInt32(value);
            return true;
        }
        uint32_t bits = syncVarDirtyBits() & 1u;
        w.WritePackedUInt32(bits);
        if (bits) w.WritePackedInt32(value);
        return bits != 0;
    }
    // Must mirror OnSerialize: the initial form has no mask, so bit 1 is assumed and the value is
    // read directly.
    void OnDeserialize(NetReader& r, bool initial) override {
        uint32_t mask = initial ? 1u : r.ReadPackedUInt32();
        // An unknown bit would mean more data follows that this code cannot read, so the whole
        // update is refused.
        if (mask & ~1u) r.Fail();
        int v = (mask & 1u) ? r.ReadPackedInt32() : value;
        // Stored only once reading has succeeded; a cut update would otherwise overwrite the value
        // with the zero that a failed reader returns.
        if (r.ok()) value = v;
    }

    std::vector<int> echoes;
    std::vector<std::string> journal;

  private:
    // Runs on the server's copy. Poke(3) sets the value to 3, which reaches clients as a state
    // update, and sends 30 back as a remote call, so a test can follow both routes from one
    // command.
    void OnPoke(int v) {
        events.push_back("host poke " + std::to_string(v));
        SetValue(v);
        Echo(v * 10);
    }
};

// A frame of `kind` holding packed numbers and then raw bytes, as a hostile peer may put it together.
std::vector<uint8_t> RawFrame(uint16_t kind, std::vector<uint32_t> packed, std::vector<uint8_t> tail = {}) {
    NetWriter w;
    size_t start = w.BeginMessage(kind);
    for (uint32_t v : packed)
        w.WritePackedUInt32(v);
    w.WriteBytes(tail);
    w.EndMessage(start);
    return std::vector<uint8_t>(w.data().begin(), w.data().end());
}

// A complete packet, header included, with the label printed when its expectation fails.
struct HostileFrame {
    const char* what;
    std::vector<uint8_t> bytes;
};

// The path names the object and is also given to its NetworkIdentity, so it has to match the path
// registered with Resources and the managers for both sides to build the same template.
GameObject* BuildNetworked(const char* path) {
    GameObject* go = GameObject::Create(path);
    go->AddComponent<NetworkIdentity>(path);
    go->AddComponent<Probe>();
    return go;
}

class NetworkSession : public ::testing::Test {
  protected:
    // Templates and player starts are set up identically on all three managers, because a client
    // has to build locally what the host tells it to spawn.
    void SetUp() override {
        World::Reset();
        events.clear();
        Log::SetQuiet(true);
        Resources::Register("Test/Player", [] { return BuildNetworked("Test/Player"); });
        Resources::Register("Test/Thing", [] { return BuildNetworked("Test/Thing"); });
        for (NetworkManager* m : {&host, &client, &third}) {
            // One process runs both sides: a manager shutting down waits on a peer that cannot answer.
            m->config().stopTimeout = 0.3f;
            m->SetPlayerTemplate("Test/Player");
            m->RegisterSpawnable("Test/Thing");
            // Two starts, handed out in joining order: the host's player stands at x = -10 and the
            // joiner's at x = 10. Rotations list w first, so 1, 0, 0, 0 is no rotation.
            m->SetPlayerStarts({{{-10, 0, 0}, {1, 0, 0, 0}}, {{10, 0, 0}, {1, 0, 0, 0}}});
            World::Get().AddSystem(m);
        }
    }
    void TearDown() override {
        // Clients go down before the host. Each manager is shut down and then taken out of the
        // world, which was given plain pointers to members of this fixture.
        for (NetworkManager* m : {&third, &client, &host}) {
            m->Shutdown();
            World::Get().RemoveSystem(m);
        }
        World::Reset();
        Log::SetQuiet(false);
    }

    // Frames until `done` holds; false after five seconds of wall-clock time.
    template <class F> bool PumpUntil(F done) {
        // Wall-clock time sets the limit because real connections are involved; the 0.02 passed to
        // each frame is only simulated time.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first frame, so one that already holds advances
        // nothing.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            World::Get().Frame(0.02f);
        }
        return true;
    }

    // Returns void because the ASSERT macros leave the function with a plain return. On success
    // the host has two players, its own and the client's, and the client holds copies of both.
    void Connect() {
        // Port 0 lets the system pick a free port, so the client has to ask the host which one it
        // got.
        ASSERT_TRUE(host.StartHost(0, "127.0.0.1")) << host.lastError();
        ASSERT_TRUE(client.StartClient("127.0.0.1", host.port())) << client.lastError();
        ASSERT_TRUE(PumpUntil([&] { return host.PlayerCount() == 2 && client.SpawnedCount() == 2; }));
        World::Get().Frame(0.02f); // the starts of the new objects
    }

    // Null passes through, so a pump condition can poll for a copy that has not arrived yet.
    static Probe* ProbeOf(GameObject* go) { return go ? go->GetComponent<Probe>() : nullptr; }
    Probe* ClientCopy(uint32_t netId) { return ProbeOf(client.FindObject(netId)); }
    // Needs a finished Connect: entry 0 is the host's own local connection and entry 1 is the
    // client's.
    ConnectionId Joiner() { return host.Connections().at(1); }

    // Hands `side` each frame as if `from` had sent it: each is dropped and counted, and nothing is
    // spawned or removed.
    static void ExpectEachDropped(NetworkManager& side, ConnectionId from,
                                  const std::vector<HostileFrame>& frames) {
        // HandlePacket is called directly, without the socket, so the counters can be compared
        // right after each frame. Requiring exactly one more drop per frame catches both a frame
        // that was accepted and one that was counted twice.
        const size_t spawned = side.SpawnedCount();
        for (const HostileFrame& f : frames) {
            uint64_t dropped = side.stats().dropped;
            side.HandlePacket(from, f.bytes);
            EXPECT_EQ(side.stats().dropped, dropped + 1) << f.what;
            EXPECT_EQ(side.SpawnedCount(), spawned) << f.what;
        }
    }

    NetworkManager host, client, third;
};

} // namespace

// Checks the same two players from both sides. The host's player is server and client at once,
// while the joiner's copies are client only, and on each side just one of the two is local.
TEST_F(NetworkSession, EachSideHasBothPlayersAndItsOwnLocalPlayerStartsFirst) {
    Connect();
    auto conns = host.Connections();
    ASSERT_EQ(conns.size(), 2u);
    EXPECT_EQ(conns[0], kLocalConnection);
    Probe* hostOwn = ProbeOf(host.PlayerObject(kLocalConnection));
    Probe* joinerOnHost = ProbeOf(host.PlayerObject(conns[1]));
    ASSERT_TRUE(hostOwn && joinerOnHost);
    EXPECT_TRUE(hostOwn->isLocalPlayer());
    EXPECT_FALSE(joinerOnHost->isLocalPlayer());
    EXPECT_TRUE(hostOwn->isServer() && hostOwn->isClient());
    EXPECT_EQ(hostOwn->transform().position(), Vector3(-10, 0, 0));
    EXPECT_EQ(joinerOnHost->transform().position(), Vector3(10, 0, 0));
    // The order matters to game code: the local player is announced before Start, so Start can
    // already rely on isLocalPlayer.
    EXPECT_EQ(hostOwn->journal, (std::vector<std::string>{"client", "local player", "start"}));

    Probe* joinerOwn = ClientCopy(joinerOnHost->netId());
    Probe* hostOnJoiner = ClientCopy(hostOwn->netId());
    ASSERT_TRUE(joinerOwn && hostOnJoiner);
    EXPECT_TRUE(joinerOwn->isLocalPlayer() && joinerOwn->hasAuthority());
    EXPECT_FALSE(joinerOwn->isServer());
    EXPECT_FALSE(hostOnJoiner->isLocalPlayer() || hostOnJoiner->hasAuthority());
    EXPECT_EQ(joinerOwn->journal, (std::vector<std::string>{"client", "local player", "start"}));
    EXPECT_EQ(joinerOwn->transform().position(), Vector3(10, 0, 0));
    // The host's player reached the joiner before the joiner's own, so its local start sees both.
    EXPECT_LT(hostOwn->netId(), joinerOwn->netId());
}

TEST_F(NetworkSession, SpawnCarriesInitialStateAndOnlyChangesFollow) {
    Connect();
    GameObject* thing = Instantiate(Resources::Load("Test/Thing"), {1, 2, 3}, {1, 0, 0, 0});
    // Assigned directly, with no dirty bit set, so the 7 can reach the client only through the
    // initial state in the spawn message.
    ProbeOf(thing)->value = 7;
    ASSERT_TRUE(host.Spawn(thing, Joiner()));
    // Read after Spawn, since the id is what links the host's object to the client's copy; 0 means
    // no object.
    uint32_t netId = ProbeOf(thing)->netId();
    ASSERT_NE(netId, 0u);
    ASSERT_TRUE(PumpUntil([&] { return ClientCopy(netId) != nullptr; }));
    Probe* copy = ClientCopy(netId);
    EXPECT_EQ(copy->value, 7);
    EXPECT_TRUE(copy->hasAuthority());
    EXPECT_FALSE(copy->isLocalPlayer());
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    EXPECT_FALSE(ProbeOf(thing)->hasAuthority()) << "owned by the joiner, not the host's client";

    ProbeOf(thing)->SetValue(9);
    ASSERT_TRUE(PumpUntil([&] { return copy->value == 9; }));

    // Setting the same value marks nothing; the server then sends no state at all.
    ProbeOf(thing)->SetValue(9);
    EXPECT_EQ(ProbeOf(thing)->syncVarDirtyBits(), 0u);
    // Measured once the 9 has arrived, so no pending update is left to raise the count during the
    // ten idle frames.
    uint64_t sent = host.stats().framesSent;
    for (int i = 0; i < 10; ++i)
        World::Get().Frame(0.02f);
    EXPECT_EQ(host.stats().framesSent, sent);

    // A value set on a client stays there.
    copy->SetValue(4);
    for (int i = 0; i < 10; ++i)
        World::Get().Frame(0.02f);
    EXPECT_EQ(ProbeOf(thing)->value, 9);
}

// Follows one command through both replies: Poke(3) on the client's own copy runs OnPoke on the
// host, which sets 3 and echoes 30.
TEST_F(NetworkSession, CommandAndRemoteCallRoundTrip) {
    Connect();
    uint32_t joinerId = host.PlayerObject(Joiner())->GetComponent<Probe>()->netId();
    Probe* own = ClientCopy(joinerId);
    ASSERT_TRUE(own->Poke(3));
    ASSERT_TRUE(PumpUntil([&] { return own->echoes.size() == 1; }));
    EXPECT_EQ(own->echoes[0], 30);
    Probe* onHost = ProbeOf(host.FindObject(joinerId));
    EXPECT_EQ(onHost->value, 3);
    // The host's own client hears the call as well, through local delivery.
    ASSERT_TRUE(PumpUntil([&] { return onHost->echoes.size() == 1; }));
    EXPECT_EQ(onHost->echoes[0], 30);
    // Has its own wait because the value travels as a state update, separate from the remote call,
    // and need not have arrived with it.
    EXPECT_TRUE(PumpUntil([&] { return own->value == 3; }));
}

// Local delivery is queued: Echo reports success while echoes is still empty, and one frame later
// the number is there. The host's own client thus gets calls later than the code that sent them,
// as a remote one does.
TEST_F(NetworkSession, RemoteCallReachesTheHostsOwnClientOnTheNextFrame) {
    Connect();
    Probe* hostOwn = ProbeOf(host.PlayerObject(kLocalConnection));
    ASSERT_TRUE(hostOwn->Echo(5));
    EXPECT_TRUE(hostOwn->echoes.empty());
    World::Get().Frame(0.02f);
    EXPECT_EQ(hostOwn->echoes, (std::vector<int>{5}));
    // A client may not send remote calls, and a command from the host runs at once.
    Probe* joinerOwn = ClientCopy(ProbeOf(host.PlayerObject(Joiner()))->netId());
    EXPECT_FALSE(joinerOwn->Echo(1));
    // No frame is pumped between this and the check below, which is what shows that the host's
    // command ran inside the call.
    EXPECT_TRUE(hostOwn->Poke(2));
    EXPECT_EQ(hostOwn->value, 2);
}

// Ownership is checked twice, once by the sending client and again by the server, so the second
// half builds the frame by hand to get past the first check.
TEST_F(NetworkSession, CommandsOnlyForWhatTheSenderOwns) {
    Connect();
    Probe* hostOwn = ProbeOf(host.PlayerObject(kLocalConnection));
    Probe* hostOnJoiner = ClientCopy(hostOwn->netId());
    // The client's layer refuses to send it ...
    EXPECT_FALSE(hostOnJoiner->Poke(8));
    // ... and the server drops it when a hostile client sends it anyway.
    ExpectEachDropped(host, Joiner(),
                      {{"command for the host's player",
                        Probe::Frame(NetMessageKind::Command, Probe::kPoke, hostOwn->netId(), 8)}});
    EXPECT_NE(host.lastDrop().find("does not own"), std::string::npos) << host.lastDrop();
    EXPECT_EQ(hostOwn->value, 0);
}

// What a hostile client may send the server: each frame is dropped and counted, and nothing changes.
TEST_F(NetworkSession, ServerDropsHostileFrames) {
    Connect();
    uint32_t joinerId = ProbeOf(host.PlayerObject(Joiner()))->netId();
    // Frames go in under the joiner's own connection, and those naming joinerId name an object it
    // does own, so ownership is not the reason they are dropped. The last two are raw packets: one
    // claims 9 bytes after the header but holds 1, the other is shorter than the four-byte header.
    const std::vector<HostileFrame> frames = {
        {"remote call from a client", RawFrame(2, {Probe::kEcho, joinerId, 1})},
        {"unknown command id", RawFrame(5, {0x7FFFFFFF, joinerId, 1})},
        {"object not there", RawFrame(5, {Probe::kPoke, 999, 1})},
        {"no object", RawFrame(5, {Probe::kPoke, 0, 1})},
        {"arguments cut short", RawFrame(5, {Probe::kPoke, joinerId})},
        {"bytes after the arguments", RawFrame(5, {Probe::kPoke, joinerId, 1}, {0})},
        {"header only", RawFrame(5, {})},
        {"unknown kind", RawFrame(77, {1})},
        {"a second greeting", RawFrame(1, {1, 0})},
        {"length beyond the packet", {9, 0, 5, 0, 1}},
        {"three bytes", {1, 0, 5}},
    };
    Probe* onHost = ProbeOf(host.FindObject(joinerId));
    ExpectEachDropped(host, Joiner(), frames);
    // The pokes with a full argument carry 1, so a value still at 0 shows that OnPoke did not take
    // effect.
    EXPECT_EQ(onHost->value, 0);
    EXPECT_EQ(host.PlayerCount(), 2u);
    EXPECT_EQ(client.clientState(), NetworkManager::ClientState::Ready);
}

// What a hostile host may send a client.
TEST_F(NetworkSession, ClientDropsHostileFrames) {
    Connect();
    uint32_t hostPlayer = ProbeOf(host.PlayerObject(kLocalConnection))->netId();
    const uint32_t thing = NetworkAssetId("Test/Thing");
    // Position and rotation as seven floats, 28 bytes, with w last. 1.0 is 0x3F800000, stored low
    // byte first, so only the final two bytes are not zero.
    std::vector<uint8_t> pose(28, 0);
    pose[27] = 0x3F;
    pose[26] = 0x80; // w = 1
    // Puts together a spawn body: object id and template id packed, then one flags byte, the pose,
    // and the behaviour states. States of 1, 1, 0 mean one behaviour whose state is one byte long
    // and holds the value 0.
    auto spawn = [&](uint32_t netId, uint32_t asset, uint8_t flags, std::vector<uint8_t> states) {
        std::vector<uint8_t> tail{flags};
        tail.insert(tail.end(), pose.begin(), pose.end());
        tail.insert(tail.end(), states.begin(), states.end());
        return RawFrame(3, {netId, asset}, tail);
    };
    // The cases vary one part of a well-formed frame at a time. In an update, the numbers after
    // the object id are the behaviour mask, the state's length, and then Probe's own mask and
    // value: 1, 2, 1, 5 would be accepted and set 5, so 2, 2, 1, 5 fails on the behaviour mask and
    // 1, 2, 3, 5 on Probe's mask.
    const std::vector<HostileFrame> frames = {
        {"spawn of an unregistered template", spawn(50, 12345, 0, {1, 1, 0})},
        {"second spawn of an object", spawn(hostPlayer, thing, 0, {1, 1, 0})},
        {"spawn with id 0", spawn(0, thing, 0, {1, 1, 0})},
        {"spawn with unknown flags", spawn(50, thing, 4, {1, 1, 0})},
        {"spawn with too many behaviours", spawn(50, thing, 0, {2, 1, 0, 1, 0})},
        {"spawn whose state is cut", spawn(50, thing, 0, {1, 3, 0})},
        {"spawn whose state has bytes left", spawn(50, thing, 0, {1, 2, 0, 0})},
        {"spawn cut in the pose", RawFrame(3, {50, thing}, {0, 0, 0})},
        {"update with an unknown behaviour bit", RawFrame(8, {hostPlayer, 2, 2, 1, 5})},
        {"update with an unknown variable bit", RawFrame(8, {hostPlayer, 1, 2, 3, 5})},
        {"update of an object not there", RawFrame(8, {999, 1, 2, 1, 5})},
        {"update cut short", RawFrame(8, {hostPlayer, 1, 4, 1})},
        {"destroy of an object not there", RawFrame(4, {999})},
        {"remote call for an object not there", RawFrame(2, {Probe::kEcho, 999, 1})},
        {"remote call unknown", RawFrame(2, {0x7FFFFFFF, hostPlayer, 1})},
        {"remote call with arguments cut", RawFrame(2, {Probe::kEcho, hostPlayer})},
        {"a command sent to a client", RawFrame(5, {Probe::kPoke, hostPlayer, 1})},
        {"a greeting sent to a client", RawFrame(1, {1, 0})},
    };
    Probe* copy = ClientCopy(hostPlayer);
    ASSERT_EQ(client.SpawnedCount(), 2u);
    ExpectEachDropped(client, 0, frames);
    // Remote calls can be delivered a frame late, so one frame is run before checking that nothing
    // took effect.
    World::Get().Frame(0.02f);
    EXPECT_EQ(copy->value, 0);
    EXPECT_TRUE(copy->echoes.empty());
    EXPECT_EQ(client.clientState(), NetworkManager::ClientState::Ready);
}

// The host uses the ordinary Destroy rather than a networking call, and the removal still has to
// reach the client and clear the id on both sides.
TEST_F(NetworkSession, DestroyReachesTheClient) {
    Connect();
    GameObject* thing = Instantiate(Resources::Load("Test/Thing"));
    ASSERT_TRUE(host.Spawn(thing));
    uint32_t netId = ProbeOf(thing)->netId();
    ASSERT_TRUE(PumpUntil([&] { return ClientCopy(netId) != nullptr; }));
    Destroy(thing);
    ASSERT_TRUE(PumpUntil([&] { return client.Find(netId) == nullptr; }));
    EXPECT_EQ(host.Find(netId), nullptr);
    // Spawning needs a registered template and a server.
    LogCapture log;
    GameObject* stray = GameObject::Create("stray");
    stray->AddComponent<NetworkIdentity>("Test/Unregistered");
    EXPECT_FALSE(host.Spawn(stray));
    EXPECT_FALSE(client.Spawn(Instantiate(Resources::Load("Test/Thing"))));
}

// The refusal must carry a reason to the third client, and the existing pair must still complete a
// full command and echo afterwards.
TEST_F(NetworkSession, ThirdConnectionIsRefusedAndTheTwoPlayOn) {
    Connect();
    ASSERT_TRUE(third.StartClient("127.0.0.1", host.port()));
    ASSERT_TRUE(PumpUntil([&] { return third.clientState() == NetworkManager::ClientState::Failed; }));
    EXPECT_NE(third.lastError().find("no room"), std::string::npos) << third.lastError();
    EXPECT_EQ(third.SpawnedCount(), 0u);
    EXPECT_EQ(host.PlayerCount(), 2u);
    Probe* own = ClientCopy(ProbeOf(host.PlayerObject(Joiner()))->netId());
    ASSERT_TRUE(own->Poke(1));
    EXPECT_TRUE(PumpUntil([&] { return own->echoes.size() == 1; }));
}

TEST_F(NetworkSession, JoinWithoutHostFailsWithAMessage) {
    // Hosting briefly on port 0 is a way to learn a port number that was free a moment ago,
    // without fixing one in the test.
    NetworkManager probe;
    ASSERT_TRUE(probe.StartHost(0, "127.0.0.1"));
    uint16_t port = probe.port();
    probe.Shutdown(); // the port is free again and nobody answers on it
    // Kept well under PumpUntil's five seconds, so the manager's own timeout ends the wait and
    // supplies the message.
    client.config().connectTimeout = 0.5f;
    std::string told;
    client.onClientDisconnect = [&](const std::string& why) { told = why; };
    ASSERT_TRUE(client.StartClient("127.0.0.1", port));
    ASSERT_TRUE(PumpUntil([&] { return client.clientState() == NetworkManager::ClientState::Failed; }));
    EXPECT_NE(told.find("no host answered at 127.0.0.1:" + std::to_string(port)), std::string::npos) << told;
    // An empty host name and port 0 are refused at once instead of leading to a failed attempt
    // later.
    EXPECT_FALSE(client.StartClient("", 0));
}

// No frame runs between Echo and StopHost, so the call is still waiting when the host stops. The
// client must receive it before it learns that the game ended.
TEST_F(NetworkSession, StoppingTheHostFlushesWhatWasSentAndEndsTheClient) {
    Connect();
    Probe* hostOwn = ProbeOf(host.PlayerObject(kLocalConnection));
    ASSERT_TRUE(hostOwn->Echo(6));
    std::string told;
    client.onClientDisconnect = [&](const std::string& why) { told = why; };
    host.StopHost();
    EXPECT_FALSE(host.isServer());
    ASSERT_TRUE(PumpUntil([&] { return client.clientState() == NetworkManager::ClientState::Failed; }));
    EXPECT_EQ(told, "the host ended the game");
    // Only the client's line is there: stopping flushed the call to the remote side, while the
    // host's own copy, which would have heard it on the next frame, did not.
    EXPECT_EQ(events, (std::vector<std::string>{"client echo 6"}));
    EXPECT_EQ(client.SpawnedCount(), 0u);
}

// Leaving takes effect on both sides: the host reports the connection that left and drops its
// player, and the client clears its copies of the spawned objects.
TEST_F(NetworkSession, LeavingClientLosesItsPlayerOnTheHost) {
    Connect();
    ConnectionId joiner = Joiner();
    ConnectionId left = 0;
    host.onServerDisconnect = [&](ConnectionId c) { left = c; };
    client.StopClient();
    ASSERT_TRUE(PumpUntil([&] { return host.PlayerCount() == 1; }));
    EXPECT_EQ(left, joiner);
    EXPECT_EQ(client.SpawnedCount(), 0u);
}

// The 9000 passed in is the port used when the text names none. A colon commits the text to a port
// from 1 to 65535, so an empty, zero, negative or oversized one is an error and does not fall back
// to 9000. Spaces and semicolons are refused in the host part, while dots and hyphens are
// accepted.
TEST(NetworkAddress, HostAndPortAreReadOrRefused) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:7777", true, "127.0.0.1", 7777},
        {"game-box.local", true, "game-box.local", 9000},
        {"10.0.0.2:1", true, "10.0.0.2", 1},
        {"10.0.0.2:65535", true, "10.0.0.2", 65535},
        {"10.0.0.2:65536", false, "", 0},
        {"10.0.0.2:0", false, "", 0},
        {"10.0.0.2:", false, "", 0},
        {"10.0.0.2:-1", false, "", 0},
        {"10.0.0.2:99999999999", false, "", 0},
        {":7777", false, "", 0},
        {"", false, "", 0},
        {"bad host:7777", false, "", 0},
        {"host;rm:7777", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host, error;
        uint16_t port = 0;
        EXPECT_EQ(ParseHostAndPort(c.text, 9000, host, port, error), c.ok) << c.text;
        // The outputs are compared only on success; on refusal the one promise tested is an error
        // text to show.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}
