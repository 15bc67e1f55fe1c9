#pragma once
// Our small intent layer: what the game asks the platform to do with a share
// (an action, a type and text extras), a chooser wrapping it, and the host
// activity that starts it. On Android the host hands the intent to the
// platform's share sheet; on the desktop it shows our own chooser panel.
// LATER: an Android HostActivity that hands the intent to the platform's share sheet.
#include <map>
#include <memory>
#include <string>

namespace shell {

class Intent {
 public:
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";

  Intent& setAction(std::string action);
  Intent& putExtra(const std::string& key, std::string value);
  Intent& setType(std::string type);

  const std::string& getAction() const { return action_; }
  const std::string& getType() const { return type_; }
  bool hasExtra(const std::string& key) const { return extras_.count(key) > 0; }
  std::string getStringExtra(const std::string& key) const;

  // A chooser titled `title` that offers the ways to carry out `target`.
  static Intent createChooser(const Intent& target, const std::string& title);
  // The intent a chooser carries (none for any other intent).
  const Intent* target() const { return target_.get(); }

 private:
  std::string action_, type_;
  std::map<std::string, std::string> extras_;
  std::shared_ptr<const Intent> target_;
};

// The activity the game runs in: it starts intents.
class HostActivity {
 public:
  virtual ~HostActivity() = default;
  virtual void startActivity(const Intent& intent) = 0;
  // A share sheet of the host's own is up over the game, and the back key
  // closes it. The platform's own sheet takes the back key itself.
  virtual bool sheetShown() const { return false; }
  virtual void closeSheet() {}

  // The current host (the desktop host unless one was set).
  static HostActivity& current();
  static void SetCurrent(std::unique_ptr<HostActivity> host);  // none: the desktop host
};

// One line naming what a share hands on, for logs and checks from outside:
//   Share: chooser "Share Via", type "text/plain", subject "…", text "…"
std::string DescribeShare(const Intent& intent);

// The desktop host: a chooser shows the panel "Share Via" with "Copy link",
// "Open store page" and "Close"; a plain share copies its text and shows
// "Link copied". The world is paused while the panel is up, as the platform's
// share sheet would pause the app.
class DesktopHostActivity : public HostActivity {
 public:
  void startActivity(const Intent& intent) override;
  bool sheetShown() const override;
  void closeSheet() override;
  // The text last put on the clipboard (also when the system has none).
  static const std::string& lastCopied();
};

}  // namespace shell
