/*
 * Answers HTTP requests on the loopback address for tests, and adds a temporary folder and a
 * polling wait. One thread accepts connections and gives each its own thread, which reads one
 * request, records it, calls the handler and sends the reply. These threads share the stop flag,
 * polled between short waits, and the request list, guarded by the mutex.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace test {

namespace {
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Waits up to `ms` for `fd` to be readable.
bool Readable(int fd, int ms) {
    // A hang-up or socket error also counts as readable, so the accept or recv that follows
    // reports it; a timeout or failed poll gives false.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // Only the accepting thread appends to connections_, so it is joined before the loop walks
    // that vector. The listening socket closes last because Serve polls it until then.
    if (thread_.joinable()) thread_.join();
    for (auto& t : connections_)
        t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Serve() {
    while (!stop_) {
        if (!Readable(listenFd_, 20)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.emplace_back([this, fd] {
            Handle(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::Handle(int fd) {
    std::string in;
    size_t headerEnd = std::string::npos;
    char buf[4096];
    // Headers, then as much body as Content-Length says.
    while (!stop_) {
        if (!Readable(fd, 20)) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
        headerEnd = in.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        size_t want = 0;
        size_t cl = in.find("Content-Length:");
        if (cl == std::string::npos) cl = in.find("content-length:");
        // A match inside the body does not count. 15 is the length of the name with its colon;
        // strtoul skips the space. With headerEnd 35 and a length of 5, reading ends at 35 + 4 + 5
        // = 44 bytes.
        if (cl != std::string::npos && cl < headerEnd)
            want = std::strtoul(in.c_str() + cl + 15, nullptr, 10);
        if (in.size() >= headerEnd + 4 + want) break;
    }
    if (stop_ || headerEnd == std::string::npos) return;
    Request r;
    size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
    r.method = in.substr(0, sp1);
    r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
    r.body = in.substr(headerEnd + 4);
    r.headers = in.substr(0, headerEnd);
    {
        // Recorded before the handler runs, so a hanging request is listed too. The lock is
        // released first, so the handler may call Requests(); handlers of separate connections can
        // run at the same time.
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
    }
    Reply reply = handler_(r);
    if (reply.hang) {
        while (!stop_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    std::string out =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t done = 0;
    while (done < out.size()) {
        // send may take only part of the data. MSG_NOSIGNAL makes a closed peer an error return
        // instead of a SIGPIPE that would end the test process.
        ssize_t w = ::send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (w <= 0) return;
        done += static_cast<size_t>(w);
    }
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gs-test-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so a last step that fulfils it still counts,
    // even when it ran past the end.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test
