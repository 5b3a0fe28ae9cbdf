/*
 * Fixes the wire format of the network messages and of the unit state down to single bytes. The
 * expected bytes are put together by hand from small pieces and compared with what the writer
 * produces, then the reader has to accept them and give the same values back. A table of cases
 * pairs each message with functions that know its argument type, so one loop can cover them all.
 * The other tests feed cut, padded or invalid input and require that a refused read leaves the
 * target as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/NetMessages.h"
#include "net/UnitSyncState.h"

using namespace pinfolk;
using engine::NetReader;
using engine::NetWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// Joins hand-written pieces in the order given, so an expected frame reads like its layout.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Builds a string as it travels: a two-byte length, low byte first, then the bytes with no
// terminator. "Giant" becomes 5, 0 and five letters, seven bytes in all.
Bytes Text(const std::string& s) {
    Bytes out(2 + s.size());
    out[0] = static_cast<uint8_t>(s.size());
    out[1] = static_cast<uint8_t>(s.size() >> 8);
    for (size_t i = 0; i < s.size(); ++i)
        out[2 + i] = static_cast<uint8_t>(s[i]);
    return out;
}
const Bytes kZero4{0, 0, 0, 0};
// The floats are 32-bit IEEE values, low byte first: 1.0 is 0x3F800000, and -1.0 differs from it
// only in the sign bit, which turns 0x3F into 0xBF.
const Bytes kOne{0x00, 0x00, 0x80, 0x3F};
const Bytes kTwo{0x00, 0x00, 0x00, 0x40};
const Bytes kHalf{0x00, 0x00, 0x00, 0x3F};
const Bytes kMinusOne{0x00, 0x00, 0x80, 0xBF};

template <class Args> Bytes Frame(uint32_t carrier, const Args& args) {
    NetWriter w;
    EXPECT_TRUE(WriteFrame(w, carrier, args));
    // The bytes are copied out because the writer and its buffer end with this function.
    return {w.data().begin(), w.data().end()};
}

// Decodes a frame this test wrote and writes it again: the same bytes must come out.
template <class Args> Bytes Reframe(const Bytes& frame) {
    NetReader r(frame);
    // Size and kind are two bytes each, followed by the packed message id. They are skipped
    // because Frame writes them anew; only the carrier and the arguments are carried over.
    r.ReadUInt16();
    r.ReadUInt16();
    r.ReadPackedUInt32();
    uint32_t carrier = r.ReadPackedUInt32();
    Args args;
    EXPECT_TRUE(ReadArgs(r, args));
    return Frame(carrier, args);
}

// The two function members hide the argument type, which lets messages with different arguments
// share one vector.
struct FrameCase {
    const char* name;
    Bytes actual;
    Bytes expected;
    std::function<Bytes(const Bytes&)> reframe;
    std::function<bool(std::span<const uint8_t>)> readArgs;
    size_t argsAt; // where the arguments begin
};

// Tells only whether the arguments were accepted; the decoded values are thrown away.
template <class Args> bool ReadOnly(std::span<const uint8_t> bytes) {
    NetReader r(bytes);
    Args args;
    return ReadArgs(r, args);
}

template <class Args> FrameCase Case(const char* name, const Args& args, Bytes expected) {
    // The arguments begin at byte 10: four bytes of size and kind, five for the id (251 and four
    // id bytes) and one for carrier 3. A carrier too large for a single packed byte would shift
    // that offset.
    return {name, Frame(3, args), std::move(expected), &Reframe<Args>, &ReadOnly<Args>, 4 + 5 + 1};
}

// The first number of a frame counts the bytes after the four of size and kind: CmdSpawnUnit has 5
// for the id, 1 for the carrier, 12 for the position and 1 for the troop, which makes 19. Commands
// have kind 5 and remote calls kind 2. Packed numbers above 240 take more bytes: 241 becomes 241,
// 1 and 300 becomes 241, 60. The quaternion's first constructor argument is written last.
std::vector<FrameCase> AllFrames() {
    return {
        Case("CmdSpawnUnit", CmdSpawnUnitArgs{{1, 0, 2}, 0},
             Cat({{19, 0, 5, 0, 251, 0xA9, 0xAA, 0x46, 0xA5, 3}, kOne, kZero4, kTwo, {0}})),
        Case("CmdEnemyUnitKilled", CmdEnemyUnitKilledArgs{"Player 1 unit", "Giant"},
             Cat({{28, 0, 5, 0, 251, 0x53, 0x0C, 0x46, 0x93, 3}, Text("Player 1 unit"), Text("Giant")})),
        Case("CmdSpawnExplosion", CmdSpawnExplosionArgs{{0, 0, 0}},
             Cat({{18, 0, 5, 0, 251, 0x10, 0x51, 0x32, 0x24, 3}, kZero4, kZero4, kZero4})),
        Case("CmdGoToClickedPosition", CmdGoToClickedPositionArgs{{-1, 0.5f, 0}},
             Cat({{18, 0, 5, 0, 251, 0xDC, 0x2B, 0xBF, 0xFE, 3}, kMinusOne, kHalf, kZero4})),
        Case("CmdShoot", CmdShootArgs{engine::Quaternion(1, 0, 0, 0)},
             Cat({{22, 0, 5, 0, 251, 0x68, 0x36, 0x84, 0xBA, 3}, kZero4, kZero4, kZero4, kOne})),
        Case(
            "RpcAddTags",
            RpcAddTagsArgs{7, "Player 1 unit", "Player 2 unit", "Player 2 castle", engine::Color(1, 0, 0, 1)},
            Cat({{70, 0, 2, 0, 251, 0x4E, 0xC1, 0x2B, 0xF9, 3, 7},
                 Text("Player 1 unit"),
                 Text("Player 2 unit"),
                 Text("Player 2 castle"),
                 kOne,
                 kZero4,
                 kZero4,
                 kOne})),
        Case("RpcEnemyUnitKilled", RpcEnemyUnitKilledArgs{"Player 2 unit", "Archer"},
             Cat({{29, 0, 2, 0, 251, 0xBD, 0x01, 0x3D, 0x48, 3}, Text("Player 2 unit"), Text("Archer")})),
        Case("RpcSetClosestCastle", RpcSetClosestCastleArgs{{0, 0, 0}, 241},
             Cat({{20, 0, 2, 0, 251, 0x36, 0x60, 0x7C, 0x78, 3}, kZero4, kZero4, kZero4, {241, 1}})),
        Case("RpcSetCurrentTarget", RpcSetCurrentTargetArgs{300},
             Bytes{8, 0, 2, 0, 251, 0xEF, 0xB3, 0xBB, 0x9D, 3, 241, 60}),
        Case("RpcChangeDestination", RpcChangeDestinationArgs{3},
             Bytes{7, 0, 2, 0, 251, 0x57, 0x0E, 0x01, 0x1A, 3, 3}),
        Case("RpcSetAnimation", RpcSetAnimationArgs{"Attacking", false},
             Cat({{18, 0, 2, 0, 251, 0x89, 0xFD, 0x01, 0x84, 3}, Text("Attacking"), {0}})),
        Case("RpcResumeAgent", RpcResumeAgentArgs{}, Bytes{6, 0, 2, 0, 251, 0xB1, 0x49, 0xFD, 0xDF, 3}),
        Case("RpcEndBattle", RpcEndBattleArgs{0.0f, 2.0f, 0.5f, 5, 2},
             Cat({{20, 0, 2, 0, 251, 0xBE, 0xD7, 0xBF, 0x89, 3}, kZero4, kTwo, kHalf, {5, 2}})),
        Case("RpcAssignArrow", RpcAssignArrowArgs{0}, Bytes{7, 0, 2, 0, 251, 0x4D, 0x92, 0x05, 0x63, 3, 0}),
    };
}

} // namespace

TEST(NetMessages, EveryFrameByteForByte) {
    auto cases = AllFrames();
    // A message added to the table without a case here fails at this count, before its bytes could
    // go unchecked.
    ASSERT_EQ(cases.size(), kNetMessageCount);
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
        EXPECT_EQ(c.reframe(c.actual), c.actual) << c.name << " reads back as it was written";
    }
}

TEST(NetMessages, TableOfIdsKindsAndCarriers) {
    for (const NetMessageInfo& info : NetMessages()) {
        // Addresses are compared, not contents: both lookups must return the table's own entry.
        EXPECT_EQ(&Info(info.message), &info);
        // An id of at least 1 << 24 needs all four of its bytes, which keeps the packed id at the
        // five bytes that argsAt counts on.
        EXPECT_GE(info.id, 1u << 24) << info.name;
        EXPECT_EQ(std::string(info.name).substr(0, 3), info.command ? "Cmd" : "Rpc");
        EXPECT_EQ(FindNetMessage(info.command, info.id), &info);
        EXPECT_EQ(FindNetMessage(!info.command, info.id), nullptr) << "an id belongs to one kind";
    }
    EXPECT_EQ(FindNetMessage(true, 0x12345678), nullptr);
}

// Every shorter argument list, and one with a byte more, is refused.
TEST(NetMessages, ArgumentsCutOrPaddedAreRefused) {
    for (const auto& c : AllFrames()) {
        std::span<const uint8_t> args = std::span<const uint8_t>(c.actual).subspan(c.argsAt);
        EXPECT_TRUE(c.readArgs(args)) << c.name;
        // The cuts run from zero bytes to one short of the full list. RpcResumeAgent has no
        // arguments, so this loop does nothing for it and the padded check below is its only
        // refusal.
        for (size_t n = 0; n < args.size(); ++n)
            EXPECT_FALSE(c.readArgs(args.first(n))) << c.name << " cut to " << n << " bytes";
        Bytes padded(args.begin(), args.end());
        padded.push_back(0);
        EXPECT_FALSE(c.readArgs(padded)) << c.name << " with a byte more";
    }
}

TEST(NetMessages, SignedArgumentsReadBackSigned) {
    NetWriter w;
    ASSERT_TRUE(WriteFrame(w, 1, CmdSpawnUnitArgs{{0, 0, 0}, -1}));
    Bytes b(w.data().begin(), w.data().end());
    // -1 is packed as the unsigned 0xFFFFFFFF: the marker 251 and four bytes of 255. The reader
    // has to turn that back into a signed value.
    EXPECT_EQ(Bytes(b.end() - 5, b.end()), (Bytes{251, 255, 255, 255, 255}));
    // Skips the same ten bytes as argsAt, as carrier 1 also fits in one byte.
    NetReader r(std::span<const uint8_t>(b).subspan(10));
    CmdSpawnUnitArgs args;
    ASSERT_TRUE(ReadArgs(r, args));
    EXPECT_EQ(args.troopIndex, -1) << "a negative troop index must stay negative, never a huge index";

    RpcEndBattleArgs end{1, 2, 3, -7, 2147483647};
    NetWriter e;
    Write(e, end);
    NetReader er(e.data());
    RpcEndBattleArgs back;
    ASSERT_TRUE(ReadArgs(er, back));
    EXPECT_EQ(back.player1Kills, -7);
    EXPECT_EQ(back.player2Kills, 2147483647);
}

TEST(NetMessages, TooLongStringRefusedByTheWriterAndHostileValuesByTheReader) {
    NetWriter w;
    // The limit is on each string: 32768 bytes make WriteFrame return false, while 32767 still go
    // through.
    EXPECT_FALSE(WriteFrame(w, 1, RpcEnemyUnitKilledArgs{"Player 1 unit", std::string(32768, 'x')}));
    NetWriter ok;
    EXPECT_TRUE(WriteFrame(ok, 1, RpcEnemyUnitKilledArgs{"Player 1 unit", std::string(32767, 'x')}));

    // A colour, a float of the end of battle or a boolean that is not one: dropped, not stored.
    RpcAddTagsArgs tags{5, "a", "b", "c", engine::Color(0, 0, 1, 1)};
    NetWriter t;
    Write(t, tags);
    Bytes bad(t.data().begin(), t.data().end());
    // Alpha is the last float, 00 00 80 3F. With its two high bytes set to 0xFF it reads
    // 0xFFFF0000: all exponent bits are set and the fraction is not zero, hence NaN.
    bad[bad.size() - 1] = 0xFF; // alpha becomes NaN
    bad[bad.size() - 2] = 0xFF;
    NetReader tr(bad);
    // Filled beforehand to show that the read is all or nothing: unit and tag come before the bad
    // alpha and are valid, yet neither may be stored.
    RpcAddTagsArgs kept{9, "kept", "", "", {}};
    EXPECT_FALSE(ReadArgs(tr, kept));
    EXPECT_EQ(kept.unit, 9u);
    EXPECT_EQ(kept.tag, "kept");

    // A boolean must be exactly 0 or 1, so the 2 after the text is refused.
    Bytes anim = Cat({Text("Attacking"), {2}});
    NetReader ar(anim);
    RpcSetAnimationArgs a;
    EXPECT_FALSE(ReadArgs(ar, a));
}

TEST(NetMessages, ShownTextIsBoundedAtACharacterBoundary) {
    EXPECT_EQ(ShownText("Giant"), "Giant");
    EXPECT_EQ(ShownText(std::string(500, 'a')).size(), kMaxShownTextBytes);
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "\xC3\xA9"; // two bytes a character
    // The leading single byte makes the text 1 + 40 * 2 = 81 bytes, and each cut between
    // characters leaves an odd size. A cut inside a character, say after 1 + 2 * 10 + 1 = 22
    // bytes, would leave an even one.
    std::string shown = ShownText(std::string(1, 'a') + wide);
    EXPECT_LE(shown.size(), kMaxShownTextBytes);
    EXPECT_EQ(shown.size() % 2, 1u) << "no character is split";
}

// The networked unit's synchronised state.
TEST(UnitSync, InitialStateIsTwentyFiveBytesWithoutAMask) {
    UnitSyncState s;
    s.clickedPosition = {1, 0, 2};
    s.currentTargetPosition = {-1, 0.5f, 0};
    s.goingToClickedPos = true;
    NetWriter w;
    // The initial state ignores the mask: with 0 passed it still writes everything and returns
    // true. The size is two vectors of 12 bytes and one for the boolean, 25 in all.
    EXPECT_TRUE(s.Write(w, true, 0));
    Bytes expected = Cat({kOne, kZero4, kTwo, kMinusOne, kHalf, kZero4, {1}});
    EXPECT_EQ(Bytes(w.data().begin(), w.data().end()), expected);
    EXPECT_EQ(w.size(), UnitSyncState::kInitialStateBytes);
    UnitSyncState back;
    NetReader r(w.data());
    ASSERT_TRUE(back.Read(r, true));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.clickedPosition, s.clickedPosition);
    EXPECT_EQ(back.currentTargetPosition, s.currentTargetPosition);
    EXPECT_TRUE(back.goingToClickedPos);
}

TEST(UnitSync, UpdatesCarryTheMaskThenTheMarkedVariablesInBitOrder) {
    UnitSyncState s;
    s.clickedPosition = {1, 0, 2};
    s.currentTargetPosition = {0, 0, 0};
    s.goingToClickedPos = true;
    struct Case {
        uint32_t dirty;
        bool changed;
        Bytes bytes;
    };
    // Bit 1 marks the clicked position, 2 the target position and 4 the boolean. Mask 5 therefore
    // gives 1 + 12 + 1 = 14 bytes. With nothing marked a single 0 byte is still written, and Write
    // returns false.
    const std::vector<Case> cases = {
        {0, false, {0}},
        {4, true, {4, 1}},
        {1, true, Cat({{1}, kOne, kZero4, kTwo})},
        {2, true, Cat({{2}, kZero4, kZero4, kZero4})},
        {5, true, Cat({{5}, kOne, kZero4, kTwo, {1}})},
        {7, true, Cat({{7}, kOne, kZero4, kTwo, kZero4, kZero4, kZero4, {1}})},
        {8 | 4, true, {4, 1}}, // bits it does not have are not written
    };
    for (const auto& c : cases) {
        NetWriter w;
        EXPECT_EQ(s.Write(w, false, c.dirty), c.changed) << c.dirty;
        EXPECT_EQ(Bytes(w.data().begin(), w.data().end()), c.bytes) << c.dirty;
        UnitSyncState back;
        // A starting value that no update contains shows whether an unmarked position was left
        // alone.
        back.clickedPosition = {9, 9, 9};
        NetReader r(w.data());
        ASSERT_TRUE(back.Read(r, false)) << c.dirty;
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(back.clickedPosition, (c.dirty & 1) ? s.clickedPosition : engine::Vector3(9, 9, 9));
        EXPECT_EQ(back.goingToClickedPos, (c.dirty & 4) != 0);
    }
}

TEST(UnitSync, MalformedUpdatesStoreNothing) {
    const std::vector<Bytes> cases = {
        {8, 1},                                         // a bit the unit does not have
        {4},                                            // the boolean missing
        {4, 7},                                         // not a boolean
        {1, 0, 0, 0x80, 0x3F},                          // a vector cut short
        Cat({{2}, kZero4, {0, 0, 0xC0, 0x7F}, kZero4}), // NaN
        {},
    };
    for (const auto& bytes : cases) {
        // The state starts with values the input does not hold, so a partly applied update would
        // show. In the NaN case the first component is valid and still must not replace the 3.
        UnitSyncState s;
        s.goingToClickedPos = true;
        s.currentTargetPosition = {3, 3, 3};
        NetReader r(bytes);
        EXPECT_FALSE(s.Read(r, false));
        EXPECT_TRUE(s.goingToClickedPos);
        EXPECT_EQ(s.currentTargetPosition, engine::Vector3(3, 3, 3));
    }
    UnitSyncState s;
    // One byte short of the 25: both vectors are complete and only the boolean is missing, which
    // is enough to refuse the whole state.
    Bytes shortInitial(24, 0);
    NetReader r(shortInitial);
    EXPECT_FALSE(s.Read(r, true));
}
