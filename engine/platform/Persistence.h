#pragma once
// A hook after every durable write to the data folder (a file replaced, created, or appended
// to and synced). On the desktop the write is already on disk and nothing is set; a browser
// keeps the data folder in memory and copies it to its own storage when told, so its front
// end sets the hook and coalesces the copies.

#include <functional>
#include <string>

namespace eng {

class Persistence {
  public:
    using Hook = std::function<void(const std::string& path)>;
    // Replaces the hook (null: none). It may be called from any thread that writes files, so
    // it must only note the write and do the work later, on its own thread.
    static void SetHook(Hook hook);
    // Called by the writers once `path` is durably written.
    static void Written(const std::string& path);
};

}  // namespace eng
