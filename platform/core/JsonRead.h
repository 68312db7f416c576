#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Trace.h"

namespace platform {

// A scene, template, settings or stored file that cannot be used; the message names the file, the place
// and the key.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused while parsing: copying, printing and comparing
// documents recurse, and must never run out of stack.
inline constexpr int kMaxJsonDepth = 1024;

// Parses a document (comments allowed). Malformed text, a number beyond the range of a double and nesting
// deeper than kMaxJsonDepth throw LoadError "FILE: line L, column C: ...", naming the value's place in the
// document where there is one and quoting at most a short excerpt of the text.
Json ParseJson(std::string_view text, const std::string& fileName);

// The value as T when T can hold it: for integers a whole number within T's range (3.0 counts), for
// floating point a finite number within T's range. Nothing out of range is ever converted.
template <class T> std::optional<T> NumberAs(const Json& j) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        const auto top = static_cast<uint64_t>(Limits::max());
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u <= top) return static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if (i >= 0 ? static_cast<uint64_t>(i) <= top
                       : std::is_signed_v<T> && i >= static_cast<int64_t>(Limits::min()))
                return static_cast<T>(i);
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            // Both ends are powers of two, exact in a double: [-2^digits, 2^digits) or [0, 2^digits).
            const double end = std::ldexp(1.0, Limits::digits);
            const double start = std::is_signed_v<T> ? -end : 0.0;
            if (std::isfinite(d) && std::floor(d) == d && d >= start && d < end) return static_cast<T>(d);
        }
    } else {
        if (j.is_number()) {
            const double d = j.get<double>(); // from an integer: rounded, never undefined
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(Limits::max()))
                return static_cast<T>(d);
        }
    }
    return std::nullopt;
}

// Why NumberAs<T> gave nothing: not a (whole) number, or the range it must lie in.
template <class T> std::string NumberProblem(const Json& j) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        const bool whole = j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                                     std::floor(j.get<double>()) == j.get<double>());
        if (!whole) return "expected a whole number";
        const std::string low =
            std::is_signed_v<T> ? std::to_string(static_cast<long long>(Limits::min())) : std::string("0");
        return "whole number out of range (" + low + " to " +
               std::to_string(static_cast<unsigned long long>(Limits::max())) + ")";
    } else {
        if (!j.is_number()) return "expected a number";
        return std::string("number out of range (at most ") +
               (sizeof(T) < sizeof(double) ? "3.4e38" : "1.8e308") + " either way)";
    }
}

} // namespace platform
