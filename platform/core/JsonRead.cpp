#include "platform/core/JsonRead.h"

#include <vector>

namespace platform {
namespace {

constexpr size_t kExcerptSide = 20; // characters quoted on each side of a fault
constexpr size_t kKeyQuote = 32;    // longest key quoted in a place
constexpr size_t kPlaceQuote = 80;  // longest place quoted

// Cuts text to at most `n` bytes without splitting a UTF-8 sequence.
std::string Clip(std::string_view s, size_t n) {
    if (s.size() <= n) return std::string(s);
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return std::string(s.substr(0, n)) + "...";
}

// A short, printable piece of the text's line around `at`; never the whole file.
std::string Excerpt(std::string_view text, size_t at) {
    at = std::min(at, text.size());
    size_t begin = at, end = at;
    while (begin > 0 && at - begin < kExcerptSide && text[begin - 1] != '\n')
        --begin;
    while (end < text.size() && end - at < kExcerptSide && text[end] != '\n')
        ++end;
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Only plain ASCII: a cut may fall inside a multi-byte character, and messages must stay valid text.
        out += c == '\t' ? ' ' : (c < 0x20 || c >= 0x7F) ? '?' : static_cast<char>(c);
    }
    return out;
}

// Byte index of the bracket that first opens nesting deeper than `limit` (strings and comments skipped).
size_t OffsetOfDepth(std::string_view t, int limit) {
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
            while (i < t.size() && t[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            size_t close = t.find("*/", i + 2);
            if (close == std::string_view::npos) return t.size();
            i = close + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return t.size();
}

// Builds the document like nlohmann's own parser, but knows where in the document it is, refuses deep
// nesting, and keeps the error instead of throwing it.
class Builder {
public:
    Json root;
    bool tooDeep = false;
    bool failed = false;
    int errorId = 0;
    size_t errorByte = 0; // characters read when the parser stopped
    std::string errorText, errorToken, errorPlace;

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(v); }
    bool string(Json::string_t& v) { return Add(std::move(v)); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(v)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& ex) {
        failed = true;
        errorId = ex.id;
        errorByte = position;
        errorText = ex.what();
        errorToken = token;
        errorPlace = NextPlace();
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::string label; // where it sits in its container: "[3]" or ".speed"
    };
    std::vector<Frame> open_;
    std::string key_;

    std::string NextLabel() const {
        if (open_.empty()) return "";
        const Json& top = *open_.back().value;
        if (top.is_array()) return "[" + std::to_string(top.size()) + "]";
        return "." + Clip(key_, kKeyQuote);
    }
    // Where the value being read goes: "objects[2].components[0].speed".
    std::string NextPlace() const {
        std::string place;
        for (const Frame& f : open_)
            place += f.label;
        place += NextLabel();
        return place.empty() || place[0] != '.' ? place : place.substr(1);
    }
    Json* Add(Json v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[key_]; // a repeated key keeps its first place and takes the last value
        slot = std::move(v);
        return &slot;
    }
    bool Open(Json container) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
            tooDeep = true;
            errorPlace = NextPlace();
            return false;
        }
        std::string label = NextLabel();
        // Only the innermost open container grows, so the pointers of those around it stay valid.
        open_.push_back({Add(std::move(container)), std::move(label)});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
};

std::string LineAndColumn(std::string_view text, size_t at) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string Place(const std::string& place) {
    if (place.empty()) return "";
    if (place.size() <= kPlaceQuote) return place + ": ";
    // The innermost steps, starting at a whole one.
    size_t from = place.find_first_of("[.", place.size() - kPlaceQuote);
    if (from == std::string::npos) from = place.size() - kPlaceQuote;
    return "..." + place.substr(from) + ": ";
}

// nlohmann's text without its prefix and without the token it last read, which can be the rest of the file.
std::string SyntaxReason(const std::string& what) {
    std::string s = what;
    if (auto pos = s.find("syntax error"); pos != std::string::npos) s = s.substr(pos);
    if (auto last = s.find("; last read: '"); last != std::string::npos) {
        auto expected = s.rfind("; expected ");
        s = s.substr(0, last) + (expected != std::string::npos && expected > last ? s.substr(expected) : "");
    }
    return s;
}

} // namespace

Json ParseJson(std::string_view text, const std::string& fileName) {
    Builder b;
    const char* begin = text.data();
    if (Json::sax_parse(begin, begin + text.size(), &b, Json::input_format_t::json, true, true))
        return std::move(b.root);
    if (b.tooDeep) {
        size_t at = OffsetOfDepth(text, kMaxJsonDepth);
        throw LoadError(fileName + ": " + LineAndColumn(text, at) + ": " + Place(b.errorPlace) +
                        "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    // The parser counts the characters it read; the fault is the last of them.
    size_t at = b.errorByte > 0 ? b.errorByte - 1 : 0;
    if (b.errorId == 406) {
        // A number too large for a double: the token is the number, which ends where the parser stopped.
        size_t start = b.errorByte >= b.errorToken.size() ? b.errorByte - b.errorToken.size() : 0;
        throw LoadError(fileName + ": " + LineAndColumn(text, start) + ": " + Place(b.errorPlace) +
                        "number out of range: " + Clip(b.errorToken, kExcerptSide));
    }
    throw LoadError(fileName + ": " + LineAndColumn(text, at) + ": malformed JSON (" +
                    SyntaxReason(b.errorText) + ") near \"" + Excerpt(text, at) + "\"");
}

} // namespace platform
