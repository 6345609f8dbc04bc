// The art cache's files. Each is a header (magic, version, kind, key, payload length and
// checksum) and the payload: a texture's size, filtering and pixels, or a clip's rate,
// channels and samples. Numbers are little-endian, whatever the machine.

#include "engine/assets/ArtCache.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/platform/Paths.h"

namespace eng {

namespace {

constexpr char kMagic[8] = {'G', 'S', 'A', 'R', 'T', 'C', '1', '\n'};

// Writes the lowest byte first and drops what lies above the given count: 0x1234 in two bytes
// becomes 34 12.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads numbers from a byte span; once it runs short every read gives 0 and ok turns false.
struct Reader {
    // Points into a buffer owned by the caller, which must not be resized while the reader is in
    // use.
    const uint8_t* p;
    size_t left;
    bool ok = true;
    // Takes at most 8 bytes at a time. A short read also zeroes what is left, so the following
    // reads fail too and callers can test ok once after several fields.
    uint64_t Get(int bytes) {
        if (left < static_cast<size_t>(bytes)) {
            ok = false;
            left = 0;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(p[i]) << (8 * i);
        p += bytes;
        left -= static_cast<size_t>(bytes);
        return v;
    }
};

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// An empty folder name means the cache is off. A folder that cannot be created is cleared to the
// same state, so failure costs the caching and raises no exception here.
ArtCache::ArtCache(std::string folder, uint64_t version)
    : folder_(Paths::StripSlash(std::move(folder))), version_(version) {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) folder_.clear();  // off: made each run
}

// 64-bit FNV-1a. Passing an earlier result as the seed continues that hash, which Checksum uses
// for its tail.
uint64_t ArtCache::Hash(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t ArtCache::Checksum(const uint8_t* data, size_t size) {
    // FNV-1a's steps over eight bytes at a time (little-endian words), then the tail: a
    // payload of megabytes is checked at memory speed.
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    // A payload of 20 bytes takes two rounds here and leaves 4 bytes for Hash.
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        for (int b = 0; b < 8; ++b)
            word |= static_cast<uint64_t>(data[i + b]) << (8 * b);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries changes only towards higher bits; the shift brings them back down
        // into the low ones.
        h ^= h >> 29;
    }
    return Hash(data + i, size - i, h);
}

// Hashing lets a key contain characters a file name cannot. Two keys with equal hashes would share
// a file, which is why the full key is stored in the header and compared on loading.
std::string ArtCache::PathFor(std::string_view key) const {
    return Paths::Join(folder_, Hex(Hash(key.data(), key.size())) + ".art");
}

// Reads the whole file and checks it from the outside in. On a hit the payload runs from payloadAt
// to the end of bytes; otherwise payloadAt is not set. Every result but Hit and Missing comes with
// a reason in why.
ArtCache::Found ArtCache::Load(std::string_view key, char kind, std::vector<uint8_t>& bytes,
                               size_t& payloadAt, std::string& why) const {
    if (!On()) return Found::Missing;
    const std::string path = PathFor(key);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Found::Missing;
    const auto size = std::filesystem::file_size(path, ec);
    // Tested before the buffer is sized, so an oversized file never causes a large allocation.
    if (ec || size > kMaxFile) {
        why = "cannot be read or is too large";
        return Found::Damaged;
    }
    bytes.resize(static_cast<size_t>(size));
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            why = "cannot be read";
            return Found::Damaged;
        }
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "is not an art cache file";
        return Found::Damaged;
    }
    Reader r{bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic};
    const uint64_t version = r.Get(8);
    const auto fileKind = static_cast<char>(r.Get(1));
    const auto keyLength = static_cast<size_t>(r.Get(4));
    // The key length comes from the file, so it must fit in the remaining bytes before a view of
    // that size is made.
    if (!r.ok || keyLength > r.left) {
        why = "is cut short";
        return Found::Damaged;
    }
    const std::string_view fileKey(reinterpret_cast<const char*>(r.p), keyLength);
    r.p += keyLength;
    r.left -= keyLength;
    const uint64_t length = r.Get(8);
    const uint64_t checksum = r.Get(8);
    if (!r.ok) {
        why = "is cut short";
        return Found::Damaged;
    }
    // Compared before the payload is examined: a file for another version, kind or key is stale
    // whatever its contents, and needs no checksum pass.
    if (version != version_ || fileKind != kind || fileKey != key) {
        why = "was made by another version of the art";
        return Found::Stale;
    }
    // The length must match exactly, so extra bytes at the end are refused as well as missing
    // ones.
    if (length != r.left) {
        why = "holds " + std::to_string(r.left) + " bytes of " + std::to_string(length);
        return Found::Damaged;
    }
    if (Checksum(r.p, r.left) != checksum) {
        why = "fails its checksum";
        return Found::Damaged;
    }
    // For a key of 5 bytes this is 8 + 8 + 1 + 4 + 5 + 8 + 8 = 42.
    payloadAt = static_cast<size_t>(r.p - bytes.data());
    return Found::Hit;
}

// Writes to a temporary file and renames it over the final name, so a half-written file does not
// appear under the name Load opens. The header fields must keep the order in which Load reads
// them.
bool ArtCache::Store(std::string_view key, char kind, const std::vector<uint8_t>& payload,
                     std::string& why) const {
    if (!On()) return false;
    std::vector<uint8_t> header(kMagic, kMagic + sizeof kMagic);
    Put(header, version_, 8);
    Put(header, static_cast<uint8_t>(kind), 1);
    Put(header, key.size(), 4);
    header.insert(header.end(), key.begin(), key.end());
    Put(header, payload.size(), 8);
    Put(header, Checksum(payload.data(), payload.size()), 8);
    const std::string path = PathFor(key);
    // A name of its own for every write: two threads or copies never share a temporary file.
    static std::atomic<uint64_t> counter{0};
    // The counter separates writes within one process, and the random upper half separates
    // processes.
    const uint64_t unique = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ counter++;
    const std::string temp = path + ".tmp" + Hex(unique);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()),
                  static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        // Closed before the test, because buffered bytes may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            why = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    // Replaces an older file of the same name, which is how a stale or damaged entry gets renewed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        why = "cannot put " + path + " in place";
        return false;
    }
    return true;
}

ArtCache::Found ArtCache::LoadTexture(std::string_view key, Texture& out, std::string& why) const {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    Found found = Load(key, 'T', bytes, at, why);
    if (found != Found::Hit) return found;
    Reader r{bytes.data() + at, bytes.size() - at};
    const auto width = static_cast<int>(r.Get(4));
    const auto height = static_cast<int>(r.Get(4));
    const bool smooth = r.Get(1) != 0;
    // The size limits come before the multiplication and keep it in range: 16384 by 16384 at 4
    // bytes a pixel is 1 GiB. The pixel bytes must then match exactly.
    if (!r.ok || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        r.left != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        why = "holds no picture";
        return Found::Damaged;
    }
    // The output is touched only once every check has passed, so a failed load leaves the caller's
    // texture as it was.
    out.width = width;
    out.height = height;
    out.smooth = smooth;
    out.pixels.assign(r.p, r.p + r.left);
    return Found::Hit;
}

ArtCache::Found ArtCache::LoadClip(std::string_view key, AudioClip& out, std::string& why) const {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    Found found = Load(key, 'A', bytes, at, why);
    if (found != Found::Hit) return found;
    Reader r{bytes.data() + at, bytes.size() - at};
    const auto rate = static_cast<int>(r.Get(4));
    const auto channels = static_cast<int>(r.Get(4));
    // Samples take two bytes each, so an odd remainder cannot be whole samples.
    if (!r.ok || rate <= 0 || rate > 384000 || channels <= 0 || channels > 8 || r.left % 2 != 0) {
        why = "holds no sound";
        return Found::Damaged;
    }
    out.sampleRate = rate;
    out.channels = channels;
    out.samples.resize(r.left / 2);
    // Going through the unsigned 16-bit type restores the sign: the bytes FF FF become -1.
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(r.Get(2)));
    return Found::Hit;
}

bool ArtCache::StoreTexture(std::string_view key, const Texture& texture, std::string& why) const {
    if (!texture.Valid()) {
        why = "'" + texture.name + "' has no pixels to keep";
        return false;
    }
    std::vector<uint8_t> payload;
    // Nine bytes precede the pixels: four each for width and height, one for the filtering flag.
    payload.reserve(9 + texture.pixels.size());
    Put(payload, static_cast<uint32_t>(texture.width), 4);
    Put(payload, static_cast<uint32_t>(texture.height), 4);
    Put(payload, texture.smooth ? 1 : 0, 1);
    payload.insert(payload.end(), texture.pixels.begin(), texture.pixels.end());
    return Store(key, 'T', payload, why);
}

// The order of rate, channels and samples must match LoadClip. If the layout changes, the version
// given to the constructor has to change too, or files already written would still pass the header
// checks.
bool ArtCache::StoreClip(std::string_view key, const AudioClip& clip, std::string& why) const {
    std::vector<uint8_t> payload;
    payload.reserve(8 + clip.samples.size() * 2);
    Put(payload, static_cast<uint32_t>(clip.sampleRate), 4);
    Put(payload, static_cast<uint32_t>(clip.channels), 4);
    for (int16_t s : clip.samples)
        Put(payload, static_cast<uint16_t>(s), 2);
    return Store(key, 'A', payload, why);
}

}  // namespace eng
