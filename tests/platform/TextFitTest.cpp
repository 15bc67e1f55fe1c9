// Every text of every screen and panel fits its box, on the usual phone, a
// tall narrow window and a wide one. Each text is measured at the size it is
// drawn at (shrunk to fit when it would run out of its box, as the draw does,
// but no further than a size that is still read); its ink must stay inside
// its box and off the pictures beside it. Texts drawn in the world with a box
// of their own (the map's level numbers on their buttons) are measured so too. The UI walk
// lists everything a screen may show: hidden panels and popups, the ads' cards
// with each of their messages, the offer popup filled for each offer, the
// share sheet opened; the level editor at its longest texts with its "My
// levels" popup open.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../shell/SceneFixture.h"
#include "editor/EditSession.h"
#include "editor/Estimate.h"
#include "editor/UserLevels.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "level/Timer.h"
#include "levelmap/LevelCheck.h"
#include "platform/DrawLooks.h"
#include "platform/Graphics.h"
#include "scenes/EditorScene.h"
#include "shell/AdSdk.h"

namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{540, 900}, {400, 866}, {1200, 600}};
constexpr float kSlack = 1.5f;  // a pixel of filtering at each edge, between a text and a picture
// A text's ink in its box: as the game's fit measures it.
constexpr float kInBox = platform::Graphics::kFitSlack;
bool InBox(const SDL_FRect& ink, float w, float h) {
  return ink.x >= -kInBox && ink.y >= -kInBox && ink.x + ink.w <= w + kInBox &&
         ink.y + ink.h <= h + kInBox;
}

std::string PathOf(const engine::GameObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = "/" + o->name + p;
  return p;
}

// An ordinary board whose top row holds two cells with none below them (the
// star would start there and never come down).
constexpr const char* kStarWithoutARoad =
    "1\t1\t1\t0\t1\t1\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "2\t0\t2\t2\t2\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1\n"
    "1\t0\t1\t1\t1\t0\t1";

// An estimate that has played all its seeds: the editor's longest figure line.
class ToldEstimate : public editor::EstimateRunner {
 public:
  bool Start(const std::string&, int, std::string*) override { return true; }
  editor::EstimateProgress Poll() override {
    editor::EstimateProgress p;
    p.done = p.total = p.wins = kSeeds;
    p.timeLeftSum = 124L * kSeeds;
    return p;
  }
  void Cancel() override {}
};

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool Holds(const engine::UIRect& outer, const engine::UIRect& inner) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// A label that fills its parent (the usual way a box gets its text): the box
// is the parent, and the box's siblings are the text's neighbours.
bool FillsParent(const engine::RectTransform& rt) {
  return rt.anchorMin == engine::Vec2{0, 0} && rt.anchorMax == engine::Vec2{1, 1} &&
         rt.sizeDelta == engine::Vec2{0, 0} && rt.anchoredPosition == engine::Vec2{0, 0};
}

class TextFit : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    ASSERT_TRUE(renderer_);
    graphics_ = std::make_unique<platform::Graphics>(renderer_);
    ASSERT_TRUE(graphics_->fontsAvailable());
    ads::SetProvider(ads::MakeProvider("house"));
  }
  void TearDown() override {
    editor::SetEstimator(nullptr);
    Load("Loading");  // the house ads' cards go with the scenes
    ads::SetProvider(nullptr);
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    SceneFixture::TearDown();
  }

  // Every text the UI walk lists now, at `where`; returns the texts walked.
  std::vector<std::string> CheckTexts(const std::string& where) {
    std::vector<std::string> walked;
    using Item = engine::UI::DrawItem;
    const std::vector<Item> items = engine::UI::CollectEveryItem();
    std::map<const engine::Image*, engine::UIRect> art;
    for (const Item& it : items)
      if (it.kind == Item::Kind::Image && it.image->sprite && !it.otherSprite)
        art[it.image] = it.rect;
    int texts = 0;
    for (const Item& it : items) {
      if (it.kind != Item::Kind::Text || it.text->text.empty() || it.rect.w < 1 || it.rect.h < 1)
        continue;
      ++texts;
      const engine::Text& t = *it.text;
      walked.push_back(t.text);
      const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
      const int px = platform::UiTextPx(*graphics_, it);
      const SDL_FRect ink =
          graphics_->InkInBox(t.text, px, t.bold, t.wrap, it.rect.w, it.rect.h, col, row);
      if (ink.w <= 0) continue;
      const engine::UIRect drawn{it.rect.x + ink.x, it.rect.y + ink.y, ink.w, ink.h};
      const std::string name = where + " \"" + t.text + "\" " + PathOf(t.gameObject());
      EXPECT_TRUE(InBox(ink, it.rect.w, it.rect.h))
          << name << " leaves its box: ink at (" << drawn.x << ", " << drawn.y << ") " << drawn.w
          << " x " << drawn.h << ", box (" << it.rect.x << ", " << it.rect.y << ") " << it.rect.w
          << " x " << it.rect.h;
      // The pictures beside it. A text on a plate of its own (a badge) is the
      // plate's look, and a picture that holds the whole box, or that the text
      // sits on, is the text's backdrop (a ribbon, a plate, a bar, the screen's
      // painting): neither counts.
      const engine::GameObject* self = t.gameObject();
      const auto* rt = self->GetComponent<engine::RectTransform>();
      if (rt && FillsParent(*rt) && self->parent()) self = self->parent();
      const engine::GameObject* holder = self->parent();
      if (!holder) continue;
      if (const auto* own = self->GetComponent<engine::Image>(); own && art.count(own)) continue;
      for (int i = 0; i < holder->childCount(); ++i) {
        const engine::GameObject* sib = holder->child(i);
        if (sib == self || !sib->activeSelf()) continue;
        const auto* img = sib->GetComponent<engine::Image>();
        auto at = img ? art.find(img) : art.end();
        // a picture the text sits on (its middle on it) is its backdrop
        if (at == art.end() || Holds(at->second, it.rect) ||
            at->second.Contains({drawn.x + drawn.w / 2, drawn.y + drawn.h / 2}))
          continue;
        EXPECT_FALSE(Overlap(drawn, at->second))
            << name << " runs into the picture " << PathOf(sib) << " (" << img->sprite->path << ")";
      }
    }
    EXPECT_GT(texts, 0) << where << ": no text was walked";
    return walked;
  }

  // Every world text with a box of its own (shown or not), at the size the
  // main camera draws it at rest; returns the texts walked.
  std::vector<std::string> CheckWorldTexts(const std::string& where) {
    std::vector<std::string> walked;
    auto* cam = engine::Camera::main();
    if (!cam || cam->orthographicSize <= 0) {
      ADD_FAILURE() << where << ": no camera";
      return walked;
    }
    const float ppu = cam->pixelRect().h / (2 * cam->orthographicSize);
    w().ForEach<engine::TextMesh>([&](const engine::TextMesh& tm) {
      if (tm.text.empty() || tm.box.x <= 0 || tm.box.y <= 0 || tm.gameObject()->IsDestroyed())
        return;
      walked.push_back(tm.text);
      const float perUnit = std::fabs(tm.gameObject()->lossyScale().y) * ppu;
      const int px = platform::WorldTextPx(*graphics_, tm, perUnit);
      const platform::WorldTextBox box = platform::BoxOf(tm, perUnit);
      const SDL_FRect ink =
          graphics_->InkInBox(tm.text, px, tm.bold, false, box.w, box.h, box.col, 1);
      if (ink.w <= 0) return;
      EXPECT_TRUE(InBox(ink, box.w, box.h))
          << where << " \"" << tm.text << "\" " << PathOf(tm.gameObject())
          << " leaves its box: ink at (" << ink.x << ", " << ink.y << ") " << ink.w << " x "
          << ink.h << " in a box of " << box.w << " x " << box.h << " (drawn at " << px << " px)";
    });
    return walked;
  }

  void Settle(int frames) { Frames(frames); }

  // The editor on boss level 9 at its longest texts: the largest boss values,
  // a fault on the board (a two-layer cell walled in by holes) refused by
  // Play, an estimate told for the board before the change, a name of the
  // longest kind, and "My levels" open on a full page of such names.
  void OpenEditorAtItsLongest() {
    editor::SetEstimator(std::make_unique<ToldEstimate>());
    if (w().FindObject("ShareChooser")) Tap(UiCentre("ShareClose"));  // the home's share sheet
    Load(scenes::FirstEditScene("9"));
    auto& s = editor::EditSession::Get();
    auto& m = s.model;
    ASSERT_TRUE(m.map().boss);
    std::string why;
    for (int i = 0; i < 9; ++i)
      ASSERT_TRUE(
          editor::UserLevels::Save("castle-of-ice-" + std::to_string(10 + i), m.Text(), &why))
          << why;
    s.name = "castle-of-ice-10";
    s.estimateRevision = m.revision();
    s.estimateTold = true;
    m.SetBossValues(levels::kMaxBossHealth, levels::kMaxBossTime, levels::kBossNumbers - 1);
    m.pick = {-1, editor::Obstacle::None};
    for (auto [x, y] : {std::pair{2, 7}, {4, 7}, {3, 8}, {3, 6}}) m.Paint(x, y);
    m.pick = {2, editor::Obstacle::None};
    m.Paint(3, 7);
    Settle(60);  // the scene's fade is over
    ASSERT_TRUE(m.HasFault());
    Tap(UiCentre("PlayButton"));  // refused, with the fault named
    // pressed by its button (the home's house banner may lie over the top bar here)
    auto* open = w().FindObject("MyLevelsButton");
    ASSERT_TRUE(open && open->GetComponent<engine::Button>());
    open->GetComponent<engine::Button>()->Click();
    Settle(2);
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Graphics> graphics_;
};

TEST_F(TextFit, EveryTextOfEveryScreenAndPanelStaysInItsBox) {
  for (const Shape& s : kShapes) {
    engine::Screen::SetSize(s.w, s.h);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);

    Load("Loading");
    Settle(3);
    CheckTexts(shape + " loading");

    Load("HomeScene");
    Settle(100);  // the panel has slid in
    CheckTexts(shape + " home");
    if (auto* share = w().FindObject("NativeShare")) share->SendMessage("Share");
    Settle(2);
    const auto sheet = CheckTexts(shape + " home with the share sheet");
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "Share Via"), sheet.end())
        << "the share sheet did not open";
    Tap(UiCentre("ShareClose"));  // it stops the clock, and the map's buttons wait for it
    Settle(2);

    Load("MapScene");
    Settle(60);  // the buttons are built, level 1's popup is open
    CheckTexts(shape + " map");
    const auto numbers = CheckWorldTexts(shape + " map");
    for (const char* n : {"1", "99", "100", "720"})
      EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end())
          << shape << " map: the level number " << n << " was not walked";

    for (const char* level : {"1", "3", "classic"}) {
      Load(scenes::FirstScene(std::string(level)));
      Settle(120);  // the start sequence is over
      const std::string at = shape + " level " + level;
      CheckTexts(at);
      for (int offer = 0; offer < 3; ++offer) {
        if (!Timer::timer) break;
        Timer::timer->ShowWatchVideoPopup(offer);
        Settle(2);
        CheckTexts(at + " offer " + std::to_string(offer));
        Timer::timer->HideWatchVid();
        Settle(1);
      }
    }

    OpenEditorAtItsLongest();
    const auto editor = CheckTexts(shape + " editor");
    for (const char* shown : {"Boss level", "Health 1000", "Name: castle-of-ice-10",
                              "Bot at a person's pace: 16 of 16 won (100%), 124 s left "
                              "(before your changes)",
                              "My levels (9)", "castle-of-ice-16"})
      EXPECT_NE(std::find(editor.begin(), editor.end(), shown), editor.end())
          << shape << " editor: \"" << shown << "\" was not walked";
    const auto* popup = w().FindObject("MyLevelsPopup");
    EXPECT_TRUE(popup && popup->activeSelf()) << shape << " editor: My levels did not open";
    const auto fault = std::find_if(editor.begin(), editor.end(), [](const std::string& t) {
      return t.rfind("Play refused: cell (3, 7): ", 0) == 0;
    });
    EXPECT_NE(fault, editor.end()) << shape << " editor: the refusal was not walked";

    // The longest lines the checker gives the editor: a saved level that
    // cannot be opened (edited by hand: a line feed after the boss values),
    // and a board whose first fault is where the star starts.
    auto& m = editor::EditSession::Get().model;
    {
      std::ofstream bad(editor::UserLevels::PathOf("castle-of-ice-16"), std::ios::binary);
      bad << m.Text() << "\n";
    }
    w().FindObject("LevelRow6Open")->GetComponent<engine::Button>()->Click();
    std::vector<std::string> faults;
    auto star = levels::Parse("1", kStarWithoutARoad, &faults);
    ASSERT_TRUE(star) << faults.front();
    m.Replace(*star);
    Settle(2);
    const auto refused = CheckTexts(shape + " editor, the checker's longest lines");
    for (const char* start : {"castle-of-ice-16 cannot be opened: a boss level ends with exactly",
                              "cell (1, 8): the star can start here, but no cell lies below it"})
      EXPECT_NE(std::find_if(refused.begin(), refused.end(),
                             [&](const std::string& t) { return t.rfind(start, 0) == 0; }),
                refused.end())
          << shape << " editor: \"" << start << "...\" was not walked";

    // "--edit PATH" with a long path that is missing: the notice names it
    // twice, shortened in the middle
    const std::string far = testing::TempDir() +
                            "a-rather-long-folder-name-for-levels/with-another-deep-folder-inside-"
                            "it/missing-level-file-with-a-long-name.txt";
    Load(scenes::FirstEditScene(far));
    Settle(2);
    const auto notice = CheckTexts(shape + " editor, a long --edit path");
    EXPECT_NE(std::find_if(notice.begin(), notice.end(),
                           [](const std::string& t) {
                             return t.rfind("--edit ", 0) == 0 &&
                                    t.find(
                                        "...el-file-with-a-long-name.txt is missing; an empty "
                                        "board instead") != std::string::npos;
                           }),
              notice.end())
        << shape << " editor: the --edit notice was not walked";
  }
}

}  // namespace
