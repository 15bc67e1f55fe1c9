#pragma once
#include <memory>
#include <string>

#include "engine/Presenter.h"
#include "platform/Window.h"

namespace platform {

// The window (or, headless, an off-screen surface through SDL's offscreen
// video driver). None if SDL cannot give one. Its rasters are kept in
// `rasterDir` (none: rasterised at every start).
std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height,
                                                   const std::string& rasterDir = {});
// The same with the window's full setup (fullscreen, its remembered place).
std::unique_ptr<engine::Presenter> CreatePresenter(const WindowSetup& setup,
                                                   const std::string& rasterDir = {});

}  // namespace platform
