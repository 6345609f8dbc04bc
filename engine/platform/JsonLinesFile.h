#pragma once
// A file of records, one JSON object per line, that only ever grows at its end. A record is
// appended with one write and an fsync (and the folder is synced when the file is new), so a
// crash loses at most the record being written and leaves at most one torn last line. Readers
// hand back the whole lines and say whether a torn tail was left out; a writer that finds a torn
// tail ends it with a line break first, so the next record does not join it. Only a regular
// file is written, never through a symbolic link, and a FIFO in its place holds nothing up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonLinesFile {
  public:
    // Appends `line` (which must hold no line break) and a line break. On failure returns false
    // with a reason in `error`; what the file held before is kept, and the bytes of the record
    // that went out stay: another copy may have appended after it, so cutting the file back
    // could take that copy's records too. Readers skip the cut line; the next append ends it.
    static bool Append(const std::string& path, std::string_view line, std::string& error);
    // Appends several records with one write and one fsync (a busy writer's batch): a crash
    // leaves whole records and at most one torn last line. None is written when one of them
    // holds a line break.
    static bool AppendAll(const std::string& path, std::span<const std::string> lines,
                          std::string& error);

    struct Line {
        size_t number = 0;  // from 1
        std::string text;
    };
    struct Contents {
        enum class Status { Ok, Missing, TooLarge, Failed };
        Status status = Status::Missing;
        std::vector<Line> lines;  // empty lines left out
        // Text after the last line break: a record whose write was cut short.
        bool tornTail = false;
        size_t tornLine = 0;
        std::string error;
    };
    // Test seam: called after the file is opened and looked at, right before the write.
    static void SetBeforeWriteHook(std::function<void()> hook);

    // Reads every whole line, refusing files larger than `maxBytes`.
    static Contents Read(const std::string& path, size_t maxBytes);

    // One line as a scan hands it out: where it starts and how long it is (without its line
    // break), so a reader can come back for it.
    struct ScannedLine {
        size_t number = 0;  // from 1
        uint64_t offset = 0;
        size_t length = 0;
        std::string_view text;  // empty when the line is longer than the scan keeps
        bool tooLong = false;
    };
    struct Scan {
        Contents::Status status = Contents::Status::Missing;
        bool tornTail = false;
        size_t tornLine = 0;
        std::string error;
    };
    // Reads the file as a stream, handing each non-empty whole line to `line` in order; memory
    // stays within `maxLineBytes` whatever the file's length, and a longer line comes with
    // `tooLong` instead of its text. The file may grow meanwhile: what is there at the end of
    // the read is read.
    static Scan ForEachLine(const std::string& path, size_t maxLineBytes,
                            const std::function<void(const ScannedLine&)>& line);
};

// The same file opened again for the lines a scan found (an append-only file keeps them where
// they were).
class JsonLinesReader {
  public:
    explicit JsonLinesReader(const std::string& path);
    ~JsonLinesReader();
    JsonLinesReader(const JsonLinesReader&) = delete;
    JsonLinesReader& operator=(const JsonLinesReader&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    // The `length` bytes at `offset` into `out`; false (with Error()) when they cannot be read.
    bool ReadAt(uint64_t offset, size_t length, std::string& out);

  private:
    int fd_ = -1;
    std::string path_, error_;
};

}  // namespace eng
