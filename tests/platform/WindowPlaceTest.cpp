// The window's remembered place: read back only when whole and sensible, and
// always opened where a player can see it.
#include <gtest/gtest.h>

#include <string>

#include "platform/WindowPlace.h"

using platform::FitWindowPlace;
using platform::ParseWindowPlace;
using platform::WindowPlace;
using platform::WindowRect;

namespace {

// Round-trips one place through WindowPlaceText and ParseWindowPlace, then feeds the parser
// damaged texts and compares the exact reason it reports for each.
TEST(WindowPlaceTest, AStoredPlaceReadsBackAndADamagedOneIsRefusedWithItsReason) {
  // The negative x is deliberate: it must survive the round trip, so a sign alone is no damage for
  // x, while a width of -540 is refused below.
  WindowPlace p{{-40, 75, 600, 1000}, true};
  EXPECT_EQ(ParseWindowPlace(platform::WindowPlaceText(p)), p);

  // Each text carries one kind of damage, so the expected reason is unambiguous. An x of twenty
  // digits is reported as not a whole number, whereas 5000000 is read and then found out of range.
  // The last literal is split after \x7f because the E of ELF is a hex digit and would otherwise
  // be taken into the escape.
  struct Case {
    const char* text;
    const char* why;
  } damaged[] = {
      {"", "has no x"},
      {"x 10\ny 10\nwidth 540\nfullscreen 0\n", "has no height"},
      {"x 10\ny 10\nwidth 0\nheight 900\nfullscreen 0\n", "has a width out of range"},
      {"x 10\ny 10\nwidth -540\nheight 900\nfullscreen 0\n", "has a width out of range"},
      {"x 10\ny 10\nwidth 540\nheight 99999\nfullscreen 0\n", "has a height out of range"},
      {"x 10\ny 10\nwidth 540\nheight 100\nfullscreen 0\n", "has a height out of range"},
      {"x 10\ny 10\nwidth 5x0\nheight 900\nfullscreen 0\n",
       "has a width that is not a whole number"},
      {"x 99999999999999999999\ny 0\nwidth 540\nheight 900\nfullscreen 0\n",
       "has a x that is not a whole number"},
      {"x 5000000\ny 0\nwidth 540\nheight 900\nfullscreen 0\n", "has a x out of range"},
      {"x 10\ny 10\nwidth 540\nheight 900\nfullscreen 2\n", "has a fullscreen out of range"},
      {"x 10\ny\nwidth 540\nheight 900\nfullscreen 0\n", "has a line without a value"},
      {"\x7f"
       "ELF\x02\x01",
       "has a line without a value"},
  };
  for (const auto& c : damaged) {
    // Fresh for each text, so a reason left by the previous case cannot satisfy the comparison.
    std::string why;
    EXPECT_FALSE(ParseWindowPlace(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(WindowPlaceTest, TheWindowOpensWhollyOnAScreenWhateverWasStored) {
  // two screens side by side (usable areas: a panel takes the top 30 points of the first)
  const std::vector<WindowRect> screens = {{0, 30, 1920, 1050}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    std::optional<WindowPlace> stored;
    WindowRect opens;
    // Tells whether a stored place had to change; it stays false when nothing was stored, even
    // though the default is centred.
    bool moved;
  } cases[] = {
      {"nothing stored: the default size, centred on the first screen",
       std::nullopt,
       {690, 105, 540, 900},
       false},
      {"a place on the first screen",
       WindowPlace{{100, 200, 600, 700}, false},
       {100, 200, 600, 700},
       false},
      {"a place on the second screen",
       WindowPlace{{2000, 50, 500, 800}, false},
       {2000, 50, 500, 800},
       false},
      {"half off the right edge: pulled onto the second screen",
       WindowPlace{{3000, 100, 540, 900}, false},
       {2660, 100, 540, 900},
       true},
      {"above the top of the usable area",
       WindowPlace{{100, 0, 540, 900}, false},
       {100, 30, 540, 900},
       true},
      {"a screen that is gone: centred on the first",
       WindowPlace{{5000, 5000, 540, 900}, false},
       {690, 105, 540, 900},
       true},
      {"far left of every screen",
       WindowPlace{{-3000, 100, 540, 900}, false},
       {690, 105, 540, 900},
       true},
      {"taller than its screen: shrunk to it",
       WindowPlace{{1950, 0, 800, 4000}, false},
       {1950, 0, 800, 1024},
       true},
      {"across both screens: kept on the one it covers most",
       WindowPlace{{1700, 100, 600, 800}, false},
       {1920, 100, 600, 800},
       true},
  };
  // Worked numbers: the default centres at x = (1920 - 540) / 2 = 690 and y = 30 + (1050 - 900) /
  // 2 = 105. A window at x 3000 is pulled back to 3200 - 540 = 2660. The one spanning 1700 to 2300
  // has 220 columns on the first screen and 380 on the second, so it goes to x 1920.
  for (const auto& c : cases) {
    auto o = FitWindowPlace(c.stored, screens, 540, 900);
    EXPECT_EQ(o.rect, c.opens) << c.what;
    EXPECT_EQ(o.moved, c.moved) << c.what;
    // False even for the rectangles centred by calculation: the flag is expected only when no
    // screen is known.
    EXPECT_FALSE(o.centred) << c.what;
    // whatever was stored, the window is inside a screen and has a size
    bool inside = false;
    // One screen must hold the whole rectangle; touching its edge counts as inside, as 2660 + 540
    // = 3200 does.
    for (const auto& s : screens)
      inside = inside || (o.rect.x >= s.x && o.rect.y >= s.y && o.rect.x + o.rect.w <= s.x + s.w &&
                          o.rect.y + o.rect.h <= s.y + s.h);
    EXPECT_TRUE(inside) << c.what;
  }
  // fullscreen is remembered with the place it returns to
  auto full = FitWindowPlace(WindowPlace{{100, 200, 600, 700}, true}, screens, 540, 900);
  EXPECT_TRUE(full.fullscreen);
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(full.rect, (WindowRect{100, 200, 600, 700}));
  // no screens known: the system centres it
  auto unknown = FitWindowPlace(WindowPlace{{100, 200, 600, 700}, false}, {}, 540, 900);
  EXPECT_TRUE(unknown.centred);
  // The stored width is kept over the default 540 even though the position is left to the system.
  EXPECT_EQ(unknown.rect.w, 600);
}

}  // namespace
