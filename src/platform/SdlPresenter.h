#pragma once
// The engine's presenter on SDL2, composed of its parts: the window (setup,
// events into Input, pacing, screenshots), the draw list (the frame's
// calls), the redraw policy (whether and how much to draw), the painter
// (drawing the calls, the kept picture, the static layer), the prewarm (a
// scene's pictures prepared when it loads), and the mixer for the engine's
// audio.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Presenter.h"
#include "platform/BigPictures.h"
#include "platform/DrawList.h"
#include "platform/DrawOp.h"
#include "platform/Graphics.h"
#include "platform/MixerAudio.h"
#include "platform/Painter.h"
#include "platform/Prewarm.h"
#include "platform/RedrawPolicy.h"
#include "platform/StaticLayer.h"
#include "platform/Window.h"

namespace engine {
class World;
}

namespace platform {

class SdlPresenter final : public engine::Presenter {
 public:
  // Opens the window; check ok() afterwards.
  explicit SdlPresenter(const WindowSetup& setup);
  SdlPresenter(bool headless, int width, int height);
  ~SdlPresenter() override;

  bool ok() const { return window_.ok(); }

  void PollEvents(int64_t frame, engine::InputRecorder* recorder) override;
  void Render(engine::World& world) override;
  void Present() override;
  bool SaveScreenshot(const std::string& path) override;
  std::string Stats() const override;
  // The drawing calls and pixels filled, as Stats ends with them.
  std::string FillText() const;
  Pacing pacing() const override;

  // The world whose focus and background changes this presenter reports
  // (otherwise the world last drawn, or the current one).
  void SetWorld(engine::World* w) { world_ = w; }
  // Drawable size in pixels (HiDPI: larger than the window's size in points).
  int pixelWidth() const { return window_.pixelWidth(); }
  int pixelHeight() const { return window_.pixelHeight(); }
  Graphics& graphics() { return *graphics_; }
  DrawList& drawList() { return *drawList_; }
  SDL_Window* window() const { return window_.window(); }
  Window& windowPart() { return window_; }
  bool vsync() const { return window_.vsync(); }
  // Frames drawn and frames left as they were (the picture had not changed).
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesSkipped() const { return framesSkipped_; }
  int64_t framesPartial() const { return framesPartial_; }  // drawn only where they changed
  // Partial frames of which only the changed rectangles reached the window
  // (it had kept the last picture).
  int64_t framesKept() const { return framesKept_; }
  bool drewLastFrame() const { return drawn_; }
  // The scene's pictures are still being rasterised (its first frames).
  bool warming() const { return prewarm_ && prewarm_->warming(); }
  // The big pictures held near the view (see BigPictures).
  const BigPictures& bigPictures() const { return *bigPictures_; }
  // Textures made after the first frames of the scenes so far.
  int64_t texturesMadeLate() const { return prewarm_ ? prewarm_->texturesMadeLate() : 0; }
  // The next Render draws even if the picture looks unchanged.
  void ForceRedraw() { forceRedraw_ = true; }
  // Off: Present returns at once instead of pacing to 60 frames a second (benchmarks).
  void SetPacing(bool on) { window_.SetPacing(on); }
  // On: the picture is kept in a texture so that a small change is drawn
  // only where it is (a window does this; a headless run only when asked).
  void SetKeepPicture(bool on) { keepPicture_ = on; }
  // Off: no static layer (the calls that stay the same kept drawn in a
  // picture of their own); on by default where the picture is kept.
  void SetStaticLayer(bool on);
  // Regions drawn by copying the static layer, and its tiles filled so far.
  int64_t layerCopies() const { return painter_ ? painter_->layerCopies() : 0; }
  // Drawing calls made and the pixels they covered, since the start.
  int64_t callsMade() const { return painter_ ? painter_->callsMade() : 0; }
  int64_t pixelsFilled() const { return painter_ ? painter_->pixelsFilled() : 0; }
  int64_t layerTilesFilled() const { return painter_ ? painter_->layerTilesFilled() : 0; }
  const StaticLayer& staticLayer() const { return painter_->layer(); }
  // Writes what the window shows now, without drawing it again (PNG).
  bool SaveShown(const std::string& path);

  using DrawOp = platform::DrawOp;

 private:
  // A new scene or a new size: its pictures are rasterised now, not while
  // it plays, and what the last one used goes a little later.
  void BeginScene(engine::World& world);
  // Touched since this scene began (its opening is over).
  bool SceneTouched() const { return policy_.TouchedSince(sceneFrame_); }
  // The call drew from a texture, or a place on one, freed since the last frame.
  bool DrewFromFreed(const DrawOp& op) const;
  // Draws the frame as the policy decided.
  void Draw(RedrawPolicy::Redraw how, bool direct);
  // What the first frame shown does not need, done once it is shown (within
  // the wait for the next frame): the static layer's texture made, the sound
  // device opened, gamepads read, the kept pictures' folder measured against
  // its limit.
  void FinishStart();
  engine::World* TargetWorld() const;

  Window window_;  // first made, last gone: everything else draws on it
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<DrawList> drawList_;
  std::unique_ptr<Prewarm> prewarm_;
  std::unique_ptr<BigPictures> bigPictures_;
  std::unique_ptr<MixerAudio> audio_;
  RedrawPolicy policy_;
  BackBufferProbe backBuffer_;
  engine::World* world_ = nullptr;
  engine::World* lastDrawn_ = nullptr;
  int64_t renderCount_ = 0;
  std::vector<DrawOp> ops_, lastOps_;   // this frame's calls, the last ones drawn
  std::vector<Graphics::Freed> freed_;  // since the last frame drawn
  std::vector<SDL_Rect> dirty_;         // where this frame changed
  bool forceRedraw_ = true;
  bool drawn_ = false;
  bool markWanted_ = false;  // mark the window's corner before this frame is presented
  bool started_ = false;     // FinishStart has run
  bool keepPicture_ = false;
  std::function<void(const std::function<void()>&)> probing_;  // the setup's
  int64_t framesDrawn_ = 0, framesSkipped_ = 0, framesPartial_ = 0, framesKept_ = 0;
  int64_t sceneSeen_ = -1;
  int lastPixelW_ = 0, lastPixelH_ = 0;
  int64_t trimAt_ = 0, sceneFrame_ = 0;  // the frame this scene began
};

}  // namespace platform
