#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {
AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}
void At(AtomicFile::Step step) {
    if (Hook()) Hook()(step);
}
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
        size_t n = std::min(AtomicFile::kChunk, data.size() - done);
        ssize_t w = ::write(fd, data.data() + done, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
        At(AtomicFile::Step::Chunk);
    }
    return true;
}
}  // namespace

void AtomicFile::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string& error) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", tmp);
        return false;
    }
    At(Step::Opened);
    if (!WriteAll(fd, data)) {
        error = Errno("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    At(Step::Written);
    if (::fsync(fd) != 0) {
        error = Errno("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    At(Step::Synced);
    if (::close(fd) != 0) {
        error = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot rename over", path);
        ::unlink(tmp.c_str());
        return false;
    }
    At(Step::Renamed);
    // Without this the rename itself may not survive a power cut.
    const std::string folder = FolderOf(path);
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    At(Step::FolderSynced);
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& path, size_t maxBytes, std::string& out,
                                        std::string& error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Errno("cannot open", path);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: '" + path + "'";
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The file may grow while we read it.
        if (out.size() > maxBytes) {
            error = "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace eng
