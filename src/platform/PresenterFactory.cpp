#include "platform/PresenterFactory.h"

#include "platform/RasterCache.h"
#include "platform/SdlPresenter.h"

namespace platform {

std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height,
                                                   const std::string& rasterDir) {
  return CreatePresenter(WindowSetup::Plain(headless, width, height), rasterDir);
}

std::unique_ptr<engine::Presenter> CreatePresenter(const WindowSetup& setup,
                                                   const std::string& rasterDir) {
  // the pictures the last start's first frame showed are read while the
  // window and its driver open
  std::unique_ptr<RasterCache> rasters;
  if (!rasterDir.empty()) {
    rasters = std::make_unique<RasterCache>(rasterDir, RasterCache::kDefaultLimit,
                                            RasterCache::Tidy::Later);
    if (!setup.headless) rasters->ReadAheadFirstFrame();
  }
  auto p = std::make_unique<SdlPresenter>(setup);
  if (!p->ok()) return nullptr;
#ifdef __EMSCRIPTEN__
  // In a page the browser's animation frames pace the game: a sleep here
  // would only stall the page.
  p->SetPacing(false);
#endif
  p->graphics().KeepRasters(std::move(rasters));
  return p;
}

}  // namespace platform
