/*
 * Passes each log line to stderr, unless that is off, then to the added sinks in order. The sinks
 * sit in one process-wide router, built on first use. LogCapture registers itself there and keeps
 * copies of the lines until it ends.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
struct Router {
    std::vector<std::pair<int, LogRouter::Sink>> sinks;
    int nextId = 0;
    bool toStderr = true;
};
Router& router() {
    static Router r;
    return r;
}
}  // namespace

std::string LogValue(std::string_view value) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : value) {
        if (out.size() >= kMax) break;
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x20 || b == 0x7F ? '?' : c;
    }
    if (value.size() > kMax) {
        // Drop a sequence the cut split.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        // The lead byte goes too: 63 ASCII bytes followed by a two-byte character come out as
        // those 63 bytes plus the dots.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out;
}

void Log(std::string_view line) {
    Router& r = router();
    if (r.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Index walk: a sink may add or remove sinks.
    for (size_t i = 0; i < r.sinks.size(); ++i) {
        // A copy, since a sink that adds another may reallocate the vector while it is still
        // running.
        auto sink = r.sinks[i].second;
        sink(line);
    }
}

int LogRouter::AddSink(Sink sink) {
    Router& r = router();
    int id = ++r.nextId;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void LogRouter::RemoveSink(int id) {
    auto& s = router().sinks;
    std::erase_if(s, [id](const auto& p) { return p.first == id; });
}

void LogRouter::SetStderr(bool on) {
    router().toStderr = on;
}

LogCapture::LogCapture() {
    id_ = LogRouter::AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}
LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to be gone before lines_ is destroyed.
    LogRouter::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view exact) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), exact));
}

}  // namespace eng
