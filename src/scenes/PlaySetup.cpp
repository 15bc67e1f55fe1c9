/*
 * Holds the single PlaySetup, built on the first call and shared by reference.
 */
#include "scenes/PlaySetup.h"

namespace scenes {

PlaySetup& NextPlaySetup() {
  static PlaySetup setup;
  return setup;
}

}  // namespace scenes
