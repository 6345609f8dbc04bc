#pragma once
// Generated art kept on disk between runs, one file per picture or sound, named by a hash of
// its inputs (the key) and stamped with the generator's version. It is a cache: a file that is
// missing, of another version or key, cut short or damaged (its length and checksum are
// checked) is never trusted, and the caller makes the piece again and stores it anew. A store
// goes to a temporary file of its own, renamed into place when whole, so a reader never sees
// half a file; it is not synced, as a file lost in a power cut is only made again.
//
// Safe to use from several threads at once (each call opens its own files). With no folder
// it is off: every load misses and stores do nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

namespace eng {

class ArtCache {
  public:
    ArtCache() = default;
    ArtCache(std::string folder, uint64_t version);

    bool On() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }

    enum class Found { Hit, Missing, Stale, Damaged };
    // Fills `out` (its name is the caller's) on a hit; `why` says what was wrong with a Stale or
    // Damaged file.
    Found LoadTexture(std::string_view key, Texture& out, std::string& why) const;
    Found LoadClip(std::string_view key, AudioClip& out, std::string& why) const;
    bool StoreTexture(std::string_view key, const Texture& texture, std::string& why) const;
    bool StoreClip(std::string_view key, const AudioClip& clip, std::string& why) const;

    // The file that holds `key`.
    std::string PathFor(std::string_view key) const;

    // FNV-1a, 64 bits: the file names.
    static uint64_t Hash(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);
    // The payloads' checksum: FNV-1a's steps a word at a time.
    static uint64_t Checksum(const uint8_t* data, size_t size);

    // A file larger than this is damaged, not read.
    static constexpr size_t kMaxFile = 64u << 20;

  private:
    // The whole file in `bytes`, its payload from `payloadAt`.
    Found Load(std::string_view key, char kind, std::vector<uint8_t>& bytes, size_t& payloadAt,
               std::string& why) const;
    bool Store(std::string_view key, char kind, const std::vector<uint8_t>& payload,
               std::string& why) const;

    std::string folder_;
    uint64_t version_ = 0;
};

}  // namespace eng
