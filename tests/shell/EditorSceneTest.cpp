// The level editor end to end, headless: a scripted session paints a level,
// sees its fault marked and named, mends it and saves it; the saved file
// passes the checker and the bot wins it in the real play scene. The estimate
// plays in child processes while the editor keeps stepping its frames.
#include <chrono>
#include <string>

#include "SceneFixture.h"
#include "app/Bot.h"
#include "app/EstimateRunner.h"
#include "board/GribManager.h"
#include "editor/EditSession.h"
#include "editor/Estimate.h"
#include "editor/UserLevels.h"
#include "engine/InputScript.h"
#include "engine/Platform.h"
#include "level/Timer.h"
#include "levelmap/LevelCheck.h"
#include "progress/OwnLevel.h"
#include "scenes/EditorScene.h"

namespace {

class EditorSceneTest : public SceneFixture {
 protected:
  void TearDown() override {
    editor::SetEstimator(nullptr);
    OwnLevel::Forget();
    SceneFixture::TearDown();
  }
  // Runs an input script from its frame 1, one world step a frame.
  void Run(const std::string& text) {
    std::string error;
    auto script = engine::InputScript::Parse(text, &error);
    ASSERT_TRUE(script) << error;
    for (int64_t f = 1; f <= script->lastFrame() + 1; ++f) {
      engine::Input::BeginFrame();
      script->Apply(f);
      w().Step(kStep);
    }
  }
  std::string TextOf(const std::string& box) {
    auto* o = w().FindObject(box);
    auto* t = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text : "(no " + box + ")";
  }
  bool Marked(int x, int y) {
    auto* cell = w().FindObject("EditCell_" + std::to_string(x) + "_" + std::to_string(y));
    auto* mark = cell ? cell->Find("FaultMark") : nullptr;
    return mark && mark->activeSelf();
  }
  const levels::LevelMap& Map() { return editor::EditSession::Get().model.map(); }
};

// Row 4 dragged full of one-layer cells; a hole ring around (3, 7) and two
// layers on it: a cell no line can ever reach.
const char* kPaintWithAFault = R"(# pick one layer and drag across row 4
1 press ui Layers1
2 release ui Layers1
4 press cell 0 4
5 hold cell 2 4
6 hold cell 4 4
7 hold cell 6 4
8 release cell 6 4
# holes around (3, 7)
10 press ui Hole
11 release ui Hole
12 press cell 2 7
13 release cell 2 7
14 press cell 4 7
15 release cell 4 7
16 press cell 3 8
17 release cell 3 8
18 press cell 3 6
19 release cell 3 6
# two layers on the island, by the keyboard: the cursor to (3, 7), key 3, Space
20 key Up
21 key Up
22 key Up
23 key 3
24 key Space
# play is refused while the fault stands
26 press ui PlayButton
27 release ui PlayButton
)";

// The hole left of the island filled with a plain cell: row 7 joins up.
const char* kMendAndSave = R"(1 press ui Plain
2 release ui Plain
3 press cell 2 7
4 release cell 2 7
# named by typing: two words typed, a letter taken back, Return
5 press ui NameField
6 release ui NameField
7 type my-cas
8 type tlee
9 key Backspace
10 key Return
12 press ui SaveButton
13 release ui SaveButton
)";

TEST_F(EditorSceneTest, AScriptedSessionPaintsSeesTheFaultMendsSavesAndTheBotWinsIt) {
  EXPECT_EQ(scenes::FirstEditScene(""), "EditorScene");
  Load("EditorScene");
  Frames(2);
  EXPECT_EQ(TextOf("FaultLine"), "no cell has background layers, so the star is never released");

  Run(kPaintWithAFault);
  for (int x = 0; x < levels::kWidth; ++x) EXPECT_EQ(Map().codes[x][4], 2) << "x " << x;
  EXPECT_EQ(Map().codes[3][7], 3);
  EXPECT_EQ(Map().codes[2][7], 0);
  EXPECT_TRUE(Marked(3, 7));
  EXPECT_FALSE(Marked(3, 4));
  EXPECT_EQ(TextOf("FaultLine"),
            "cell (3, 7): background layers that no line of three can ever clear");
  EXPECT_EQ(TextOf("InfoLine"),
            "Play refused: cell (3, 7): background layers that no line of three can ever clear");
  EXPECT_EQ(scene(), "EditorScene");

  Run(kMendAndSave);
  EXPECT_FALSE(Marked(3, 7));
  EXPECT_EQ(TextOf("FaultLine"), "No faults: ready to play, estimate and save");
  EXPECT_EQ(TextOf("InfoLine"), "Saved as my-castle (levels/my-castle.txt)");
  EXPECT_EQ(TextOf("NameField"), "Name: my-castle");
  ASSERT_EQ(editor::UserLevels::List(), std::vector<std::string>{"my-castle"});

  // the saved file: the map grammar, passing the same checker as levelcheck
  std::string why;
  auto text = editor::UserLevels::Load("my-castle", &why);
  ASSERT_TRUE(text) << why;
  EXPECT_EQ(*text, editor::EditSession::Get().model.Text());
  EXPECT_TRUE(levels::CheckMap("my-castle.txt", *text).empty());

  // and the bot wins it in the real play scene
  OwnLevel::Start(editor::LevelNameOfFile("my-castle.txt"), *text, false);
  Load("PlayScene");
  app::Bot bot(app::Bot::Policy::Greedy, 1, 0);
  for (int i = 0; i < 270 * 60 && !bot.Finished(); ++i) {
    engine::Input::BeginFrame();
    bot.BeforeFrame(w());
    w().Step(kStep);
  }
  const std::string line = bot.ResultLine(w());
  EXPECT_NE(line.find("result=won"), std::string::npos) << line;
}

TEST_F(EditorSceneTest, PlayRunsTheBoardInThePlaySceneAndItsEndComesBackWithTheResult) {
  scenes::FirstEditScene("1");
  Load("EditorScene");
  Frames(2);
  EXPECT_EQ(TextOf("InfoLine"), "Level 1 opened as a start");
  editor::EditSession::Get().model.pick = {2, editor::Obstacle::None};
  editor::EditSession::Get().model.Paint(0, 0);  // a change of the player's own
  Tap(UiCentre("PlayButton"));
  Frames(2);
  ASSERT_EQ(scene(), "PlayScene");
  ASSERT_TRUE(OwnLevel::Playing());
  Frames(120);
  EXPECT_EQ(GribManager::cell->Map[0][0], 3) << "the editor's board, not the shipped map";
  // the pause panel's Home leads back to the editor, board and history kept
  Timer::timer->Home();
  Frames(2);
  ASSERT_EQ(scene(), "EditorScene");
  EXPECT_EQ(TextOf("InfoLine"), "Your level: Left before the end");
  EXPECT_EQ(Map().codes[0][0], 3);
  EXPECT_TRUE(editor::EditSession::Get().model.CanUndo());
}

TEST_F(EditorSceneTest, TheRightButtonAndDeleteEraseAndTheKeysUndoRedoAndMirror) {
  scenes::FirstEditScene("");
  Load("EditorScene");
  Frames(2);
  auto& m = editor::EditSession::Get().model;
  Key(engine::Key::Digit5);  // four layers
  Key(engine::Key::M);       // mirrored
  Tap(*scenes::EditorCellToScreen(1, 2));
  EXPECT_EQ(Map().codes[1][2], 5);
  EXPECT_EQ(Map().codes[5][2], 5);
  EXPECT_EQ(TextOf("PickLine"), "Paint: 4 layers");
  EXPECT_EQ(TextOf("MirrorButton"), "Mirror: on");
  Key(engine::Key::M);
  // a right click erases to a plain cell
  const engine::Vec2 at = *scenes::EditorCellToScreen(5, 2);
  engine::Input::BeginFrame();
  engine::Input::SecondaryPress(at.x, at.y);
  w().Step(kStep);
  EXPECT_EQ(Map().codes[5][2], 1);
  EXPECT_EQ(Map().codes[1][2], 5);
  Key(engine::Key::Z);
  EXPECT_EQ(Map().codes[5][2], 5);
  Key(engine::Key::Y);
  EXPECT_EQ(Map().codes[5][2], 1);
  // Delete at the cursor, moved there by the arrows from the middle (3, 4)
  Key(engine::Key::Left);
  Key(engine::Key::Left);
  Key(engine::Key::Down);
  Key(engine::Key::Down);
  EXPECT_EQ(m.cursorX, 1);
  EXPECT_EQ(m.cursorY, 2);
  Key(engine::Key::Delete);
  EXPECT_EQ(Map().codes[1][2], 1);
  // the kind: a boss level shows its values
  EXPECT_FALSE(w().FindObject("EditorRoot")->Find("BossValues")->activeSelf());
  Tap(UiCentre("KindButton"));
  EXPECT_TRUE(Map().boss);
  Tap(UiCentre("HealthPlus"));
  EXPECT_EQ(Map().health, editor::EditModel::kDefaultHealth + 10);
  EXPECT_EQ(TextOf("KindButton"), "Boss level");
}

TEST_F(EditorSceneTest, MyLevelsOpensPlaysAndDeletesAfterAskingTwice) {
  editor::EditModel m;
  m.pick = {1, editor::Obstacle::None};
  for (int x = 0; x < levels::kWidth; ++x) m.Paint(x, 2);
  std::string why;
  ASSERT_TRUE(editor::UserLevels::Save("band", m.Text(), &why)) << why;
  scenes::FirstEditScene("");
  Load("EditorScene");
  Frames(2);
  Tap(UiCentre("MyLevelsButton"));
  EXPECT_EQ(TextOf("ListTitle"), "My levels (1)");
  EXPECT_FALSE(w().FindObject("Card")->Find("LevelRow1")->activeSelf());
  // the back key closes the popup first, then leaves the editor
  Key(engine::Key::Escape);
  EXPECT_FALSE(w().FindObject("PopupCanvas")->Find("MyLevelsPopup")->activeSelf());
  EXPECT_EQ(scene(), "EditorScene");
  Tap(UiCentre("MyLevelsButton"));
  Tap(UiCentre("LevelRow0Open"));
  EXPECT_EQ(Map().codes[0][2], 2);
  EXPECT_EQ(TextOf("InfoLine"), "Opened band");
  Tap(UiCentre("MyLevelsButton"));
  Tap(UiCentre("LevelRow0Delete"));
  EXPECT_TRUE(editor::UserLevels::ValidName("band"));
  EXPECT_EQ(editor::UserLevels::List().size(), 1u) << "the first press only asks";
  Tap(UiCentre("LevelRow0Delete"));
  EXPECT_TRUE(editor::UserLevels::List().empty());
  EXPECT_EQ(TextOf("ListTitle"), "No saved levels yet");
  Key(engine::Key::Escape);
  // typing a name: the back key puts the old name back
  Tap(UiCentre("NameField"));
  engine::Input::BeginFrame();
  engine::Input::TextTyped("new-name");
  w().Step(kStep);
  EXPECT_EQ(TextOf("NameField"), "Name: new-name_");
  Key(engine::Key::Escape);
  EXPECT_EQ(TextOf("NameField"), "Name: not saved") << "the deleted level's name is forgotten";
  EXPECT_EQ(scene(), "EditorScene");
  Key(engine::Key::Escape);
  Frames(2);
  EXPECT_EQ(scene(), "HomeScene");
}

TEST_F(EditorSceneTest, ACopiedCodePastesBackAndADamagedOneIsRefusedWhole) {
  scenes::FirstEditScene("2");
  Load("EditorScene");
  Frames(2);
  const std::string level2 = editor::EditSession::Get().model.Text();
  Tap(UiCentre("CopyCodeButton"));
  const std::string code = engine::platform::GetClipboardText();
  ASSERT_EQ(code.rfind("PLM1-", 0), 0u) << code;
  Tap(UiCentre("ClearButton"));
  ASSERT_NE(editor::EditSession::Get().model.Text(), level2);
  std::string damaged = code;
  damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
  engine::platform::SetClipboardText(damaged);
  Tap(UiCentre("PasteCodeButton"));
  EXPECT_EQ(TextOf("InfoLine"),
            "Paste refused: The level code is damaged: its checksum does not match");
  EXPECT_NE(editor::EditSession::Get().model.Text(), level2) << "nothing of it is used";
  engine::platform::SetClipboardText(code);
  Tap(UiCentre("PasteCodeButton"));
  EXPECT_EQ(editor::EditSession::Get().model.Text(), level2);
}

// The estimate's plays run in child processes of the executable: the editor
// steps its frames meanwhile, and the figure is the executable's own result
// lines for the same seeds (what the level report reads).
TEST_F(EditorSceneTest, TheEstimateRunsBesideTheFramesAndCountsThePlaysResults) {
  editor::SetEstimator(app::MakeProcessEstimator(PELMORA_EXE, "", 2));
  scenes::FirstEditScene("1");
  Load("EditorScene");
  Frames(2);
  Tap(UiCentre("EstimateButton"));
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  editor::EstimateProgress p;
  do {
    Frame();
    ++frames;
    p = editor::Estimator()->Poll();
    if (frames == 1) {
      EXPECT_TRUE(p.running);
      EXPECT_EQ(p.done, 0) << "a frame never waits for a play";
    }
  } while (p.running && std::chrono::steady_clock::now() - start < std::chrono::minutes(5));
  ASSERT_FALSE(p.running);
  Frame();  // the editor shows what the last poll found
  EXPECT_GT(frames, 10) << "the editor kept stepping while the bot played";
  EXPECT_EQ(p.done, 2);
  EXPECT_EQ(p.failed, 0);
  EXPECT_EQ(TextOf("EstimateLine").rfind("Bot at a person's pace: ", 0), 0u)
      << TextOf("EstimateLine");
}

}  // namespace
