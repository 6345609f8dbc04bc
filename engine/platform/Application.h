#pragma once
// The application as a whole: opening a web address in the system browser, and quitting.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Application {
  public:
    virtual ~Application() = default;

    // Opens `url` in the system browser. Only well-formed https:// addresses of at most 2 KiB
    // are opened: the scheme in lower case; a host that is a name (letters, digits, '-' in
    // dot-separated labels), a dotted IPv4 address or a bracketed IPv6 address; an optional
    // port 1-65535; no user info; a path, query and fragment of the characters an address
    // may hold, with well-formed percent escapes (no white space, control characters,
    // non-ASCII bytes or backslashes anywhere). Anything else is refused with a log line
    // (returns false).
    virtual bool OpenURL(std::string_view url) = 0;
    // Ends the frame loop after the current frame; the run's exit code is 0.
    virtual void Quit() = 0;

    // The address rule above; on refusal `why` says what is wrong.
    static bool IsOpenableUrl(std::string_view url, std::string& why);
    static constexpr size_t kMaxUrlBytes = 2048;

    // The run's application; when none was provided, one that records instead of opening.
    static Application& Current();
};

// Desktop application. Every open and quit goes to the trace; an address is only handed to
// the browser when one is given (the window build gives the platform backend's, which opens
// it without a shell). `Browser` returns false with the reason when it cannot open it.
class DesktopApplication : public Application {
  public:
    using Browser = std::function<bool(const std::string& url, std::string& error)>;
    explicit DesktopApplication(Browser browser = {}) : browser_(std::move(browser)) {}
    bool OpenURL(std::string_view url) override;
    void Quit() override;

  private:
    Browser browser_;
};

}  // namespace eng
