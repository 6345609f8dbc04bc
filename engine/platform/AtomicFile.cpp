#include "engine/platform/AtomicFile.h"

#include "engine/platform/Persistence.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}
int& LinkError() {
    static int error = 0;
    return error;
}
int Link(const std::string& from, const std::string& to) {
    if (LinkError() != 0) {
        errno = LinkError();
        return -1;
    }
    return ::link(from.c_str(), to.c_str());
}
// The errors of a file system that has no hard links at all (EMLINK: emscripten's).
bool NoHardLinks(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
           error == ENOSYS;
}
std::optional<AtomicFile::Step>& Failure() {
    static std::optional<AtomicFile::Step> step;
    return step;
}
void At(AtomicFile::Step step) {
    if (Hook()) Hook()(step);
}
// True (with errno set) when the test seam makes the call leading to `step` fail.
bool Fails(AtomicFile::Step step) {
    if (Failure() != step) return false;
    errno = EIO;
    return true;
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
std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// Temporary files are "<name>.tmp-" and six characters of mkstemp's choosing.
constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempSuffix = 6;

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        size_t n = std::min(AtomicFile::kChunk, data.size() - done);
        if (Fails(AtomicFile::Step::Chunk)) return false;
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

// Writes `data` to a new temporary file beside `path` and syncs it; its name goes to `tmp`.
bool WriteTemp(const std::string& path, std::string_view data, std::string& tmp,
               std::string& error) {
    tmp = path + kTempMark + std::string(kTempSuffix, 'X');
    // mkostemp opens with O_EXCL under a name no other writer holds, mode 0600.
    int fd = Fails(AtomicFile::Step::Opened) ? -1 : ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot create", path + kTempMark + "*");
        return false;
    }
    At(AtomicFile::Step::Opened);
    if (!WriteAll(fd, data)) {
        error = Errno("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    At(AtomicFile::Step::Written);
    if (Fails(AtomicFile::Step::Synced) || ::fsync(fd) != 0) {
        error = Errno("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    At(AtomicFile::Step::Synced);
    if (::close(fd) != 0) {
        error = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Without this a rename or a new name may not survive a power cut.
bool SyncFolderOf(const std::string& path, std::string& error) {
    const std::string folder = FolderOf(path);
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = dfd >= 0 && !Fails(AtomicFile::Step::FolderSynced) && ::fsync(dfd) == 0;
    // Some file systems cannot sync a folder at all (EINVAL); there is nothing more to do.
    if (!ok && dfd >= 0 && errno == EINVAL) ok = true;
    if (!ok) error = Errno("cannot sync the folder of", path);
    if (dfd >= 0) ::close(dfd);
    return ok;
}
}  // namespace

void AtomicFile::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

void AtomicFile::SetFailure(std::optional<Step> step) {
    Failure() = step;
}

void AtomicFile::SetLinkError(int error) {
    LinkError() = error;
}

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string& error) {
    std::string tmp;
    if (!WriteTemp(path, data, tmp, error)) return false;
    if (Fails(Step::Renamed) || ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot rename over", path);
        ::unlink(tmp.c_str());
        return false;
    }
    At(Step::Renamed);
    const bool synced = SyncFolderOf(path, error);
    At(Step::FolderSynced);
    // The new contents are in place even when the folder would not sync.
    Persistence::Written(path);
    return synced;
}

AtomicFile::CreateStatus AtomicFile::Create(const std::string& path, std::string_view data,
                                            std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return CreateStatus::Exists;
    std::string tmp;
    if (!WriteTemp(path, data, tmp, error)) return CreateStatus::Failed;
    // A hard link makes the name appear with the whole contents, and fails if it exists.
    if (Link(tmp, path) == 0) {
        ::unlink(tmp.c_str());
        const bool synced = SyncFolderOf(path, error);
        Persistence::Written(path);
        return synced ? CreateStatus::Created : CreateStatus::Failed;
    }
    const int linkError = errno;
    ::unlink(tmp.c_str());
    if (linkError == EEXIST) return CreateStatus::Exists;
    if (!NoHardLinks(linkError)) {
        errno = linkError;
        error = Errno("cannot create", path);
        return CreateStatus::Failed;
    }
    // No hard links here (FAT-like storage, the browser's): an exclusive create, written in
    // one go.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return CreateStatus::Exists;
        error = Errno("cannot create", path);
        return CreateStatus::Failed;
    }
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = Errno("cannot write", path);
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return CreateStatus::Failed;
    }
    const bool synced = SyncFolderOf(path, error);
    Persistence::Written(path);
    return synced ? CreateStatus::Created : CreateStatus::Failed;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& path, size_t maxBytes, std::string& out,
                                        std::string& error) {
    out.clear();
    const std::string notRegular = "not a regular file: '" + path + "'";
    const std::string tooLarge =
        "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
    // Look before opening: opening a FIFO for reading waits for a writer, for ever.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Errno("cannot open", path);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notRegular;
        return ReadStatus::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = tooLarge;
        return ReadStatus::TooLarge;
    }
    // Non-blocking in case the file was swapped for a FIFO since; checked again once open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Errno("cannot open", path);
        return ReadStatus::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = notRegular;
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = tooLarge;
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
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The file may grow while we read it.
        if (out.size() > maxBytes) {
            error = tooLarge;
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

void AtomicFile::RemoveLeftovers(const std::string& path) {
    const std::string prefix = NameOf(path) + kTempMark;
    DIR* dir = ::opendir(FolderOf(path).c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + kTempSuffix &&
            name.compare(0, prefix.size(), prefix) == 0)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace eng
