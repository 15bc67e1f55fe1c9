/*
 * Writes the four saved fields in the order PlayerUtils::Load reads them.
 */
#include "progress/Player.h"

std::string Player::ToSaveString() const {
  std::string out = Locked ? "True," : "False,";
  out += std::to_string(Stars);
  out += ',';
  out += std::to_string(HightScore);
  out += ',';
  out += std::to_string(Background);
  out += ',';
  return out;
}
