/*
 * Pins the exact bytes that NetWriter produces and checks that NetReader turns them back into the
 * same values. Most tests write, compare against literal bytes, then read in the same order,
 * because the stream carries no type tags. The last test feeds malformed bytes straight to the
 * reader and expects it to fail and stay failed. A change in these bytes is a change of wire
 * format, so both ends would have to move together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/networking/NetBuffer.h"

using namespace engine;

namespace {

std::vector<uint8_t> Bytes(const NetWriter& w) {
    return {w.data().begin(), w.data().end()};
}

// One value and the full encoding expected for it.
struct PackedCase {
    uint32_t value;
    std::vector<uint8_t> bytes;
};

} // namespace

// The first byte selects the form, and the cases sit on both sides of each switch. Up to 240 the
// byte is the value. From 241 to 248 it adds 256 per step: 2287 = 240 + 7 * 256 + 255, giving 248,
// 255. After 249 come two bytes, high one first, added to 2288. After 250 and 251 come three or
// four bytes, low one first, holding the plain value.
TEST(NetBuffer, PackedUnsignedAtEachBound) {
    const std::vector<PackedCase> cases = {
        {0, {0}},
        {240, {240}},
        {241, {241, 1}},
        {2287, {248, 255}},
        {2288, {249, 0, 0}},
        {67823, {249, 255, 255}},
        {67824, {250, 0xF0, 0x08, 0x01}},
        {16777215, {250, 255, 255, 255}},
        {16777216, {251, 0, 0, 0, 1}},
        {0xA546AAA9, {251, 0xA9, 0xAA, 0x46, 0xA5}},
        {0xFFFFFFFF, {251, 255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        NetWriter w;
        w.WritePackedUInt32(c.value);
        EXPECT_EQ(Bytes(w), c.bytes) << c.value;
        NetReader r(w.data());
        EXPECT_EQ(r.ReadPackedUInt32(), c.value);
        EXPECT_TRUE(r.AtEnd()) << c.value;
    }
}

// There is no zigzag step, so -1 becomes 0xFFFFFFFF and takes the longest form, five bytes, while
// 0 takes one.
TEST(NetBuffer, SignedValuesTravelAsTheirUnsignedCast) {
    NetWriter w;
    w.WritePackedInt32(-1);
    w.WritePackedInt32(0);
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{251, 255, 255, 255, 255, 0}));
    NetReader r(w.data());
    EXPECT_EQ(r.ReadPackedInt32(), -1);
    EXPECT_EQ(r.ReadPackedInt32(), 0);
    NetReader again(w.data());
    EXPECT_EQ(again.ReadPackedUInt32(), 0xFFFFFFFFu);
}

TEST(NetBuffer, FixedEncodingsLittleEndian) {
    NetWriter w;
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteVector3({1.0f, -2.0f, 0.5f});
    w.WriteQuaternion(Quaternion(1.0f, 0.0f, 0.0f, 0.0f)); // w = 1 goes last
    w.WriteColor(Color(1, 0, 0, 1));
    auto b = Bytes(w);
    ASSERT_EQ(b.size(), 4u + 2u + 12u + 16u + 16u);
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 6)),
              (std::vector<uint8_t>{0, 0, 0x80, 0x3F, 1, 0}));
    // Skips the float and two booleans (6), the vector (12) and the quaternion's x, y and z (12),
    // so the four bytes at offset 30 are w.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 6 + 12 + 12, b.begin() + 6 + 12 + 16)),
              (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));
    NetReader r(w.data());
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadVector3(), Vector3(1.0f, -2.0f, 0.5f));
    Quaternion q = r.ReadQuaternion();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(r.ReadColor(), Color(1, 0, 0, 1));
    EXPECT_TRUE(r.AtEnd());
}

// The count is in bytes, low byte first, with no terminator: 13 characters take 15 bytes and an
// empty string takes 2.
TEST(NetBuffer, StringsCarryASixteenBitCountAndAreBounded) {
    NetWriter w;
    EXPECT_TRUE(w.WriteString("Player 1 unit"));
    EXPECT_TRUE(w.WriteString(""));
    auto b = Bytes(w);
    ASSERT_EQ(b.size(), 2u + 13u + 2u);
    EXPECT_EQ(b[0], 13);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 15), "Player 1 unit");
    NetReader r(w.data());
    EXPECT_EQ(r.ReadString(), "Player 1 unit");
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_TRUE(r.AtEnd());

    NetWriter longest;
    EXPECT_TRUE(longest.WriteString(std::string(32767, 'a')));
    // 32767 characters is the longest accepted string; the two count bytes bring it to 32769.
    EXPECT_EQ(longest.size(), 32769u);
    NetReader lr(longest.data());
    EXPECT_EQ(lr.ReadString().size(), 32767u);

    // One character more is refused before anything is written, so no stray count is left in the
    // buffer, and the writer is marked as failed.
    NetWriter refused;
    EXPECT_FALSE(refused.WriteString(std::string(32768, 'a')));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.size(), 0u);
}

// The header is two 16-bit numbers, low byte first: length, then kind. Here 300 packs to 241, 60
// because 300 - 240 = 60, so the length is 2 and the four header bytes are not counted.
TEST(NetBuffer, MessageFrameLengthCountsTheBytesAfterTheHeader) {
    NetWriter w;
    size_t start = w.BeginMessage(5);
    w.WritePackedUInt32(300);
    EXPECT_TRUE(w.EndMessage(start));
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{2, 0, 5, 0, 241, 60}));

    // 65536 payload bytes are one more than a 16-bit length can hold, which shows only when
    // EndMessage comes to fill it in.
    NetWriter big;
    size_t s = big.BeginMessage(2);
    big.WriteBytes(std::vector<uint8_t>(65536, 0));
    EXPECT_FALSE(big.EndMessage(s));
}

// Inputs a hostile peer may send: each fails the reader instead of reading past the end or into nonsense.
TEST(NetBuffer, ReaderRefusesWhatDoesNotFit) {
    using Read = void (*)(NetReader&);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Read read;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Twelve bytes are three floats; the copy at offset 4 makes y the NaN while x and z stay 0, so
    // one bad component must be enough to refuse the vector.
    std::vector<uint8_t> nanVector(12, 0);
    std::memcpy(nanVector.data() + 4, &nan, 4);
    const std::vector<Case> cases = {
        {"empty packed", {}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"two-byte form cut", {241}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"three-byte form cut", {249, 1}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"four-byte form cut", {250, 1, 2}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"five-byte form cut", {251, 1, 2, 3}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"wider than 32 bits", {252, 1, 2, 3, 4, 5, 6}, [](NetReader& r) { r.ReadPackedUInt32(); }},
        {"string count beyond the bytes", {5, 0, 'a', 'b'}, [](NetReader& r) { r.ReadString(); }},
        {"string count at the bound", {0x00, 0x80}, [](NetReader& r) { r.ReadString(); }},
        {"string count cut", {1}, [](NetReader& r) { r.ReadString(); }},
        {"boolean neither 0 nor 1", {2}, [](NetReader& r) { r.ReadBool(); }},
        {"vector cut", {0, 0, 0, 0, 0, 0}, [](NetReader& r) { r.ReadVector3(); }},
        {"vector not finite", nanVector, [](NetReader& r) { r.ReadVector3(); }},
        {"float cut", {1, 2, 3}, [](NetReader& r) { r.ReadFloat(); }},
    };
    for (const auto& c : cases) {
        NetReader r(c.bytes);
        c.read(r);
        EXPECT_FALSE(r.ok()) << c.what;
        // Failure also discards the unread bytes, so a later read cannot resume in the middle of a
        // broken value.
        EXPECT_EQ(r.remaining(), 0u) << c.what;
        EXPECT_EQ(r.ReadPackedUInt32(), 0u) << c.what << ": a failed reader reads zeros";
    }
}
