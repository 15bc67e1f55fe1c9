#pragma once
// A screen of the platform's own over the game (an ad card, the share panel)
// pauses the world as the app going to the background would: game time
// stops, the sound pauses and every component hears OnApplicationPause(true);
// End gives it all back and reports the return (OnApplicationPause(false)).
namespace shell {

class ModalPause {
 public:
  void Begin();
  void End();
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace shell
