/*
 * Runs the home screen: the opening slide, the title and message texts, the home music and the
 * quit popup. Buttons arrive by name through OnMessage, while BackKey calls popupShown and
 * ShowPopup directly.
 */
#include "shell/Home.h"

#include "engine/Application.h"
#include "engine/Tween.h"
#include "shell/AdLink.h"
#include "shell/MusicController.h"
#include "shell/OutsideLink.h"
#include "shell/ScreenAdaptation.h"

void Home::Awake() {
  TallScreen::Apply();
  if (gameObjectTomove)
    engine::Tween::MoveX(gameObjectTomove.get(), 0, SLIDE_TIME, engine::Ease::OutQuad);
}

void Home::Start() {
  // Replaces any title set earlier with the product name.
  DialogTitle = engine::Application::productName();
  if (Titletext) Titletext->text = DialogTitle;
  if (MessageText) MessageText->text = DialogMsg;
  if (AdLink::On()) AdLink::HideAdmobBanner();
  if (auto* m = MusicController::Music.get()) m->PlayHomeMusic();
}

bool Home::popupShown() const {
  // Reads the popup's own active flag, whatever its parents' state; a missing popup counts as
  // closed.
  return PopupAlert && PopupAlert->activeSelf();
}

void Home::ShowPopup() {
  if (PopupAlert) PopupAlert->SetActive(true);
}

void Home::ClosePopup() {
  if (PopupAlert) PopupAlert->SetActive(false);
}

void Home::ExitOK() {
  // Hidden first, so the popup is already closed when quitting is requested.
  ClosePopup();
  engine::Application::Quit();
}

void Home::OpenPolicy() {
  shell::OpenLink(PolicyUrl);
}

bool Home::OnMessage(std::string_view op) {
  if (op == "ShowPopup")
    ShowPopup();
  else if (op == "ClosePopup")
    ClosePopup();
  else if (op == "ExitOK")
    ExitOK();
  else if (op == "OpenPolicy")
    OpenPolicy();
  else
    return false;
  return true;
}
