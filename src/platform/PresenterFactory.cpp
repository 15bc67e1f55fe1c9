/*
 * Builds the SDL presenter and hands it over only if its setup succeeded, otherwise null.
 */
#include "platform/PresenterFactory.h"

#include "platform/SdlPresenter.h"

namespace platform {

std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height) {
  auto p = std::make_unique<SdlPresenter>(headless, width, height);
  if (!p->ok()) return nullptr;
  return p;
}

}  // namespace platform
