#pragma once
// The progress record of one level. Records are shared by reference: the
// progress list, the map buttons and the record being played can all hold the
// same object, so they live in shared pointers.
#include <memory>
#include <string>
#include <vector>

class Player {
 public:
  int Level = 0;
  std::string Name;  // decimal text of Level; names the level's map file
  bool Locked = false;
  int Stars = 0;       // 0 to 3; 0 also means open but not won yet
  int HightScore = 0;  // best score; in classic mode the best classic score
  int Background = 0;  // play-scene background picture, 0 to 3

  // The saved form of the record: four fields, each followed by a comma,
  // e.g. "False,2,61500,3,". Level and Name follow from the record's position.
  std::string ToSaveString() const;

  bool operator==(const Player&) const = default;
};

// The progress list: entry i holds level i + 1.
using PlayerList = std::vector<std::shared_ptr<Player>>;
