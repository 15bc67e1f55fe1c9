#pragma once
// The window on SDL2 (or, headless, an off-screen window through SDL's
// offscreen video driver and the software renderer, so a screenshot shows
// exactly what a window would): events into Input, drawing of the main
// camera's sprites and text meshes, the UI canvases on top, frame pacing to
// 60 fps, screenshots, and the mixer for the engine's audio.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Presenter.h"
#include "engine/Sprite.h"
#include "platform/DrawOp.h"
#include "platform/Graphics.h"
#include "platform/MixerAudio.h"
#include "platform/StaticLayer.h"

namespace engine {
class World;
}

namespace platform {

class SdlPresenter final : public engine::Presenter {
 public:
  // Opens the window; check ok() afterwards.
  SdlPresenter(bool headless, int width, int height);
  ~SdlPresenter() override;

  bool ok() const { return renderer_ != nullptr; }

  void PollEvents(int64_t frame, engine::InputRecorder* recorder) override;
  void Render(engine::World& world) override;
  void Present() override;
  bool SaveScreenshot(const std::string& path) override;
  std::string Stats() const override;

  // The world whose focus and background changes this presenter reports
  // (otherwise the world last drawn, or the current one).
  void SetWorld(engine::World* w) { world_ = w; }
  // Drawable size in pixels (HiDPI: larger than the window's size in points).
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  Graphics& graphics() { return *graphics_; }
  SDL_Window* window() const { return window_; }
  bool vsync() const { return vsync_; }
  // Frames drawn and frames left as they were (the picture had not changed).
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesSkipped() const { return framesSkipped_; }
  int64_t framesPartial() const { return framesPartial_; }  // drawn only where they changed
  // Partial frames of which only the changed rectangles reached the window
  // (it had kept the last picture).
  int64_t framesKept() const { return framesKept_; }
  bool drewLastFrame() const { return drawn_; }
  // The scene's pictures are still being rasterised (its first frames).
  bool warming() const { return uiPrewarm_.first || !warmQueue_.empty() || !warmExtra_.empty(); }
  // Textures made after the first frames of the scenes so far.
  int64_t texturesMadeLate() const;
  // The next Render draws even if the picture looks unchanged.
  void ForceRedraw() { forceRedraw_ = true; }
  // Off: Present returns at once instead of pacing to 60 frames a second (benchmarks).
  void SetPacing(bool on) { pacing_ = on; }
  // On: the picture is kept in a texture so that a small change is drawn
  // only where it is (a window does this; a headless run only when asked).
  void SetKeepPicture(bool on) { keepPicture_ = on; }
  // Off: no static layer (the calls that stay the same kept drawn in a
  // picture of their own); on by default where the picture is kept.
  void SetStaticLayer(bool on);
  // Regions drawn by copying the static layer, and its tiles filled so far.
  int64_t layerCopies() const { return layerCopies_; }
  int64_t layerTilesFilled() const { return layerTilesFilled_; }
  const StaticLayer& staticLayer() const { return layer_; }
  // Writes what the window shows now, without drawing it again (PNG).
  bool SaveShown(const std::string& path);

  using DrawOp = platform::DrawOp;

 private:
  void UpdateSize();
  void CollectWorld(engine::World& world);
  void CollectUI();
  // Draws this frame's calls, only within `region` when one is given
  // (through the static layer where it holds the first of them).
  void Execute(const SDL_Rect* region);
  enum class Calls : uint8_t { All, Layer, Others };
  void DrawCalls(const SDL_Rect* region, Calls which);
  // Draws `region` from the static layer (false: it cannot be used there).
  bool ExecuteThroughLayer(const SDL_Rect* region);
  // The layer's picture made (or dropped) for the window's size.
  void MakeLayer();
  // Touched since this scene began (its opening is over).
  bool SceneTouched() const { return lastInputFrame_ >= trimSince_; }
  // Queues the pictures of a scene (new, or at a new size) to rasterise
  void Prewarm(engine::World& world);
  // and rasterises some of them (all of them if asked).
  void WarmSome(bool all);
  // Queues what the UI may show (hidden panels and popups too: their
  // pictures, rounded rectangles and texts) and the world's texts.
  void PrewarmUI(engine::World& world, float ppu);
  // Prepares one queued UI rectangle or text.
  void WarmExtra(size_t i);
  // Counts the textures made once a scene's first frames are over (its
  // pictures and texts prepared); sceneChanged: a new scene begins.
  void CountLateTextures(bool sceneChanged);
  std::string LateTexturesText() const;
  // The rectangles that differ from the last frame drawn (into dirty_, their
  // area into changedArea_); false when they cover more than maxArea pixels.
  bool ChangedAreas(long long maxArea);
  // The call drew from a texture, or a place on one, freed since the last frame.
  bool DrewFromFreed(const DrawOp& op) const;
  // Draws the changed rectangles straight into the window (which has kept
  // the last picture).
  void DrawChangesInWindow();
  // The texture that keeps the picture (window mode), made at the window's size.
  bool Retained();
  // Marks the window's corner in a picture drawn whole, then (next frame
  // drawn) whether the window kept it: only then are changed rectangles alone
  // drawn into it.
  void MarkBackBuffer();
  bool BackBufferKept();
  void SetPaused(bool paused);
  engine::World* TargetWorld() const;

  bool headless_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<MixerAudio> audio_;
  engine::World* world_ = nullptr;
  engine::World* lastDrawn_ = nullptr;
  int pixelW_ = 0, pixelH_ = 0;
  float pointScaleX_ = 1, pointScaleY_ = 1;  // window points -> drawable pixels
  bool vsync_ = false;
  bool paused_ = false;
  bool background_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
  uint64_t nextFrameAt_ = 0;  // performance counter ticks
  int64_t renderCount_ = 0;
  std::vector<DrawOp> ops_, lastOps_;   // this frame's calls, the last ones drawn
  std::vector<Graphics::Freed> freed_;  // since the last frame drawn
  bool forceRedraw_ = true;
  bool drawn_ = false;
  int64_t lastDrawFrame_ = 0;
  int64_t lastInputFrame_ = -1000;  // nobody has touched the game yet
  int64_t lastLookFrame_ = 0;       // the last frame whose calls were listed
  int64_t lastBigFrame_ = 0;        // the last frame drawn with more than a small change
  int64_t framesDrawn_ = 0, framesSkipped_ = 0, framesPartial_ = 0;
  std::vector<SDL_Rect> dirty_;
  long long changedArea_ = 0;
  bool markWanted_ = false;       // mark the window's corner before this frame is presented
  SDL_Texture* frame_ = nullptr;  // the picture, kept
  int frameW_ = 0, frameH_ = 0;
  bool frameValid_ = false;  // frame_ holds the last picture drawn
  enum class BackBuffer : uint8_t { Unknown, Marked, Yes, No };
  BackBuffer backKept_ = BackBuffer::Unknown;
  Uint32 mark_ = 0;
  bool cornerMarked_ = false;
  int64_t framesKept_ = 0;
  bool pacing_ = true;
  bool keepPicture_ = false;
  StaticLayer layer_;
  SDL_Texture* layerTex_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  bool layerOn_ = true;
  // the frame since which each call of lastOps_ / ops_ has stayed the same, and its age
  std::vector<int64_t> since_, nowSince_, ages_;
  int64_t layerCopies_ = 0, layerTilesFilled_ = 0;
  int64_t sceneSeen_ = -1;
  int lastPixelW_ = 0, lastPixelH_ = 0;
  int64_t trimAt_ = 0, trimSince_ = 0;
  struct WarmItem {
    std::string path;
    int w, h;
    // the picture queued from the world: skipped when nothing holds it any
    // more by its turn (the figures a level does not show let theirs go)
    std::weak_ptr<const engine::Sprite> held = {};
  };
  std::vector<WarmItem> warmQueue_;
  struct WarmExtraItem {  // a rounded rectangle (text empty) or a text
    std::string text;
    int w = 0, h = 0, radius = 0;  // rectangle
    uint32_t rgba = 0;             // rectangle 0xRRGGBBAA, text 0xRRGGBB
    int px = 0, wrap = 0;          // text
    bool bold = false;
    Graphics::Align align = Graphics::Align::Center;
  };
  std::vector<WarmExtraItem> warmExtra_;
  size_t warmExtraNext_ = 0;
  std::pair<bool, float> uiPrewarm_{false, 0};  // the UI still to list, the world's pixels a unit
  int64_t madeWhenWarm_ = -1;  // textures made when this scene's first frames ended
  int64_t madeLate_ = 0;       // made after the first frames of the scenes before
  size_t warmNext_ = 0;
  std::map<const void*, float> textScales_, lastTextScales_;  // world text scales
  // UI pictures: the size each was last drawn at, and for how many frames
  std::map<const void*, std::pair<std::pair<int, int>, int>> uiSizes_;
};

}  // namespace platform
