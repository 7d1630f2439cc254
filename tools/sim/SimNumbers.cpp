// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimNumbers.h"

#include <charconv>

namespace zel::sim {

namespace {

// Turns text into 64-bit integers in two steps: AllDigits first settles the form, then
// std::from_chars converts and reports overflow. The caller's value is written only on success, so
// after a refusal it still holds what it held before.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

TNumberProblem ParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                            std::int64_t& value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!AllDigits(negative ? text.substr(1) : text)) return TNumberProblem::NotANumber;
    // Catches "-0" as well, which would convert to 0 and pass the range check below when min is 0.
    if (negative && min >= 0) return TNumberProblem::OutOfRange;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return TNumberProblem::OutOfRange;
    if (ec != std::errc{} || end != text.data() + text.size()) return TNumberProblem::NotANumber;
    if (v < min || v > max) return TNumberProblem::OutOfRange;
    value = v;
    return TNumberProblem::None;
}

TNumberProblem ParseUnsigned(std::string_view text, std::uint64_t& value) {
    if (!AllDigits(text)) return TNumberProblem::NotANumber;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // 18446744073709551616, one more than 64 bits hold, ends here although it is all digits.
    if (ec == std::errc::result_out_of_range) return TNumberProblem::OutOfRange;
    if (ec != std::errc{} || end != text.data() + text.size()) return TNumberProblem::NotANumber;
    value = v;
    return TNumberProblem::None;
}

} // namespace zel::sim
