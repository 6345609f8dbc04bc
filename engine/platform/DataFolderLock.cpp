#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {
struct Registry {
    std::mutex mutex;
    // Locks taken by this process, by the folder's identity (one folder has many spellings).
    std::vector<std::weak_ptr<DataFolderLock>> locks;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder) {
    std::shared_ptr<DataFolderLock> lock(new DataFolderLock(folder));
    lock->pid_ = ::getpid();
    struct stat st {};
    // No folder: nothing to write, nothing to protect.
    if (::stat(folder.c_str(), &st) != 0) return lock;
    lock->device_ = st.st_dev;
    lock->inode_ = st.st_ino;

    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    for (const auto& weak : r.locks) {
        auto held = weak.lock();
        // A forked child inherits the parent's entries; it is another process all the same.
        if (held && held->pid_ == lock->pid_ && held->device_ == lock->device_ &&
            held->inode_ == lock->inode_)
            return held;
    }

    const std::string path = Paths::Join(folder, kFileName);
    auto cannotLock = [&](const std::string& why) {
        GS_LOG_HERE("cannot lock '" + path + "' (" + why +
                    "); another running copy on this folder would go unnoticed");
    };
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        cannotLock(std::strerror(errno));
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        cannotLock("not a regular file");
        ::close(fd);
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            lock->held_ = false;
            GS_LOG_HERE("'" + folder +
                        "' is in use by another running copy of the game; this copy keeps its "
                        "settings changes in memory and leaves the analytics queue alone");
        } else {
            cannotLock(std::strerror(errno));
        }
        ::close(fd);
    } else {
        lock->fd_ = fd;
    }
    // Expired entries go; this one is found by later askers in the run.
    std::erase_if(r.locks, [](const auto& w) { return w.expired(); });
    r.locks.push_back(lock);
    return lock;
}

DataFolderLock::~DataFolderLock() {
    // Closing the file lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
