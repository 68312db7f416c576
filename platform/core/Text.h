#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Parses an optionally signed run of decimal digits; never throws. Values beyond the int range saturate
// at its ends; text that is not a number gives `fallback` and sets ok (when given) to false.
int ParseIntSaturating(std::string_view text, int fallback = 0, bool* ok = nullptr);

// Replaces "{0}", "{1}", ... with the arguments, as the game's key templates are written
// ("Checkpoint_{0}_Unlocked").
std::string Format(std::string_view pattern, std::string_view a0);
std::string Format(std::string_view pattern, std::string_view a0, std::string_view a1);

// The local date and time as text, "2026-12-26 14:03:09", and the short date "26/12/2026".
std::string LocalDateTimeText();
std::string ShortDateText();

} // namespace platform
