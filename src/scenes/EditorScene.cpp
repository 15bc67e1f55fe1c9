// The level editor: a 480 x 800 column of the board, the level kind, the
// palette and the buttons, with the "My levels" popup over it.
#include "scenes/EditorScene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "editor/EditSession.h"
#include "editor/EditorView.h"
#include "editor/Estimate.h"
#include "editor/UserLevels.h"
#include "engine/Input.h"
#include "engine/KeyboardFocus.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "levelmap/LevelCode.h"
#include "progress/DataLoader.h"
#include "progress/OwnLevel.h"
#include "scenes/Lasting.h"
#include "scenes/MenuKit.h"
#include "shell/SoundController.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

// A path longer than this is shown with its middle left out: the info line
// then holds the longest "--edit PATH" notice (the path twice, a fault
// between) at a legible size.
constexpr size_t kShownPathChars = 40;

// `line` with each `path` in it shortened to kShownPathChars: its start, "...",
// and as much of its end (the file's name first) as fits, cut on whole
// UTF-8 characters.
std::string WithShortPath(const std::string& line, const std::string& path) {
  // Also the way out for an empty path, which Info passes by default: an empty text is found at
  // each position, so the loop below would not end.
  if (path.size() <= kShownPathChars) return line;
  // A byte of the form 10xxxxxx continues a UTF-8 character, so the index steps back until it
  // stands on a character's first byte. An index equal to the size is left alone.
  auto whole = [&](size_t i) {  // back to the start of the character at i
    while (i > 0 && i < path.size() && (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80) --i;
    return i;
  };
  const size_t room = kShownPathChars - 3;
  const size_t slash = path.find_last_of('/');
  const size_t name = slash == std::string::npos ? path.size() : path.size() - slash;
  // Of the 37 bytes beside the dots the end gets at most 28. A long path ending in "/mylevel.txt"
  // (12 bytes) keeps 25 bytes of its start; one whose last part has 35 bytes keeps 9 of its start
  // and loses the front of the name.
  const size_t tail = std::min(name, room - room / 4);  // a quarter at least for the start
  const size_t head = whole(room - tail);
  const std::string shown = path.substr(0, head) + "..." + path.substr(whole(path.size() - tail));
  std::string out = line;
  // The search goes on behind the text just put in, so a notice that holds the path twice has both
  // shortened and the new text is not searched again.
  for (size_t at = out.find(path); at != std::string::npos; at = out.find(path, at + shown.size()))
    out.replace(at, path.size(), shown);
  return out;
}

using editor::CellPick;
using editor::EditSession;
using editor::Obstacle;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::Key;
using engine::Ref;
using engine::Text;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;

constexpr float kCell = 38;  // canvas units a cell
constexpr Vec2 kBoardCentre{0, 128};
constexpr int kListRows = 7;  // saved levels shown a page

const Color kGreen{0.2f, 0.66f, 0.36f, 1}, kOrange{0.95f, 0.55f, 0.18f, 1},
    kBlue{0.25f, 0.45f, 0.85f, 1}, kPurple{0.55f, 0.3f, 0.8f, 1}, kRed{0.85f, 0.3f, 0.3f, 1},
    kGrey{0.4f, 0.38f, 0.5f, 1}, kInk{0.95f, 0.93f, 1, 1}, kFaultInk{1, 0.62f, 0.55f, 1},
    kFineInk{0.6f, 0.95f, 0.65f, 1};

// The pictures count from 1: plain ground (0 layers) is cell1 and 8 layers is cell9. The clamp
// keeps other numbers within those nine names.
std::string GroundPicture(int layers) {
  return "art/cells/cell" + std::to_string(std::clamp(layers, 0, 8) + 1) + ".svg";
}

// A hole returns before the obstacle is looked at, although the pick may still hold one from
// earlier. Three layers with ice read "Paint: 3 layers + ice".
std::string PickName(const CellPick& p) {
  if (p.layers < 0) return "Paint: a hole";
  std::string s = p.layers == 0   ? "plain"
                  : p.layers == 1 ? "1 layer"
                                  : std::to_string(p.layers) + " layers";
  if (p.obstacle == Obstacle::Lock) s += " + lock";
  if (p.obstacle == Obstacle::Ice) s += " + ice";
  return "Paint: " + s;
}

void ClickSound() {
  if (auto* s = SoundController::Sound.get()) s->Click();
}

// Returns the label and not the button, so that callers can rewrite it later, as the mirror switch
// and "Delete" / "Sure?" do.
Text* SmallButton(World& w, GameObject* parent, const std::string& name, const std::string& label,
                  Vec2 pos, Vec2 size, Color face, std::function<void()> onClick,
                  float fontSize = 20) {
  Text* t = nullptr;
  auto* b = MakeButton(w, parent, name, label, pos, size, face, &t);
  t->fontSize = fontSize;
  b->onClick = std::move(onClick);
  return t;
}

// Turns keys, touches and button presses into calls on the session's EditModel and draws the model
// back. Update compares the model's revision with shown_ and redraws on a difference, so an edit
// needs no drawing of its own; picks and the mirror switch call Redraw themselves. The board, its
// name and the notice live in EditSession and not here.
class EditorScreen : public engine::ComponentOf<EditorScreen> {
 public:
  // The screen now alive, for the back key's rule and EditorCellToScreen; both have to allow for
  // it being empty.
  static inline Ref<EditorScreen> current;

  Ref<engine::RectTransform> board;
  // Indexed [x][y] with y counted upward from the bottom row, in step with the map's codes.
  std::array<std::array<Ref<Image>, levels::kHeight>, levels::kWidth> cells, obstacles, marks;
  Ref<GameObject> cursor;
  Ref<Text> faultLine, infoLine, estimateLine, pickLine, kindLabel, healthLabel, timeLabel,
      bossLabel, mirrorLabel;
  Ref<Image> estimateFill;
  Ref<engine::RectTransform> nameField;
  Ref<Text> nameLabel;
  Ref<Image> nameFace;
  Ref<GameObject> bossValues, estimateBar;
  // Entry i is the ring of ground i - 1: 0 is the hole, 1 plain, 9 eight layers.
  std::array<Ref<GameObject>, 10> groundRings;
  std::array<Ref<GameObject>, 3> obstacleRings;
  // "My levels"
  Ref<GameObject> popup;
  Ref<Text> listTitle, pageLabel;
  std::array<Ref<GameObject>, kListRows> rows;
  std::array<Ref<Text>, kListRows> rowNames, deleteLabels;
  std::vector<std::string> names;
  int page = 0;
  std::string deleteAsked;  // a Delete pressed once waits for a second press

  void Awake() override { current = this; }
  // A newer screen may already have taken the place, so it is cleared only while it still points
  // here.
  void OnDestroy() override {
    if (current.get() == this) current.reset();
  }

  // Something over the board: the popup or the name being typed.
  bool Overlay() const { return naming_ || (popup && popup->activeSelf()); }
  void CloseOverlay() {
    if (naming_)
      FinishNaming(false);
    else
      ClosePopup();
  }

  // The result of a level just played goes before the session's notice. The notice is cleared
  // either way, so a later visit does not repeat it.
  void Start() override {
    auto& s = EditSession::Get();
    std::string result = OwnLevel::TakeResult();
    if (!result.empty())
      Info("Your level: " + result);
    else if (!s.notice.empty())
      Info(s.notice, s.noticePath);
    s.notice.clear();
    s.noticePath.clear();
    Redraw();
  }

  // Input comes before the revision check, so an edit shows in the same frame. Keyboard goes
  // first: a press that ends the typing of a name can then still act on the board in Pointer.
  void Update() override {
    Keyboard();
    Pointer();
    if (shown_ != Model().revision()) Redraw();
    ShowEstimate();
  }

  editor::EditModel& Model() { return EditSession::Get().model; }

  // The info line; `path`, when it is in `line`, is shown shortened in its
  // middle if long (the log keeps it whole).
  void Info(const std::string& line, const std::string& path = {}) {
    if (infoLine) infoLine->text = WithShortPath(line, path);
    engine::Debug::Log("Editor: " + line);
  }

  // --- input ---

  std::optional<std::array<int, 2>> CellAt(Vec2 p) const {
    // The popup lies over the board, so while it is open no cell is hit.
    if (!board || (popup && popup->activeSelf())) return std::nullopt;
    const engine::UIRect r = board->ScreenRect();
    if (!r.Contains(p) || r.w <= 0 || r.h <= 0) return std::nullopt;
    // The position becomes a fraction of the board and then a cell number. The clamp holds a point
    // on the far edge, where the fraction reaches 1, in the last cell.
    int x = static_cast<int>((p.x - r.x) / r.w * levels::kWidth);
    int row = static_cast<int>((p.y - r.y) / r.h * levels::kHeight);
    x = std::clamp(x, 0, levels::kWidth - 1);
    row = std::clamp(row, 0, levels::kHeight - 1);
    // Screen rows count from the top and map rows from the bottom: the top row 0 becomes y =
    // kHeight - 1.
    return std::array<int, 2>{x, levels::kHeight - 1 - row};
  }

  // A stroke starts with a press on a cell and ends when the button is up, also off the board. Out
  // there nothing is painted and last_ stays, so coming back draws a line from the cell last
  // painted to the one entered.
  void Pointer() {
    if (naming_) return;
    const Vec2 p{Input::mouseX(), Input::mouseY()};
    auto& m = Model();
    if (Input::GetMouseButtonDown(0)) {
      if (auto c = CellAt(p)) {
        stroking_ = true;
        last_ = *c;
        m.BeginStroke();
        m.StrokePaint((*c)[0], (*c)[1]);
      }
    } else if (stroking_ && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
      if (auto c = CellAt(p); c && *c != last_) {
        // every cell between, so a quick drag leaves no gaps
        const int dx = (*c)[0] - last_[0], dy = (*c)[1] - last_[1];
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // Starts at 1, as last_ is painted already. A move from (1, 1) to (4, 2) takes 3 steps and
        // paints (2, 1), (3, 2) and (4, 2). The cells differ here, so steps is at least 1 and the
        // division holds.
        for (int i = 1; i <= steps; ++i)
          m.StrokePaint(last_[0] + static_cast<int>(std::lround(dx * i / double(steps))),
                        last_[1] + static_cast<int>(std::lround(dy * i / double(steps))));
        last_ = *c;
      }
    }
    // Stands outside the branches above, so a press and release within one frame still closes the
    // stroke that BeginStroke opened.
    if (stroking_ && !Input::GetMouseButton(0)) {
      stroking_ = false;
      m.EndStroke();
    }
    if (Input::GetMouseButtonDown(1))
      if (auto c = CellAt(p)) m.Erase((*c)[0], (*c)[1]);
  }

  void Keyboard() {
    if (naming_) {
      Naming();
      return;
    }
    // the back key goes through the one rule (shell::BackKey)
    if (popup && popup->activeSelf()) return;
    auto& m = Model();
    // While the focus ring is shown, the arrows and Space are left to it; the board's cursor takes
    // them only without it. Delete, the digits and the letters work in both cases.
    const bool ring = engine::KeyboardFocus::ringShown();
    if (!ring) {
      engine::KeyboardFocus::ClaimArrows();
      // Opposite arrows pressed in the same frame cancel out to 0. The cursor stays hidden until a
      // key first uses it.
      const int dx = Input::GetKeyDown(Key::Right) - Input::GetKeyDown(Key::Left);
      const int dy = Input::GetKeyDown(Key::Up) - Input::GetKeyDown(Key::Down);
      if (dx || dy) {
        m.MoveCursor(dx, dy);
        cursorShown_ = true;
        PlaceCursor();
      }
      if (Input::GetKeyDown(Key::Space)) {
        cursorShown_ = true;
        PlaceCursor();
        m.Paint(m.cursorX, m.cursorY);
      }
    }
    if (Input::GetKeyDown(Key::Delete) || Input::GetKeyDown(Key::Backspace)) {
      cursorShown_ = true;
      PlaceCursor();
      m.Erase(m.cursorX, m.cursorY);
    }
    for (int d = 0; d <= 9; ++d)
      if (Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + d)))
        PickGround(d - 1);  // the key is the map code: 0 a hole, 1 plain, 2..9 layers
    if (Input::GetKeyDown(Key::Z)) Undo();
    if (Input::GetKeyDown(Key::Y)) Redo();
    if (Input::GetKeyDown(Key::M)) ToggleMirror();
  }

  // --- the operations of the buttons ---

  void PickGround(int layers) {
    Model().pick.layers = layers;
    // Called here because the pick is set directly and is no change of the board, so Update would
    // not notice it. An obstacle picked earlier is kept: after a hole, choosing ground brings it
    // back.
    Redraw();
  }
  void PickObstacle(Obstacle o) {
    Model().pick.obstacle = o;
    if (Model().pick.layers < 0) Model().pick.layers = 0;  // a hole holds no obstacle
    Redraw();
  }
  void ToggleMirror() {
    Model().mirror = !Model().mirror;
    Redraw();
  }
  void Undo() {
    if (!Model().Undo()) Info("Nothing to undo");
  }
  void Redo() {
    if (!Model().Redo()) Info("Nothing to redo");
  }
  void ToggleKind() { Model().SetBoss(!Model().map().boss); }
  // Each stepper button moves one value and passes 0 for the other two. A step past a limit stops
  // at the limit.
  void StepBoss(int dh, int dt, int dn) {
    const auto& m = Model().map();
    Model().SetBossValues(std::clamp(m.health + dh, levels::kMinBossHealth, levels::kMaxBossHealth),
                          std::clamp(m.time + dt, levels::kMinBossTime, levels::kMaxBossTime),
                          std::clamp(m.bossNumber + dn, 0, levels::kBossNumbers - 1));
  }
  void Clear() {
    if (Model().Clear()) Info("The board is empty again (Undo brings it back)");
  }

  // The fault that stands in the way, or "".
  std::string Refusal(const std::string& what) {
    // Play, Estimate and Save ask here first, so a board with a known fault is not played,
    // estimated or written. The message names the first fault, the same one the fault line shows.
    if (!Model().HasFault()) return "";
    return what + " refused: " + Model().faults().front().text;
  }

  void Play() {
    if (auto r = Refusal("Play"); !r.empty()) return Info(r);
    auto& s = EditSession::Get();
    OwnLevel::Start(s.PlayName(), Model().Text(), true);
    ClickSound();
    // The time scale is global; it is set to 1 so that play does not begin slowed or stopped by an
    // earlier scene.
    engine::Time::setTimeScale(1);
    World::Current().LoadScene("PlayScene");
  }

  // The runner is started before the session is changed, so a refusal leaves the previous
  // estimate's revision in place.
  void Estimate() {
    if (auto r = Refusal("Estimate"); !r.empty()) return Info(r);
    auto* runner = editor::Estimator();
    if (!runner) return Info("The estimate needs the desktop game");
    auto& s = EditSession::Get();
    std::string why;
    if (!runner->Start(Model().Text(), s.ShippedLevelIfUnchanged(), &why)) return Info(why);
    // Remembers which board the bot plays. Editing may go on meanwhile, and ShowEstimate compares
    // this number to mark the result as older than the changes.
    s.estimateRevision = Model().revision();
    s.estimateTold = false;
    Info("The bot plays your level on 16 seeds at a person's pace");
  }

  // An unnamed level gets the next free name. The session takes the name only after the write has
  // worked, so a failed Save does not leave a name without a file.
  void Save() {
    if (auto r = Refusal("Save"); !r.empty()) return Info(r);
    auto& s = EditSession::Get();
    std::string name = s.name.empty() ? editor::UserLevels::NextFreeName() : s.name;
    std::string why;
    if (!editor::UserLevels::Save(name, Model().Text(), &why)) return Info(why);
    s.name = name;
    Info("Saved as " + name + " (levels/" + name + ".txt)");
  }

  void CopyCode() {
    std::string why;
    auto code = levels::EncodeLevel(Model().map(), &why);
    if (!code) return Info("No code: " + why);
    engine::platform::SetClipboardText(*code);
    Info("Level code copied (" + std::to_string(code->size()) + " letters)");
  }

  // The text is decoded whole before the model is touched, so a bad code leaves the board as it
  // is. When Replace reports no change, the message says so instead of promising an undo.
  void PasteCode() {
    std::string why;
    auto map = levels::DecodeLevel(engine::platform::GetClipboardText(), &why);
    if (!map) return Info("Paste refused: " + why);
    if (Model().Replace(*map))
      Info("Level code pasted (Undo brings the old board back)");
    else
      Info("That level code is this board already");
  }

  void GoHome() {
    if (engine::World::HasScene("HomeScene")) {
      ClickSound();
      World::Current().LoadScene("HomeScene");
    }
  }

  // --- the level's name ---

  void StartNaming() {
    // The name field's button is a switch: a second press ends the typing and keeps the draft.
    if (naming_) return FinishNaming(true);
    naming_ = true;
    draft_ = EditSession::Get().name;
    engine::platform::SetTextInput(true);
    ShowName();
  }
  void Naming() {
    // Other characters, and those past kMaxName, are dropped without a word. The cast to unsigned
    // char is needed because isalnum is undefined for most negative values, which the bytes of
    // accented letters can be.
    for (char c : Input::typedText())
      if ((std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') &&
          draft_.size() < editor::UserLevels::kMaxName)
        draft_ += c;
    if ((Input::GetKeyDown(Key::Backspace) || Input::GetKeyDown(Key::Delete)) && !draft_.empty())
      draft_.pop_back();
    if (Input::GetKeyDown(Key::Enter)) return FinishNaming(true);
    // a press anywhere else ends the typing (the field's own press toggles it)
    if (Input::GetMouseButtonDown(0) && nameField &&
        !nameField->ScreenRect().Contains({Input::mouseX(), Input::mouseY()}))
      return FinishNaming(true);
    ShowName();
  }
  // Called with true by Enter, a press elsewhere or a second press on the field, and with false by
  // CloseOverlay. An empty or unchanged draft keeps the old name silently; an invalid one is
  // refused with a line. Only the session's name changes here, and no file is written or renamed.
  void FinishNaming(bool keep) {
    naming_ = false;
    engine::platform::SetTextInput(false);
    auto& s = EditSession::Get();
    if (keep && draft_ != s.name && !draft_.empty()) {
      if (editor::UserLevels::ValidName(draft_)) {
        s.name = draft_;
        Info("Named " + draft_ + ": Save writes levels/" + draft_ + ".txt");
      } else {
        Info("A level name is 1 to 16 letters, digits, - and _, and not a number");
      }
    }
    ShowName();
  }
  void ShowName() {
    if (!nameLabel) return;
    const auto& s = EditSession::Get();
    if (naming_)
      nameLabel->text = "Name: " + draft_ + "_";
    else
      nameLabel->text = "Name: " + (s.name.empty() ? std::string("not saved") : s.name);
    if (nameFace) nameFace->color = naming_ ? Color{0.85f, 0.6f, 0.2f, 1} : kGrey;
  }

  // --- My levels ---

  void OpenPopup() {
    names = editor::UserLevels::List();
    page = 0;
    deleteAsked.clear();
    if (popup) popup->SetActive(true);
    FillList();
  }
  void ClosePopup() {
    if (popup) popup->SetActive(false);
  }
  void Page(int d) {
    // Rounds up: with 7 rows, 14 names make 2 pages and 15 make 3. An empty list still counts as 1
    // page, so the label reads "1 / 1".
    const int pages = std::max(1, (static_cast<int>(names.size()) + kListRows - 1) / kListRows);
    page = std::clamp(page + d, 0, pages - 1);
    // Turning the page withdraws a delete that was asked once, so "Sure?" does not wait on a page
    // out of sight.
    deleteAsked.clear();
    FillList();
  }
  void FillList() {
    const int pages = std::max(1, (static_cast<int>(names.size()) + kListRows - 1) / kListRows);
    if (listTitle)
      listTitle->text = names.empty() ? "No saved levels yet"
                                      : "My levels (" + std::to_string(names.size()) + ")";
    if (pageLabel) pageLabel->text = std::to_string(page + 1) + " / " + std::to_string(pages);
    for (int i = 0; i < kListRows; ++i) {
      // On page 2 row i shows entry 14 + i. Rows past the end of the list are hidden, so their old
      // texts need no clearing.
      const size_t at = static_cast<size_t>(page * kListRows + i);
      if (rows[i]) rows[i]->SetActive(at < names.size());
      if (at >= names.size()) continue;
      if (rowNames[i]) rowNames[i]->text = names[at];
      if (deleteLabels[i]) deleteLabels[i]->text = deleteAsked == names[at] ? "Sure?" : "Delete";
    }
  }
  // The row buttons know only their row number, so the name is looked up at the press and follows
  // the page shown. Past the end it is empty, which the callers take as nothing to do.
  std::string RowName(int i) const {
    const size_t at = static_cast<size_t>(page * kListRows + i);
    return at < names.size() ? names[at] : std::string();
  }
  // A saved level's map, checked as the editor checks a board.
  std::optional<levels::LevelMap> ReadSaved(const std::string& name, std::string* text) {
    std::string why;
    auto t = editor::UserLevels::Load(name, &why);
    if (!t) {
      Info(why);
      return std::nullopt;
    }
    std::vector<std::string> faults;
    // The text is parsed under the editor's own map name, and FaultWithoutName takes that out
    // again, so the line can begin with the saved level's name. front() relies on Parse reporting
    // at least one fault whenever it gives no map.
    auto map = levels::Parse(editor::kEditorMapName, *t, &faults);
    if (!map) {
      Info(name + " cannot be opened: " +
           levels::FaultWithoutName(editor::kEditorMapName, faults.front()));
      return std::nullopt;
    }
    if (text) *text = *t;
    return map;
  }
  void OpenRow(int i) {
    const std::string name = RowName(i);
    if (name.empty()) return;
    auto map = ReadSaved(name, nullptr);
    if (!map) return;
    EditSession::Get().Open(*map, name, 0);
    ClosePopup();
    Info("Opened " + name);
  }
  void PlayRow(int i) {
    const std::string name = RowName(i);
    std::string text;
    if (name.empty() || !ReadSaved(name, &text)) return;
    // A second gate after parsing: a level that parses but has faults can be opened from the list
    // and mended, yet not played.
    auto faults = levels::CheckMap(editor::kEditorMapName, text);
    if (!faults.empty())
      return Info("Play refused: " +
                  levels::FaultWithoutName(editor::kEditorMapName, faults.front()));
    OwnLevel::Start(name, text, true);
    ClickSound();
    engine::Time::setTimeScale(1);
    World::Current().LoadScene("PlayScene");
  }
  void DeleteRow(int i) {
    const std::string name = RowName(i);
    if (name.empty()) return;
    if (deleteAsked != name) {
      deleteAsked = name;
      FillList();
      return;
    }
    deleteAsked.clear();
    if (editor::UserLevels::Remove(name)) {
      Info("Deleted " + name);
      // The board stays open but counts as unnamed again, so the next Save picks a free name
      // unless one is typed.
      if (EditSession::Get().name == name) EditSession::Get().name.clear();
    } else {
      Info(name + " could not be deleted");
    }
    names = editor::UserLevels::List();
    // A move by 0 pages brings the page number back into range when the last page has just lost
    // its only level, and it refills the rows.
    Page(0);
  }

 private:
  void PlaceCursor() {
    if (!cursor) return;
    cursor->SetActive(cursorShown_);
    auto* rt = cursor->GetComponent<engine::RectTransform>();
    const auto& m = Model();
    // The same offsets as the cells get in BuildEditorScene: cell (3, 4) is the centre, and (0, 0)
    // lies at -114, -152.
    if (rt) rt->anchoredPosition = {(m.cursorX - 3) * kCell, (m.cursorY - 4) * kCell};
  }

  void Redraw() {
    auto& m = Model();
    shown_ = m.revision();
    const auto& map = m.map();
    for (int x = 0; x < levels::kWidth; ++x)
      for (int y = 0; y < levels::kHeight; ++y) {
        const int code = map.codes[x][y];
        if (Image* c = cells[x][y].get()) {
          if (code <= 0) {
            c->sprite = nullptr;
            c->color = {0.03f, 0.02f, 0.08f, 0.55f};
          } else {
            c->sprite = engine::Sprite::Get(GroundPicture(levels::CellTypeOf(code) - 1));
            c->color = {1, 1, 1, 1};
          }
        }
        if (Image* o = obstacles[x][y].get()) {
          // The effect is asked for only where there is ground, and 0 hides the picture. 4 draws
          // the lock and 5 the ice; other values draw the "silent" picture, which the palette does
          // not offer.
          const int effect = code > 0 ? levels::EffectOf(code) : 0;
          o->gameObject()->SetActive(effect > 0);
          if (effect > 0)
            o->sprite = engine::Sprite::Get(effect == 4   ? "art/cells/lock.svg"
                                            : effect == 5 ? "art/cells/ice.svg"
                                                          : "art/cells/silent.svg");
        }
        if (Image* f = marks[x][y].get()) f->gameObject()->SetActive(m.CellFaulty(x, y));
      }
    if (faultLine) {
      if (m.HasFault()) {
        faultLine->text = m.faults().front().text;
        if (m.faults().size() > 1)
          faultLine->text += " (" + std::to_string(m.faults().size() - 1) + " more)";
        faultLine->color = kFaultInk;
      } else {
        faultLine->text = "No faults: ready to play, estimate and save";
        faultLine->color = kFineInk;
      }
    }
    if (pickLine) pickLine->text = PickName(m.pick);
    ShowName();
    if (mirrorLabel) mirrorLabel->text = m.mirror ? "Mirror: on" : "Mirror: off";
    if (kindLabel) kindLabel->text = map.boss ? "Boss level" : "Ordinary";
    if (bossValues) bossValues->SetActive(map.boss);
    if (healthLabel) healthLabel->text = "Health " + std::to_string(map.health);
    if (timeLabel) timeLabel->text = std::to_string(map.time) + " s";
    if (bossLabel) bossLabel->text = "Boss " + std::to_string(map.bossNumber);
    for (int i = 0; i < 10; ++i)
      if (groundRings[i]) groundRings[i]->SetActive(m.pick.layers == i - 1);
    // The rings were built in the order none, lock, ice, and the values of Obstacle must follow
    // that order from 0. With a hole picked, none of them is lit.
    for (int i = 0; i < 3; ++i)
      if (obstacleRings[i])
        obstacleRings[i]->SetActive(m.pick.layers >= 0 && static_cast<int>(m.pick.obstacle) == i);
    PlaceCursor();
  }

  void ShowEstimate() {
    auto* runner = editor::Estimator();
    auto& s = EditSession::Get();
    if (!runner || s.estimateRevision < 0) {
      if (estimateBar) estimateBar->SetActive(false);
      return;
    }
    const editor::EstimateProgress p = runner->Poll();
    if (estimateBar) estimateBar->SetActive(p.total > 0);
    // The total is tested so that an empty run gives 0 and not a division by zero; the cast keeps
    // the fraction, so 4 of 16 is 0.25.
    if (estimateFill) estimateFill->fillAmount = p.total ? static_cast<float>(p.done) / p.total : 0;
    if (!estimateLine) return;
    char line[160];
    if (p.running) {
      std::snprintf(line, sizeof line, "Estimating: %d of %d plays done", p.done, p.total);
    } else {
      std::snprintf(line, sizeof line, "Bot at a person's pace: %d of %d won (%.0f%%), %.0f s left",
                    p.wins, p.done, 100 * p.winRate(), p.meanTimeLeft());
    }
    std::string text = line;
    if (!p.running && s.estimateRevision != Model().revision()) text += " (before your changes)";
    estimateLine->text = text;
    // The finished line is drawn in each frame but logged once. The flag lives in the session, so
    // coming back to the editor does not log it again.
    if (!p.running && !s.estimateTold) {
      s.estimateTold = true;
      engine::Debug::Log("Editor: " + text);
    }
  }

  int shown_ = -1;
  bool stroking_ = false, cursorShown_ = false;
  bool naming_ = false;
  std::string draft_;
  std::array<int, 2> last_{-1, -1};
};

// --- building ---

GameObject* Swatch(World& w, GameObject* parent, const std::string& name, Vec2 pos,
                   const std::string& ground, const std::string& overlay, const std::string& key,
                   Ref<GameObject>* ring, std::function<void()> onClick) {
  // The parts are stacked in the order built: ring, backing, face with its overlay, then the key's
  // digit. The ring is 10 units larger than the swatch, so 5 show on each side when Redraw lights
  // it.
  auto* o = UIObject(w, name, parent, A::Center, pos, {42, 42});
  auto* ringObj = UIObject(w, "Ring", o, A::StretchAll, {0, 0}, {10, 10});
  Panel(ringObj, {1, 0.85f, 0.3f, 1}, 8)->raycastTarget = false;
  *ring = ringObj;
  // a backing of its own, so the ring does not shine through a see-through picture
  auto* backing = UIObject(w, "Backing", o, A::StretchAll, {0, 0}, {0, 0});
  Panel(backing, {0.1f, 0.06f, 0.25f, 1}, 6)->raycastTarget = false;
  auto* face = UIObject(w, "Face", o, A::StretchAll, {0, 0}, {0, 0});
  auto* img = face->AddComponent<Image>();
  if (ground.empty()) {
    img->color = {0.03f, 0.02f, 0.08f, 0.8f};
    img->cornerRadius = 6;
  } else {
    img->sprite = engine::Sprite::Get(ground);
  }
  if (!overlay.empty()) {
    auto* ov = UIObject(w, "Overlay", face, A::StretchAll, {0, 0}, {0, 0});
    auto* oi = ov->AddComponent<Image>();
    oi->sprite = engine::Sprite::Get(overlay);
    oi->raycastTarget = false;
  }
  if (!key.empty()) {
    auto* box = UIObject(w, "Key", o, A::BottomRight, {-1, 1}, {18, 18});
    Panel(box, {0.05f, 0.02f, 0.15f, 0.75f}, 5)->raycastTarget = false;
    Label(w, box, key, 13, kInk);
  }
  auto* b = o->AddComponent<engine::Button>();
  b->targetGraphic = img;
  b->onClick = std::move(onClick);
  return o;
}

// The callbacks below hold the bare ed pointer, so the Editor object has to live as long as the
// canvas; both belong to this scene. Several labels are built empty and get their text from the
// screen's first Redraw.
void BuildEditorScene(World& w) {
  menu::MenuCamera(w, 5);
  AddLastingObjects(w);
  auto* canvas = menu::MenuCanvas(w, "Canvas", 0);
  menu::Picture(w, canvas, "Background", "art/menu/home_bg.svg", A::StretchAll, {0, 0}, {0, 0});
  auto* shade = UIObject(w, "Shade", canvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(shade, {0.04f, 0.02f, 0.12f, 0.55f}, 0)->raycastTarget = false;

  auto* obj = w.CreateObject("Editor");
  auto* ed = obj->AddComponent<EditorScreen>();
  auto* root = UIObject(w, "EditorRoot", canvas, A::Center, {0, 0}, {480, 800});

  // the top bar
  SmallButton(w, root, "BackButton", "Back", {-185, 372}, {100, 44}, kGrey, [ed] { ed->GoHome(); });
  auto* title = UIObject(w, "EditorTitle", root, A::Center, {0, 372}, {220, 44});
  Label(w, title, "Level editor", 28, {1, 0.9f, 0.55f, 1})->shadowColor = {0.1f, 0.02f, 0.2f, 0.8f};
  SmallButton(w, root, "MyLevelsButton", "My levels", {178, 372}, {116, 44}, kBlue,
              [ed] { ed->OpenPopup(); });
  auto* faultBox = UIObject(w, "FaultLine", root, A::Center, {0, 326}, {464, 44});
  ed->faultLine = Label(w, faultBox, "", 16, kFaultInk);

  // the board
  auto* back = UIObject(w, "BoardBack", root, A::Center, kBoardCentre,
                        {kCell * levels::kWidth + 12, kCell * levels::kHeight + 12});
  Panel(back, {0.1f, 0.06f, 0.25f, 0.85f}, 10)->raycastTarget = false;
  auto* boardObj = UIObject(w, "EditorBoard", root, A::Center, kBoardCentre,
                            {kCell * levels::kWidth, kCell * levels::kHeight});
  ed->board = boardObj->GetComponent<engine::RectTransform>();
  for (int x = 0; x < levels::kWidth; ++x)
    for (int y = 0; y < levels::kHeight; ++y) {
      const Vec2 pos{(x - 3) * kCell, (y - 4) * kCell};
      auto* cell = UIObject(w, "EditCell_" + std::to_string(x) + "_" + std::to_string(y), boardObj,
                            A::Center, pos, {kCell, kCell});
      ed->cells[x][y] = cell->AddComponent<Image>();
      auto* ob = UIObject(w, "Obstacle", cell, A::StretchAll, {0, 0}, {0, 0});
      auto* oi = ob->AddComponent<Image>();
      oi->raycastTarget = false;
      ed->obstacles[x][y] = oi;
      auto* mark = UIObject(w, "FaultMark", cell, A::StretchAll, {0, 0}, {-4, -4});
      auto* mi = Panel(mark, {1, 0.15f, 0.1f, 0.45f}, 6);
      mi->raycastTarget = false;
      auto* bang = UIObject(w, "Bang", mark, A::Center, {0, 0}, {30, 30});
      Label(w, bang, "!", 24, {1, 1, 1, 1});
      ed->marks[x][y] = mi;
    }
  auto* cursor = UIObject(w, "EditCursor", boardObj, A::Center, {0, 0}, {kCell + 4, kCell + 4});
  Panel(cursor, {1, 1, 1, 0.35f}, 8)->raycastTarget = false;
  cursor->SetActive(false);
  ed->cursor = cursor;

  // the level kind
  Text* kind = SmallButton(
      w, root, "KindButton", "Ordinary", {-188, -70}, {100, 40}, kPurple,
      [ed] { ed->ToggleKind(); }, 18);
  ed->kindLabel = kind;
  auto* values = UIObject(w, "BossValues", root, A::Center, {0, -70}, {480, 40});
  ed->bossValues = values;
  struct Stepper {
    const char* name;
    float x, labelW;
    Ref<Text>* label;
    int dh, dt, dn;
  };
  const Stepper steppers[] = {{"Health", -62, 88, &ed->healthLabel, 10, 0, 0},
                              {"Time", 64, 50, &ed->timeLabel, 0, 10, 0},
                              {"Boss", 182, 50, &ed->bossLabel, 0, 0, 1}};
  // The callbacks copy s, because the table ends with this function while the buttons stay.
  for (const Stepper& s : steppers) {
    // Half the value's width plus half of the 26-unit button, so the buttons touch the value:
    // Health gives 57, with buttons at -119 and -5.
    const float half = s.labelW / 2 + 13;
    SmallButton(
        w, values, std::string(s.name) + "Minus", "-", {s.x - half, 0}, {26, 36}, kGrey,
        [ed, s] { ed->StepBoss(-s.dh, -s.dt, -s.dn); }, 22);
    auto* box =
        UIObject(w, std::string(s.name) + "Value", values, A::Center, {s.x, 0}, {s.labelW, 36});
    *s.label = Label(w, box, "", 14, kInk);
    SmallButton(
        w, values, std::string(s.name) + "Plus", "+", {s.x + half, 0}, {26, 36}, kGrey,
        [ed, s] { ed->StepBoss(s.dh, s.dt, s.dn); }, 22);
  }

  // the palette
  auto* pickBox = UIObject(w, "PickLine", root, A::Center, {-116, -106}, {232, 28});
  ed->pickLine = Label(w, pickBox, "", 16, kInk);
  Text* nameText = nullptr;
  auto* nameButton = MakeButton(w, root, "NameField", "", {116, -106}, {228, 30}, kGrey, &nameText);
  nameText->fontSize = 15;
  nameButton->onClick = [ed] { ed->StartNaming(); };
  ed->nameField = nameButton->gameObject()->GetComponent<engine::RectTransform>();
  ed->nameLabel = nameText;
  ed->nameFace = dynamic_cast<Image*>(nameButton->targetGraphic.get());
  auto* palette = UIObject(w, "Palette", root, A::Center, {0, -142}, {464, 46});
  const char* groundNames[10] = {"Hole",    "Plain",   "Layers1", "Layers2", "Layers3",
                                 "Layers4", "Layers5", "Layers6", "Layers7", "Layers8"};
  // Ten swatches, 46 apart, run from -207 to 207; the figure on each is the digit key that picks
  // it.
  for (int i = 0; i < 10; ++i) {
    const int layers = i - 1;
    Swatch(w, palette, groundNames[i], {-207.0f + 46 * i, 0},
           layers < 0 ? "" : GroundPicture(layers), "", std::to_string(i), &ed->groundRings[i],
           [ed, layers] { ed->PickGround(layers); });
  }
  auto* tools = UIObject(w, "Tools", root, A::Center, {0, -192}, {464, 46});
  const struct {
    const char* name;
    const char* overlay;
    Obstacle o;
  } obstacleSwatches[3] = {{"NoObstacle", "", Obstacle::None},
                           {"Lock", "art/cells/lock.svg", Obstacle::Lock},
                           {"Ice", "art/cells/ice.svg", Obstacle::Ice}};
  for (int i = 0; i < 3; ++i) {
    const Obstacle o = obstacleSwatches[i].o;
    Swatch(w, tools, obstacleSwatches[i].name, {-207.0f + 46 * i, 0}, GroundPicture(0),
           obstacleSwatches[i].overlay, "", &ed->obstacleRings[i],
           [ed, o] { ed->PickObstacle(o); });
  }
  ed->mirrorLabel = SmallButton(
      w, tools, "MirrorButton", "Mirror: off", {-20, 0}, {120, 42}, kPurple,
      [ed] { ed->ToggleMirror(); }, 18);
  SmallButton(w, tools, "UndoButton", "Undo", {95, 0}, {90, 42}, kGrey, [ed] { ed->Undo(); });
  SmallButton(w, tools, "RedoButton", "Redo", {190, 0}, {90, 42}, kGrey, [ed] { ed->Redo(); });

  // the actions
  SmallButton(
      w, root, "PlayButton", "Play", {-160, -246}, {140, 46}, kGreen, [ed] { ed->Play(); }, 24);
  SmallButton(
      w, root, "EstimateButton", "Estimate", {0, -246}, {150, 46}, kOrange,
      [ed] { ed->Estimate(); }, 22);
  SmallButton(
      w, root, "SaveButton", "Save", {160, -246}, {140, 46}, kBlue, [ed] { ed->Save(); }, 24);
  SmallButton(w, root, "CopyCodeButton", "Copy code", {-160, -300}, {140, 46}, kPurple,
              [ed] { ed->CopyCode(); });
  SmallButton(w, root, "PasteCodeButton", "Paste code", {0, -300}, {150, 46}, kPurple,
              [ed] { ed->PasteCode(); });
  SmallButton(w, root, "ClearButton", "Clear", {160, -300}, {140, 46}, kRed, [ed] { ed->Clear(); });

  // the estimate's progress bar lies behind its line, so that the line below
  // has room for the checker's longest messages on three lines
  auto* bar = UIObject(w, "EstimateBar", root, A::Center, {0, -338}, {464, 22});
  Panel(bar, {0.05f, 0.02f, 0.15f, 0.8f}, 8)->raycastTarget = false;
  auto* fill = UIObject(w, "Fill", bar, A::StretchAll, {0, 0}, {0, 0});
  auto* fillImg = Panel(fill, {kOrange.r, kOrange.g, kOrange.b, 0.55f}, 8);
  fillImg->raycastTarget = false;
  fillImg->fillAmount = 0;
  ed->estimateFill = fillImg;
  ed->estimateBar = bar;
  bar->SetActive(false);
  auto* estBox = UIObject(w, "EstimateLine", root, A::Center, {0, -338}, {464, 22});
  ed->estimateLine = Label(w, estBox, "", 15, kInk);
  auto* infoBox = UIObject(w, "InfoLine", root, A::Center, {0, -374}, {464, 52});
  ed->infoLine = Label(w, infoBox, "", 15, {1, 0.9f, 0.6f, 1});

  // "My levels", over everything, hidden until asked for
  auto* popupCanvas = menu::MenuCanvas(w, "PopupCanvas", 20);
  auto* popup = UIObject(w, "MyLevelsPopup", popupCanvas, A::StretchAll, {0, 0}, {0, 0});
  // Unlike the panels that only decorate, this one is left open to touches, so a press beside the
  // card does not reach the buttons beneath.
  Panel(popup, {0.02f, 0.01f, 0.08f, 0.75f}, 0);
  auto* card = UIObject(w, "Card", popup, A::Center, {0, 0}, {460, 560});
  Panel(card, {0.16f, 0.1f, 0.32f, 0.97f}, 18);
  auto* ltitle = UIObject(w, "ListTitle", card, A::Center, {0, 244}, {400, 44});
  ed->listTitle = Label(w, ltitle, "", 26, {1, 0.9f, 0.55f, 1});
  for (int i = 0; i < kListRows; ++i) {
    const std::string n = std::to_string(i);
    auto* row = UIObject(w, "LevelRow" + n, card, A::Center, {0, 180.0f - 58 * i}, {430, 50});
    Panel(row, {0.25f, 0.18f, 0.45f, 0.9f}, 10)->raycastTarget = false;
    auto* nameBox = UIObject(w, "Name", row, A::Center, {-115, 0}, {190, 44});
    ed->rowNames[i] = Label(w, nameBox, "", 17, kInk, engine::TextAnchor::MiddleLeft);
    SmallButton(
        w, row, "LevelRow" + n + "Open", "Open", {28, 0}, {76, 38}, kBlue,
        [ed, i] { ed->OpenRow(i); }, 17);
    SmallButton(
        w, row, "LevelRow" + n + "Play", "Play", {108, 0}, {70, 38}, kGreen,
        [ed, i] { ed->PlayRow(i); }, 17);
    ed->deleteLabels[i] = SmallButton(
        w, row, "LevelRow" + n + "Delete", "Delete", {180, 0}, {66, 38}, kRed,
        [ed, i] { ed->DeleteRow(i); }, 15);
    ed->rows[i] = row;
  }
  SmallButton(
      w, card, "PreviousPage", "<", {-150, -240}, {56, 44}, kGrey, [ed] { ed->Page(-1); }, 24);
  auto* pageBox = UIObject(w, "PageLabel", card, A::Center, {-75, -240}, {80, 44});
  ed->pageLabel = Label(w, pageBox, "", 18, kInk);
  SmallButton(
      w, card, "NextPage", ">", {0, -240}, {56, 44}, kGrey, [ed] { ed->Page(1); }, 24);
  SmallButton(w, card, "MyLevelsClose", "Close", {140, -240}, {120, 44}, kGrey,
              [ed] { ed->ClosePopup(); });
  popup->SetActive(false);
  ed->popup = popup;
}

}  // namespace

void RegisterEditorScene() {
  World::RegisterScene("EditorScene", BuildEditorScene);
  // the back key's rule asks the editor what it shows
  editor::EditorView::open = [] { return EditorScreen::current.get() != nullptr; };
  // The hooks look at EditorScreen::current at each call, so they stay valid while editors come
  // and go, and they do nothing or answer false with none alive.
  editor::EditorView::overlay = [] {
    auto* ed = EditorScreen::current.get();
    return ed && ed->Overlay();
  };
  editor::EditorView::closeOverlay = [] {
    if (auto* ed = EditorScreen::current.get()) ed->CloseOverlay();
  };
}

// The reverse of CellAt: gives the centre of the cell that holds (x, y). An x of 2.7 lies in cell
// 2 and gives 2.5 cell widths from the left edge; y is turned over because screen rows count from
// the top. Empty without an editor or off the board.
std::optional<Vec2> EditorCellToScreen(float x, float y) {
  auto* ed = EditorScreen::current.get();
  if (!ed || !ed->board || x < 0 || y < 0 || x >= levels::kWidth || y >= levels::kHeight)
    return std::nullopt;
  const engine::UIRect r = ed->board->ScreenRect();
  return Vec2{r.x + (std::floor(x) + 0.5f) * r.w / levels::kWidth,
              r.y + (levels::kHeight - 1 - std::floor(y) + 0.5f) * r.h / levels::kHeight};
}

// Each path returns "EditorScene": a bad argument does not stop the start, but leaves the empty
// board opened first and a notice that the screen shows when it starts. Digits alone mean a
// shipped level, so a file named 12 has to be given as "./12".
std::string FirstEditScene(const std::string& what) {
  auto& s = EditSession::Get();
  s.OpenEmpty();
  if (what.empty()) return "EditorScene";
  const bool number = what.find_first_not_of("0123456789") == std::string::npos;
  std::string why;
  std::optional<std::string> text;
  std::string name;
  int level = 0;
  if (number) {
    // At most 4 digits are converted, so a long number cannot overflow; it becomes 0 and is
    // refused by the range test.
    level = what.size() <= 4 ? engine::text::ToInt(what).value_or(0) : 0;
    if (level < 1 || level > DataLoader::LEVEL_COUNT) {
      s.notice = "--edit " + what + ": a level is a number from 1 to " +
                 std::to_string(DataLoader::LEVEL_COUNT) + "; an empty board instead";
      s.noticePath = what;
      engine::Debug::Log(s.notice);
      return "EditorScene";
    }
    text = engine::Resources::LoadText("Maps/" + what, &why);
    name = what;
  } else {
    text = editor::ReadLevelFile(what, &why);
    name = editor::kEditorMapName;
  }
  std::vector<std::string> faults;
  auto map = text ? levels::Parse(name, *text, &faults) : std::nullopt;
  if (!map) {
    s.notice = "--edit " + what + ": " +
               (text ? levels::FaultWithoutName(name, faults.front()) : why) +
               "; an empty board instead";
    s.noticePath = what;
    engine::Debug::Log(s.notice);
    return "EditorScene";
  }
  // a shipped level is edited as the player's own copy: saving never
  // overwrites the shipped map
  s.Open(*map, number ? "" : editor::LevelNameOfFile(what), level);
  s.notice = number ? "Level " + what + " opened as a start" : "Opened " + what;
  s.noticePath = number ? "" : what;
  return "EditorScene";
}

}  // namespace scenes
