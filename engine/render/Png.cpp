/*
 * Writes and reads PNG images as RGBA bytes. Encode puts the rows into a zlib stream of stored
 * blocks and frames it in chunks; Decode walks the chunks, joins the image data, unpacks the
 * blocks, undoes the row filters and widens RGB to RGBA. Write and Read add file access around
 * these two. Failures go through Fail, which logs a line and returns false. Width and height are
 * set only on success, but rgba may already be resized and partly filled when a row filter is
 * rejected.
 */
#include "engine/render/Png.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Built once, on the first call: each entry is the effect of eight single-bit CRC steps on one
// byte value.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // An index, not a pointer, because the inserts may move the buffer. The checksum starts here:
    // it covers type and data but not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Png::Crc32(out.data() + start, out.size() - start));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, so c wins. The tie order is part of the format, and changing it would
// corrupt decoded rows.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

bool Fail(const std::string& why) {
    Log::Error("PNG: " + why);
    return false;
}

} // namespace

uint32_t Png::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& t = CrcTable();
    // Inverting on entry and on exit lets a caller pass an earlier result as crc to continue over
    // more data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = t[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

uint32_t Png::Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xffff, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at each byte keeps both sums within 16 bits. The single byte 97 gives a = 98
        // and b = 98, so 0x00620062.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The caller must supply width * height * 4 bytes at rgba.
std::vector<uint8_t> Png::Encode(int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(width));
    PutU32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", ihdr);

    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter number; 0 means the bytes are stored as they are.
        raw.push_back(0);
        raw.insert(raw.end(), rgba + y * stride, rgba + (y + 1) * stride);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    size_t pos = 0;
    // A stored block holds at most 65535 bytes, so 100000 bytes become blocks of 65535 and 34465.
    // The test comes last so that even empty data gets its final block.
    do {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        // Bit 0 marks the last block; the zero bits above it mean "stored" and pad to a whole
        // byte.
        z.push_back(last ? 1 : 0);
        // Deflate wants the length low byte first, unlike PutU32, followed by its complement.
        z.push_back(static_cast<uint8_t>(len));
        z.push_back(static_cast<uint8_t>(len >> 8));
        z.push_back(static_cast<uint8_t>(~len));
        z.push_back(static_cast<uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    // This checksum covers the unpacked rows, not the block headers.
    PutU32(z, Adler32(raw.data(), raw.size()));
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool Png::Decode(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return Fail("not a PNG file");
    size_t pos = 8;
    std::vector<uint8_t> z;
    uint32_t w = 0, h = 0;
    int channels = 0;
    bool sawHeader = false, sawEnd = false;
    // The 12 bytes are length, type and checksum. This condition also keeps the subtraction in the
    // next check from wrapping below zero.
    while (pos + 12 <= file.size()) {
        uint32_t len = GetU32(&file[pos]);
        if (len > file.size() - pos - 12) return Fail("chunk runs past the end of the file");
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = type + 4;
        if (Crc32(type, len + 4) != GetU32(data + len)) return Fail("bad chunk checksum");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len != 13) return Fail("bad header");
            w = GetU32(data);
            h = GetU32(data + 4);
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return Fail("only 8-bit RGB/RGBA without interlace is supported");
            channels = data[9] == 6 ? 4 : 3;
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return Fail("bad image size");
            sawHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // An image may be split over several of these chunks at any byte, so they are joined
            // before parsing.
            z.insert(z.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
            break;
        }
        pos += 12 + len;
    }
    if (!sawHeader || !sawEnd) return Fail("missing header or end chunk");
    if (z.size() < 6 || (z[0] & 0x0f) != 8) return Fail("bad zlib stream");

    std::vector<uint8_t> raw;
    size_t zp = 2;
    for (bool last = false; !last;) {
        if (zp >= z.size()) return Fail("truncated deflate stream");
        uint8_t header = z[zp++];
        last = header & 1;
        // Also rejects non-zero padding bits.
        if ((header >> 1) != 0) return Fail("compressed deflate blocks are not supported");
        if (zp + 4 > z.size()) return Fail("truncated deflate stream");
        unsigned len = z[zp] | (z[zp + 1] << 8), nlen = z[zp + 2] | (z[zp + 3] << 8);
        zp += 4;
        if ((len ^ 0xffff) != nlen || zp + len > z.size()) return Fail("bad stored block");
        raw.insert(raw.end(), z.begin() + zp, z.begin() + zp + len);
        zp += len;
    }
    if (zp + 4 > z.size() || GetU32(&z[zp]) != Adler32(raw.data(), raw.size()))
        return Fail("bad zlib checksum");

    const size_t stride = static_cast<size_t>(w) * channels;
    // With the exact size known, the row loop can index raw without further checks.
    if (raw.size() != (stride + 1) * h) return Fail("image data has the wrong size");
    // The row above the first one counts as zeros.
    std::vector<uint8_t> prev(stride, 0), cur(stride);
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        uint8_t filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel of the pixel to the left, b the one above and c the one above
            // left; off the left edge they are 0.
            int a = i >= size_t(channels) ? cur[i - channels] : 0, b = prev[i];
            int c = i >= size_t(channels) ? prev[i - channels] : 0, x = line[1 + i];
            switch (filter) {
            case 0:
                break;
            case 1:
                x += a;
                break;
            case 2:
                x += b;
                break;
            case 3:
                x += (a + b) / 2;
                break;
            case 4:
                x += Paeth(a, b, c);
                break;
            default:
                return Fail("bad row filter");
            }
            // The cast wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
            cur[i] = static_cast<uint8_t>(x);
        }
        for (uint32_t px = 0; px < w; ++px)
            for (int ch = 0; ch < 4; ++ch)
                rgba[(static_cast<size_t>(y) * w + px) * 4 + ch] =
                    ch < channels ? cur[px * channels + ch] : 255;
        // The filters refer to decoded bytes, so the finished row becomes prev.
        prev.swap(cur);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Png::Write(const std::string& path, int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> bytes = Encode(width, height, rgba);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return Fail("cannot open " + path + " for writing");
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) return Fail("cannot write " + path);
    return true;
}

bool Png::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return Fail("cannot open " + path);
    // The extra parentheses stop this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return Decode(bytes, width, height, rgba);
}

} // namespace engine
