#pragma once
// The home screen: the sliding button panel, the quit popup (which the back
// key opens, see shell::BackKey) and the privacy-policy page.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "shell/ShellSettings.h"

class Home : public engine::ComponentOf<Home> {
 public:
  static inline const std::string DEFAULT_POLICY_URL = shell::settings::kPolicyUrl;
  // Seconds the panel takes to slide into place.
  static constexpr float SLIDE_TIME = 1.5f;

  engine::Ref<engine::GameObject> PopupAlert;
  std::string PolicyUrl = DEFAULT_POLICY_URL;
  engine::Ref<engine::Text> Titletext, MessageText;
  std::string DialogTitle;
  std::string DialogMsg = "Are you sure, you want to quit?";
  engine::Ref<engine::GameObject> gameObjectTomove;

  void ShowPopup();
  void ClosePopup();
  void ExitOK();
  void OpenPolicy();
  bool popupShown() const;

  void Awake() override;
  void Start() override;
  bool OnMessage(std::string_view operation) override;
};
