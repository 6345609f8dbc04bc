/*
 * Finds localization keys written as literals in C++ source text and reports each with its line.
 * ScanSource runs the Lexer over the whole text, joins adjacent string literals and then walks the
 * tokens, looking for lookup calls, values given to localizationKey and braced key tables. For
 * calls and tables, CollectValues picks the literals that stand as plain values. Matching rests on
 * token patterns alone, with no knowledge of types, scopes or macros, so a listed name counts
 * wherever it appears. Visible renders a key for messages.
 */
#include "SourceKeyScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace keyscan {

namespace {

// Other covers numbers and character literals. They stay in the token list so that what stands on
// either side of them is not taken for neighbours.
enum class Kind { Identifier, String, Punct, Other };

struct Token {
    Kind kind;
    std::string text;  // a string token holds its decoded value
    // The line on which the token starts, even when a raw string runs over several lines.
    int line;
};

// Bytes from 0x80 up count as letters, which keeps UTF-8 names in one token. The cast is needed
// because char may be signed, and such bytes would then compare as negative.
bool IsIdentStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || u >= 0x80;
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
// Gives -1 for anything that is not a hex digit, which the escape loops use as their stop.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Splits source text into tokens, dropping blanks, comments and preprocessor lines. It keeps only
// a view of the text, which must outlive it, while the tokens own their strings. One object serves
// for one Run(), since the cursor ends at the end of the text and the tokens are moved out.
class Lexer {
  public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Token> Run() {
        bool lineStart = true;  // only blanks since the last line break
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                continue;
            }
            // A joined line leaves lineStart as it was, so a '#' after the join is judged by what
            // stood before it.
            if (Splice()) continue;
            if (c == '/' && Peek(1) == '/') {
                SkipLine();
                continue;
            }
            if (c == '/' && Peek(1) == '*') {
                // lineStart stays true across a comment, so a directive that follows a comment on
                // its line is still recognised.
                SkipBlockComment();
                continue;
            }
            if (c == '#' && lineStart) {
                // Skipping the whole directive keeps the file names of includes and the bodies of
                // macros from being read as strings.
                SkipLine();
                continue;
            }
            lineStart = false;
            if (IsIdentStart(c)) {
                Identifier();
            } else if ((c >= '0' && c <= '9') || (c == '.' && Peek(1) >= '0' && Peek(1) <= '9')) {
                Number();
            } else if (c == '"') {
                ++i_;
                String(false);
            } else if (c == '\'') {
                ++i_;
                CharLiteral();
            } else {
                Punct();
            }
        }
        return std::move(tokens_);
    }

  private:
    // Past the end this gives '\0', so callers can look ahead without testing the length.
    char Peek(size_t ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }

    // A backslash ending a line joins it to the next.
    bool Splice() {
        if (s_[i_] != '\\') return false;
        size_t j = i_ + 1;
        if (j < s_.size() && s_[j] == '\r') ++j;
        if (j < s_.size() && s_[j] == '\n') {
            i_ = j + 1;
            ++line_;
            return true;
        }
        return false;
    }

    // Stops at the line break without consuming it, so that Run() counts the line and sets
    // lineStart. A backslash at the end carries the comment or directive on to the next line.
    void SkipLine() {
        while (i_ < s_.size() && s_[i_] != '\n') {
            if (Splice()) continue;
            ++i_;
        }
    }

    void SkipBlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && Peek(1) == '/')) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
        // An unclosed comment runs to the end of the text, and the limit keeps the cursor from
        // passing it.
        i_ = std::min(i_ + 2, s_.size());
    }

    void Identifier() {
        const size_t start = i_;
        while (i_ < s_.size() && IsIdentChar(s_[i_]))
            ++i_;
        const std::string_view word = s_.substr(start, i_ - start);
        const char next = i_ < s_.size() ? s_[i_] : '\0';
        // Encoding prefixes of literals, then R for a raw string.
        const bool raw = !word.empty() && word.back() == 'R';
        // For u8R the last letter marks a raw string and "u8" is left as the encoding; for a plain
        // R the encoding is empty. A name such as FooR leaves "Foo", which is no prefix, so it
        // stays an identifier and the quote starts a token of its own.
        const std::string_view encoding = raw ? word.substr(0, word.size() - 1) : word;
        const bool prefix = encoding.empty() || encoding == "L" || encoding == "u" ||
                            encoding == "U" || encoding == "u8";
        if (next == '"' && prefix && !word.empty()) {
            ++i_;
            String(raw);
            return;
        }
        if (next == '\'' && prefix && !raw && !word.empty()) {
            ++i_;
            CharLiteral();
            return;
        }
        tokens_.push_back({Kind::Identifier, std::string(word), line_});
    }

    // Takes the whole number as one token without checking it. A sign belongs to it only straight
    // after an exponent letter, as in 1e-5.
    void Number() {
        const size_t start = i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if ((c == '+' || c == '-') && i_ > start &&
                (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' || s_[i_ - 1] == 'p' ||
                 s_[i_ - 1] == 'P')) {
                ++i_;
            } else if (c == '\'' && IsIdentChar(Peek(1))) {
                // Without this step the quote would open a character literal and swallow the code
                // after it.
                i_ += 2;  // digit separator: 12'250
            } else if (IsIdentChar(c) || c == '.') {
                ++i_;
            } else {
                break;
            }
        }
        tokens_.push_back({Kind::Other, std::string(s_.substr(start, i_ - start)), line_});
    }

    // After the opening quote.
    void String(bool raw) {
        // Saved first, because a raw string or a joined line moves line_ on before the token is
        // stored.
        const int line = line_;
        std::string value;
        if (raw) {
            // The text up to '(' is the delimiter: R"x(a)x" closes at )x", so a plain )" inside
            // the value does not end it. With no '(' left, the rest of the text is dropped without
            // a token.
            const size_t open = s_.find('(', i_);
            if (open == std::string_view::npos) {
                i_ = s_.size();
                return;
            }
            const std::string close = ")" + std::string(s_.substr(i_, open - i_)) + "\"";
            const size_t end = s_.find(close, open + 1);
            const size_t stop = end == std::string_view::npos ? s_.size() : end;
            // Raw text is copied as it stands, with no escapes decoded. If the closing sequence is
            // missing, the value runs to the end of the text.
            value = std::string(s_.substr(open + 1, stop - open - 1));
            for (char c : value)
                line_ += c == '\n' ? 1 : 0;
            i_ = std::min(stop + close.size(), s_.size());
        } else {
            // An unclosed string ends at the line break, which is left for Run() to count, so the
            // damage stays on one line.
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
                if (s_[i_] == '\\') {
                    // Joining comes before decoding, since a backslash at the end of a line adds
                    // nothing to the value.
                    if (Splice()) continue;
                    Escape(value);
                } else {
                    value += s_[i_++];
                }
            }
            if (i_ < s_.size() && s_[i_] == '"') ++i_;
        }
        // A user-defined suffix ("text"s, "text"sv) belongs to the literal.
        while (i_ < s_.size() && IsIdentChar(s_[i_]))
            ++i_;
        tokens_.push_back({Kind::String, std::move(value), line});
    }

    // At the backslash of an escape inside a string.
    void Escape(std::string& out) {
        ++i_;
        if (i_ >= s_.size()) return;
        const char c = s_[i_++];
        switch (c) {
            case 'n':
                out += '\n';
                return;
            case 't':
                out += '\t';
                return;
            case 'r':
                out += '\r';
                return;
            case 'a':
                out += '\a';
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'v':
                out += '\v';
                return;
            case 'x': {
                uint32_t v = 0;
                // A hex escape takes as many digits as follow, and the low eight bits are kept.
                while (i_ < s_.size() && HexValue(s_[i_]) >= 0)
                    v = (v << 4) | static_cast<uint32_t>(HexValue(s_[i_++]));
                out += static_cast<char>(v & 0xFF);
                return;
            }
            case 'u':
            case 'U': {
                // At most four digits follow u and eight follow U; fewer are accepted if another
                // character comes first.
                const int digits = c == 'u' ? 4 : 8;
                uint32_t v = 0;
                for (int k = 0; k < digits && i_ < s_.size() && HexValue(s_[i_]) >= 0; ++k)
                    v = (v << 4) | static_cast<uint32_t>(HexValue(s_[i_++]));
                AppendUtf8(out, v);
                return;
            }
            default:
                break;
        }
        if (c >= '0' && c <= '7') {
            // An octal escape has up to three digits, this one and two more: \101 gives 1, then 8,
            // then 65, the letter A.
            uint32_t v = static_cast<uint32_t>(c - '0');
            for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                v = v * 8 + static_cast<uint32_t>(s_[i_++] - '0');
            out += static_cast<char>(v & 0xFF);
            return;
        }
        out += c;  // \\ \" \' \? and anything unknown
    }

    void CharLiteral() {
        // A backslash and the character after it are passed together, so '\'' does not end at its
        // middle quote. The step may pass the end of the text, hence the bounds test that follows.
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n')
            i_ += s_[i_] == '\\' ? 2 : 1;
        if (i_ < s_.size() && s_[i_] == '\'') ++i_;
        // The token's text is only a placeholder; the value of a character literal is not needed.
        tokens_.push_back({Kind::Other, "'", line_});
    }

    void Punct() {
        static constexpr std::array<std::string_view, 16> kPairs = {
            "::", "->", "==", "!=", "<=", ">=", "+=", "-=",
            "*=", "/=", "&&", "||", "++", "--", "<<", ">>"};
        // Pairs are tried before single characters, so "==" is never taken for the "=" of an
        // assignment, nor "+=" for a plain "+".
        for (std::string_view p : kPairs) {
            if (s_.substr(i_, 2) == p) {
                tokens_.push_back({Kind::Punct, std::string(p), line_});
                i_ += 2;
                return;
            }
        }
        tokens_.push_back({Kind::Punct, std::string(1, s_[i_]), line_});
        ++i_;
    }

    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
    std::vector<Token> tokens_;
};

// Adjacent literals are one literal.
std::vector<Token> JoinStrings(std::vector<Token> tokens) {
    // "a" "b" becomes one token "ab" with the line of its first part. Comments are already gone by
    // now, so literals separated only by a comment are joined too.
    std::vector<Token> out;
    for (Token& t : tokens) {
        if (t.kind == Kind::String && !out.empty() && out.back().kind == Kind::String)
            out.back().text += t.text;
        else
            out.push_back(std::move(t));
    }
    return out;
}

bool Is(const std::vector<Token>& t, size_t i, std::string_view punct) {
    // Callers may pass i - 1 with i at 0: the index wraps to the largest size_t and fails the
    // bounds test, so the answer is false.
    return i < t.size() && t[i].kind == Kind::Punct && t[i].text == punct;
}
bool IsWord(const std::vector<Token>& t, size_t i, std::string_view word) {
    return i < t.size() && t[i].kind == Kind::Identifier && t[i].text == word;
}

// The index of the bracket closing the one at `open`, or t.size().
size_t Closing(const std::vector<Token>& t, size_t open) {
    // Expects a bracket at `open`, which brings the depth to 1. All three kinds share one counter,
    // so nested brackets of other kinds are passed over, but their kinds are not matched against
    // each other. Angle brackets do not count.
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != Kind::Punct) continue;
        const std::string& p = t[i].text;
        if (p == "(" || p == "{" || p == "[") ++depth;
        if (p == ")" || p == "}" || p == "]") {
            if (--depth == 0) return i;
        }
    }
    return t.size();
}

// Calls whose literals are keys; and the conversions a key may pass through on its way there.
constexpr std::array<std::string_view, 5> kLookups = {"LocalizedString", "SetValue", "Show",
                                                      "ShowAllWarning", "LocalizationKey"};
// Only the identifier just before the parenthesis is compared, so std::string("key") is covered by
// "string".
constexpr std::array<std::string_view, 3> kTransparent = {"string", "string_view",
                                                          "LocalizationKey"};
// Types whose braced initialisers list keys.
constexpr std::array<std::string_view, 3> kTables = {"LocalizationKeyTable", "LoadoutItemInfo",
                                                     "LoadoutItemList"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& words, std::string_view w) {
    for (std::string_view x : words)
        if (x == w) return true;
    return false;
}

// The literals between `begin` and `end` (exclusive) that stand as values: not passed to a
// call inside the range (other than a conversion), and not an operand of "+" (a key built at
// run time is no literal key).
void CollectValues(const std::vector<Token>& t, size_t begin, size_t end,
                   std::vector<FoundKey>& out) {
    // In the arguments of Show("Title", Format("x"), string("y")), "Title" is taken with nothing
    // open, Format pushes true and hides "x", and string pushes false, so "y" is taken.
    std::vector<bool> opaque;  // per open bracket: inside some other call's arguments
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t[i];
        if (tok.kind == Kind::Punct) {
            const std::string& p = tok.text;
            if (p == "(") {
                // A parenthesis that does not follow an identifier only groups and hides nothing
                // by itself.
                const bool call = i > 0 && t[i - 1].kind == Kind::Identifier;
                const bool conversion = call && OneOf(kTransparent, t[i - 1].text);
                // A bracket inside a hidden one is hidden as well, even when it is a conversion,
                // so looking at the top entry is enough.
                opaque.push_back((!opaque.empty() && opaque.back()) || (call && !conversion));
            } else if (p == "{") {
                // A body (lambda, function) holds statements, not values.
                const bool body = Is(t, i - 1, ")") || Is(t, i - 1, "]");
                opaque.push_back((!opaque.empty() && opaque.back()) || body);
            } else if (p == "[") {
                // Square brackets hide nothing themselves but pass on the state around them, so
                // that each closing bracket has an entry to remove.
                opaque.push_back(!opaque.empty() && opaque.back());
            } else if ((p == ")" || p == "}" || p == "]") && !opaque.empty()) {
                opaque.pop_back();
            }
            continue;
        }
        if (tok.kind != Kind::String) continue;
        if (!opaque.empty() && opaque.back()) continue;
        // For the first token i - 1 wraps around, which Is() answers with false.
        if (Is(t, i - 1, "+") || Is(t, i + 1, "+") || Is(t, i + 1, "+=")) continue;
        out.push_back({tok.text, tok.line});
    }
}

}  // namespace

std::vector<FoundKey> ScanSource(std::string_view source) {
    const std::vector<Token> t = JoinStrings(Lexer(source).Run());
    // Keys are added as their patterns are met and are not made unique, so the same key can appear
    // more than once.
    std::vector<FoundKey> out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Kind::Identifier) continue;
        const std::string& word = t[i].text;

        // LocalizedString("key"), dialog->Show("title", "message", ...), LocalizationKey("key").
        if (OneOf(kLookups, word) && Is(t, i + 1, "(")) {
            CollectValues(t, i + 2, Closing(t, i + 1), out);
            // Only the name is passed, not its arguments, so a LocalizedString("k") inside
            // Show(...) is met in its own turn. The outer call treats it as some other call and
            // leaves "k" to it.
            continue;
        }

        // label->localizationKey = "key"; .localizationKey = "key"; localizationKey{"key"}.
        if (word == "localizationKey" && (Is(t, i + 1, "=") || Is(t, i + 1, "{")) &&
            i + 2 < t.size() && t[i + 2].kind == Kind::String) {
            // Only a literal directly after the sign counts. A comparison with == does not get
            // here, because the lexer makes it a single token.
            out.push_back({t[i + 2].text, t[i + 2].line});
            continue;
        }

        // LocalizationKeyTable<3> kTexts = {...}; LoadoutItemInfo{...};
        // std::array<LoadoutItemInfo, 2> items{{...}}; handGearInfos = {...}.
        const bool table = OneOf(kTables, word) && !IsWord(t, i - 1, "struct") &&
                           !IsWord(t, i - 1, "class") && !IsWord(t, i - 1, "using");
        // The length test asks for at least one character before "Infos", so the bare word is no
        // list.
        const bool list = word.size() > 5 && word.ends_with("Infos") &&
                          (Is(t, i + 1, "{") || (Is(t, i + 1, "=") && Is(t, i + 2, "{")));
        if (table || list) {
            // Looks for the brace that opens the initialiser, passing template arguments, the
            // variable's name and "=". A ";" or a parenthesis comes first where the type is only
            // declared or used as a parameter, and then nothing is collected.
            size_t j = i + 1;
            while (j < t.size() && !Is(t, j, "{") && !Is(t, j, ";") && !Is(t, j, "(") &&
                   !Is(t, j, ")"))
                ++j;
            // The range includes both outer braces, so the entry pushed for the first is removed
            // by the last. If the brace is never closed, the limit keeps the range within the
            // tokens.
            if (Is(t, j, "{")) CollectValues(t, j, std::min(Closing(t, j) + 1, t.size()), out);
        }
    }
    return out;
}

// Quotes a key so that line breaks, tabs and quotes in it can be seen. Backslashes are copied
// unchanged, so the result is for reading and cannot be turned back into the key with certainty.
std::string Visible(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

}  // namespace keyscan
