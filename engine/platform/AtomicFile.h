#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file of its
// own in the same folder (a fresh name each time, so two writers never share one), is flushed
// and fsynced, renamed over the target, and the folder is fsynced, so a reader sees either the
// old or the new contents, never a mix. Reads never open anything but a regular file, so a
// FIFO or a device in the file's place cannot block them.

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
    // file is then untouched, except when only the folder could not be synced: the new
    // contents are then in place but may not survive a power cut.
    static bool Write(const std::string& path, std::string_view data, std::string& error);

    enum class CreateStatus { Created, Exists, Failed };
    // Creates `path` holding `data` unless a file of that name exists, all at once: of two
    // processes creating the same file one gets Created, the other Exists, and a reader never
    // sees a part of it. Where the storage has no hard links (FAT, the browser's file system)
    // it is an exclusive create written in one go: still one winner, and a reader in the same
    // process (the browser's one thread) never runs between the writes.
    static CreateStatus Create(const std::string& path, std::string_view data, std::string& error);

    enum class ReadStatus { Ok, Missing, TooLarge, Failed };
    // Reads the whole file, refusing files larger than `maxBytes` and anything that is not a
    // regular file (Failed).
    static ReadStatus Read(const std::string& path, size_t maxBytes, std::string& out,
                           std::string& error);

    // Removes temporary files that writes of `path` left behind when they were cut off. Only
    // for the one process that writes `path`: another's write in progress would be lost.
    static void RemoveLeftovers(const std::string& path);

    // Test seam: called at every step of every write (crash tests kill the process here).
    using FaultHook = std::function<void(Step)>;
    static void SetFaultHook(FaultHook hook);
    // Test seam: the system call leading to `step` fails with EIO (Opened: creating the
    // temporary file, Chunk: writing, Synced: syncing it, Renamed: the rename, FolderSynced:
    // syncing the folder). nullopt ends it.
    static void SetFailure(std::optional<Step> step);
    // Test seam: Create's hard link fails with this errno, as on storage without hard links
    // (EMLINK, ENOSYS, EPERM, ...); 0 ends it.
    static void SetLinkError(int error);

    // Writes go out in chunks of this size, so a crash can land between two of them.
    static constexpr size_t kChunk = 4096;
};

}  // namespace eng
