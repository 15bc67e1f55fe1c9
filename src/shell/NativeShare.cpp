/*
 * Builds the invitation texts and hands them to the current host activity as send intents. Start
 * fills the four text fields, and the share methods read them, so sharing before Start would send
 * whatever the fields held.
 */
#include "shell/NativeShare.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "shell/AdController.h"
#include "shell/Intent.h"
#include "shell/ShellSettings.h"

void NativeShare::MakeTexts(std::string& subject, std::string& shareText, std::string& Sharelink,
                            std::string& gameLink) {
  subject = engine::Application::productName();
  shareText = "Play with me with new free game " + engine::Application::productName();
  // Must come before gameLink, which has this link appended to it.
  Sharelink = std::string(shell::settings::kStoreDetailsPrefix) + engine::Application::identifier();
  gameLink = "Download the game on play store at  " + Sharelink;
}

void NativeShare::Start() {
  MakeTexts(subject, shareText, Sharelink, gameLink);
}

void NativeShare::ShareWithChooser(const std::string& subject, const std::string& shareText,
                                   const std::string& gameLink) {
  // Set before the activity starts, because opening the chooser may pause the world at once and
  // the ad controller should already know that a share is the cause.
  if (AdController::controller) AdController::controller->onShareTouch = true;
  shell::Intent intent;
  intent.setAction(shell::Intent::ACTION_SEND);
  intent.putExtra(shell::Intent::EXTRA_TEXT, shareText + gameLink);
  intent.putExtra(shell::Intent::EXTRA_SUBJECT, subject);
  intent.setType("text/plain");
  shell::HostActivity::current().startActivity(shell::Intent::createChooser(intent, CHOOSER_TITLE));
}

void NativeShare::onShareTouched() {
  ShareWithChooser(subject, shareText, gameLink);
}

// Sends the bare store link without a wrapper and leaves the ad controller's flag alone. On the
// desktop host this copies the link and shows a note, with no pause.
void NativeShare::Generalshare(const std::string& subjectText) {
  shell::Intent intent;
  intent.setAction(shell::Intent::ACTION_SEND);
  intent.setType("text/plain");
  intent.putExtra(shell::Intent::EXTRA_SUBJECT, subjectText);
  intent.putExtra(shell::Intent::EXTRA_TEXT, Sharelink);
  shell::HostActivity::current().startActivity(intent);
}

void NativeShare::ShareScreenshotWithText() {
  engine::Debug::Log("ShareScreenshotWithText");
  Generalshare("");
}

// Two names lead to the chooser share; an unknown name returns false.
bool NativeShare::OnMessage(std::string_view op) {
  if (op == "onShareTouched" || op == "Share")
    onShareTouched();
  else if (op == "ShareScreenshotWithText")
    ShareScreenshotWithText();
  else
    return false;
  return true;
}
