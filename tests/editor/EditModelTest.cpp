// The editor's model: edits, mirror, strokes, undo and redo as a table of
// edits with the board they leave, and the checker's faults on every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditModel.h"

namespace {

using editor::CellPick;
using editor::EditModel;
using editor::Obstacle;

// The board as rows of codes, top row first, as a map file shows it.
std::vector<std::string> Rows(const EditModel& m) {
  std::vector<std::string> rows;
  for (int y = levels::kHeight - 1; y >= 0; --y) {
    std::string r;
    for (int x = 0; x < levels::kWidth; ++x)
      r += (x ? " " : "") + std::to_string(m.map().codes[x][y]);
    rows.push_back(r);
  }
  return rows;
}

TEST(EditModel, PicksAndCodesMatchTheMapGrammar) {
  struct Case {
    CellPick pick;
    int code;
  };
  const Case cases[] = {
      {{-1, Obstacle::None}, 0}, {{0, Obstacle::None}, 1},  {{1, Obstacle::None}, 2},
      {{8, Obstacle::None}, 9},  {{0, Obstacle::Lock}, 14}, {{0, Obstacle::Ice}, 15},
      {{1, Obstacle::Lock}, 24}, {{2, Obstacle::None}, 3},  {{8, Obstacle::Ice}, 95},
      {{-1, Obstacle::Lock}, 0},  // a hole holds no obstacle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editor::CodeOf(c.pick), c.code);
    if (c.pick.layers >= 0) {
      EXPECT_EQ(editor::PickOf(c.code), c.pick) << c.code;
    }
  }
  EXPECT_EQ(editor::PickOf(30), (CellPick{2, Obstacle::None}));  // two layers, no obstacle
}

TEST(EditModel, UndoAndRedoFollowATableOfEdits) {
  using Edit = std::function<bool(EditModel&)>;
  auto pick = [](int layers, Obstacle o = Obstacle::None) {
    return [=](EditModel& m) {
      m.pick = {layers, o};
      return true;
    };
  };
  struct Step {
    const char* what;
    Edit edit;
    bool changes;    // what the edit returns
    int x, y, code;  // a cell to look at afterwards
    bool canUndo, canRedo;
  };
  const std::vector<Step> steps = {
      {"pick two layers", pick(2), true, 1, 1, 1, false, false},
      {"paint (1,1)", [](EditModel& m) { return m.Paint(1, 1); }, true, 1, 1, 3, true, false},
      {"paint (1,1) again: nothing new", [](EditModel& m) { return m.Paint(1, 1); }, false, 1, 1, 3,
       true, false},
      {"undo", [](EditModel& m) { return m.Undo(); }, true, 1, 1, 1, false, true},
      {"undo with nothing left", [](EditModel& m) { return m.Undo(); }, false, 1, 1, 1, false,
       true},
      {"redo", [](EditModel& m) { return m.Redo(); }, true, 1, 1, 3, true, false},
      {"redo with nothing left", [](EditModel& m) { return m.Redo(); }, false, 1, 1, 3, true,
       false},
      {"pick a lock on one layer", pick(1, Obstacle::Lock), true, 1, 1, 3, true, false},
      {"paint (2,0)", [](EditModel& m) { return m.Paint(2, 0); }, true, 2, 0, 24, true, false},
      {"undo", [](EditModel& m) { return m.Undo(); }, true, 2, 0, 1, true, true},
      {"a new edit drops the redo", [](EditModel& m) { return m.Erase(1, 1); }, true, 1, 1, 1, true,
       false},
      {"redo after it: nothing", [](EditModel& m) { return m.Redo(); }, false, 2, 0, 1, true,
       false},
      {"undo the erase", [](EditModel& m) { return m.Undo(); }, true, 1, 1, 3, true, true},
      {"boss level", [](EditModel& m) { return m.SetBoss(true); }, true, 1, 1, 3, true, false},
      {"undo the kind", [](EditModel& m) { return m.Undo(); }, true, 1, 1, 3, true, true},
  };
  EditModel m;
  for (const auto& s : steps) {
    EXPECT_EQ(s.edit(m), s.changes) << s.what;
    EXPECT_EQ(m.map().codes[s.x][s.y], s.code) << s.what;
    EXPECT_EQ(m.CanUndo(), s.canUndo) << s.what;
    EXPECT_EQ(m.CanRedo(), s.canRedo) << s.what;
  }
  EXPECT_FALSE(m.map().boss);
}

TEST(EditModel, MirrorAndAStrokeAreOneUndoStep) {
  EditModel m;
  m.mirror = true;
  m.pick = {-1, Obstacle::None};
  m.BeginStroke();
  m.StrokePaint(0, 8);
  m.StrokePaint(1, 8);
  m.StrokePaint(1, 8);  // the drag stays on a cell
  m.EndStroke();
  m.pick = {3, Obstacle::Ice};
  m.Paint(3, 4);  // the middle column is its own mirror
  const std::vector<std::string> painted = {"0 0 1 1 1 0 0", "1 1 1 1 1 1 1",  "1 1 1 1 1 1 1",
                                            "1 1 1 1 1 1 1", "1 1 1 45 1 1 1", "1 1 1 1 1 1 1",
                                            "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",  "1 1 1 1 1 1 1"};
  EXPECT_EQ(Rows(m), painted);
  ASSERT_TRUE(m.Undo());
  ASSERT_TRUE(m.Undo());  // the whole stroke at once
  EXPECT_EQ(Rows(EditModel()), Rows(m));
  EXPECT_FALSE(m.CanUndo());
}

TEST(EditModel, FaultsAreFoundOnEveryChangeAndNameTheirCells) {
  EditModel m;
  // the empty board: plain cells only, so the star would never be released
  ASSERT_EQ(m.faults().size(), 1u);
  EXPECT_EQ(m.faults()[0].text, "no cell has background layers, so the star is never released");
  EXPECT_FALSE(m.faults()[0].cell);
  // a layer cell walled in by holes: no line of three can reach it
  m.pick = {-1, Obstacle::None};
  for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 5}, {3, 3}}) m.Paint(x, y);
  m.pick = {2, Obstacle::None};
  m.Paint(3, 4);
  ASSERT_TRUE(m.HasFault());
  EXPECT_TRUE(m.CellFaulty(3, 4));
  EXPECT_FALSE(m.CellFaulty(0, 0));
  EXPECT_EQ(m.faults()[0].text,
            "cell (3, 4): background layers that no line of three can ever clear");
  // mended: the hole to its left filled again
  m.pick = {0, Obstacle::None};
  m.Paint(2, 4);
  EXPECT_FALSE(m.HasFault()) << m.faults()[0].text;
  // a boss level checks its values
  m.SetBoss(true);
  m.SetBossValues(5, 150, 0);
  ASSERT_TRUE(m.HasFault());
  const bool named = std::any_of(m.faults().begin(), m.faults().end(), [](const editor::Fault& f) {
    return f.text == "boss health 5 is outside 10 to 1000";
  });
  EXPECT_TRUE(named);
}

TEST(EditModel, TheCursorStaysOnTheBoard) {
  EditModel m;
  m.MoveCursor(-10, 0);
  m.MoveCursor(0, 20);
  EXPECT_EQ(m.cursorX, 0);
  EXPECT_EQ(m.cursorY, levels::kHeight - 1);
}

}  // namespace
