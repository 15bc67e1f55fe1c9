// The game in a web page (the WebAssembly build): the browser's animation
// frames drive the fixed steps, the options come from the page's address, the
// saves live in the browser's IndexedDB, and links and shares go through the
// page. The page's own script (web/pre.js) mounts the data folder and reads
// it back from IndexedDB before main() runs.
#include <emscripten.h>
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
EM_JS(void, pelmora_page_frame, (int steps, double startMs, double endMs), {
  if (Module.pelmoraFrame) Module.pelmoraFrame(steps, startMs, endMs);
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

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
  double last = 0;   // the last animation frame's time, ms
  double carry = 0;  // real time not yet stepped, ms
  uint64_t writes = 0;
  std::string copied;
};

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

void OnAnimationFrame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  constexpr double kStep = 1000.0 / 60.0;
  double now = emscripten_get_now();
  loop.carry = loop.last == 0 ? kStep : loop.carry + (now - loop.last);
  loop.last = now;
  // After a stall (a hidden tab, a slow frame) the game goes on where it
  // was, as the desktop's pacing does, instead of racing to catch up.
  if (loop.carry > 4 * kStep) loop.carry = kStep;
  // A display at 60 Hz gives one step each animation frame however its
  // times jitter; a faster one steps every other frame, a slower one twice.
  int steps = static_cast<int>(std::floor((loop.carry + 0.3 * kStep) / kStep));
  loop.carry -= steps * kStep;
  for (int i = 0; i < steps; ++i) {
    if (!loop.frame()) {
      emscripten_cancel_main_loop();
      loop.finish();
      AfterFrames(loop);
      pelmora_page_closed();
      return;
    }
  }
  AfterFrames(loop);
  pelmora_page_frame(steps, now, emscripten_get_now());
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  shell::HostActivity::SetCurrent(std::make_unique<PageHostActivity>());
  auto* loop =
      new Loop{std::move(frame), std::move(finish), 0, 0, 0, {}};  // lives as long as the page
  loop->writes = engine::PlayerPrefs::writeCount();
  // 0 frames a second: the browser's own animation frames; main() returns
  // and the page goes on.
  emscripten_set_main_loop_arg(OnAnimationFrame, loop, 0, 0);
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
