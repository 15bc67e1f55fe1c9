#include "level/SaveNotice.h"

#include "progress/ProgressSave.h"

// Runs every frame, so the object is switched only on a change.
void SaveNotice::Refresh() {
  if (!notice) return;
  bool show = ProgressSave::NotSaved();
  if (notice->activeSelf() != show) notice->SetActive(show);
}
