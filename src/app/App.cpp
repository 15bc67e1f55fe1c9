#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "app/Bot.h"
#include "app/Console.h"
#include "app/EstimateRunner.h"
#include "app/Host.h"
#include "app/ListUi.h"
#include "editor/EditModel.h"
#include "editor/Estimate.h"
#include "editor/UserLevels.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Presenter.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "levelmap/LevelCheck.h"
#include "platform/PresenterFactory.h"
#include "progress/DataLoader.h"
#include "scenes/EditorScene.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"
#include "shell/AdSdk.h"

namespace app {
namespace {

// The form of arg decides how ParseOptions reads the option: nullptr is a flag, a text starting
// with '[' marks a value that may be left out, and any other text a value that must be given.
struct OptionSpec {
  const char* name;
  const char* arg;  // nullptr: a flag
  const char* help;
};

// Every option of the executable. Add yours here.
const OptionSpec kOptions[] = {
    {"help", nullptr, "show this list and exit"},
    {"headless", nullptr, "run without a window (off-screen rendering, no sound device)"},
    {"frames", "N", "run N frames, then exit"},
    {"step", "SECONDS", "length of one frame (default 1/60)"},
    {"seed", "S", "seed of the random generator (replays need the same seed)"},
    {"data-dir", "DIR", "where settings and progress are stored"},
    {"no-save", nullptr, "write nothing into the data folder (changes live in memory only)"},
    {"cache-dir", "DIR|off", "where pictures rasterised once are kept (default: the user's cache)"},
    {"assets", "DIR", "the assets folder"},
    {"log", "FILE", "write the debug log to FILE (default: pelmora.log in the data folder)"},
    {"verbose", nullptr, "show every debug line on the terminal, not only warnings"},
    {"list-ui", "SCENE", "print the UI objects a script can press in SCENE, then exit"},
    {"input", "FILE", "play a scripted input file"},
    {"record", "FILE", "record the input of this game to FILE"},
    {"screenshot", "FILE", "write what the window shows to FILE (PNG) when the run ends"},
    {"scene", "NAME", "start in this scene instead of the loading scene"},
    {"width", "PIXELS", "window width (default 540; above 4096 it is made 4096)"},
    {"height", "PIXELS", "window height (default 900; above 4096 it is made 4096)"},
    {"fullscreen", nullptr, "play on the whole screen (F11 switches)"},
    {"level", "N", "play level N straight away (or 'classic', or a level map FILE)"},
    {"edit", "[N|FILE]", "open the level editor on level N, a map FILE or an empty board"},
    {"jewels", "FILE", "fill the board from a jewel layout file instead of at random"},
    {"dump-board", nullptr, "print the board when the run ends"},
    {"ads", "house|fail|off", "which ads to show (default house: the game's own)"},
    {"render-stats", nullptr, "print the frames drawn and textures made when the run ends"},
    {"autoplay", "[greedy|random]", "let the bot play the level headless and print its result"},
    {"bot-pace", "fast|player|slow", "how fast the bot plays (default fast)"},
    {"bot-think", "SECONDS", "time the bot takes to find a move (0 to 60)"},
    {"bot-mistakes", "FRACTION", "share of the bot's moves that are random (0 to 1)"},
};

// The exit status of a run that could not write what it was asked to write
// (the log, the recording, the screenshot, the progress).
constexpr int kExitNotWritten = 3;

// The largest window side (and screenshot side) made. The renderer keeps
// buffers of the window's size and the pictures drawn for it: a 4096 x 4096
// run needs about 0.4 GB, an 8192 x 8192 one about 1.5 GB.
constexpr int kMaxWindowSide = 4096;

// Digits with one optional sign, whatever their size.
bool IsWholeNumber(const std::string& text) {
  size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // A lone sign or an empty text fails the size test. "-5" passes, so it is later refused as out
  // of range rather than as not a number.
  return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

}  // namespace

std::optional<long long> Options::GetInt(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return engine::text::ToLong(engine::text::Trim(it->second));
}

std::string HelpText() {
  std::string s = "Usage: pelmora [options]\n\nOptions:\n";
  for (auto& o : kOptions) {
    std::string left = std::string("  --") + o.name + (o.arg ? std::string(" ") + o.arg : "");
    if (left.size() < 24) left.resize(24, ' ');
    s += left + " " + o.help + "\n";
  }
  s += "\nExit status: 0 the run ended; 1 no window could be opened; 2 a bad option or input\n"
       "file; " +
       std::to_string(kExitNotWritten) +
       " something the run was to write was not written (the log, the recording,\n"
       "the screenshot, the progress), each told on standard error.\n";
  return s;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      *error = "unexpected argument '" + a + "'";
      return std::nullopt;
    }
    std::string name = a.substr(2), value;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const OptionSpec* known = nullptr;
    for (auto& o : kOptions)
      if (name == o.name) known = &o;
    if (!known) {
      *error = "unknown option --" + name;
      return std::nullopt;
    }
    if (known->arg && known->arg[0] == '[' && value.empty()) {
      // an optional value: taken when the next argument is not an option
      if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) value = argv[++i];
    } else if (known->arg && value.empty()) {
      if (i + 1 >= argc) {
        *error = "--" + name + " needs " + known->arg;
        return std::nullopt;
      }
      value = argv[++i];
    }
    out.values[name] = value;
  }
  // Numbers out of their range are refused, never clamped or wrapped.
  struct NumberRule {
    const char* name;
    long long min, max;
  };
  const NumberRule numbers[] = {
      {"frames", 0, engine::InputScript::MAX_FRAME},
      {"seed", 0, std::numeric_limits<long long>::max()},
      {"width", 1, 16384},
      {"height", 1, 16384},
  };
  for (const auto& rule : numbers) {
    if (!out.Has(rule.name)) continue;
    const std::string text = out.Get(rule.name);
    if (!IsWholeNumber(text)) {
      *error = std::string("--") + rule.name + " needs a whole number";
      return std::nullopt;
    }
    auto v = out.GetInt(rule.name);
    if (!v || *v < rule.min || *v > rule.max) {
      *error = std::string("--") + rule.name + " " + text + " is out of range (" +
               std::to_string(rule.min) + " to " + std::to_string(rule.max) + ")";
      return std::nullopt;
    }
  }
  if (out.Has("level") && out.Get("level") != "classic") {
    const std::string text = out.Get("level");
    const std::string notALevel = "--level '" + text + "' is not a level: a number from 1 to " +
                                  std::to_string(DataLoader::LEVEL_COUNT) + " or 'classic'";
    if (IsWholeNumber(text)) {
      auto v = out.GetInt("level");
      if (!v || *v < 1 || *v > DataLoader::LEVEL_COUNT) {
        *error = notALevel;
        return std::nullopt;
      }
    } else {
      // any other value names a player's own level file, checked before it is played
      std::string why;
      auto map = text.empty() ? std::nullopt : editor::ReadLevelFile(text, &why);
      if (map) {
        auto faults = levels::CheckMap(editor::kEditorMapName, *map);
        if (!faults.empty())
          why = "it is not a playable level: " +
                levels::FaultWithoutName(editor::kEditorMapName, faults.front());
      }
      if (!why.empty() || !map) {
        *error = notALevel + ", nor a level map file" + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
      }
    }
  }
  // Numbers with a fraction: the range and how a mistake is told.
  struct DecimalRule {
    const char* name;
    double min, max;
    bool open;  // min and max themselves are out
    const char* range;
  };
  const DecimalRule decimals[] = {
      {"step", 0, 1, true, "a number of seconds above 0 and below 1"},
      {"bot-think", 0, 60, false, "a number of seconds from 0 to 60"},
      {"bot-mistakes", 0, 1, false, "a fraction from 0 to 1"},
  };
  for (const auto& rule : decimals) {
    if (!out.Has(rule.name)) continue;
    const std::string text = out.Get(rule.name);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    bool inside = rule.open ? v > rule.min && v < rule.max : v >= rule.min && v <= rule.max;
    if (text.empty() || *end || errno == ERANGE || !inside) {
      *error = std::string("--") + rule.name + " " + text + " is out of range (" + rule.range + ")";
      return std::nullopt;
    }
  }
  if (out.Has("bot-pace") && !Bot::ParsePace(out.Get("bot-pace"))) {
    *error = "--bot-pace is fast, player or slow, not '" + out.Get("bot-pace") + "'";
    return std::nullopt;
  }
  for (const char* name : {"bot-pace", "bot-think", "bot-mistakes"})
    if (out.Has(name) && !out.Has("autoplay")) {
      *error = std::string("--") + name + " needs --autoplay";
      return std::nullopt;
    }
  return out;
}

// Where the window keeps the pictures it rasterised: --cache-dir, else a
// folder in the user's cache; "off" keeps none.
std::string RasterDirectory(const Options& opt) {
  if (host::kPage) return "";  // a page's files are in memory: nothing to keep
  if (opt.Has("cache-dir")) return opt.Get("cache-dir") == "off" ? "" : opt.Get("cache-dir");
  std::string cache = engine::platform::CacheDirectory();
  return cache.empty() ? "" : engine::platform::JoinPath(cache, "pictures");
}

namespace {

// One run of the game: set up from its options, then stepped one fixed frame
// at a time by the host's main loop, then ended once.
class Session {
 public:
  // Sets the run up; none, with the exit code in *code, when it cannot start.
  static std::unique_ptr<Session> Start(const Options& opt, int* code);
  // One frame; false once the run is over.
  bool Frame();
  // Screenshot, statistics and result line; returns the exit code.
  int Finish();
  // What the presenter drew and when it looks next (every frame without one).
  engine::Presenter::Pacing PresenterPacing() const {
    return presenter_ ? presenter_->pacing() : engine::Presenter::Pacing{};
  }

 private:
  explicit Session(const Options& opt) : opt_(opt) {}

  Options opt_;
  std::optional<Bot> bot_;
  bool headless_ = false;
  std::optional<engine::InputScript> script_;
  engine::InputRecorder recorder_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Presenter> presenter_;
  double step_ = 1.0 / 60.0;
  long long frames_ = -1;
};

std::unique_ptr<Session> Session::Start(const Options& opt, int* code) {
  using namespace engine;
  std::unique_ptr<Session> s(new Session(opt));
  std::string error;
  *code = 2;
  scenes::NextPlaySetup().jewelsFile = opt.Get("jewels");
  const std::string dataDir = opt.Has("data-dir") ? opt.Get("data-dir") : host::DataDirectory();
  if (!RouteLog(opt, dataDir, &error)) {
    std::fprintf(stderr, "pelmora: the log %s %s\n", opt.Get("log").c_str(), error.c_str());
    *code = kExitNotWritten;
    return nullptr;
  }
  if (opt.Has("assets")) {
    // a folder without the level maps would run with nothing to show
    const std::string dir = opt.Get("assets");
    if (!engine::platform::ReadFile(engine::platform::JoinPath(dir, "Maps/classic"),
                                    engine::platform::kMapFileLimit)) {
      std::fprintf(stderr,
                   "pelmora: --assets %s is not the game's assets folder (no Maps/classic)\n",
                   dir.c_str());
      return nullptr;
    }
    Resources::SetAssetsDirectory(dir);
  }
  uint64_t seed = opt.Has("seed") ? static_cast<uint64_t>(*opt.GetInt("seed"))
                                  : static_cast<uint64_t>(SDL_GetPerformanceCounter());
  Random::Seed(seed);
  Debug::Log("Seed " + std::to_string(seed));
  PlayerPrefs::Open(dataDir, !opt.Has("no-save"));

  if (opt.Has("autoplay")) {
    auto policy = Bot::ParsePolicy(opt.Get("autoplay"));
    if (!policy) {
      std::fprintf(stderr, "pelmora: --autoplay plays 'greedy' or 'random', not '%s'\n",
                   opt.Get("autoplay").c_str());
      return nullptr;
    }
    // the result line names the level played: 0 for classic mode
    int level = opt.Get("level") == "classic" || !IsWholeNumber(opt.Get("level", "1"))
                    ? 0
                    : static_cast<int>(opt.GetInt("level").value_or(1));
    // the pace by name, then the think time and the mistakes one by one
    Bot::Pace pace = *Bot::ParsePace(opt.Get("bot-pace", "fast"));
    if (opt.Has("bot-think")) pace.think = std::strtod(opt.Get("bot-think").c_str(), nullptr);
    if (opt.Has("bot-mistakes"))
      pace.mistakes = std::strtod(opt.Get("bot-mistakes").c_str(), nullptr);
    s->bot_.emplace(*policy, seed, level, pace);
  }
  // In a page the bot plays in sight, on the page's canvas.
  s->headless_ = opt.Has("headless") || (s->bot_.has_value() && !host::kPage) || opt.Has("list-ui");
  if (auto why = s->headless_ ? std::nullopt : MissingDisplay()) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage(*why).c_str());
    *code = 1;
    return nullptr;
  }
  // A headless run never starts a browser: it tells the address instead.
  if (s->headless_)
    Application::SetUrlOpener([](const std::string& url) { Debug::Notice("Open URL: " + url); });
  {
    auto provider = ads::MakeProvider(opt.Get("ads", "house"));
    if (!provider) {
      std::fprintf(stderr, "pelmora: --ads is house, fail or off\n");
      return nullptr;
    }
    ads::SetProvider(std::move(provider));
  }
  host::WindowSize size = host::InitialWindowSize();
  int width = static_cast<int>(opt.GetInt("width").value_or(size.width));
  int height = static_cast<int>(opt.GetInt("height").value_or(size.height));
  if (width > kMaxWindowSide || height > kMaxWindowSide) {
    const int w = std::min(width, kMaxWindowSide), h = std::min(height, kMaxWindowSide);
    Debug::Warning("The window is at most " + std::to_string(kMaxWindowSide) +
                   " pixels a side: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is made " + std::to_string(w) + " x " + std::to_string(h));
    width = w;
    height = h;
  }
  Screen::SetSize(width, height);

  scenes::RegisterAll();  // first: scenes add the named targets that input scripts use
  if (opt.Has("list-ui")) {
    *code = ListUi(opt.Get("list-ui"), opt.Get("level"));
    PlayerPrefs::Close();
    return nullptr;
  }
  // the editor's estimate plays the board in child processes of this program
  if (!s->bot_) editor::SetEstimator(MakeProcessEstimator(opt.Get("assets")));
  if (opt.Has("input")) {
    s->script_ = InputScript::Load(opt.Get("input"), &error);
    if (!s->script_) {
      std::fprintf(stderr, "pelmora: input script: %s\n", error.c_str());
      return nullptr;
    }
  }
  if (opt.Has("record") && !s->recorder_.Open(opt.Get("record"), &error)) {
    std::fprintf(stderr, "pelmora: the recording %s %s\n", opt.Get("record").c_str(),
                 error.c_str());
    *code = kExitNotWritten;
    return nullptr;
  }

  s->world_ = std::make_unique<World>();
  World& world = *s->world_;
  // the headless bot needs no pictures: without a presenter nothing is drawn
  if (!s->bot_ || !s->headless_) {
    LibraryChatterToLog quiet(!opt.Has("verbose"));
    ::platform::WindowSetup window = ::platform::WindowSetup::Plain(s->headless_, width, height);
    window.sizeGiven = opt.Has("width") || opt.Has("height");
    window.fullscreen = opt.Has("fullscreen");
    // a page's canvas fills the browser window: no place of its own to remember
    if (!host::kPage)
      window.placeFile = engine::platform::JoinPath(dataDir, ::platform::kWindowPlaceFile);
    window.writePlace = !opt.Has("no-save");
    const bool verbose = opt.Has("verbose");
    window.probing = [verbose](const std::function<void()>& probe) {
      LibraryChatterToLog aside(!verbose);
      probe();
    };
    s->presenter_ = ::platform::CreatePresenter(window, RasterDirectory(opt));
  }
  if (!s->presenter_ && !s->headless_) {
    std::fprintf(stderr, "pelmora: could not open a window: %s\n", SDL_GetError());
    *code = 1;
    return nullptr;
  }
  if (auto why = s->headless_ ? std::nullopt : InvisibleWindow()) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage(*why).c_str());
    *code = 1;
    return nullptr;
  }
  // headless, nobody sees the frames: only the one a screenshot needs is drawn
  if (s->presenter_ && !s->headless_) {
    Presenter* presenter = s->presenter_.get();
    world.onRender = [presenter, &world] { presenter->Render(world); };
  }

  std::string first =
      opt.Has("scene") ? opt.Get("scene")
      : opt.Has("edit")
          ? scenes::FirstEditScene(opt.Get("edit"))
          : scenes::FirstScene(opt.Has("level") ? std::optional(opt.Get("level")) : std::nullopt);
  if (!World::HasScene(first)) {
    std::fprintf(stderr, "pelmora: no scene named '%s'\n", first.c_str());
    return nullptr;
  }
  world.LoadSceneNow(first);

  if (opt.Has("step")) s->step_ = std::atof(opt.Get("step").c_str());
  if (!(s->step_ > 0 && s->step_ < 1)) s->step_ = 1.0 / 60.0;
  s->frames_ = opt.GetInt("frames").value_or(-1);
  if (s->bot_ && s->headless_ && s->frames_ < 0)
    s->frames_ = 60LL * 60 * 20;  // a level never lasts 20 minutes
  if (s->headless_ && s->frames_ < 0) s->frames_ = s->script_ ? s->script_->lastFrame() + 60 : 600;

  Input::Reset();
  *code = 0;
  return s;
}

bool Session::Frame() {
  using namespace engine;
  World& world = *world_;
  if (Application::quitRequested()) return false;
  if (frames_ >= 0 && world.frameCount >= frames_) return false;
  int64_t frame = world.frameCount + 1;
  Input::BeginFrame();
  if (presenter_) presenter_->PollEvents(frame, opt_.Has("record") ? &recorder_ : nullptr);
  if (script_) script_->Apply(frame);
  if (bot_) {
    if (bot_->Done()) {
      // the headless bot's run ends with the level; in a page the game goes on
      if (headless_) return false;
      std::printf("%s\n", bot_->ResultLine(world).c_str());
      std::fflush(stdout);
      bot_.reset();
    } else {
      bot_->BeforeFrame(world);
    }
  }
  world.Step(static_cast<float>(step_));
  if (presenter_) presenter_->Present();
  return true;
}

int Session::Finish() {
  using namespace engine;
  std::string error;
  // Whatever the run was asked to write and could not is told, one line each,
  // and the run ends with kExitNotWritten.
  std::vector<std::string> unwritten;
  if (opt_.Has("screenshot")) {
    if (!presenter_)
      unwritten.push_back("the screenshot " + opt_.Get("screenshot") +
                          " was not written: the bot draws nothing");
    else if (!presenter_->SaveScreenshot(opt_.Get("screenshot")))
      unwritten.push_back("could not write the screenshot " + opt_.Get("screenshot") + ": " +
                          SDL_GetError());
  }
  if (opt_.Has("render-stats") && presenter_) std::printf("%s\n", presenter_->Stats().c_str());
  if (bot_) {
    std::printf("%s\n", bot_->ResultLine(*world_).c_str());
    std::fflush(stdout);
  }
  scenes::OnRunEnd(opt_.Has("dump-board"));
  editor::SetEstimator(nullptr);  // plays still running are stopped
  if (!PlayerPrefs::Close(&error)) unwritten.push_back(error);
  if (opt_.Has("record") && !recorder_.Close(&error))
    unwritten.push_back("the recording " + opt_.Get("record") + " " + error);
  if (opt_.Has("log") && !Debug::CloseLogFile(&error))
    unwritten.push_back("the log " + opt_.Get("log") + " " + error);
  for (const auto& line : unwritten) std::fprintf(stderr, "pelmora: %s\n", line.c_str());
  return unwritten.empty() ? 0 : kExitNotWritten;
}

}  // namespace

int Run(int argc, char** argv) {
  std::string error;
  std::vector<std::string> pageArgs;
  std::vector<char*> pageArgv;
  if (host::kPage) {
    // A page's options come from its address, one checked at a time: a bad
    // one is left out with a log line and the game starts all the same.
    pageArgv.push_back(argv[0]);
    for (std::string& a : host::PageArguments()) {
      char* one[] = {argv[0], a.data()};
      if (!ParseOptions(2, one, &error)) {
        engine::Debug::Warning("Page option left out: " + error);
        continue;
      }
      pageArgs.push_back(a);
    }
    for (auto& a : pageArgs) pageArgv.push_back(a.data());
    argc = static_cast<int>(pageArgv.size());
    argv = pageArgv.data();
  }
  auto parsed = ParseOptions(argc, argv, &error);
  if (!parsed) {
    // a word that is no option gets the list; a bad value gets one line
    const bool usage = error.rfind("unknown option", 0) == 0 || error.rfind("unexpected", 0) == 0;
    std::fprintf(stderr, "pelmora: %s\n%s%s", error.c_str(), usage ? "\n" : "",
                 usage ? HelpText().c_str() : "");
    return 2;
  }
  Options opt = *parsed;
  if (opt.Has("help")) {
    std::printf("Pelmora, a match-three puzzle game.\n\n%s", HelpText().c_str());
    return 0;
  }
  int code = 0;
  std::shared_ptr<Session> session = Session::Start(opt, &code);
  if (!session) return code;
  host::MainLoop loop;
  loop.frame = [session] { return session->Frame(); };
  loop.finish = [session] { return session->Finish(); };
  loop.pacing = [session] { return session->PresenterPacing(); };
  return host::RunMainLoop(std::move(loop));
}

}  // namespace app
