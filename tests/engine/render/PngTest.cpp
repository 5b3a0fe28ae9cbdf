/*
 * Checks the PNG code from its checksums up to whole files. Pixels, four RGBA bytes each, go
 * through Encode and Decode in memory or Write and Read on disk, and must come back byte for byte.
 * Damaged input must make Decode return false and log a reason.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Png.h"

using namespace engine;

namespace {

TEST(PngTest, ChecksumsMatchKnownValues) {
    const std::string s = "123456789";
    auto* p = reinterpret_cast<const uint8_t*>(s.data());
    EXPECT_EQ(Png::Crc32(p, s.size()), 0xCBF43926u);
    const std::string w = "Wikipedia";
    EXPECT_EQ(Png::Adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
}

TEST(PngTest, EncodeDecodeRoundTrip) {
    // 300x250 RGBA spans several 64 KiB stored blocks.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 250}}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        // i * 31 alone repeats every 256 bytes; adding i / 7 breaks that cycle, so a shifted or
        // repeated block would show.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<uint8_t>(i * 31 + i / 7);
        std::vector<uint8_t> file = Png::Encode(w, h, px.data());
        int dw = 0, dh = 0;
        std::vector<uint8_t> back;
        ASSERT_TRUE(Png::Decode(file, dw, dh, back)) << w << "x" << h;
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
        EXPECT_EQ(back, px);
    }
}

TEST(PngTest, WritesAFileItCanReadBack) {
    // The second pixel has alpha 128, so a lost alpha channel would fail the comparison.
    const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string path = ::testing::TempDir() + "pinfolk_png_test.png";
    ASSERT_TRUE(Png::Write(path, 2, 1, px));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(Png::Read(path, w, h, back));
    EXPECT_EQ(back, std::vector<uint8_t>(px, px + 8));
    std::remove(path.c_str());
}

TEST(PngTest, DamagedFilesAreRefusedWithAMessage) {
    const uint8_t px[4] = {1, 2, 3, 4};
    std::vector<uint8_t> good = Png::Encode(1, 1, px);
    // The last case cuts off the end chunk, 12 bytes of length, type and checksum with no data.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"not a PNG file", {1, 2, 3}},
        {"bad chunk checksum",
         [&] {
             auto f = good;
             // Byte 20 lies in the header's height field, so the data no longer matches its stored
             // checksum.
             f[20] ^= 1;
             return f;
         }()},
        {"missing header or end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so an earlier message cannot satisfy the check.
        LogCapture log;
        int w, h;
        std::vector<uint8_t> out;
        EXPECT_FALSE(Png::Decode(c.file, w, h, out)) << c.what;
        EXPECT_TRUE(log.Contains(c.what)) << c.what;
    }
}

} // namespace
