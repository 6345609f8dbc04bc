#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each request with what the test's
// handler returns (or never answers), and records what it was sent.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LoopbackHttpServer {
  public:
    struct Request {
        std::string method, path, body;
        std::string headers;  // the request line and header lines as sent
    };
    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;  // keep the connection open and never answer
    };
    using Handler = std::function<Reply(const Request&)>;

    // Starts listening on a free port; Port() is 0 when that failed.
    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests() const;

  private:
    void Serve();
    void Handle(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Steps `step` until `done` holds or `seconds` of wall time pass (tests against real I/O).
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step,
             double seconds = 5.0);

}  // namespace test
