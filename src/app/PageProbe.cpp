// What the page's tests ask the running game (web build only): which scene
// shows, the score and play state, where a button, a cell or a level button
// is on the canvas, and a swap the board allows. Questions are plain words;
// nothing here changes the game.
#include <emscripten.h>

#include <string>

#include "app/Bot.h"
#include "engine/InputScript.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"

namespace {

std::string Answer(const std::string& q) {
  engine::World* w = engine::World::current();
  if (q == "scene") return w ? w->activeScene() : "";
  if (q == "frame") return w ? std::to_string(w->frameCount) : "0";
  if (q == "score") return PLayerInfo::Info ? std::to_string(PLayerInfo::Info->Score) : "-1";
  if (q == "state")
    return GameController::action ? std::to_string(GameController::action->GameState) : "-1";
  if (q == "progress")  // the stored records and the last level won
    return std::to_string(engine::PlayerPrefs::GetInt("LevelComplete")) + " " +
           engine::PlayerPrefs::GetString("DATA").substr(0, 64);
  if (q == "move") {  // the bot's best swap now: "ax ay bx by"
    app::Bot bot(app::Bot::Policy::Greedy, 1, 0);
    const app::Bot::Move* best = nullptr;
    auto moves = bot.Moves();
    for (const auto& m : moves)
      if (!best || m.value > best->value) best = &m;
    if (!best) return "";
    return std::to_string(best->ax) + " " + std::to_string(best->ay) + " " +
           std::to_string(best->bx) + " " + std::to_string(best->by);
  }
  // "locate press ui NAME", "locate press cell 3 4", "locate press level 2":
  // the canvas pixel (device pixels) an input script's event would aim at
  if (q.rfind("locate ", 0) == 0) {
    std::string error;
    auto script = engine::InputScript::Parse("1 " + q.substr(7), &error);
    if (!script || script->events().empty()) return "";
    auto p = engine::InputScript::Place(script->events().front());
    if (!p) return "";
    return std::to_string(p->x) + " " + std::to_string(p->y);
  }
  return "";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_probe(const char* question) {
  static std::string answer;
  answer = Answer(question ? question : "");
  return answer.c_str();
}
