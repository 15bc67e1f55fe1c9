#pragma once
#include <memory>

#include "engine/Presenter.h"

namespace platform {

// The window (or, headless, an off-screen surface through SDL's offscreen
// video driver). None if SDL cannot give one.
std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height);

}  // namespace platform
