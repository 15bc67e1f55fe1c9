#include "platform/PresenterFactory.h"

#include "platform/SdlPresenter.h"

namespace platform {

std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height,
                                                   const std::string& rasterDir) {
  return CreatePresenter(WindowSetup::Plain(headless, width, height), rasterDir);
}

std::unique_ptr<engine::Presenter> CreatePresenter(const WindowSetup& setup,
                                                   const std::string& rasterDir) {
  auto p = std::make_unique<SdlPresenter>(setup);
  if (!p->ok()) return nullptr;
#ifdef __EMSCRIPTEN__
  // In a page the browser's animation frames pace the game: a sleep here
  // would only stall the page.
  p->SetPacing(false);
#endif
  p->graphics().KeepRastersIn(rasterDir);
  return p;
}

}  // namespace platform
