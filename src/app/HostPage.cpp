// The game in a web page (the WebAssembly build): the browser's animation
// frames drive the fixed steps, the options come from the page's address, the
// saves live in the browser's IndexedDB, and links and shares go through the
// page. The page's own script (web/pre.js) mounts the data folder and reads
// it back from IndexedDB before main() runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Host.h"
#include "app/PageOptions.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/Intent.h"

// The page's side, in JavaScript.
// clang-format off
EM_JS(char*, pelmora_page_query, (), {
  return allocateUTF8(typeof location === "object" ? location.search : "");
});
EM_JS(int, pelmora_page_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
EM_JS(int, pelmora_page_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
EM_JS(void, pelmora_page_sync_saves, (), { if (Module.pelmoraSyncSaves) Module.pelmoraSyncSaves(); });
EM_JS(int, pelmora_page_share, (const char* subject, const char* text), {
  if (!navigator.share) return 0;
  navigator.share({title: UTF8ToString(subject), text: UTF8ToString(text)}).catch(function() {});
  return 1;
});
EM_JS(void, pelmora_page_copy, (const char* text), {
  if (Module.pelmoraCopy) Module.pelmoraCopy(UTF8ToString(text));
});
EM_JS(void, pelmora_page_frame, (int steps, double startMs, double endMs, int drawn, int slept), {
  if (Module.pelmoraFrame) Module.pelmoraFrame(steps, startMs, endMs, drawn, slept);
});
EM_JS(void, pelmora_page_closed, (), { if (Module.pelmoraClosed) Module.pelmoraClosed(); });
// clang-format on

namespace app::host {

const bool kPage = true;

namespace {

// A share goes to the browser's share sheet where it has one; otherwise the
// game's own chooser shows, and what it copies reaches the page's clipboard.
class PageHostActivity : public shell::HostActivity {
 public:
  void startActivity(const shell::Intent& intent) override {
    const shell::Intent& send = intent.target() ? *intent.target() : intent;
    if (send.getAction() == shell::Intent::ACTION_SEND &&
        pelmora_page_share(send.getStringExtra(shell::Intent::EXTRA_SUBJECT).c_str(),
                           send.getStringExtra(shell::Intent::EXTRA_TEXT).c_str())) {
      engine::Debug::Notice(shell::DescribeShare(intent));
      return;
    }
    chooser_.startActivity(intent);
  }

 private:
  shell::DesktopHostActivity chooser_;
};

constexpr double kStep = 1000.0 / 60.0;  // ms

struct Loop {
  MainLoop run;
  double last = 0;   // the last animation frame's time, ms
  double carry = 0;  // real time not yet stepped, ms
  int slept = 0;     // frames the loop slept through before this animation frame
  long timer = 0;    // the sleep's timeout (0: awake)
  int64_t drawn = 0;
  uint64_t writes = 0;
  std::string copied;
};
Loop* running = nullptr;  // lives as long as the page

// After the frames of one animation frame: what they saved goes on to
// IndexedDB, what they copied to the clipboard.
void AfterFrames(Loop& loop) {
  uint64_t writes = engine::PlayerPrefs::writeCount();
  if (writes != loop.writes) {
    loop.writes = writes;
    pelmora_page_sync_saves();
  }
  const std::string& copied = shell::DesktopHostActivity::lastCopied();
  if (copied != loop.copied) {
    loop.copied = copied;
    pelmora_page_copy(copied.c_str());
  }
}

EM_BOOL OnAnimationFrame(double, void* arg);

void OnWake(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  loop.timer = 0;
  emscripten_request_animation_frame(OnAnimationFrame, &loop);
}

// The next animation frame, or, while the picture is idle, a sleep through
// the frames it is not looked at: they are stepped with the frame that looks
// (the same steps, only later), and a touch, a key or a resize wakes the
// loop at once (pelmora_wake).
void Schedule(Loop& loop) {
  const int ahead = loop.run.pacing ? loop.run.pacing().framesUntilLook : 1;
  if (ahead <= 1) {
    loop.slept = 0;
    emscripten_request_animation_frame(OnAnimationFrame, &loop);
    return;
  }
  loop.slept = ahead - 1;
  // a little short of the look's animation frame: awake in time for it
  // whether the browser's frames keep to the display or come when asked
  loop.timer = emscripten_set_timeout(OnWake, (ahead - 0.1) * kStep, &loop);
}

EM_BOOL OnAnimationFrame(double, void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  double now = emscripten_get_now();
  loop.carry = loop.last == 0 ? kStep : loop.carry + (now - loop.last);
  loop.last = now;
  // After a stall (a hidden tab, a slow frame) the game goes on where it
  // was, as the desktop's pacing does, instead of racing to catch up; the
  // frames slept through on purpose are stepped now.
  if (loop.carry > (4 + loop.slept) * kStep) loop.carry = kStep;
  // A display at 60 Hz gives one step each animation frame however its
  // times jitter; a faster one steps every other frame, a slower one twice.
  int steps = static_cast<int>(std::floor((loop.carry + 0.3 * kStep) / kStep));
  // Woken for the frame that looks at the picture, the timer at most half a
  // frame early: stepped up to it (the next frames make up the time).
  if (loop.slept > 0 && steps <= loop.slept && loop.carry >= (loop.slept + 0.5) * kStep)
    steps = loop.slept + 1;
  loop.carry -= steps * kStep;
  for (int i = 0; i < steps; ++i) {
    if (!loop.run.frame()) {
      loop.run.finish();
      AfterFrames(loop);
      pelmora_page_closed();
      running = nullptr;
      return EM_FALSE;
    }
  }
  AfterFrames(loop);
  const int64_t drawn = loop.run.pacing ? loop.run.pacing().framesDrawn : loop.drawn;
  pelmora_page_frame(steps, now, emscripten_get_now(), static_cast<int>(drawn - loop.drawn),
                     loop.slept);
  loop.drawn = drawn;
  Schedule(loop);
  return EM_FALSE;
}

}  // namespace

int RunMainLoop(MainLoop run) {
  shell::HostActivity::SetCurrent(std::make_unique<PageHostActivity>());
  running = new Loop;
  running->run = std::move(run);
  running->writes = engine::PlayerPrefs::writeCount();
  // main() returns and the page goes on, in the browser's animation frames
  emscripten_request_animation_frame(OnAnimationFrame, running);
  return 0;
}

std::vector<std::string> PageArguments() {
  char* raw = pelmora_page_query();
  std::string query = raw ? raw : "";
  std::free(raw);
  PageQuery q = ReadPageQuery(query);
  for (const std::string& why : q.refused) engine::Debug::Warning("Page option left out: " + why);
  return q.arguments;
}

std::string DataDirectory() {
  return "/data";  // mounted from IndexedDB by web/pre.js
}

WindowSize InitialWindowSize() {
  return {pelmora_page_width(), pelmora_page_height()};
}

}  // namespace app::host

// The page's side calls these: something happened that the game must see
// now (a touch, a key, a resize), and the browser's back button.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_wake() {
  using app::host::running;
  if (!running || running->timer == 0) return;
  emscripten_clear_timeout(running->timer);
  running->timer = 0;
  emscripten_request_animation_frame(app::host::OnAnimationFrame, running);
}

// The back button is the system's back key, pressed and let go: the game's
// back path (what Escape does).
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  pelmora_wake();
}
