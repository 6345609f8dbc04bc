#pragma once
// Checks that stay on in every build, and log lines that name their place by themselves.
//
//   GS_CHECK(cond)      an internal fault: logs the condition with file and line, then aborts,
//                       in release, test and sanitizer builds alike (NDEBUG does not turn it
//                       off, unlike assert).
//   GS_LOG_HERE(text)   a fail-soft line "Class::Method(): text", the place taken from the
//                       enclosing function, so the name in the line cannot drift from the code
//                       (in a lambda, the function that holds it).
//   GS_GUARD(cond, text)               when cond is false: that line, then return.
//   GS_GUARD_OR(cond, fallback, text)  when cond is false: that line, then return fallback.
//   GS_HERE(text)       the same "Class::Method(): text" as a string, for an error that a
//                       caller logs or shows.
//   GS_CALLER           "Class::Method", for a helper that names its caller in its line.

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace eng::detail {

// "Class::Method" from a compiler's pretty function name such as
// "void eng::ui::Image::SetFillAmount(float)": the name before the parameter list, its last two
// parts. A layer's namespace ("eng", "ui", "app", "scene") or an anonymous one is left out, so a
// free function there reads "LoadCatalogue", while "Paths::DataFolder" or "art::PaintFlag" keep
// theirs. Inside a lambda it is the enclosing function's name.
// Namespaces that hold a whole layer say nothing about the place; "art::" or "make::" do.
constexpr bool UmbrellaScope(std::string_view scope) {
    return scope == "eng" || scope == "ui" || scope == "app" || scope == "scene" ||
           scope == "detail" || scope.starts_with("{anonymous") || scope.starts_with("(anonymous");
}
constexpr bool AnonymousAt(std::string_view s, size_t i) {
    return s.substr(i).starts_with("(anonymous");
}
constexpr std::string_view Place(std::string_view pretty) {
    size_t open = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == '(' && depth == 0) {
            if (AnonymousAt(pretty, i)) {  // clang's "(anonymous namespace)"
                i = pretty.find(')', i);
                if (i == std::string_view::npos) return pretty;
                continue;
            }
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos) return pretty;
    size_t start = open;
    depth = 0;
    while (start > 0) {
        const char c = pretty[start - 1];
        if (c == '>' || c == ')') ++depth;
        if (c == '<' || c == '(') --depth;
        if (c == ' ' && depth == 0) break;
        --start;
    }
    std::string_view name = pretty.substr(start, open - start);
    // clang writes "Director *UIManager::DirectorFor(...)": the mark is the return type's.
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.remove_prefix(1);
    // The last two parts, "::" at template depth 0.
    size_t cut[2] = {std::string_view::npos, std::string_view::npos};
    depth = 0;
    for (size_t i = name.size(); i-- > 1;) {
        const char c = name[i];
        if (c == '>' || c == ')') ++depth;
        if (c == '<' || c == '(') --depth;
        if (depth == 0 && c == ':' && name[i - 1] == ':') {
            if (cut[0] == std::string_view::npos) {
                cut[0] = i + 1;
            } else {
                cut[1] = i + 1;
                break;
            }
            --i;
        }
    }
    if (cut[0] == std::string_view::npos) return name;
    std::string_view scoped = cut[1] == std::string_view::npos ? name : name.substr(cut[1]);
    const std::string_view scope = scoped.substr(0, scoped.size() - (name.size() - cut[0]) - 2);
    return UmbrellaScope(scope) ? name.substr(cut[0]) : scoped;
}

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line,
                              std::string_view place);

}  // namespace eng::detail

#define GS_CHECK(cond)                                                             \
    do {                                                                           \
        if (!(cond))                                                               \
            ::eng::detail::CheckFailed(#cond, __FILE__, __LINE__,                  \
                                       ::eng::detail::Place(__PRETTY_FUNCTION__)); \
    } while (false)

#define GS_HERE(text) (std::string(::eng::detail::Place(__PRETTY_FUNCTION__)) + "(): " + (text))

#define GS_LOG_HERE(text) ::eng::Log(GS_HERE(text))

// "Class::Method" of the enclosing function, for a helper that logs on its caller's behalf
// ("Class::Method(): ..."); a view of a constant, so passing it costs nothing.
#define GS_CALLER (::eng::detail::Place(__PRETTY_FUNCTION__))

#define GS_GUARD(cond, text)   \
    do {                       \
        if (!(cond)) {         \
            GS_LOG_HERE(text); \
            return;            \
        }                      \
    } while (false)

#define GS_GUARD_OR(cond, fallback, text) \
    do {                                  \
        if (!(cond)) {                    \
            GS_LOG_HERE(text);            \
            return fallback;              \
        }                                 \
    } while (false)
