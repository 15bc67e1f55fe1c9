/*
 * Switches the overlay's player off by name through OnMessage; other messages return false.
 */
#include "level/Glass.h"

void glass::DisableAnimator() {
  if (amin) amin->set_enabled(false);
}

bool glass::OnMessage(std::string_view operation) {
  if (operation == "DisableAnimator") {
    DisableAnimator();
    return true;
  }
  return false;
}
