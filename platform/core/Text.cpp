/*
 * Parses integers with saturation, fills numbered placeholders and formats the local clock. Each
 * Format overload chains one Replace pass per argument, and both date functions differ only in the
 * pattern they give Now. No state is kept between calls.
 */
#include "platform/core/Text.h"

#include <climits>
#include <ctime>

namespace platform {

int ParseIntSaturating(std::string_view text, int fallback, bool* ok) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = i;
    int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!saturated) {
            value = value * 10 + (text[i] - '0');
            // The limit is INT_MAX + 1 so that 2147483648 survives to be negated into INT_MIN.
            // Past it, digits are only skipped, so value cannot overflow however long the run is.
            if (value > static_cast<int64_t>(INT_MAX) + 1) saturated = true;
        }
    }
    size_t end = i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // A missing digit ("", "-") or anything but blanks after the digits ("12x") fails; " 42 "
    // passes.
    if (end == digits || i != text.size()) {
        if (ok) *ok = false;
        return fallback;
    }
    if (ok) *ok = true;
    if (negative) return saturated || -value < INT_MIN ? INT_MIN : static_cast<int>(-value);
    return saturated || value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

namespace {
std::string Replace(std::string_view pattern, std::string_view token, std::string_view value) {
    std::string out(pattern);
    // The search resumes behind the inserted text, so a value that contains the token is not
    // expanded again and the loop ends.
    for (size_t pos = out.find(token); pos != std::string::npos; pos = out.find(token, pos + value.size()))
        out.replace(pos, token.size(), value);
    return out;
}
std::string Now(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}
} // namespace

std::string Format(std::string_view pattern, std::string_view a0) {
    return Replace(pattern, "{0}", a0);
}

std::string Format(std::string_view pattern, std::string_view a0, std::string_view a1) {
    return Replace(Replace(pattern, "{0}", a0), "{1}", a1);
}

std::string LocalDateTimeText() {
    return Now("%Y-%m-%d %H:%M:%S");
}
std::string ShortDateText() {
    return Now("%d/%m/%Y");
}

} // namespace platform
