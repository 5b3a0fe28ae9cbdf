#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Little-endian bytes for the network. Packed unsigned numbers take 1 to 5 bytes:
//   0..240 one byte; 241..2287 two (first 241..248); 2288..67823 three (first 249);
//   up to 2^24-1 four (first 250); the rest five (first 251), the value's bytes lowest first.
class NetWriter {
  public:
    // Strings of this many bytes or more are refused (their count is 16 bits, the top one kept clear).
    static constexpr size_t kMaxStringBytes = 32768;

    void WriteByte(uint8_t v) { bytes_.push_back(v); }
    void WriteUInt16(uint16_t v);
    void WriteUInt32(uint32_t v);
    void WritePackedUInt32(uint32_t v);
    // A signed value travels as its 32-bit unsigned cast.
    void WritePackedInt32(int32_t v) { WritePackedUInt32(static_cast<uint32_t>(v)); }
    void WriteFloat(float v);
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteVector3(const Vector3& v);
    // x, y, z, w.
    void WriteQuaternion(const Quaternion& q);
    // r, g, b, a.
    void WriteColor(const Color& c);
    // 16-bit byte count, then the bytes. A string of kMaxStringBytes or more writes nothing, returns false
    // and marks the writer failed, so the message it belongs to is not sent.
    bool WriteString(std::string_view s);
    void WriteBytes(std::span<const uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    // A message frame: 16-bit body length (the bytes after the frame's first four), 16-bit kind, body.
    // Begin writes the header with a zero length; End fills the length in; false (and failed) when the body
    // outgrew 65535 bytes.
    size_t BeginMessage(uint16_t kind);
    bool EndMessage(size_t start);

    // Nothing was refused since the last Clear.
    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    std::span<const uint8_t> data() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    void Clear() {
        bytes_.clear();
        ok_ = true;
    }

  private:
    std::vector<uint8_t> bytes_;
    bool ok_ = true;
};

// Reads what NetWriter wrote from bytes that may come from anyone: a read past the end, a packed number
// whose bytes are not all there or that does not fit 32 bits, a string count beyond the bytes left or at
// the writer's bound, or a float that is not finite where a value is expected marks the reader failed; a
// failed reader returns zeros and empty strings from then on.
class NetReader {
  public:
    NetReader() = default;
    explicit NetReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint32_t ReadPackedUInt32();
    // The 32-bit cast back: a sender's -1 reads as -1, never as 4294967295.
    int32_t ReadPackedInt32() { return static_cast<int32_t>(ReadPackedUInt32()); }
    // Any bit pattern, NaN and infinities included.
    float ReadFloat();
    // A finite float; NaN or an infinity fails the reader.
    float ReadFiniteFloat();
    // 0 or 1; any other byte fails the reader.
    bool ReadBool();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    Color ReadColor();
    std::string ReadString();
    std::span<const uint8_t> ReadBytes(size_t count);

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    size_t position() const { return pos_; }
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }

  private:
    bool Need(size_t n);
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace engine
