/*
 * Holds one player-made level and its last result in a single static State, and puts its record
 * into the shared play information for the play scenes.
 */
#include "progress/OwnLevel.h"

#include "progress/PLayerInfo.h"
#include "progress/Player.h"

namespace {
struct State {
  std::shared_ptr<Player> record;
  std::string text, result;
  bool fromEditor = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void OwnLevel::Start(const std::string& name, const std::string& mapText, bool fromEditor) {
  auto record = std::make_shared<Player>();
  record->Level = 0;
  record->Name = name;
  S().record = record;
  S().text = mapText;
  S().fromEditor = fromEditor;
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  PLayerInfo::MapPlayer = record;
}

bool OwnLevel::Playing() {
  // Compares pointers, not contents, so another record with Level 0 does not count.
  return S().record && PLayerInfo::MODE == PLayerInfo::MODE_LEVEL &&
         PLayerInfo::MapPlayer == S().record;
}

const std::string& OwnLevel::mapText() {
  return S().text;
}

bool OwnLevel::fromEditor() {
  return S().fromEditor;
}

void OwnLevel::NoteResult(const std::string& result) {
  S().result = result;
}

std::string OwnLevel::TakeResult() {
  std::string r = std::move(S().result);
  // A moved-from string has no guaranteed content, so it is cleared to make the next call return
  // empty.
  S().result.clear();
  return r;
}

void OwnLevel::Forget() {
  S() = State{};
}
