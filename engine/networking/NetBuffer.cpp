/*
 * Turns values into a growing byte vector and back out of a span the reader does not own. Both
 * sides keep one failure flag that stays set, so a caller can write or read a whole message and
 * test ok() once at the end. Reads reach the bytes only through Need, which is what keeps them
 * inside the span. The two sides share no type tags, so fields must be read in exactly the order
 * they were written.
 */
#include "engine/networking/NetBuffer.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

void NetWriter::WriteUInt16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void NetWriter::WriteUInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The first byte alone tells the reader the length. For 1000, 1000 - 240 = 760 gives 760 / 256 +
// 241 = 243 and 760 % 256 = 248; reading back, 240 + 256 × 2 + 248 = 1000.
void NetWriter::WritePackedUInt32(uint32_t v) {
    if (v <= 240) {
        WriteByte(static_cast<uint8_t>(v));
    } else if (v <= 2287) {
        WriteByte(static_cast<uint8_t>((v - 240) / 256 + 241));
        WriteByte(static_cast<uint8_t>((v - 240) % 256));
    } else if (v <= 67823) {
        WriteByte(249);
        // High byte first here, unlike the longer forms below. The offset 2288 makes 67823 the
        // last value that fits, as 255 and 255.
        WriteByte(static_cast<uint8_t>((v - 2288) / 256));
        WriteByte(static_cast<uint8_t>((v - 2288) % 256));
    } else if (v <= 16777215) {
        WriteByte(250);
        for (int i = 0; i < 3; ++i)
            WriteByte(static_cast<uint8_t>(v >> (8 * i)));
    } else {
        WriteByte(251);
        WriteUInt32(v);
    }
}

void NetWriter::WriteFloat(float v) {
    WriteUInt32(std::bit_cast<uint32_t>(v));
}

void NetWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetWriter::WriteQuaternion(const Quaternion& q) {
    WriteFloat(q.x);
    WriteFloat(q.y);
    WriteFloat(q.z);
    WriteFloat(q.w);
}

void NetWriter::WriteColor(const Color& c) {
    WriteFloat(c.r);
    WriteFloat(c.g);
    WriteFloat(c.b);
    WriteFloat(c.a);
}

bool NetWriter::WriteString(std::string_view s) {
    if (s.size() >= kMaxStringBytes) {
        ok_ = false;
        return false;
    }
    WriteUInt16(static_cast<uint16_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return true;
}

// Returns an offset, not a pointer, because the vector may move its bytes while the body is
// appended.
size_t NetWriter::BeginMessage(uint16_t kind) {
    size_t start = bytes_.size();
    WriteUInt16(0);
    WriteUInt16(kind);
    return start;
}

bool NetWriter::EndMessage(size_t start) {
    // The start must be the one BeginMessage returned, or this subtraction wraps. With start 10
    // and 25 bytes in all, the body is 11.
    size_t body = bytes_.size() - start - 4;
    if (body > 0xFFFF) {
        ok_ = false;
        return false;
    }
    bytes_[start] = static_cast<uint8_t>(body);
    bytes_[start + 1] = static_cast<uint8_t>(body >> 8);
    // Also false when anything since the last Clear was refused, even if this body's length is
    // fine.
    return ok_;
}

bool NetReader::Need(size_t n) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (!ok_ || bytes_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t NetReader::ReadByte() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

uint16_t NetReader::ReadUInt16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t NetReader::ReadUInt32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

uint32_t NetReader::ReadPackedUInt32() {
    if (!Need(1)) return 0;
    // Peeked, not consumed: the position moves only once the whole form is known to be there.
    uint8_t a0 = bytes_[pos_];
    if (a0 <= 240) {
        ++pos_;
        return a0;
    }
    if (a0 <= 248) {
        if (!Need(2)) return 0;
        uint32_t v = 240 + 256u * (a0 - 241u) + bytes_[pos_ + 1];
        pos_ += 2;
        return v;
    }
    if (a0 == 249) {
        if (!Need(3)) return 0;
        uint32_t v = 2288 + 256u * bytes_[pos_ + 1] + bytes_[pos_ + 2];
        pos_ += 3;
        return v;
    }
    if (a0 == 250) {
        if (!Need(4)) return 0;
        uint32_t v =
            bytes_[pos_ + 1] | (bytes_[pos_ + 2] << 8) | (static_cast<uint32_t>(bytes_[pos_ + 3]) << 16);
        pos_ += 4;
        return v;
    }
    if (a0 == 251) {
        if (!Need(5)) return 0;
        // Steps over the prefix so that ReadUInt32 starts at the value's four bytes.
        ++pos_;
        return ReadUInt32();
    }
    // 252 and above announce numbers wider than 32 bits.
    ok_ = false;
    return 0;
}

float NetReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

float NetReader::ReadFiniteFloat() {
    float v = ReadFloat();
    if (!std::isfinite(v)) {
        ok_ = false;
        return 0.0f;
    }
    return v;
}

bool NetReader::ReadBool() {
    uint8_t b = ReadByte();
    if (b > 1) {
        ok_ = false;
        return false;
    }
    return b == 1;
}

Vector3 NetReader::ReadVector3() {
    Vector3 v;
    v.x = ReadFiniteFloat();
    v.y = ReadFiniteFloat();
    v.z = ReadFiniteFloat();
    // One bad component discards all three, so no half-read vector gets out.
    return ok_ ? v : Vector3(0.0f);
}

Quaternion NetReader::ReadQuaternion() {
    float x = ReadFiniteFloat(), y = ReadFiniteFloat(), z = ReadFiniteFloat(), w = ReadFiniteFloat();
    if (!ok_) return Quaternion(1, 0, 0, 0);
    // The constructor takes w first while the bytes carry it last. A failed read gives the
    // identity rotation instead.
    return Quaternion(w, x, y, z);
}

Color NetReader::ReadColor() {
    float r = ReadFiniteFloat(), g = ReadFiniteFloat(), b = ReadFiniteFloat(), a = ReadFiniteFloat();
    if (!ok_) return Color(0, 0, 0, 0);
    return Color(r, g, b, a);
}

std::string NetReader::ReadString() {
    uint16_t count = ReadUInt16();
    // Failing the reader here makes Need refuse as well, so an oversized count gives an empty
    // string even when the bytes are present.
    if (count >= NetWriter::kMaxStringBytes) ok_ = false;
    if (!Need(count)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    return s;
}

// The result is a view into the reader's source, valid only as long as that memory is.
std::span<const uint8_t> NetReader::ReadBytes(size_t count) {
    if (!Need(count)) return {};
    auto s = bytes_.subspan(pos_, count);
    pos_ += count;
    return s;
}

} // namespace engine
