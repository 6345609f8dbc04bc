#pragma once
// The event trace of one run (window or headless) written to a file or stdout; while it is
// open, log lines go into it instead of to stderr.

#include <cstdio>
#include <memory>
#include <string>

namespace app {

class TraceSession {
  public:
    // `target` is a file name, "-" for stdout, or empty for no trace. False with a message in
    // `error` when the file cannot be written.
    bool Open(const std::string& target, std::string& error);
    ~TraceSession();

  private:
    struct FileCloser {
        void operator()(FILE* f) const {
            if (f && f != stdout) std::fclose(f);
        }
    };
    std::unique_ptr<FILE, FileCloser> file_;
    int sink_ = 0;
};

}  // namespace app
