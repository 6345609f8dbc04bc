/*
 * Turns label text with inline tags into styled runs in three passes. Tokenize cuts the source
 * into text and well-formed tags, kept as byte offsets; ParseMarkup then pairs the tags with a
 * stack of open ones, and finally walks the tokens with a stack of styles to build the runs.
 * Pairing has to finish before any run is built, because an opening tag only counts as one once
 * its end tag has been found. Rejected or unpaired tags flow back in as ordinary text.
 */
#include "engine/ui/Markup.h"

#include "engine/core/Decimal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace eng::ui {

namespace {

// Longer "tags" are plain text; this also bounds the scan after each '<'.
constexpr size_t kMaxTagLength = 64;

enum class Kind : uint8_t { Text, Open, Close };
enum class Tag : uint8_t { None, Bold, Italic, Size, Color };

// size and color carry a value only for opening tags of that sort. matched stays false until
// ParseMarkup finds the partner, and an unmatched tag is output as text.
struct Token {
    Kind kind = Kind::Text;
    Tag tag = Tag::None;
    size_t begin = 0, end = 0;  // source bytes, the brackets included for tags
    float size = 0;
    Rgba color;
    bool matched = false;
};

// Folds case byte by byte. The casts matter because tolower is undefined for negative char values,
// which bytes of UTF-8 text can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips one surrounding pair only. The length test keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    float f = 0;
    if (!ParseDecimal(v, f)) return false;
    // Zero must be refused, since a run size of 0 means the label's own font size. The finite test
    // also stops NaN, which would pass both comparisons.
    if (!std::isfinite(f) || f <= 0 || f > kMaxMarkupSize) return false;
    out = f;
    return true;
}

// Reads the inside of "<...>"; false when it is not a tag we know.
bool ReadTag(std::string_view body, Token& t) {
    bool close = !body.empty() && body.front() == '/';
    if (close) body.remove_prefix(1);
    // Without '=', eq is npos and the name is the whole body. Names are not trimmed, so "< b>"
    // stays text.
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    bool hasValue = eq != std::string_view::npos;
    t.kind = close ? Kind::Close : Kind::Open;
    if (EqualsNoCase(name, "b")) {
        t.tag = Tag::Bold;
        return !hasValue;
    }
    if (EqualsNoCase(name, "i")) {
        t.tag = Tag::Italic;
        return !hasValue;
    }
    if (EqualsNoCase(name, "size")) {
        t.tag = Tag::Size;
        // An end tag must carry no value and an opening one must have a valid one, so both
        // "</size=3>" and "<size>" are refused. On failure t may be half filled; Tokenize then
        // discards it.
        return close ? !hasValue : hasValue && ParseSize(value, t.size);
    }
    if (EqualsNoCase(name, "color")) {
        t.tag = Tag::Color;
        return close ? !hasValue : hasValue && ParseColor(Unquote(value), t.color);
    }
    return false;
}

// Text is gathered lazily: textStart marks the first byte not yet emitted, and flushText runs only
// before an accepted tag and at the end. For "a<b>c" the tokens cover bytes 0-1, 1-4 and 4-5, end
// exclusive. A refused '<' leaves textStart alone, so it joins the text around it.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t textStart = 0, i = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo <= textStart) return;
        Token t;
        t.begin = textStart;
        t.end = upTo;
        out.push_back(t);
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // The tag ends at the first '>', unless another '<' or the length limit comes first.
        size_t j = i + 1;
        // The limit lets j reach i + 65, so up to 64 characters may stand between the brackets.
        while (j < s.size() && j - i <= kMaxTagLength && s[j] != '>' && s[j] != '<')
            ++j;
        Token t;
        if (j < s.size() && s[j] == '>' && ReadTag(s.substr(i + 1, j - i - 1), t)) {
            flushText(i);
            t.begin = i;
            t.end = j + 1;
            out.push_back(t);
            i = textStart = j + 1;
        } else {
            // Steps over one byte only, so a real tag starting later in the scanned stretch is
            // still found: in "<<b>" the second '<' opens a tag.
            ++i;  // a plain '<'
        }
    }
    flushText(s.size());
    return out;
}

struct Style {
    float size = 0;
    bool hasColor = false;
    Rgba color;
    bool bold = false, italic = false;
};

}  // namespace

// Writes out only on success. Quotes are not handled here; ReadTag removes them before calling.
bool ParseColor(std::string_view value, Rgba& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        float c[4] = {1, 1, 1, 1};
        // Each pair of digits is one channel, and alpha keeps its 1 when only six are given:
        // "#ff8000" becomes 1, 128/255, 0, 1.
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},     {"blue", 0x0000ff},
        {"brown", 0xa52a2a},   {"cyan", 0x00ffff},      {"darkblue", 0x0000a0},
        {"fuchsia", 0xff00ff}, {"green", 0x008000},     {"grey", 0x808080},
        {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},    {"navy", 0x000080},
        {"olive", 0x808000},   {"orange", 0xffa500},    {"purple", 0x800080},
        {"red", 0xff0000},     {"silver", 0xc0c0c0},    {"teal", 0x008080},
        {"white", 0xffffff},   {"yellow", 0xffff00},
    };
    for (const Named& n : kNames)
        if (EqualsNoCase(value, n.name)) {
            out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                   static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f};
            return true;
        }
    return false;
}

std::vector<TextRun> ParseMarkup(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);

    // Pair tags like brackets; whatever stays unpaired is shown as typed.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (t.kind == Kind::Open) {
            open.push_back(k);
        } else if (t.kind == Kind::Close) {
            // Closes the nearest open tag of its kind; tags opened after that one and still
            // open were never closed, so they stay text.
            auto it = std::find_if(open.rbegin(), open.rend(),
                                   [&](size_t o) { return tokens[o].tag == t.tag; });
            // Nothing to close: the end tag stays unmatched and shows as text.
            if (it == open.rend()) continue;
            tokens[*it].matched = true;
            t.matched = true;
            // std::next(it).base() is the forward iterator to the matched entry itself, so it goes
            // along with everything opened after it. In "<b><i>x</b>" this drops <i> from the
            // stack unmatched, giving one bold run "<i>x".
            open.erase(std::next(it).base(), open.end());
        }
    }

    std::vector<TextRun> runs;
    // The bottom entry is the label's plain style. It is never popped, so styles.back() is valid
    // throughout.
    std::vector<Style> styles{Style{}};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Style& s = styles.back();
        TextRun r;
        r.size = s.size;
        r.hasColor = s.hasColor;
        r.color = s.hasColor ? s.color : Rgba{};
        r.bold = s.bold;
        r.italic = s.italic;
        // Merging keeps neighbouring runs different in style, even where a broken tag or an empty
        // pair split the text into several tokens.
        if (!runs.empty() && runs.back().SameStyle(r)) {
            runs.back().text.append(piece);
            return;
        }
        r.text.assign(piece);
        runs.push_back(std::move(r));
    };
    for (const Token& t : tokens) {
        std::string_view src = text.substr(t.begin, t.end - t.begin);
        if (t.kind == Kind::Text || !t.matched) {
            append(src);
        } else if (t.kind == Kind::Open) {
            // Starts from a copy of the enclosing style, so nested tags add up and popping
            // restores the outer value: in "<size=20><size=30>a</size>b</size>", a gets 30 and b
            // gets 20.
            Style s = styles.back();
            switch (t.tag) {
                case Tag::Bold:
                    s.bold = true;
                    break;
                case Tag::Italic:
                    s.italic = true;
                    break;
                case Tag::Size:
                    s.size = t.size;
                    break;
                case Tag::Color:
                    s.hasColor = true;
                    s.color = t.color;
                    break;
                case Tag::None:
                    break;
            }
            styles.push_back(s);
        } else {
            styles.pop_back();  // pairing guarantees an open style here
        }
    }
    return runs;
}

std::string JoinRuns(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs)
        out += r.text;
    return out;
}

}  // namespace eng::ui
