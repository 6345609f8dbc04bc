/*
 * Sends trace events to a file or stdout and turns log lines into "log" events of that trace while
 * it is open; destruction undoes both.
 */
#include "app/TraceSession.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace app {

bool TraceSession::Open(const std::string& target, std::string& error) {
    if (target.empty()) return true;
    if (target == "-") {
        file_.reset(stdout);
    } else {
        file_.reset(std::fopen(target.c_str(), "w"));
        if (!file_) {
            error = "cannot write trace '" + target + "'";
            return false;
        }
    }
    FILE* f = file_.get();
    eng::Trace::Open([f](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
    });
    eng::LogRouter::SetStderr(false);
    sink_ = eng::LogRouter::AddSink(
        [](std::string_view l) { eng::TraceEvent("log").Add("text", l).Emit(); });
    return true;
}

TraceSession::~TraceSession() {
    // The order matters: the sink emits into the trace, and the trace writes through a raw file
    // pointer, which `file_` closes after this body.
    if (sink_) eng::LogRouter::RemoveSink(sink_);
    if (file_) {
        eng::Trace::Close();
        eng::LogRouter::SetStderr(true);
        std::fflush(file_.get());
    }
}

}  // namespace app
