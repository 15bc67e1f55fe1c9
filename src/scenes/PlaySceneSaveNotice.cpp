// The "Progress could not be saved" notice under the win panel's card.
#include "engine/UI.h"
#include "engine/World.h"
#include "level/SaveNotice.h"
#include "progress/ProgressSave.h"
#include "scenes/PlayScene.h"
#include "scenes/UiKit.h"

namespace scenes {

using A = engine::RectTransform::Anchor;
using namespace scenes::ui;

// Builds the hidden notice pill and attaches SaveNotice to the card instead of the pill, so the
// component's object isn't switched off together with the notice. The pill's background lets
// touches through. A null card adds nothing.
void AddSaveNotice(engine::World& w, engine::GameObject* card) {
  if (!card) return;
  auto* pill = UIObject(w, "SaveNotice", card, A::Center, {0, -188}, {360, 46});
  Panel(pill, {0.55f, 0.12f, 0.2f, 0.94f}, 23)->raycastTarget = false;
  auto* label = Label(w, pill, ProgressSave::NOTICE, 21, {1, 0.93f, 0.9f, 1});
  label->shadowColor = {0.2f, 0.02f, 0.06f, 0.6f};
  pill->SetActive(false);
  card->AddComponent<SaveNotice>()->notice = pill;
}

}  // namespace scenes
