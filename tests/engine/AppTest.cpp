// Application services: outside addresses, resources and the executable's options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using namespace engine;

namespace {

// Three application services are called directly and compared with exact answers: which addresses
// reach an outside opener, which resource paths load as text, and which command lines parse or are
// refused with a given message. The address test installs an opener that appends to the list
// Opened() returns, so the opener and the test body share one static list. The option test builds
// an argument array for app::ParseOptions, which returns the options or fills an error text.
std::vector<std::string>& Opened() {
  static std::vector<std::string> v;
  return v;
}

TEST(ApplicationTest, OnlyWebAndMailAddressesAreHandedOn) {
  Application::SetUrlOpener([](const std::string& url) { Opened().push_back(url); });
  struct Case {
    const char* url;
    bool handed;
  } cases[] = {
      {"https://example.org/pelmora", true},
      {"HTTP://example.org", true},
      {"mailto:support@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"https://example.org/\nrm -rf /", false},  // no control characters
      {"", false},
  };
  LogCapture cap;
  for (auto& c : cases) {
    // Without this the list would grow over the table: the second accepted address would see a
    // size of 2 instead of 1.
    Opened().clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.handed) << c.url;
    EXPECT_EQ(Opened().size(), c.handed ? 1u : 0u) << c.url;
  }
  EXPECT_EQ(cap.Count("Refused to open address: file:///etc/passwd"), 1);
  // The opener is set through a static call, so it would otherwise stay in place for the tests
  // that follow.
  Application::SetUrlOpener(nullptr);
}

TEST(ResourcesTest, MapsLoadByPathAndAMissingOneReadsAsNone) {
  auto map = Resources::LoadText("Maps/1");
  ASSERT_TRUE(map);
  EXPECT_GT(map->size(), 63u);
  EXPECT_FALSE(Resources::LoadText("Maps/999999"));
  EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt"));  // never leaves the assets folder
  EXPECT_FALSE(Resources::LoadText(""));
}

TEST(OptionsTest, KnownOptionsParseAndMistakesAreNamed) {
  // Takes the arguments by value: argv needs writable char pointers, and they point into these
  // copies, which live until the parser has returned. The program name is counted too, so the
  // single argument "level" gives an argc of 2.
  auto parse = [](std::vector<std::string> args, std::string* err) {
    std::vector<char*> argv{const_cast<char*>("pelmora")};
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), err);
  };
  std::string err;
  auto ok = parse({"--headless", "--frames", "10", "--seed=7", "--level", "3"}, &err);
  ASSERT_TRUE(ok) << err;
  EXPECT_TRUE(ok->Has("headless"));
  EXPECT_EQ(ok->GetInt("frames"), 10);
  EXPECT_EQ(ok->GetInt("seed"), 7);
  EXPECT_EQ(ok->Get("level"), "3");
  ASSERT_TRUE(
      parse({"--autoplay", "--bot-pace", "slow", "--bot-think", "0", "--bot-mistakes=1"}, &err))
      << err;
  // A parser that wrapped large numbers would let some of these rows through: 4294967297 is 2^32 +
  // 1 and becomes 1 in 32 bits, a valid height, and 18446744073709551616 is 2^64 and becomes 0 in
  // 64 bits, a valid seed.
  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bads[] = {
      {{"--fly"}, "unknown option --fly"},
      {{"--frames"}, "--frames needs N"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"level"}, "unexpected argument 'level'"},
      // out of range: refused, never clamped to the largest value
      {{"--frames", "99999999999999999999"},
       "--frames 99999999999999999999 is out of range (0 to 1000000000000)"},
      {{"--frames=1000000000001"}, "--frames 1000000000001 is out of range (0 to 1000000000000)"},
      {{"--seed", "-1"}, "--seed -1 is out of range (0 to 9223372036854775807)"},
      {{"--seed", "18446744073709551616"},
       "--seed 18446744073709551616 is out of range (0 to 9223372036854775807)"},
      {{"--width", "0"}, "--width 0 is out of range (1 to 16384)"},
      {{"--height", "4294967297"}, "--height 4294967297 is out of range (1 to 16384)"},
      {{"--step", "2"}, "--step 2 is out of range (a number of seconds above 0 and below 1)"},
      {{"--step", "fast"}, "--step fast is out of range (a number of seconds above 0 and below 1)"},
      // the bot's pace
      {{"--autoplay", "--bot-think", "-1"},
       "--bot-think -1 is out of range (a number of seconds from 0 to 60)"},
      {{"--autoplay", "--bot-think", "nan"},
       "--bot-think nan is out of range (a number of seconds from 0 to 60)"},
      {{"--autoplay", "--bot-mistakes", "1.5"},
       "--bot-mistakes 1.5 is out of range (a fraction from 0 to 1)"},
      {{"--autoplay", "--bot-mistakes", "15%"},
       "--bot-mistakes 15% is out of range (a fraction from 0 to 1)"},
      {{"--autoplay", "--bot-pace", "human"}, "--bot-pace is fast, player or slow, not 'human'"},
      {{"--bot-pace", "player"}, "--bot-pace needs --autoplay"},
      {{"--bot-think", "2"}, "--bot-think needs --autoplay"}};
  // err is carried from row to row without being cleared, so a refusal that wrote nothing would
  // still hold the previous message and fail the comparison.
  for (auto& b : bads) {
    EXPECT_FALSE(parse(b.args, &err));
    EXPECT_EQ(err, b.error);
  }
  EXPECT_NE(app::HelpText().find("--dump-board"), std::string::npos);
}

}  // namespace
