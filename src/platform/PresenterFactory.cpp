#include "platform/PresenterFactory.h"

namespace platform {

// Until the SDL presenter lands there is nothing to show.
std::unique_ptr<engine::Presenter> CreatePresenter(bool headless, int width, int height) {
  return nullptr;
}

}  // namespace platform
