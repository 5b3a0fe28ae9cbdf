/*
 * Checks who runs a network call, using a connected host and joining client in one process. A
 * command sent from a client runs on the server's copy of the carrier, while a remote call from
 * the host is heard by both sides. Carriers record what they receive in a shared journal under a
 * line such as "host CmdSpawnUnit", together with the argument bytes. Tests send, pump until the
 * line appears, and compare those bytes with the ones they encode themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/net/NetTestSession.h"

using namespace pinfolk;
using namespace pinfolk::nettest;

namespace {

class NetCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetQuiet(true);
        // The journal outlives a test, so lines left by the previous one must go before the new
        // pair connects.
        journal() = Journal{};
        pair = std::make_unique<NetPair>();
        // A failed ASSERT in SetUp keeps the test body from running on an unconnected pair.
        ASSERT_TRUE(pair->Connect());
    }
    void TearDown() override {
        pair.reset();
        engine::World::Reset();
        engine::Log::SetQuiet(false);
    }
    // Encodes the arguments alone, without size, kind, id or carrier, which is the form the
    // journal keeps in lastArgs.
    template <class Args> static std::vector<uint8_t> ArgBytes(const Args& a) {
        engine::NetWriter w;
        Write(w, a);
        return {w.data().begin(), w.data().end()};
    }
    // Once a line has been recorded this stays true, so it can wait for the first call of a name
    // but not for a second one.
    bool Heard(const std::string& line) {
        return NetPair::PumpUntil([&] { return journal().lastArgs.count(line) != 0; });
    }
    std::unique_ptr<NetPair> pair;
};

} // namespace

TEST_F(NetCalls, ClientCommandsRunOnTheServersCopy) {
    ArmyCarrier* own = pair->OnClient<ArmyCarrier>(pair->joinerPlayer);
    CmdSpawnUnitArgs spawn{{12, 0, -3}, 1};
    bool ranHere = false;
    // The callback is the local way to run the command; on a client it must stay unused, since the
    // call travels to the server.
    SendNetCommand(*own, spawn, [&] { ranHere = true; });
    EXPECT_FALSE(ranHere);
    ASSERT_TRUE(Heard("host CmdSpawnUnit"));
    EXPECT_EQ(journal().lastArgs["host CmdSpawnUnit"], ArgBytes(spawn));

    // A unit the joiner owns takes its orders; the host's unit does not.
    CmdGoToClickedPositionArgs go{{3, 0, 4}};
    // The two orders for the host's unit go out before the valid one. By the time the valid order
    // is heard, a wrongly accepted one would have had its chance to arrive, and the frames below
    // give it five more.
    SendNetCommand(*pair->OnClient<UnitCarrier>(pair->hostUnit), go, [] {});
    SendNetCommand(*pair->OnClient<ArcherCarrier>(pair->hostUnit), CmdShootArgs{}, [] {});
    SendNetCommand(*pair->OnClient<UnitCarrier>(pair->joinerUnit), go, [] {});
    ASSERT_TRUE(Heard("host CmdGoToClickedPosition"));
    for (int i = 0; i < 5; ++i)
        engine::World::Get().Frame(0.02f);
    EXPECT_EQ(std::count(journal().lines.begin(), journal().lines.end(), "host CmdGoToClickedPosition"), 1);
    EXPECT_EQ(journal().lastArgs.count("host CmdShoot"), 0u);
}

// The host is the server, so the callback runs inside SendNetCommand with no frame pumped. This
// holds for the joiner's unit as well as for the host's own player, and the journal stays empty
// because nothing was received.
TEST_F(NetCalls, OnTheHostACommandRunsAtOnceAndSendsNothing) {
    ArmyCarrier* own = pair->OnHost<ArmyCarrier>(pair->hostPlayer);
    uint64_t sent = pair->host.stats().framesSent;
    int ran = 0;
    SendNetCommand(*own, CmdSpawnExplosionArgs{{1, 0, 1}}, [&] { ++ran; });
    SendNetCommand(*pair->OnHost<UnitCarrier>(pair->joinerUnit), CmdGoToClickedPositionArgs{},
                   [&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(pair->host.stats().framesSent, sent);
    EXPECT_TRUE(journal().lines.empty());
}

TEST_F(NetCalls, RemoteCallsReachEveryClientTheHostsOnTheNextFrame) {
    RpcAddTagsArgs tags{pair->joinerUnit, "Player 2 unit", "Player 1 unit", "Player 1 castle", {0, 0, 1, 1}};
    SendNetRpc(*pair->OnHost<ArmyCarrier>(pair->hostPlayer), tags);
    EXPECT_TRUE(journal().lines.empty()) << "the host's own client hears it through the layer, not at once";
    ASSERT_TRUE(Heard("client RpcAddTags"));
    ASSERT_TRUE(Heard("host RpcAddTags"));
    EXPECT_EQ(journal().lastArgs["client RpcAddTags"], ArgBytes(tags));
    EXPECT_EQ(journal().lastArgs["host RpcAddTags"], ArgBytes(tags));
    // The reference resolves to each device's own copy of the unit.
    ArmyCarrier* copy = pair->OnClient<ArmyCarrier>(pair->hostPlayer);
    EXPECT_EQ(ResolveNetObject(*copy, tags.unit), pair->client.FindObject(pair->joinerUnit));
    // 0 stands for no object in both directions: it resolves to null, and null or an object that
    // was never spawned gives 0. An id nobody has, such as 4040, also resolves to null.
    EXPECT_EQ(ResolveNetObject(*copy, 0), nullptr);
    EXPECT_EQ(ResolveNetObject(*copy, 4040), nullptr);
    EXPECT_EQ(NetReference(pair->client.FindObject(pair->joinerUnit)), pair->joinerUnit);
    EXPECT_EQ(NetReference(engine::GameObject::Create("plain")), 0u);
    EXPECT_EQ(NetReference(nullptr), 0u);
}

TEST_F(NetCalls, WrongSideSendsAndReceivesLogTheirTextsAndDoNothing) {
    engine::LogCapture log;
    SendNetRpc(*pair->OnClient<ArmyCarrier>(pair->joinerPlayer),
               RpcEnemyUnitKilledArgs{"Player 2 unit", "Giant"});
    EXPECT_TRUE(log.Contains("RPC Function RpcEnemyUnitKilled called on client."));

    // This carrier was never spawned on a connection, so its command is refused and the callback
    // is not run either.
    auto* offline = engine::GameObject::Create("offline")->AddComponent<ArmyCarrier>();
    bool ran = false;
    SendNetCommand(*offline, CmdSpawnUnitArgs{}, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("Command function CmdSpawnUnit called on server."));

    engine::NetWriter w;
    Write(w, CmdEnemyUnitKilledArgs{"Player 1 unit", "Knight"});
    engine::NetReader r(w.data());
    // True here means the arguments were read in full, not that the command ran. The extra
    // parentheses keep the comma between the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((ReceiveNetMessage<ArmyCarrier, CmdEnemyUnitKilledArgs>(
        *pair->OnClient<ArmyCarrier>(pair->joinerPlayer), r)));
    EXPECT_TRUE(log.Contains("Command CmdEnemyUnitKilled called on client."));

    for (int i = 0; i < 5; ++i)
        engine::World::Get().Frame(0.02f);
    EXPECT_TRUE(journal().lines.empty());
}

TEST_F(NetCalls, AStringOfThirtyTwoKilobytesIsNotSent) {
    engine::LogCapture log;
    SendNetRpc(*pair->OnHost<ArmyCarrier>(pair->hostPlayer),
               RpcEnemyUnitKilledArgs{"Player 1 unit", std::string(32768, 'k')});
    EXPECT_TRUE(log.Contains("RpcEnemyUnitKilled was not sent"));
    SendNetRpc(*pair->OnHost<ArmyCarrier>(pair->hostPlayer),
               RpcEnemyUnitKilledArgs{"Player 1 unit", std::string(32767, 'k')});
    ASSERT_TRUE(Heard("client RpcEnemyUnitKilled"));
    // Each string has a two-byte length before it: 2 + 13 for "Player 1 unit" and 2 + 32767 for
    // the longest text allowed, 32784 bytes in all.
    EXPECT_EQ(journal().lastArgs["client RpcEnemyUnitKilled"].size(), 2u + 13u + 2u + 32767u);
}

TEST_F(NetCalls, UnitStateSpawnsWithTheUnitAndFollowsItsChanges) {
    UnitCarrier* server = pair->OnHost<UnitCarrier>(pair->joinerUnit);
    UnitCarrier* copy = pair->OnClient<UnitCarrier>(pair->joinerUnit);
    server->SetCurrentTargetPosition({5, 0, 5});
    ASSERT_TRUE(
        NetPair::PumpUntil([&] { return copy->sync.currentTargetPosition == engine::Vector3(5, 0, 5); }));

    auto* later = engine::Instantiate(engine::Resources::Load(kUnitTemplate));
    // The state is set before Spawn and not touched afterwards. The checks follow as soon as the
    // client's copy exists, so the values have to arrive with the spawn itself.
    later->GetComponent<UnitCarrier>()->sync.goingToClickedPos = true;
    later->GetComponent<UnitCarrier>()->sync.clickedPosition = {7, 0, 7};
    ASSERT_TRUE(pair->host.Spawn(later, pair->joiner));
    uint32_t id = NetPair::NetId(later);
    ASSERT_TRUE(NetPair::PumpUntil([&] { return pair->OnClient<UnitCarrier>(id) != nullptr; }));
    EXPECT_TRUE(pair->OnClient<UnitCarrier>(id)->sync.goingToClickedPos);
    EXPECT_EQ(pair->OnClient<UnitCarrier>(id)->sync.clickedPosition, engine::Vector3(7, 0, 7));
}
