#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8 images to and from PNG. The encoder stores the pixels uncompressed (deflate "stored" blocks); the
// decoder reads what the encoder writes (8-bit RGBA or RGB, any row filter, stored blocks only).
class Png {
  public:
    // Rows top-down, 4 bytes a pixel.
    static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba);
    // False (and one logged line) for anything it cannot read; rows come out top-down, 4 bytes a pixel.
    static bool Decode(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba);

    static bool Write(const std::string& path, int width, int height, const uint8_t* rgba);
    static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
};

} // namespace engine
