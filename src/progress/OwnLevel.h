#pragma once
// A player's own level being played (from the editor or `--level FILE`): its
// record and map text, read by every play scene of that record (a restart
// plays it again), and how the last play ended, for the editor to show. The
// record's Level is 0, so no progress of the 720 levels is touched; its Name
// is the level's own name, which the map reader takes for a player's level.
#include <memory>
#include <string>

class Player;

class OwnLevel {
 public:
  // Plays `mapText` as the player's level `name` from now on: sets the play
  // information (level mode, the new record).
  static void Start(const std::string& name, const std::string& mapText, bool fromEditor);
  // Whether the record in play is the player's own level.
  static bool Playing();
  static const std::string& mapText();
  static bool fromEditor();
  // The play ends and the editor takes over: notes the result ("Won: 12340
  // points, 85 s left", "Lost: 4200 points", "Left before the end").
  static void NoteResult(const std::string& result);
  // The result of the last play, once (empty when there is none).
  static std::string TakeResult();
  static void Forget();
};
