#pragma once
// Executes a frame's drawing calls on the renderer: whole, only within
// changed rectangles straight into a window that keeps its last picture, or
// into the kept picture (a texture at the window's size) that is then copied
// whole; where it pays, a region is copied from the static layer's picture
// and only the other calls are drawn over it. It also reads and paints the
// window's corner for the back-buffer probe.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/DrawOp.h"
#include "platform/StaticLayer.h"

namespace platform {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // What a frame is drawn from: its calls, the window's size in pixels, and
  // whether the static layer may fill its tiles (until the scene is touched).
  struct Frame {
    const std::vector<DrawOp>& ops;
    int w, h;
    bool mayFill;
  };

  // Off: no static layer (the calls that stay the same kept drawn in a
  // picture of their own).
  void SetLayerOn(bool on) { layerOn_ = on; }
  // The layer's picture made (or dropped) for a w x h window; only where
  // the picture is kept.
  void MakeLayer(int w, int h, bool keepPicture);
  // Takes frame `frame`'s calls into the static layer (how long each has
  // stayed the same since `before`, the calls last drawn); nothing joins
  // once the scene has been touched.
  void UpdateLayer(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, int64_t frame,
                   bool touched, const std::function<bool(const DrawOp&)>& stale);
  // The frame was drawn: its calls' ages are the ones to carry on.
  void Drawn();
  // The renderer's targets were reset: the kept pictures are gone.
  void PictureLost();

  // Much has changed: drawn whole, straight to the window.
  void DrawWhole(const Frame& f);
  // A small change: drawn into the kept picture (only `dirty` when it holds
  // the last picture), which is then copied to the window. False when there
  // is no kept picture (nothing drawn).
  bool DrawKept(const Frame& f, const std::vector<SDL_Rect>& dirty, bool keepPicture);
  // The window holds the last picture: `dirty` drawn over it (the corner
  // too when `corner` is set: it was marked one step off).
  void DrawInWindow(const Frame& f, std::vector<SDL_Rect> dirty, bool corner);

  // The window's corner pixel (ARGB), none when it cannot be read.
  std::optional<Uint32> ReadCorner();
  void PaintCorner(Uint32 argb);

  const StaticLayer& layer() const { return layer_; }
  bool layerOn() const { return layerOn_; }
  bool hasLayer() const { return layerTex_ != nullptr; }
  // Regions drawn by copying the static layer, and its tiles filled so far.
  int64_t layerCopies() const { return layerCopies_; }
  int64_t layerTilesFilled() const { return layerTilesFilled_; }
  // Drawing calls made on the renderer so far, and the pixels they covered
  // (each call's rectangle within its clip: what the renderer fills).
  int64_t callsMade() const { return callsMade_; }
  int64_t pixelsFilled() const { return pixelsFilled_; }

 private:
  // Draws the frame's calls, only within `region` when one is given (through
  // the static layer where it holds the first of them).
  void Execute(const Frame& f, const SDL_Rect* region);
  enum class Calls : uint8_t { All, Layer, Others };
  void DrawCalls(const Frame& f, const SDL_Rect* region, Calls which);
  // Draws `region` from the static layer (false: it cannot be used there).
  bool ExecuteThroughLayer(const Frame& f, const SDL_Rect* region);
  // The texture that keeps the picture, made at the window's size.
  bool Retained(int w, int h, bool keepPicture);

  SDL_Renderer* renderer_;
  SDL_Texture* frame_ = nullptr;  // the picture, kept
  int frameW_ = 0, frameH_ = 0;
  bool frameValid_ = false;  // frame_ holds the last picture drawn
  StaticLayer layer_;
  SDL_Texture* layerTex_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  bool layerOn_ = true;
  // the frame since which each call of the last frame drawn / this one has
  // stayed the same, and its age
  std::vector<int64_t> since_, nowSince_, ages_;
  int64_t layerCopies_ = 0, layerTilesFilled_ = 0;
  int64_t callsMade_ = 0, pixelsFilled_ = 0;
  // A call made over `area` within the clip (`clip` when `clipped`).
  void CountCall(const SDL_Rect& area, bool clipped, const SDL_Rect& clip);
};

}  // namespace platform
