#include "board/Ulti.h"

#include <memory>

#include "engine/Animation.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

engine::Sequence Ulti::IEDrop(Ref<GameObject> obj, Vec2 NewPos, float speed) {
  if (!obj) co_return;
  Ref<JewelObj> jewel = obj->GetComponent<JewelObj>();
  Ref<engine::Collider2D> area = obj->GetComponent<engine::Collider2D>();
  if (area) area->set_enabled(false);
  if (jewel) jewel->isMove = true;
  // A jewel still falling from an earlier pass goes on from where it is with
  // this fall alone, never at twice the speed, and lands only once.
  const int fall = jewel ? ++jewel->fallCount : 0;
  auto replaced = [&] { return jewel && jewel->fallCount != fall; };
  while (true) {
    if (!obj) co_return;  // destroyed while falling: no landing
    if (replaced()) co_return;
    if (obj->localPosition.y - NewPos.y <= LANDING) break;
    // A frozen game (time scale 0) holds every falling jewel where it is.
    if (engine::Time::deltaTime() > 0)
      obj->localPosition.y -= speed * engine::Time::smoothDeltaTime();
    co_await engine::NextFrame();
  }
  obj->localPosition = {NewPos.x, NewPos.y, 0};
  if (jewel) {
    jewel->Bounce();
    jewel->RuleChecker();
  }
  co_await engine::WaitForSeconds(JewelObj::DELAY);
  if (replaced()) co_return;  // falling again: the later fall gives the touch back
  // A jewel whose removal has begun keeps its touch area off for good.
  if (area && !(jewel && jewel->isLeaving)) area->set_enabled(true);
  if (jewel) jewel->isMove = false;
}

namespace {

void Move(GameObject* obj, Vec2 start, Vec2 NewPos, float duration, bool holdZ, float z) {
  if (!obj) return;
  auto* anim = obj->GetComponent<engine::Animation>();
  if (!anim) anim = obj->AddComponent<engine::Animation>();
  if (duration <= 0) {
    anim->Stop("Moveto");
    obj->localPosition = {NewPos.x, NewPos.y, holdZ ? z : obj->localPosition.z};
    return;
  }
  anim->set_enabled(true);
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Moveto";
  clip->SetCurve("", "localPosition.x",
                 engine::AnimationCurve::Linear(0, start.x, duration, NewPos.x));
  clip->SetCurve("", "localPosition.y",
                 engine::AnimationCurve::Linear(0, start.y, duration, NewPos.y));
  if (holdZ)
    clip->SetCurve("", "localPosition.z", engine::AnimationCurve::Constant(0, duration, z));
  // the component switches itself off when the move ends
  clip->SetCurve("", "enabled", engine::AnimationCurve::Linear(0, 1, duration, 0));
  anim->AddClip(clip, "Moveto");
  anim->Play("Moveto");
  // The clip goes once the move is over, unless a later move has replaced it.
  std::weak_ptr<engine::AnimationClip> weak = clip;
  Ref<engine::Animation> a = anim;
  anim->Invoke(
      [a, weak] {
        auto c = weak.lock();
        if (a && c && a->GetClip("Moveto") == c && !a->IsPlaying("Moveto")) a->RemoveClip("Moveto");
      },
      duration + 1e-3f, "MovetoEnd");
}

}  // namespace

void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration) {
  if (!obj) return;
  obj->SetActive(true);
  Move(obj, obj->localPosition.xy(), NewPos, duration, false, 0);
}

void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration, float z) {
  if (!obj) return;
  Move(obj, obj->localPosition.xy(), NewPos, duration, true, z);
}

void Ulti::MoveTo(GameObject* obj, Vec2 startpos, Vec2 NewPos, float duration, float z) {
  Move(obj, startpos, NewPos, duration, true, z);
}

JewelList Ulti::ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus) {
  JewelList out;
  out.reserve(l1.size() + l2.size() + 1);
  for (auto it = l1.rbegin(); it != l1.rend(); ++it) out.push_back(*it);
  if (bonus) out.push_back(bonus);
  for (auto& j : l2) out.push_back(j);
  return out;
}
