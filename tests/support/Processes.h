#pragma once
// Helpers for tests that run other processes: child processes that report an exit code,
// one-shot gates (pipes) that let one process wait for another to reach a point, and a shell
// command's output and exit code.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace test {

// A pipe one process opens and another waits on. Made before the fork; both sides use it.
class Gate {
  public:
    Gate() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Gate() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void Open(const std::string& message = "x") {
        size_t done = 0;
        while (done < message.size()) {
            ssize_t n = ::write(fds_[1], message.data() + done, message.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // Reads `bytes` bytes (blocks until they come); empty when the writer went away.
    std::string Wait(size_t bytes = 1) {
        std::string out(bytes, '\0');
        size_t done = 0;
        while (done < bytes) {
            ssize_t n = ::read(fds_[0], out.data() + done, bytes - done);
            if (n <= 0) return {};
            done += static_cast<size_t>(n);
        }
        return out;
    }

  private:
    int fds_[2];
};

// Runs `body` in a forked child that exits with its result; `seconds` bounds a child that
// hangs (it is killed by SIGALRM).
inline pid_t Spawn(const std::function<int()>& body, unsigned seconds = 60) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    return pid;
}

// The child's exit code; -1 when it was killed or could not be waited for.
inline int ExitCode(pid_t pid) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the child has ended, without waiting for it; its exit code then goes to `code`
// (-1 when it was killed). Once true, the child is gone: do not ask again.
inline bool Ended(pid_t pid, int& code) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return false;
    code = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// What a shell command printed and its exit code (-1 when it did not run or end normally).
struct ShellResult {
    int code = -1;
    std::string out;
};

// Runs `command` through the shell and reads its standard output, its errors too unless
// `withErrors` is false (when the output is read as data).
inline ShellResult Shell(const std::string& command, bool withErrors = true) {
    ShellResult r;
    FILE* p = ::popen((withErrors ? command + " 2>&1" : command).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
