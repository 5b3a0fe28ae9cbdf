/*
 * Tests the two-player rules in two ways. The first group calls the rule functions directly, with
 * no connection. The HostileCommands fixture connects a host and a client in one World, then hands
 * commands straight to the host's copy of the joining player, so the host's own judgement is
 * tested and not the transport. Refusals are read from a counter, and time passes only through
 * frames of 0.02 s, which is how gold, bomb charge and the end of a battle are brought about.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/networking/NetworkIdentity.h"
#include "engine/networking/NetworkManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/widgets/CanvasGroup.h"
#include "net/ArcherMultiplayer.h"
#include "net/CharacterManagerMultiplayer.h"
#include "net/GameManagerMultiplayer.h"
#include "net/NetCalls.h"
#include "net/TwoPlayer.h"

using namespace pinfolk;

namespace {

// A NaN duration has to read like zero, so the result panel never shows "nan".
TEST(TwoPlayerRules, DurationShowsOneDecimal) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{83.44f, "83.4s"}, {7.0f, "7.0s"}, {0.0f, "0.0s"}, {std::nanf(""), "0.0s"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameManagerMultiplayer::DurationText(c.seconds), c.text) << c.seconds;
}

// The whole string must be a number: a leading space or trailing letter rejects it, and
// 99999999999 is past the int limit of 2147483647. Negative numbers do parse, so the range check
// is left to the caller.
TEST(TwoPlayerRules, CastleIndexIsParsedSafely) {
    EXPECT_EQ(twoplayer::ParseIndex("0"), 0);
    EXPECT_EQ(twoplayer::ParseIndex("12"), 12);
    EXPECT_EQ(twoplayer::ParseIndex("-3"), -3);
    for (const char* bad : {"", "1a", " 1", "Keep", "99999999999"})
        EXPECT_FALSE(twoplayer::ParseIndex(bad).has_value()) << bad;
}

TEST(TwoPlayerRules, CommandsAreTheMessagesMarkedAsCommands) {
    EXPECT_TRUE(kIsNetCommand<CmdSpawnUnitArgs>);
    EXPECT_TRUE(kIsNetCommand<CmdShootArgs>);
    EXPECT_FALSE(kIsNetCommand<RpcAddTagsArgs>);
    EXPECT_FALSE(kIsNetCommand<RpcAssignArrowArgs>);
    // Pins the order of the enum: commands come first, with CmdShoot the last of them. A command
    // added after it, or a remote call before it, fails here.
    for (const NetMessageInfo& info : NetMessages())
        EXPECT_EQ(info.command, info.message <= NetMessage::CmdShoot) << info.name;
}

// Raising the second argument from 0 to 2 lifts the upward force from 120 to 210 and leaves the
// forward 550 alone. The held arrow shows only in a middle stretch: hidden at 0.25, shown at 0.5,
// hidden again at 0.95.
TEST(TwoPlayerRules, ArcherThrowAndHeldArrow) {
    EXPECT_EQ(ArcherMultiplayer::ThrowForce(10.0f, 0.0f), engine::Vector3(0.0f, 120.0f, 550.0f));
    EXPECT_EQ(ArcherMultiplayer::ThrowForce(10.0f, 2.0f), engine::Vector3(0.0f, 210.0f, 550.0f));
    EXPECT_FALSE(ArcherMultiplayer::HeldArrowShown(0.25f));
    EXPECT_TRUE(ArcherMultiplayer::HeldArrowShown(0.5f));
    EXPECT_FALSE(ArcherMultiplayer::HeldArrowShown(0.95f));
}

// The player's own x decides the side. A strip of 2 around the middle belongs to nobody, its edge
// included: for a player at -40, -2.01 passes and -2.0 does not. With ownHalfOnly off, a player at
// 40 may place at -5.
TEST(TwoPlayerRules, PlacementHalfBoundaries) {
    engine::World::Reset();
    struct Case {
        float playerX, pointX;
        bool ownHalfOnly, placed;
    } cases[] = {
        {-40, -2.01f, true, true}, {-40, -2.0f, true, false}, {-40, 5.0f, true, false},
        {40, 2.01f, true, true},   {40, 2.0f, true, false},   {40, -5.0f, true, false},
        {40, -5.0f, false, true},
    };
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("Player");
        go->transform().set_position({c.playerX, 3, 0});
        auto* army = go->AddComponent<CharacterManagerMultiplayer>();
        army->ownHalfOnly = c.ownHalfOnly;
        EXPECT_EQ(army->OnOwnHalf({c.pointX, 3, 0}), c.placed) << c.playerX << " " << c.pointX;
    }
    // Clears the players each case created, so none of them reaches the next test.
    engine::World::Reset();
}

// A host and a joiner in one process with bare player objects on a field of battle ground: what the host
// does with the joining player's commands.
class HostileCommands : public ::testing::Test {
  protected:
    static constexpr const char* kPlayer = "TwoPlayerTest/Player";
    engine::NetworkManager host, client;

    // The template, result panel and ground have to exist before the managers start, since the
    // player objects are made as soon as the two sides connect.
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetQuiet(true);
        engine::Resources::Register(kPlayer, [] {
            auto* go = engine::GameObject::Create("Player");
            go->AddComponent<engine::NetworkIdentity>(kPlayer);
            go->AddComponent<GameManagerMultiplayer>();
            auto* army = go->AddComponent<CharacterManagerMultiplayer>();
            // The tests count with these numbers: 100 gold to start, 10 more each second, half a
            // bomb charge a second and a single troop, index 0, for 40.
            army->gold = 100.0f;
            army->addGold = 10;
            army->addGoldTime = 1.0f;
            army->bombLoadingSpeed = 0.5f;
            MultiplayerTroop troop;
            troop.troopCosts = 40;
            army->troops.push_back(troop);
            return go;
        });
        // The result panel whose fade-in the host's stop waits for.
        engine::GameObject::Create(GameManagerMultiplayer::kResultPanel)->AddComponent<engine::CanvasGroup>();
        GameManagerMultiplayer::onHostStopped = [this] { ++hostStops; };
        auto* ground = engine::GameObject::Create("Battle ground");
        ground->set_tag(std::string(twoplayer::kBattleGround));
        // Good placements in the tests stand at height 3 on this ground; a height of 40 or a z of
        // 400 misses it.
        ground->AddComponent<engine::BoxCollider>(engine::Vector3{0, 2, 0}, engine::Vector3{200, 2, 100});
        for (engine::NetworkManager* m : {&host, &client}) {
            // One process runs both sides: a manager shutting down waits on a peer that cannot answer.
            m->config().stopTimeout = 0.3f;
            m->SetPlayerTemplate(kPlayer);
            // The joiner stands at 40, so its half is x above 2 and the host's side is negative.
            m->SetPlayerStarts({{{-40, 3, 0}, {1, 0, 0, 0}}, {{40, 3, 0}, {1, 0, 0, 0}}});
            engine::World::Get().AddSystem(m);
        }
        ASSERT_TRUE(host.StartHost(0, "127.0.0.1"));
        ASSERT_TRUE(client.StartClient("127.0.0.1", host.port()));
        ASSERT_TRUE(Pump([&] { return host.PlayerCount() == 2 && client.SpawnedCount() == 2; }));
        engine::World::Get().Frame(0.02f);
        // The scene's connection panel would start the clock; this field has none.
        engine::Time::set_timeScale(1.0f);
        // Connection 1 is the joiner, as 0 is the host's own. This is the host's copy of the army,
        // where the refusals and the server's gold are kept.
        joiner = host.PlayerObject(host.Connections().at(1))->GetComponent<CharacterManagerMultiplayer>();
        ASSERT_NE(joiner, nullptr);
    }
    void TearDown() override {
        // The managers are members of the fixture, so the World must let go of them before they
        // are destroyed.
        for (engine::NetworkManager* m : {&client, &host}) {
            m->Shutdown();
            engine::World::Get().RemoveSystem(m);
        }
        // The callback is static and captures this fixture, so it must not outlive the test.
        GameManagerMultiplayer::onHostStopped = {};
        engine::World::Reset();
        engine::Log::SetQuiet(false);
    }
    template <class F> static bool Pump(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::World::Get().Frame(0.02f);
        }
        return true;
    }
    // Fifty frames make one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::World::Get().Frame(0.02f);
    }
    CharacterManagerMultiplayer* joiner = nullptr;
    int hostStops = 0;
};

// Each case spoils one thing in an order that would otherwise pass, such as {20, 3, 0} with troop
// 0. Troop 1 is the first index past the list.
TEST_F(HostileCommands, EachIsDroppedAndTheGoldIsKept) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        CmdSpawnUnitArgs args;
    } cases[] = {
        {"the host's half", {{-20, 3, 0}, 0}}, {"the middle line", {{2, 3, 0}, 0}},
        {"off the ground", {{20, 40, 0}, 0}},  {"beyond the field", {{20, 3, 400}, 0}},
        {"a NaN", {{std::nanf(""), 3, 0}, 0}}, {"an infinity", {{inf, 3, 0}, 0}},
        {"no such troop", {{20, 3, 0}, 1}},    {"a negative troop", {{20, 3, 0}, -1}},
    };
    for (const Case& c : cases) {
        const uint64_t before = joiner->refusedCommands();
        // No frame runs between the two readings, so no payment can slip in and the gold can be
        // compared exactly.
        const float gold = joiner->serverGold();
        joiner->OnNetCommand(c.args);
        EXPECT_EQ(joiner->refusedCommands(), before + 1) << c.what;
        EXPECT_EQ(joiner->serverGold(), gold) << c.what;
    }
}

TEST_F(HostileCommands, PlacementsCostGoldTheHostCounts) {
    const uint64_t before = joiner->refusedCommands();
    // 100 gold, with a payment's grace for the two clocks: two troops of 40 pass, the third has no gold.
    joiner->OnNetCommand(CmdSpawnUnitArgs{{20, 3, 0}, 0});
    joiner->OnNetCommand(CmdSpawnUnitArgs{{21, 3, 0}, 0});
    EXPECT_EQ(joiner->refusedCommands(), before);
    // 100 gold and 10 of grace less two troops at 40 leave 30, too little for a third.
    joiner->OnNetCommand(CmdSpawnUnitArgs{{25, 3, 0}, 0});
    EXPECT_EQ(joiner->refusedCommands(), before + 1);
    // Two payments of 10 make room for one more.
    Frames(110);
    // 110 frames are 2.2 s, so two payments lift the 30 to 50 and the order passes.
    joiner->OnNetCommand(CmdSpawnUnitArgs{{26, 3, 0}, 0});
    EXPECT_EQ(joiner->refusedCommands(), before + 1);
}

TEST_F(HostileCommands, AFloodOfPlacementsIsBounded) {
    joiner->gold = 0;
    const uint64_t before = joiner->refusedCommands();
    // 3000 frames are 60 s, in which 10 a second comes to 600 gold.
    Frames(60 * 50); // gold to spare
    // All hundred orders arrive within one frame, on legal spots with z from 0 to 9, so the place
    // is no ground for refusal. At most 15 may get through.
    for (int i = 0; i < 100; ++i)
        joiner->OnNetCommand(CmdSpawnUnitArgs{{20, 3, static_cast<float>(i % 10)}, 0});
    EXPECT_GE(joiner->refusedCommands() - before, 85u);
}

TEST_F(HostileCommands, BombsOnlyWhenChargedAndKillsAreTheHostsToCount) {
    const uint64_t before = joiner->refusedCommands();
    // Refused because a new player starts without a charge. The target on the host's side is not
    // the reason, as the same spot is accepted once charged.
    joiner->OnNetCommand(CmdSpawnExplosionArgs{{-20, 3, 0}});
    EXPECT_EQ(joiner->refusedCommands(), before + 1);
    Frames(110); // two seconds at half a charge a second
    joiner->OnNetCommand(CmdSpawnExplosionArgs{{-20, 3, 0}});
    EXPECT_EQ(joiner->refusedCommands(), before + 1);
    // The bomb just accepted used up the charge, and no frame has passed to build a new one.
    joiner->OnNetCommand(CmdSpawnExplosionArgs{{-20, 3, 0}});
    EXPECT_EQ(joiner->refusedCommands(), before + 2);

    // The sum of both counters is compared, so a kill credited to either player would show.
    const int32_t kills = joiner->player1kills + joiner->player2kills;
    joiner->OnNetCommand(CmdEnemyUnitKilledArgs{"Player 1 unit", "Giant"});
    Frames(5);
    EXPECT_EQ(joiner->refusedCommands(), before + 3);
    EXPECT_EQ(joiner->player1kills + joiner->player2kills, kills);
}

TEST_F(HostileCommands, APlayerWhoLeavesLeavesTheOtherAResultAndTheHostThenStops) {
    Frames(10);
    client.StopClient();
    // The host notices the departure in a later frame, so the test waits for the end of the battle
    // instead of expecting it at once.
    ASSERT_TRUE(Pump([&] { return GameManagerMultiplayer::battleEnded; }));
    // The result fades in on unscaled time while the game waits at time scale 0, then the host stops, once.
    EXPECT_TRUE(host.isServer());
    EXPECT_TRUE(Pump([&] { return !host.isServer(); }));
    // Extra frames after the stop would reveal a second call of the callback.
    Frames(5);
    EXPECT_EQ(hostStops, 1);
}

TEST_F(HostileCommands, WithTheJoinerThereTheHostStopsOnlyOnceItsResultHasShown) {
    std::string told;
    client.onClientDisconnect = [&](const std::string& why) { told = why; };
    // Connection 0 is the host's own player, whose match component ends the battle here.
    auto* match = host.PlayerObject(host.Connections().at(0))->GetComponent<GameManagerMultiplayer>();
    ASSERT_NE(match, nullptr);
    match->endBattle(0.0f, 100.0f, 12.0f, 0, 0);
    // Ten frames are 0.2 s, too short for the result to have shown. Until then the host must keep
    // serving and the client must stay connected.
    Frames(10);
    EXPECT_TRUE(host.isServer());
    EXPECT_EQ(client.clientState(), engine::NetworkManager::ClientState::Ready);
    EXPECT_TRUE(Pump([&] { return !host.isServer(); }));
    // The reason reaches the client through its own disconnect callback, which may come some
    // frames after the host has stopped.
    EXPECT_TRUE(Pump([&] { return !told.empty(); }));
    EXPECT_EQ(told, "the host ended the game");
    EXPECT_EQ(hostStops, 1);
}

} // namespace
