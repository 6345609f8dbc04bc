#pragma once
// One running copy of the game owns its data folder: it holds an exclusive lock on a file in
// the folder for as long as it runs. A second copy started on the same folder (the desktop
// game started twice) reads the data but writes none of it: its settings changes stay in
// memory and it leaves the analytics queue alone, so the two never write over each other.

#include <sys/types.h>

#include <memory>
#include <string>

namespace eng {

class DataFolderLock {
  public:
    // The lock on `folder` for this process: the one already taken when another part of the
    // run asked first, else a fresh attempt. A folder in use by another process gives a lock
    // that is not held, with one log line saying so. Never null.
    static std::shared_ptr<DataFolderLock> Acquire(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this process may write the folder: it holds the lock, or the folder offers
    // none (a file system without locks, a lock file that cannot be made; logged), in which
    // case nothing tells two copies apart and the folder is written as before.
    bool Held() const { return held_; }
    const std::string& Folder() const { return folder_; }

    static constexpr const char* kFileName = "instance.lock";

  private:
    explicit DataFolderLock(std::string folder) : folder_(std::move(folder)) {}

    std::string folder_;
    int fd_ = -1;
    bool held_ = true;
    pid_t pid_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace eng
