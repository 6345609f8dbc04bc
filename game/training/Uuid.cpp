/*
 * Turns sixteen bytes into UUID text, the bytes coming either from the system's random device or
 * from a hash over a namespace and a name. Both ways end in Stamp and then Format: Stamp
 * overwrites the version and variant bits, so it has to run after the bytes are filled and before
 * they are printed. Parse goes back from text to bytes, for the namespace argument and for
 * IsValid. Nothing is kept between calls.
 */
#include "game/training/Uuid.h"

#include <random>

namespace uuid {

namespace {
constexpr char kHex[] = "0123456789abcdef";

std::string Format(const std::array<uint8_t, 16>& b) {
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0xF];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes upper and lower case alike. On failure `out` may already hold some of the bytes, so a
// caller must not use it then.
bool Parse(std::string_view text, std::array<uint8_t, 16>& out) {
    if (text.size() != 36) return false;
    size_t k = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        // i + 1 stays inside the text: the length is 36 and the digit groups between the dashes
        // are all even, so the last pair is at 34 and 35.
        const int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[k++] = static_cast<uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return k == 16;
}

// Only the top four bits of byte 6 and the top two of byte 8 change: with version 4, 0xA7 becomes
// 0x47, and 0xFF in byte 8 becomes 0xBF.
void Stamp(std::array<uint8_t, 16>& b, uint8_t version) {
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | (version << 4));
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
}

uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
}  // namespace

std::array<uint8_t, 20> Sha1(std::string_view data) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string msg(data);
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    msg += static_cast<char>(0x80);
    // Leaves eight bytes of the last block for the bit length. 55 bytes of data and the marker
    // fill 56, so one block is enough; 56 bytes need a second one.
    while (msg.size() % 64 != 56)
        msg += '\0';
    for (int i = 7; i >= 0; --i)
        msg += static_cast<char>((bits >> (i * 8)) & 0xFF);
    for (size_t chunk = 0; chunk < msg.size(); chunk += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            // Read as unsigned bytes, since a signed char of 0x80 or more would spread its sign
            // over the higher bits of the word.
            const auto* p = reinterpret_cast<const uint8_t*>(msg.data() + chunk + i * 4);
            w[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
        }
        for (int i = 16; i < 80; ++i)
            w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<uint8_t, 20> out{};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k)
            out[static_cast<size_t>(i * 4 + k)] = static_cast<uint8_t>(h[i] >> (24 - 8 * k));
    return out;
}

std::string Random() {
    std::random_device rd;
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        const uint32_t v = rd();
        for (size_t k = 0; k < 4; ++k)
            b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    Stamp(b, 4);
    return Format(b);
}

std::string NameBased(std::string_view ns, std::string_view name) {
    std::array<uint8_t, 16> nsBytes{};
    // Clears what a failed Parse may have left behind, so all malformed namespaces give the same
    // id for a name.
    if (!Parse(ns, nsBytes)) nsBytes = {};
    std::string input(reinterpret_cast<const char*>(nsBytes.data()), nsBytes.size());
    input.append(name);
    const auto hash = Sha1(input);
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = hash[i];
    Stamp(b, 5);
    return Format(b);
}

bool IsValid(std::string_view text) {
    std::array<uint8_t, 16> b{};
    for (char c : text)
        if (c >= 'A' && c <= 'F') return false;  // the standard form is lower case
    if (!Parse(text, b)) return false;
    const int version = b[6] >> 4;
    return version >= 1 && version <= 8 && (b[8] & 0xC0) == 0x80;
}

}  // namespace uuid
