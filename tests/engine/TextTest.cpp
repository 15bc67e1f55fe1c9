// The one set of number readers every file and option reader uses.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/Text.h"

namespace {

using engine::text::NumberFault;

// The same text goes through both readers because they differ in two ways: ParseInt trims, so "
// 7\t" is 7 there and refused by ToLong, and ParseInt stops at the int range, so 2147483648 passes
// only ToLong.
TEST(TextNumbers, ParseIntAndToLongTakeOneSignAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int> parseInt;  // trims, one sign
    std::optional<long long> toLong;
    // What ToLong reports. ParseInt has no such output here, so a row can hold None although its
    // parseInt is empty.
    NumberFault fault;
  };
  const Case cases[] = {
      {"5", 5, 5, NumberFault::None},
      {"+5", 5, 5, NumberFault::None},
      {"-5", -5, -5, NumberFault::None},
      {" 7\t", 7, std::nullopt, NumberFault::NotANumber},
      {"+-5", std::nullopt, std::nullopt, NumberFault::NotANumber},
      {"--5", std::nullopt, std::nullopt, NumberFault::NotANumber},
      {"", std::nullopt, std::nullopt, NumberFault::NotANumber},
      {"-", std::nullopt, std::nullopt, NumberFault::NotANumber},
      {"12a", std::nullopt, std::nullopt, NumberFault::NotANumber},
      {"2147483648", std::nullopt, 2147483648LL, NumberFault::None},
      {"9223372036854775807", std::nullopt, 9223372036854775807LL, NumberFault::None},
      {"9223372036854775808", std::nullopt, std::nullopt, NumberFault::OutOfRange},
      {"-99999999999999999999", std::nullopt, std::nullopt, NumberFault::OutOfRange},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::text::ParseInt(c.text), c.parseInt) << '"' << c.text << '"';
    // Starts afresh for each row, so a fault from the row before cannot satisfy this one.
    NumberFault fault = NumberFault::None;
    EXPECT_EQ(engine::text::ToLong(c.text, &fault), c.toLong) << '"' << c.text << '"';
    EXPECT_EQ(fault, c.fault) << '"' << c.text << '"';
  }
}

}  // namespace

// Every separator ends one piece and begins another, so n separators give n + 1 pieces: none gives
// one empty piece, and a lone tab gives two.
TEST(TextPieces, AMapTextSplitsAtTabsAndLineEndsOnly) {
  using engine::text::Pieces;
  struct Case {
    const char* text;
    std::vector<std::string_view> pieces;
  };
  const Case cases[] = {
      {"", {""}},
      {"1\t2\n3", {"1", "2", "3"}},
      {"1\t\t2", {"1", "", "2"}},  // an empty cell is a piece
      {"1 2\r\n", {"1 2\r", ""}},  // spaces and returns stay in their piece
      {"\t", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}
