#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the
// same folder, is flushed and fsynced, renamed over the target, and the folder is fsynced, so
// a reader sees either the old or the new contents, never a mix.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AtomicFile {
  public:
    // Points inside Write where a crash can happen; the fault hook sees each one.
    enum class Step { Opened, Chunk, Written, Synced, Renamed, FolderSynced };

    // Replaces `path` with `data`. On failure returns false with a reason in `error`; the old
    // file is then untouched.
    static bool Write(const std::string& path, std::string_view data, std::string& error);

    enum class ReadStatus { Ok, Missing, TooLarge, Failed };
    // Reads the whole file, refusing files larger than `maxBytes`.
    static ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out,
                           std::string& error);

    // Test seam: called at every step of every write (crash tests kill the process here).
    using FaultHook = std::function<void(Step)>;
    static void SetFaultHook(FaultHook hook);

    // Writes go out in chunks of this size, so a crash can land between two of them.
    static constexpr size_t kChunk = 4096;
};

}  // namespace eng
