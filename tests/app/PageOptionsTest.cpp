// A web page's options from its address: only the page's few names, plain
// values, nothing that could become a file or a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PageOptions.h"

namespace {

TEST(PageOptionsTest, TheQueryStringBecomesCheckedArguments) {
  struct Case {
    const char* query;
    std::vector<std::string> arguments;
    size_t refused;
  } cases[] = {
      {"?level=4&seed=3&ads=off", {"--level=4", "--seed=3", "--ads=off"}, 0},
      {"level=classic", {"--level=classic"}, 0},  // the '?' may be left off
      {"", {}, 0},
      {"?", {}, 0},
      {"?&&level=2&", {"--level=2"}, 0},  // empty parts are nothing
      {"?autoplay&scene=MapScene", {"--autoplay", "--scene=MapScene"}, 0},
      {"?level=%32", {"--level=2"}, 0},  // escapes are undone before the check
      // names the command line knows but a page must not set: files and folders
      {"?data-dir=/tmp&assets=/etc&log=x&input=a&record=b&screenshot=c&jewels=d&cache-dir=e",
       {},
       8},
      {"?help&headless&frames=1&width=10", {}, 4},
      {"?unknown=1", {}, 1},
      // values that are not plain letters and digits never pass
      {"?level=../../etc/passwd", {}, 1},
      {"?scene=%2Fetc", {}, 1},
      {"?seed=3;rm", {}, 1},
      {"?ads=off%00", {}, 1},
      {"?level=4+4", {}, 1},  // '+' is a space
      {"?level=%zz", {}, 1},  // a broken escape
      {"?level=%4", {}, 1},
      {"?seed=123456789012345678901234567890123", {}, 1},  // too long to be a value
      {"?level=4&level=../x&seed=1", {"--level=4", "--seed=1"}, 1},
  };
  for (const Case& c : cases) {
    app::PageQuery q = app::ReadPageQuery(c.query);
    EXPECT_EQ(q.arguments, c.arguments) << c.query;
    EXPECT_EQ(q.refused.size(), c.refused) << c.query;
  }
}

TEST(PageOptionsTest, ALeftOutPartIsNamedPrintablyAndShort) {
  app::PageQuery q = app::ReadPageQuery("?%1b%5b2Jevil" + std::string(100, 'x') + "=1");
  ASSERT_EQ(q.refused.size(), 1u);
  const std::string& why = q.refused[0];
  EXPECT_EQ(why.find('\x1b'), std::string::npos) << why;
  EXPECT_LT(why.size(), 80u) << why;
  EXPECT_NE(why.find("is not an option a page takes"), std::string::npos) << why;
}

}  // namespace
