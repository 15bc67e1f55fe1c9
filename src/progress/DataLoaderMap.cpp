// The map scene's part of the loader: the level buttons and the marker glide.
#include <memory>

#include "board/Ulti.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/Map.h"
#include "progress/MapText.h"
#include "progress/PrefKeys.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Index 7 is row 1, column 2, so it sits at (0, 1.5); the last index, 719, is in row 143 at y
// -211.5.
Vec2 DataLoader::ButtonPosition(int i) {
  // NOLINTNEXTLINE(bugprone-integer-division): i / 5 is the button's row of five
  return {-2.0f + static_cast<float>(i % 5), 3.0f - 1.5f * static_cast<float>(i / 5)};
}

void DataLoader::FillMapPositions() {
  for (int i = 0; i < LEVEL_COUNT; ++i) mappos[static_cast<size_t>(i)] = ButtonPosition(i);
}

void DataLoader::Start() {
  if (!map) return;  // not the map scene
  engine::Time::setTimeScale(1);
  listmap.assign(LEVEL_COUNT, {});
  // Seeding comes before the drawer, whose LoadProgress reads the text written here.
  SeedIfFirstRun(datadefaut);
  StartCoroutine(MapButtonDrawer());
}

// Needs listmap sized by Start, then mappos and MyData filled by the drawer; with no template or a
// short list it makes nothing and listmap keeps its empty entries.
void DataLoader::BuildButtons() {
  GameObject* parent = mapParent.get();
  const GameObject* tmpl = map.get();
  if (!tmpl || MyData.size() < static_cast<size_t>(LEVEL_COUNT)) return;
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    const auto ui = static_cast<size_t>(i);
    GameObject* b = engine::Instantiate(tmpl, parent);
    b->localPosition = Vec3(mappos[ui].x, mappos[ui].y, 0);
    listmap[ui] = b;
    std::string name = std::to_string(i + 1);
    if (GameObject* number = b->child(1))
      if (auto* tm = number->GetComponent<engine::TextMesh>()) {
        tm->text = name;
        if (i + 1 >= 100) tm->characterSize *= 0.85f;  // three digits fit the button too
      }
    b->name = std::move(name);
    if (auto* m = b->GetComponent<Map>()) {
      // The button shares the list's record rather than copying it, and it must be set before
      // SetMapInfo, which returns at once without one.
      m->map = MyData[ui];
      m->SetMapInfo();
    }
  }
  if (processbar) processbar->fillAmount = 1;
}

// Loads the progress, builds the buttons and then takes one of two endings: with no valid marker
// index the map opens at once, otherwise the marker glides to its button and that level's popup
// follows.
engine::Sequence DataLoader::MapButtonDrawer() {
  enableclick = false;
  FillMapPositions();
  if (processbar) processbar->fillAmount = 0.3f;
  co_await engine::WaitForSeconds(0.3);

  engine::Debug::Log("1");
  LoadProgress();
  if (processbar) processbar->fillAmount = 0.5f;
  engine::Debug::Log("2");
  co_await engine::WaitForSeconds(0.3);

  BuildButtons();
  engine::Debug::Log("3");
  if (LoadingParent) LoadingParent->SetActive(false);
  // Set before either ending, since PopUpShow and StarPointMove both switch it off again; set
  // afterwards, it would leave the buttons live behind an open popup.
  enableclick = true;

  CameraMovement* cam = CameraMovement::mcamera.get();
  const int m = CameraMovement::StarPointMoveIndex;
  if (m == -1 || m >= LEVEL_COUNT || m < 0) {
    engine::Debug::Log("else");
    const int complete = PrefKeys::Get(PrefKeys::LEVEL_COMPLETE);
    engine::Debug::Log("else " + std::to_string(complete));
    if (complete == 0 && cam && !MyData.empty()) cam->PopUpShow(MyData[0]);
    // The dimming layer keeps blocking while a popup is open.
    if (!(cam && cam->isPopup)) CameraMovement::SetBlocking(fade.get(), false);
    if (cam && cam->StarPoint)
      if (GameObject* look = cam->StarPoint->child(0))
        if (auto* anim = look->GetComponent<engine::Animation>()) anim->Play("StarPoint");
    co_return;
  }

  const auto um = static_cast<size_t>(m);
  if (um >= MyData.size() || !listmap[um]) {  // no buttons were built: nothing to move to
    CameraMovement::SetBlocking(fade.get(), false);
    co_return;
  }
  StarPointMove(m);
  co_await engine::WaitForSeconds(1);
  // Fetched again because the camera's OnDestroy may have cleared mcamera during the wait.
  cam = CameraMovement::mcamera.get();
  if (cam && MyData[um] && !MyData[um]->Locked) {
    cam->PopUpShow(MyData[um]);
  } else {
    // A record still locked (its save was refused) opens nothing: the map
    // becomes usable again instead.
    enableclick = true;
    CameraMovement::SetBlocking(fade.get(), false);
  }
  if (GameObject* b = listmap[um].get()) {
    const Vec3 p = b->position();
    // Half a unit above the button, the height the marker glides to: index 5 at y 1.5 stores 2.0,
    // which EntryHeight turns into the top of the map.
    PrefKeys::Set(PrefKeys::LASTPOS, p.y + 0.5f);
    engine::Debug::Log("lp " + MapText::Float(p.y + 0.5f));
    PrefKeys::Set(PrefKeys::LASTPOSX, p.x);
  }
}

void DataLoader::StarPointMove(int m) {
  engine::Debug::Log("StarPointMove");
  enableclick = false;
  CameraMovement* cam = CameraMovement::mcamera.get();
  GameObject* b = listmap[static_cast<size_t>(m)].get();
  // Clicks are already off when this returns early; the drawer then turns them on again or opens a
  // popup, whose closing does.
  if (!cam || !cam->StarPoint || !b) return;
  const Vec3 local = b->localPosition;
  const Vec3 target = local + Vec3(0, 0.5f, -0.3f);
  engine::Debug::Log("pos" + engine::ToString(local));
  engine::Debug::Log("new pos" + engine::ToString(target));
  Ulti::MoveTo(cam->StarPoint.get(), target.xy(), STARMOVE_TIME, target.z);
  StartCoroutine(StarPointReset());
}

engine::Sequence DataLoader::StarPointReset() {
  CameraMovement* cam = CameraMovement::mcamera.get();
  if (!cam || !cam->StarPoint) co_return;
  engine::Ref<GameObject> look = cam->StarPoint->child(0);
  if (look) look->localPosition = {0, 0.619f, 0};
  // Waits out the glide, which lasts STARMOVE_TIME (1 s), before the animation plays on the
  // marker's child.
  co_await engine::WaitForSeconds(1);
  if (look)
    if (auto* anim = look->GetComponent<engine::Animation>()) anim->Play("StarPoint");
}
