#pragma once
// Small text helpers for the readers of the game's files (maps, layouts,
// progress records).
#include <optional>
#include <string_view>
#include <vector>

namespace engine::text {

// `s` without the white space at its ends.
std::string_view Trim(std::string_view s);

// The pieces of `s` between tabs and line ends (the cells of a map or a
// jewel layout), views into `s`; an empty text is one empty piece.
std::vector<std::string_view> Pieces(std::string_view s);

// The whole of `s` as a decimal int ("-" allowed, nothing else around it);
// none if it is empty, has anything else, or does not fit.
std::optional<int> ToInt(std::string_view s);

// A decimal int with one optional sign ('+' or '-') and white space around it.
std::optional<int> ParseInt(std::string_view s);

// Why a number was refused.
enum class NumberFault { None, NotANumber, OutOfRange };

// The whole of `s` as a decimal long long with one optional sign ('+' or
// '-'), nothing else around it; none if it is not such a number or does not
// fit, with the reason in `fault`.
std::optional<long long> ToLong(std::string_view s, NumberFault* fault = nullptr);

}  // namespace engine::text
