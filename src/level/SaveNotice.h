#pragma once
// The line on the win panel that tells the player their progress could not be
// written (a full disk, a read-only folder). It follows ProgressSave: shown
// while the last win's progress is only in memory, gone once a later save
// reaches the disk.
#include "engine/Component.h"
#include "engine/Ref.h"

class SaveNotice : public engine::ComponentOf<SaveNotice> {
 public:
  engine::Ref<engine::GameObject> notice;  // switched on and off with the save's state

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};
