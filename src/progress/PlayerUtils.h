#pragma once
// Reads and writes the progress list in its saved form under "DATA": the
// records' ToSaveString() texts in level order, with nothing between them.
// Make a new instance for every load and every save.
//
// Loading never fails. A short or damaged text keeps every record that
// parses, gives the others their new-installation values, and keeps a level
// open when a later level was reached or won; the damaged text is copied
// beside the preference file first and one log line tells what was repaired.
#include <string>
#include <vector>

#include "progress/Player.h"
#include "progress/PrefKeys.h"

class PlayerUtils {
 public:
  static inline const std::string KEY_DATA = PrefKeys::DATA.key;

  std::string data;                    // the text of the last save or load
  std::vector<std::string> dataSplit;  // the tokens of the last load
  std::shared_ptr<Player> p;           // the record being built

  // Writes the whole list under KEY_DATA. A list that is not exactly one
  // record per level is refused (logged, nothing written): writing it would
  // lose the player's progress. Returns true when written.
  bool Save(const PlayerList& maps);
  // Reads KEY_DATA into a new list of 720 new records.
  PlayerList Load();

  // Parsing of one token of the saved form: blanks around the token and the
  // letter case of a boolean word are ignored.
  static bool ParseBool(const std::string& token, bool& out);
  static bool ParseInt(const std::string& token, int& out);
  // Where a damaged "DATA" text is kept: "DATA.damaged.txt" beside the
  // preference file, then "DATA.damaged-2.txt" and so on for different texts.
  static std::string BackupPath(int n);
  static constexpr int MAX_BACKUPS = 10;
};
