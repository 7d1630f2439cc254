// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace zel::sim {

enum class TNumberProblem { None, NotANumber, OutOfRange };

// Plain decimal digits, with a leading '-' only where negative values are allowed.
// No '+', no blanks, no empty text. Overflow counts as out of range.
TNumberProblem ParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                            std::int64_t& value);
TNumberProblem ParseUnsigned(std::string_view text, std::uint64_t& value);

} // namespace zel::sim
