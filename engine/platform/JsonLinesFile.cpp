#include "engine/platform/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Persistence.h"

namespace eng {

namespace {
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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

bool JsonLinesFile::Append(const std::string& path, std::string_view line, std::string& error) {
    const std::string one(line);
    return AppendAll(path, std::span<const std::string>(&one, 1), error);
}

bool JsonLinesFile::AppendAll(const std::string& path, std::span<const std::string> lines,
                              std::string& error) {
    size_t size = 0;
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            error = "a record for '" + path + "' holds a line break";
            return false;
        }
        size += line.size() + 1;
    }
    if (lines.empty()) return true;
    // Non-blocking: a FIFO in the file's place must not hold up the writer; it is refused below.
    constexpr int kFlags = O_RDWR | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    bool created = false;
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), kFlags | O_CREAT, 0600);
        created = fd >= 0;
    }
    if (fd < 0) {
        error = Errno("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: '" + path + "'";
        ::close(fd);
        return false;
    }
    std::string text;
    text.reserve(size + 1);
    // A torn last record (a crash mid-write) gets its line ended, so these stay whole.
    if (st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text += '\n';
    }
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    if (!WriteAll(fd, text)) {
        error = Errno("cannot write", path);
        // Take back whatever part of the records went out.
        if (::ftruncate(fd, st.st_size) != 0) error += " (a part of the record may remain)";
        ::close(fd);
        return false;
    }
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
        if (!line.empty()) c.lines.push_back({number, std::move(line)});
        start = end + 1;
    }
    return c;
}

}  // namespace eng
