#pragma once
// Share buttons: a short invitation with a link to the game's store page,
// through the host activity — with the chooser titled "Share Via", or as a
// plain share of the store link.
#include <string>
#include <string_view>

#include "engine/Component.h"

class NativeShare : public engine::ComponentOf<NativeShare> {
 public:
  static constexpr const char* CHOOSER_TITLE = "Share Via";

  // Set when the component starts (values given before are replaced).
  std::string subject;
  std::string shareText;
  std::string Sharelink;
  std::string gameLink;

  void Start() override;
  bool OnMessage(std::string_view operation) override;

  // The share with the chooser.
  void onShareTouched();
  // The store link alone, without a chooser.
  void Generalshare(const std::string& subjectText);
  void ShareScreenshotWithText();

  // The share with the chooser, for any component holding share texts (the
  // play controller has its own copies): marks the ad controller so that
  // coming back from the share sheet shows no interstitial.
  static void ShareWithChooser(const std::string& subject, const std::string& shareText,
                               const std::string& gameLink);
  // The four share texts for this application.
  static void MakeTexts(std::string& subject, std::string& shareText, std::string& Sharelink,
                        std::string& gameLink);
};
