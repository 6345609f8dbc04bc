/*
 * Appends records to a file, one per line, and reads them back in three ways: the whole file at
 * once, a scan that holds one line at a time, or a single stretch of bytes by position. The scan
 * reports an offset and length for each line, which a reader can later use to fetch that line
 * again. A last line without its newline counts as torn: both line readers report it apart from
 * the records, and the next append ends it. Nothing here parses the records.
 */
#include "engine/platform/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Persistence.h"

namespace eng {

namespace {
// Reads `errno`, so it must run before any other call that may change it, such as the `::close` on
// the failure paths.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A function-local static is built on first use, so the hook can be set whatever the order of
// static initialization.
std::function<void()>& BeforeWrite() {
    static std::function<void()> hook;
    return hook;
}

// One write may take only part of the data, so this goes on from where it stopped. On false, some
// bytes may already be in the file.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

void JsonLinesFile::SetBeforeWriteHook(std::function<void()> hook) {
    BeforeWrite() = std::move(hook);
}

bool JsonLinesFile::Append(const std::string& path, std::string_view line, std::string& error) {
    const std::string one(line);
    return AppendAll(path, std::span<const std::string>(&one, 1), error);
}

bool JsonLinesFile::AppendAll(const std::string& path, std::span<const std::string> lines,
                              std::string& error) {
    // Every record is checked before the file is opened, so one bad record means that none of the
    // batch is written.
    size_t size = 0;
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            error = "a record for '" + path + "' holds a line break";
            return false;
        }
        size += line.size() + 1;
    }
    // An empty batch succeeds without creating the file.
    if (lines.empty()) return true;
    // Non-blocking: a FIFO in the file's place must not hold up the writer; it is refused below.
    constexpr int kFlags = O_RDWR | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    bool created = false;
    int fd = ::open(path.c_str(), kFlags);
    // Opening first without O_CREAT shows whether the file was missing, which decides if the
    // folder needs a sync at the end.
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), kFlags | O_CREAT, 0600);
        created = fd >= 0;
    }
    if (fd < 0) {
        error = Errno("cannot open", path);
        return false;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file examined is the one written to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: '" + path + "'";
        ::close(fd);
        return false;
    }
    std::string text;
    // The extra byte is for the newline that may have to end a torn record.
    text.reserve(size + 1);
    // A torn last record (a crash mid-write) gets its line ended, so these stay whole.
    if (st.st_size > 0) {
        char last = '\n';
        // If the file ends in `{"a":1`, the text starts with a newline and the fragment becomes a
        // line of its own. If the read fails, `last` keeps its newline and nothing is added.
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text += '\n';
    }
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    if (BeforeWrite()) BeforeWrite()();
    if (!WriteAll(fd, text)) {
        error = Errno("cannot write", path);
        // What went out stays: another copy may have appended since the size was seen, and
        // cutting back to it would take that copy's records too. Readers skip the cut line and
        // the next append ends it.
        ::close(fd);
        return false;
    }
    // From here on a false result does not mean the records are absent: they were written, but may
    // not have reached the disk.
    if (::fsync(fd) != 0) {
        error = Errno("cannot sync", path);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Errno("cannot close", path);
        return false;
    }
    if (created) {
        // A new file's name must survive a power cut too.
        int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    Persistence::Written(path);
    return true;
}

JsonLinesFile::Contents JsonLinesFile::Read(const std::string& path, size_t maxBytes) {
    Contents c;
    std::string text;
    switch (AtomicFile::Read(path, maxBytes, text, c.error)) {
        case AtomicFile::ReadStatus::Ok:
            c.status = Contents::Status::Ok;
            break;
        case AtomicFile::ReadStatus::Missing:
            c.status = Contents::Status::Missing;
            return c;
        case AtomicFile::ReadStatus::TooLarge:
            c.status = Contents::Status::TooLarge;
            return c;
        case AtomicFile::ReadStatus::Failed:
            c.status = Contents::Status::Failed;
            return c;
    }
    size_t start = 0, number = 0;
    while (start < text.size()) {
        ++number;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            c.tornTail = true;
            c.tornLine = number;
            break;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are left out but still counted, so numbers match the file.
        if (!line.empty()) c.lines.push_back({number, std::move(line)});
        start = end + 1;
    }
    return c;
}

namespace {
// Opens a file for reading: regular files only, and a FIFO in its place cannot block.
int OpenForReading(const std::string& path, JsonLinesFile::Contents::Status& status,
                   std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status = errno == ENOENT ? JsonLinesFile::Contents::Status::Missing
                                 : JsonLinesFile::Contents::Status::Failed;
        // A missing file leaves `error` empty; callers tell it by the status or add their own
        // message.
        if (errno != ENOENT) error = Errno("cannot open", path);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: '" + path + "'";
        status = JsonLinesFile::Contents::Status::Failed;
        ::close(fd);
        return -1;
    }
    status = JsonLinesFile::Contents::Status::Ok;
    return fd;
}
}  // namespace

// Memory stays bounded by the block and `maxLineBytes`, however large the file. `fn` runs while
// the file is still open.
JsonLinesFile::Scan JsonLinesFile::ForEachLine(const std::string& path, size_t maxLineBytes,
                                               const std::function<void(const ScannedLine&)>& fn) {
    Scan scan;
    const int fd = OpenForReading(path, scan.status, scan.error);
    if (fd < 0) return scan;
    constexpr size_t kBlock = 1 << 20;
    std::vector<char> block(kBlock);
    std::string pending;  // the line so far, while it fits
    size_t number = 1, length = 0;
    // `offset` is the file position of the current block, `start` that of the current line.
    uint64_t offset = 0, start = 0;
    bool tooLong = false;
    auto endLine = [&] {
        if (!pending.empty() && pending.back() == '\r') pending.pop_back();
        if (tooLong || !pending.empty()) {
            ScannedLine line;
            line.number = number;
            line.offset = start;
            // A line that fits is measured without its carriage return: "ab\r\n" gives 2. One that
            // is too long gives every byte before the newline.
            line.length = tooLong ? length : pending.size();
            line.tooLong = tooLong;
            if (!tooLong) line.text = pending;
            fn(line);
        }
        ++number;
        pending.clear();
        length = 0;
        tooLong = false;
    };
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            scan.status = Contents::Status::Failed;
            scan.error = Errno("cannot read", path);
            break;
        }
        if (got == 0) break;
        size_t from = 0;
        const auto n = static_cast<size_t>(got);
        while (from < n) {
            const char* nl =
                static_cast<const char*>(std::memchr(block.data() + from, '\n', n - from));
            const size_t to = nl ? static_cast<size_t>(nl - block.data()) : n;
            const size_t part = to - from;
            // Set only at the start of a line: one that begins at 1048570 has 6 bytes in the first
            // block, and the next block must not move its start.
            if (length == 0) start = offset + from;
            length += part;
            // The text is dropped once over the limit, but `length` goes on counting so that the
            // full size can be reported.
            if (!tooLong && length > maxLineBytes) {
                tooLong = true;
                pending.clear();
                pending.shrink_to_fit();
            }
            if (!tooLong) pending.append(block.data() + from, part);
            // The line goes on in the next block; `pending` and `length` carry over.
            if (!nl) break;
            endLine();
            from = to + 1;
        }
        offset += n;
    }
    ::close(fd);
    // Bytes left after the last newline are a torn line, which `fn` does not get. After a read
    // error this is skipped, since the end was not reached.
    if (scan.status == Contents::Status::Ok && length > 0) {
        scan.tornTail = true;
        scan.tornLine = number;
    }
    return scan;
}

// The descriptor stays open for the reader's lifetime, so later reads go to the same file even if
// its path is renamed or replaced.
JsonLinesReader::JsonLinesReader(const std::string& path) : path_(path) {
    JsonLinesFile::Contents::Status status;
    fd_ = OpenForReading(path, status, error_);
    if (fd_ < 0 && error_.empty()) error_ = "'" + path + "' is gone";
}

JsonLinesReader::~JsonLinesReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Reads by position without moving a file offset, so calls can come in any order. `out` holds the
// full length, or is empty on failure.
bool JsonLinesReader::ReadAt(uint64_t offset, size_t length, std::string& out) {
    out.resize(length);
    size_t done = 0;
    while (fd_ >= 0 && done < length) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    if (done == length) return true;
    // If the file was never opened, the constructor's message is kept.
    error_ = fd_ < 0 ? error_ : "'" + path_ + "' is shorter than it was";
    out.clear();
    return false;
}

}  // namespace eng
