#include "platform/SdlPresenter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/FrameChanges.h"
#include "platform/TrimmedDraw.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Idle animations are drawn every this many frames (15 a second), calls
// only nudged by a pixel every kDriftFrames (3.75 a second).
constexpr int64_t kIdleFrames = 4;
constexpr int64_t kDriftFrames = 16;
// A call joins the static layer once it has stayed the same this many frames
// (the first ones sooner); a region smaller than this is drawn as it is (a
// copy does not pay).
constexpr int64_t kLayerFirstAge = 8, kLayerAge = 150;
constexpr long long kLayerMinArea = 128 * 128;
constexpr size_t kLayerMaxPieces = 3;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

SDL_Rect ToRect(float x, float y, float w, float h) {
  int x0 = static_cast<int>(std::floor(x + 0.5f)), y0 = static_cast<int>(std::floor(y + 0.5f));
  int x1 = static_cast<int>(std::floor(x + w + 0.5f)),
      y1 = static_cast<int>(std::floor(y + h + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The colour as 0xRRGGBBAA in steps of 8 (so a fade reuses a few baked
// copies); white at full alpha stays exactly white.
uint32_t Quantised(Color c) {
  auto q = [](float v) -> uint32_t {
    int b = Byte(v);
    return b >= 252 ? 255u : static_cast<uint32_t>((b + 4) / 8 * 8);
  };
  return q(c.r) << 24 | q(c.g) << 16 | q(c.b) << 8 | q(c.a);
}

uint32_t Rgb(Color c) {
  return static_cast<uint32_t>(Byte(c.r)) << 16 | static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
}

// A rectangle of the texture's own size when the wanted size is within a
// pixel of it, so the copy needs no scaling (and stays sharp).
SDL_Rect Snap(float x, float y, float w, float h, const CachedTexture* t) {
  SDL_Rect r = ToRect(x, y, w, h);
  if (std::fabs(w - static_cast<float>(t->w)) < 1.01f &&
      std::fabs(h - static_cast<float>(t->h)) < 1.01f) {
    r.x = static_cast<int>(std::floor(x + w / 2 - static_cast<float>(t->w) / 2 + 0.5f));
    r.y = static_cast<int>(std::floor(y + h / 2 - static_cast<float>(t->h) / 2 + 0.5f));
    r.w = t->w;
    r.h = t->h;
  }
  return r;
}

bool KeyOf(SDL_Keycode k, engine::Key* out) {
  using engine::Key;
  switch (k) {
    case SDLK_ESCAPE:
      *out = Key::Escape;
      return true;
    case SDLK_AC_BACK:
      *out = Key::Back;
      return true;
    case SDLK_LEFT:
      *out = Key::Left;
      return true;
    case SDLK_RIGHT:
      *out = Key::Right;
      return true;
    case SDLK_UP:
      *out = Key::Up;
      return true;
    case SDLK_DOWN:
      *out = Key::Down;
      return true;
    case SDLK_SPACE:
      *out = Key::Space;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *out = Key::Enter;
      return true;
    case SDLK_TAB:
      *out = Key::Tab;
      return true;
    case SDLK_DELETE:
      *out = Key::Delete;
      return true;
    case SDLK_BACKSPACE:
      *out = Key::Backspace;
      return true;
    case SDLK_z:
      *out = Key::Z;
      return true;
    case SDLK_y:
      *out = Key::Y;
      return true;
    case SDLK_m:
      *out = Key::M;
      return true;
    default:
      if (k >= SDLK_0 && k <= SDLK_9) {
        *out = static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
        return true;
      }
      if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        *out = static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
        return true;
      }
      if (k == SDLK_KP_0) {
        *out = Key::Digit0;
        return true;
      }
      return false;
  }
}

struct DrawEntry {
  int order;
  Vec3 pos;  // where its object is in the world (worked out once a frame)
  const engine::SpriteRenderer* sprite;
  const engine::TextMesh* text;
};

}  // namespace

SdlPresenter::SdlPresenter(bool headless, int width, int height)
    : headless_(headless), keepPicture_(!headless) {
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen",
                            SDL_HINT_OVERRIDE);  // over any SDL_VIDEODRIVER
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // the software renderer draws straight into the off-screen framebuffer
    // (no GL behind it), so a screenshot is exactly what was drawn
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger comes only as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Debug::Log(std::string("Video could not start: ") + SDL_GetError());
    return;
  }
  width = width > 0 ? width : 540;
  height = height > 0 ? height : 900;
  window_ = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Debug::Log(std::string("The window could not open: ") + SDL_GetError());
    return;
  }
  if (!headless) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Debug::Log(std::string("No renderer: ") + SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = !headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (vsync_) {
    // The world steps 1/60 s a frame: vsync paces only a 60 Hz display.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate < 59 ||
        mode.refresh_rate > 61) {
      SDL_RenderSetVSync(renderer_, 0);
      vsync_ = false;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // the software renderer copies a clipped, scaled picture whole each time:
  // no static layer there unless asked
  layerOn_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  UpdateSize();
  graphics_ = std::make_unique<Graphics>(renderer_);
  audio_ = std::make_unique<MixerAudio>();
  if (audio_->Open(headless))
    engine::Audio::SetBackend(audio_.get());
  else
    audio_.reset();
}

SdlPresenter::~SdlPresenter() {
  if (audio_) {
    engine::Audio::SetBackend(nullptr);
    audio_.reset();
  }
  if (frame_) SDL_DestroyTexture(frame_);
  if (layerTex_) SDL_DestroyTexture(layerTex_);
  graphics_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPresenter::UpdateSize() {
  if (!renderer_) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (pw <= 0 || ph <= 0) return;
  pixelW_ = pw;
  pixelH_ = ph;
  pointScaleX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
  pointScaleY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1;
  if (engine::Screen::width() != pw || engine::Screen::height() != ph)
    engine::Screen::SetSize(pw, ph);
}

engine::World* SdlPresenter::TargetWorld() const {
  if (world_) return world_;
  if (lastDrawn_ && lastDrawn_ == engine::World::current()) return lastDrawn_;
  return engine::World::current();
}

void SdlPresenter::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (engine::World* w = TargetWorld()) w->SetApplicationPaused(paused);
}

void SdlPresenter::PollEvents(int64_t frame, engine::InputRecorder* recorder) {
  using engine::Input;
  bool holdPending = false;
  float holdX = 0, holdY = 0;
  auto flushHold = [&] {
    if (holdPending && recorder) recorder->Hold(frame, holdX, holdY);
    holdPending = false;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine::Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            forceRedraw_ = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            forceRedraw_ = true;  // what the window showed may be gone
            break;
          // Leaving the app is minimising the window (or the system's
          // background events below); a focus change is not, or every
          // alt-tab would count as a return to the app.
          case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            forceRedraw_ = true;  // what the window showed may be gone
            SetPaused(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            engine::Application::Quit();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        forceRedraw_ = true;  // the kept picture is lost
        frameValid_ = false;
        layer_.Drop();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        engine::Audio::SetPaused(true);
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        engine::Audio::SetPaused(false);
        SetPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
          Input::SecondaryPress(static_cast<float>(e.button.x) * pointScaleX_,
                                static_cast<float>(e.button.y) * pointScaleY_);
          break;
        }
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (fingerDown_) break;
        {
          float x = static_cast<float>(e.button.x) * pointScaleX_;
          float y = static_cast<float>(e.button.y) * pointScaleY_;
          flushHold();
          mouseDown_ = true;
          Input::PointerDown(x, y);
          if (recorder) recorder->Press(frame, x, y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
        {
          float x = static_cast<float>(e.motion.x) * pointScaleX_;
          float y = static_cast<float>(e.motion.y) * pointScaleY_;
          Input::PointerMove(x, y);
          if (mouseDown_) {
            holdPending = true;
            holdX = x;
            holdY = y;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouseDown_) break;
        {
          float x = static_cast<float>(e.button.x) * pointScaleX_;
          float y = static_cast<float>(e.button.y) * pointScaleY_;
          flushHold();
          mouseDown_ = false;
          Input::PointerUp(x, y);
          if (recorder) recorder->Release(frame, x, y);
        }
        break;
      case SDL_FINGERDOWN:
        if (fingerDown_ || mouseDown_) break;  // only the first finger is the pointer
        {
          float x = e.tfinger.x * static_cast<float>(pixelW_);
          float y = e.tfinger.y * static_cast<float>(pixelH_);
          flushHold();
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          Input::PointerDown(x, y);
          if (recorder) recorder->Press(frame, x, y);
        }
        break;
      case SDL_FINGERMOTION:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        holdX = e.tfinger.x * static_cast<float>(pixelW_);
        holdY = e.tfinger.y * static_cast<float>(pixelH_);
        holdPending = true;
        Input::PointerMove(holdX, holdY);
        break;
      case SDL_FINGERUP:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        {
          float x = e.tfinger.x * static_cast<float>(pixelW_);
          float y = e.tfinger.y * static_cast<float>(pixelH_);
          flushHold();
          fingerDown_ = false;
          Input::PointerUp(x, y);
          if (recorder) recorder->Release(frame, x, y);
        }
        break;
      case SDL_KEYDOWN: {
        engine::Key k;
        if (e.key.repeat || !KeyOf(e.key.keysym.sym, &k)) break;
        Input::KeyDown(k);
        if (recorder && (k == engine::Key::Escape || k == engine::Key::Back))
          recorder->Back(frame);
        else if (recorder)
          recorder->KeyPress(frame, engine::KeyName(k));
        break;
      }
      case SDL_KEYUP: {
        engine::Key k;
        if (KeyOf(e.key.keysym.sym, &k)) Input::KeyUp(k);
        break;
      }
      default:
        break;
    }
  }
  flushHold();
}

namespace {

SdlPresenter::DrawOp NewOp(SdlPresenter::DrawOp::Kind kind, const SDL_Rect* clip) {
  SdlPresenter::DrawOp op;
  std::memset(&op, 0, sizeof op);  // padding too: frames are compared byte for byte
  op.kind = kind;
  op.r = op.g = op.b = op.a = 255;
  op.blend = SDL_BLENDMODE_BLEND;
  if (clip) {
    op.clipped = true;
    op.clip = *clip;
  }
  return op;
}

// Colour and alpha for a copy of `t`. White at full alpha keeps the software
// renderer on its fast paths; an opaque picture is copied unblended.
void TintOp(SdlPresenter::DrawOp& op, const CachedTexture* t, Color c, float alpha) {
  op.texture = t->texture;
  op.r = Byte(c.r);
  op.g = Byte(c.g);
  op.b = Byte(c.b);
  op.a = Byte(c.a * alpha);
  op.blend = t->opaque && op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// A picture's tint: a faded or tinted one in steps of 8 (as fades have always
// looked), white at full alpha exactly as asked.
void SpriteTint(SdlPresenter::DrawOp& op, const CachedTexture* t, Color c) {
  uint32_t q = Quantised(c);
  TintOp(op, t, c, 1);
  if (q == 0xffffffffu) return;
  op.r = static_cast<Uint8>(q >> 24);
  op.g = static_cast<Uint8>(q >> 16);
  op.b = static_cast<Uint8>(q >> 8);
  op.a = static_cast<Uint8>(q);
  op.blend = SDL_BLENDMODE_BLEND;
}

// A text is a part of a page of the text atlas.
void TextSrc(SdlPresenter::DrawOp& op, const CachedTexture* t) {
  if (!t->inAtlas) return;
  op.hasSrc = true;
  op.src = t->src;
}

}  // namespace

void SdlPresenter::Render(engine::World& world) {
  if (!renderer_) return;
  lastDrawn_ = &world;
  graphics_->BeginFrame(++renderCount_);
  UpdateSize();
  if (pixelW_ != lastPixelW_ || pixelH_ != lastPixelH_ || world.sceneLoads() != sceneSeen_) {
    // a new scene or a new size: its pictures are rasterised now, not while
    // it plays, and what the last one used goes a little later
    lastPixelW_ = pixelW_;
    lastPixelH_ = pixelH_;
    sceneSeen_ = world.sceneLoads();
    forceRedraw_ = true;
    CountLateTextures(true);
    MakeLayer();
    Prewarm(world);
    trimSince_ = renderCount_;
    trimAt_ = renderCount_ + 120;
  }
  // from the scene's second frame on (its first draws what it shows);
  // headless, the one frame drawn must not depend on the clock
  if (warming() && (headless_ || renderCount_ > trimSince_)) {
    if (uiPrewarm_.first) {
      uiPrewarm_.first = false;
      PrewarmUI(world, uiPrewarm_.second);
    }
    WarmSome(headless_);
  }
  CountLateTextures(false);
  if (trimAt_ != 0 && renderCount_ >= trimAt_) {
    graphics_->Trim(trimSince_);
    trimAt_ = 0;
  }
  using engine::Input;
  bool input = Input::GetMouseButton() || Input::GetMouseButtonDown() || Input::GetMouseButtonUp();
  for (int k = 0; k < static_cast<int>(engine::Key::Count) && !input; ++k)
    input = Input::GetKey(static_cast<engine::Key>(k));
  if (input) lastInputFrame_ = renderCount_;
  // Idle: nobody has touched the game for a second and lately nothing but
  // small changes were drawn (a hint's wobble, a figure breathing, the
  // clock). Those are drawn at 15 frames a second, steadily, and the picture
  // is looked at only as often: the frames between are left as they are
  // without even listing their calls.
  bool quiet = renderCount_ - lastInputFrame_ > 60;  // before any touch too
  bool calm = quiet && renderCount_ > 60 && renderCount_ - lastBigFrame_ > 2 * kIdleFrames;
  if (calm && renderCount_ - lastLookFrame_ < kIdleFrames && !forceRedraw_) {
    drawn_ = false;
    ++framesSkipped_;
    return;
  }
  lastLookFrame_ = renderCount_;

  ops_.clear();
  engine::Camera* cam = engine::Camera::main();
  auto pr = cam ? cam->pixelRect() : engine::Camera::PixelRect{0, 0, 0, 0};
  SDL_Rect view = ToRect(pr.x, pr.y, pr.w, pr.h);
  if (!cam || view.x > 0 || view.y > 0 || view.w < pixelW_ || view.h < pixelH_) {
    DrawOp op = NewOp(DrawOp::Kind::Clear, nullptr);  // the letterbox bars
    op.r = op.g = op.b = 0;
    ops_.push_back(op);
  }
  CollectWorld(world);
  CollectUI();

  // What was freed since the last frame drawn: the calls of that frame which
  // drew from there are drawn again (a call alike may draw another picture
  // now); what none of them drew from does not matter.
  for (const Graphics::Freed& f : graphics_->TakeFreed()) freed_.push_back(f);
  if (!freed_.empty() && std::none_of(lastOps_.begin(), lastOps_.end(),
                                      [this](const DrawOp& op) { return DrewFromFreed(op); }))
    freed_.clear();
  bool force = forceRedraw_;
  drawn_ = false;
  if (!force && freed_.empty() && ops_.size() == lastOps_.size() &&
      std::memcmp(ops_.data(), lastOps_.data(), ops_.size() * sizeof(DrawOp)) == 0) {
    ++framesSkipped_;  // the same calls draw the same picture
    return;
  }
  if (force) backKept_ = BackBuffer::Unknown;  // a new size or a lost window: asked again
  if (backKept_ == BackBuffer::Marked) BackBufferKept();
  // A window known to keep its last picture is drawn again only where the
  // picture changed, however much that is short of the whole; a kept texture
  // pays for itself only when the change is small.
  bool direct = keepPicture_ && backKept_ == BackBuffer::Yes;
  long long window = static_cast<long long>(pixelW_) * pixelH_;
  bool partial = !force && ChangedAreas(direct ? window * 9 / 10 : window / 2);
  bool small = partial && changedArea_ * 100 <= window * 8;
  // and while calls only move by a pixel since the picture was last drawn (a
  // figure breathing, the last steps of a landing), nobody touching the game,
  // the picture waits a little longer, even just after a big change: no call
  // is ever more than a pixel off
  if (small &&
      ((calm && renderCount_ - lastDrawFrame_ < kIdleFrames) ||
       (quiet && renderCount_ - lastDrawFrame_ < kDriftFrames && OnlyNudged(lastOps_, ops_)))) {
    ++framesSkipped_;
    return;
  }
  if (!small) lastBigFrame_ = renderCount_;
  markWanted_ = false;
  if (layerTex_) {
    // how long each call has stayed the same; those that stayed a while are
    // the static layer's
    auto stale = [this](const DrawOp& op) { return DrewFromFreed(op); };
    CarryAges(lastOps_, since_, ops_, renderCount_, &nowSince_, stale);
    ages_.resize(nowSince_.size());
    for (size_t i = 0; i < ages_.size(); ++i) ages_[i] = renderCount_ - nowSince_[i];
    // the first calls join soon (the background and the board in a level's
    // opening); later ones only when they have rested a while, so what
    // changes every second or so (a clock, a hint) does not fill tiles in
    // vain. Once the scene has been touched, nothing joins: the tiles a call
    // joining makes invalid would be filled in vain while jewels keep moving.
    int64_t minAge = SceneTouched() ? INT64_MAX : layer_.empty() ? kLayerFirstAge : kLayerAge;
    layer_.Update(ops_, ages_, minAge, stale);
  }
  if (partial && direct) {
    DrawChangesInWindow();
  } else if (partial && Retained()) {
    // a small change: the picture is kept in a texture, only the changed
    // rectangles are drawn there again, then it is copied whole to the
    // window (after a frame drawn straight to the window, the texture is
    // drawn whole)
    SDL_SetRenderTarget(renderer_, frame_);
    if (frameValid_)
      for (const SDL_Rect& r : dirty_) Execute(&r);
    else
      Execute(nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    frameValid_ = true;
    cornerMarked_ = false;
    markWanted_ = backKept_ == BackBuffer::Unknown;
  } else {
    // much has changed: drawn straight to the window
    Execute(nullptr);
    frameValid_ = false;
    cornerMarked_ = false;
    markWanted_ = keepPicture_ && backKept_ == BackBuffer::Unknown;
  }
  std::swap(lastOps_, ops_);
  if (layerTex_) std::swap(since_, nowSince_);
  freed_.clear();
  lastDrawFrame_ = renderCount_;
  forceRedraw_ = false;
  drawn_ = true;
  ++framesDrawn_;
  if (partial) ++framesPartial_;
}

void SdlPresenter::DrawChangesInWindow() {
  // the window holds the last picture: the changed rectangles are drawn over
  // it (and the corner marked to find that out is put right)
  if (cornerMarked_) {
    SDL_Rect corner{0, 0, 1, 1};
    bool inside = false;
    for (const SDL_Rect& r : dirty_) inside = inside || SDL_HasIntersection(&r, &corner);
    if (!inside) dirty_.push_back(corner);
    cornerMarked_ = false;
  }
  for (const SDL_Rect& r : dirty_) Execute(&r);
  frameValid_ = false;  // the kept texture, if any, is behind now
  ++framesKept_;
}

bool SdlPresenter::Retained() {
  if (!keepPicture_ || !SDL_RenderTargetSupported(renderer_)) return false;
  if (frame_ && (frameW_ != pixelW_ || frameH_ != pixelH_)) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  if (!frame_) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               pixelW_, pixelH_);
    if (!frame_) return false;
    frameW_ = pixelW_;
    frameH_ = pixelH_;
    frameValid_ = false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
  return true;
}

// Whether the window still holds the picture last presented is up to the
// driver (a copy keeps it, a flip between buffers does not). It is found out
// without a visible probe: the window's corner pixel of a picture drawn whole
// is presented one step off its colour, and the next frame drawn reads it
// back.
// Only that exact value proves the window kept the last picture; either way
// the corner is drawn again right away.
void SdlPresenter::MarkBackBuffer() {
  Uint32 px = 0;
  SDL_Rect corner{0, 0, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) {
    backKept_ = BackBuffer::No;
    return;
  }
  Uint8 r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
  r = static_cast<Uint8>(r ^ 1);  // a step no eye sees, for one frame
  mark_ = 0xff000000u | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
  SDL_RenderFillRect(renderer_, &corner);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  backKept_ = BackBuffer::Marked;
}

bool SdlPresenter::BackBufferKept() {
  if (backKept_ != BackBuffer::Marked) return backKept_ == BackBuffer::Yes;
  Uint32 px = 0;
  SDL_Rect corner{0, 0, 1, 1};
  bool same = SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ARGB8888, &px, 4) == 0 &&
              (px | 0xff000000u) == mark_;
  backKept_ = same ? BackBuffer::Yes : BackBuffer::No;
  cornerMarked_ = same;  // put right with the changed rectangles
  return same;
}

bool SdlPresenter::ChangedAreas(long long maxArea) {
  changedArea_ = ChangedRects(lastOps_, ops_, {0, 0, pixelW_, pixelH_}, 8, &dirty_,
                              [this](const DrawOp& op) { return DrewFromFreed(op); });
  return changedArea_ <= maxArea;
}

bool SdlPresenter::DrewFromFreed(const DrawOp& op) const {
  if (!op.texture) return false;
  SDL_Rect from = op.hasSrc ? op.src : SDL_Rect{0, 0, 1 << 16, 1 << 16};
  for (const Graphics::Freed& f : freed_)
    if (f.texture == op.texture && SDL_HasIntersection(&f.rect, &from)) return true;
  return false;
}

void SdlPresenter::SetStaticLayer(bool on) {
  layerOn_ = on;
  MakeLayer();
}

void SdlPresenter::MakeLayer() {
  bool want = layerOn_ && keepPicture_ && pixelW_ > 0 && pixelH_ > 0 &&
              SDL_RenderTargetSupported(renderer_);
  if (layerTex_ && (!want || layerW_ != pixelW_ || layerH_ != pixelH_)) {
    SDL_DestroyTexture(layerTex_);
    layerTex_ = nullptr;
  }
  since_.clear();
  if (want && !layerTex_) {
    // made with the window (or at its new size): never while a scene plays
    layerTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  pixelW_, pixelH_);
    if (layerTex_) {
      layerW_ = pixelW_;
      layerH_ = pixelH_;
      SDL_SetTextureBlendMode(layerTex_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(layerTex_, SDL_ScaleModeNearest);
    }
  }
  layer_.Reset(layerTex_ ? layerW_ : 0, layerTex_ ? layerH_ : 0);
}

void SdlPresenter::Execute(const SDL_Rect* region) {
  if (!ExecuteThroughLayer(region)) DrawCalls(region, Calls::All);
}

bool SdlPresenter::ExecuteThroughLayer(const SDL_Rect* region) {
  if (!layerTex_ || layer_.empty()) return false;
  SDL_Rect r = region ? *region : SDL_Rect{0, 0, pixelW_, pixelH_};
  if (static_cast<long long>(r.w) * r.h < kLayerMinArea) return false;
  // a region fills the layer's tiles it needs only until the scene is first
  // touched (its opening): filling costs more than drawing, never in the
  // middle of a cascade
  bool mayFill = !SceneTouched();
  std::vector<StaticLayer::Piece> pieces = layer_.Plan(ops_, r, mayFill);
  // every piece costs its calls drawn again (and a copy): worth it only in
  // a few pieces that are mostly the layer's
  long long copied = 0;
  for (const StaticLayer::Piece& p : pieces)
    if (p.fromLayer) copied += static_cast<long long>(p.rect.w) * p.rect.h;
  if (pieces.size() > kLayerMaxPieces || copied * 4 < static_cast<long long>(r.w) * r.h * 3)
    return false;
  // the layer's calls drawn into its picture first where it lacks them (one
  // change of target: each costs the GL driver a flush)
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);  // the window, or the kept picture
  bool filling = false;
  for (const StaticLayer::Piece& p : pieces) {
    if (!p.fromLayer || p.fill.w <= 0 || p.fill.h <= 0) continue;
    if (!filling) SDL_SetRenderTarget(renderer_, layerTex_);
    filling = true;
    DrawCalls(&p.fill, Calls::Layer);
  }
  if (filling) SDL_SetRenderTarget(renderer_, target);
  for (const StaticLayer::Piece& p : pieces) {
    if (p.fromLayer && p.fill.w > 0 && p.fill.h > 0) {
      int before = layer_.validTiles();
      layer_.MarkValid(p.fill);
      layerTilesFilled_ += layer_.validTiles() - before;
    }
  }
  for (const StaticLayer::Piece& p : pieces) {
    if (!p.fromLayer) {
      DrawCalls(&p.rect, Calls::All);
      continue;
    }
    SDL_RenderSetClipRect(renderer_, &p.rect);
    SDL_RenderCopy(renderer_, layerTex_, &p.rect, &p.rect);
    DrawCalls(&p.rect, Calls::Others);
    ++layerCopies_;
  }
  return true;
}

void SdlPresenter::DrawCalls(const SDL_Rect* region, Calls which) {
  SDL_RenderSetClipRect(renderer_, region);
  bool clipped = region != nullptr;
  SDL_Rect clip = region ? *region : SDL_Rect{0, 0, 0, 0};
  for (size_t i = 0; i < ops_.size(); ++i) {
    const DrawOp& op = ops_[i];
    if (which != Calls::All && layer_.inLayer(i) != (which == Calls::Layer)) continue;
    SDL_Rect want = op.clip;
    bool wantClip = op.clipped;
    if (region) {
      SDL_Rect area = OpBounds(op), tmp;
      if (op.kind != DrawOp::Kind::Clear && !SDL_IntersectRect(&area, region, &tmp)) continue;
      if (!op.clipped) want = *region;
      if (!SDL_IntersectRect(&want, region, &want)) continue;
      wantClip = true;
    }
    if (wantClip != clipped || (wantClip && !SDL_RectEquals(&want, &clip))) {
      clipped = wantClip;
      clip = want;
      SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    }
    switch (op.kind) {
      case DrawOp::Kind::Clear:
        SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
        if (region) {  // a clear ignores the clip: only the region is filled
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer_, &clip);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
          SDL_RenderClear(renderer_);
        }
        break;
      case DrawOp::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
        SDL_RenderFillRect(renderer_, &op.dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      default: {
        SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
        SDL_SetTextureAlphaMod(op.texture, op.a);
        SDL_SetTextureBlendMode(op.texture, op.blend);
        // a copy at the picture's own size samples no neighbours (and costs
        // less on a GL renderer): the same pixels either way
        SDL_ScaleMode mode = op.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear, now;
        if (SDL_GetTextureScaleMode(op.texture, &now) != 0 || now != mode)
          SDL_SetTextureScaleMode(op.texture, mode);
        if (op.kind == DrawOp::Kind::Copy)
          SDL_RenderCopy(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
        else if (op.kind == DrawOp::Kind::CopyEx)
          SDL_RenderCopyEx(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle,
                           nullptr, static_cast<SDL_RendererFlip>(op.flip));
        else
          SDL_RenderCopyExF(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.fdst,
                            op.angle, &op.centre, static_cast<SDL_RendererFlip>(op.flip));
        break;
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {
// Steps of a picture's raster for a drawn scale s: shrinking pictures are
// drawn from the raster an octave above, growing ones from one at 1.41 times
// (beyond that enlarged), so an animated scale reuses the few rasters made
// when the scene loaded.
float RasterStep(float s) {
  if (!(s > 0.25f)) return 0.25f;
  if (s <= 0.5f) return 0.5f;
  if (s <= 1.0001f) return 1;
  return 1.41421356f;  // larger still (an explosion's last frames): drawn enlarged
}
constexpr float kPrewarmSteps[] = {0.25f, 0.5f, 1.41421356f};

}  // namespace

void SdlPresenter::Prewarm(engine::World& world) {
  uiPrewarm_ = {false, 0};
  warmQueue_.clear();
  warmNext_ = 0;
  warmExtra_.clear();
  warmExtraNext_ = 0;
  engine::Camera* cam = engine::Camera::main();
  float ppu =
      cam && cam->orthographicSize > 0 ? cam->pixelRect().h / (2 * cam->orthographicSize) : 0;
  uiPrewarm_ = {true, ppu};  // listed with the first rasters, on the next frame
  if (ppu <= 0) return;
  long long big = static_cast<long long>(pixelW_) * pixelH_ / 16;
  // pictures shown in the UI are rasterised at their rectangles' sizes instead
  std::set<const engine::Sprite*> ui, queued;
  world.ForEach<engine::Image>([&](const engine::Image& img) {
    ui.insert(img.sprite.get());
    for (const engine::SpritePtr& other : img.alsoShows) ui.insert(other.get());
  });
  auto add = [&](const engine::SpritePtr& sp) {
    if (!sp || ui.count(sp.get()) || !queued.insert(sp.get()).second) return;
    const engine::Sprite& s = *sp;
    int rw = std::max(1, static_cast<int>(std::lround(s.width * ppu)));
    int rh = std::max(1, static_cast<int>(std::lround(s.height * ppu)));
    warmQueue_.push_back({s.path, rw, rh, sp});
    if (static_cast<long long>(rw) * rh > big) return;  // a background does not grow
    for (float step : kPrewarmSteps)
      warmQueue_.push_back({s.path,
                            std::max(1, static_cast<int>(std::lround(s.width * ppu * step))),
                            std::max(1, static_cast<int>(std::lround(s.height * ppu * step))), sp});
  };
  // what the scene shows first, then what it may show (templates, the lists
  // its code picks from)
  for (auto& r : world.drawables())
    if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(r.get());
        sr && sr->isActiveAndEnabled())
      add(sr->sprite);
  for (const engine::SpritePtr& sp : engine::Sprite::InUse()) add(sp);
}

void SdlPresenter::WarmSome(bool all) {
  // a window rasterises for a few milliseconds a frame, so a scene with
  // many pictures starts without a long first frame
  const Uint64 budget = SDL_GetPerformanceFrequency() * 3 / 1000;
  Uint64 start = SDL_GetPerformanceCounter();
  while (warmNext_ < warmQueue_.size()) {
    const WarmItem& it = warmQueue_[warmNext_++];
    if (!it.held.expired() && !engine::Sprite::Held(it.held.lock())) continue;
    graphics_->Svg(it.path, it.w, it.h);
    if (!all && SDL_GetPerformanceCounter() - start > budget) break;
  }
  if (warmNext_ >= warmQueue_.size()) {
    warmQueue_.clear();
    warmNext_ = 0;
  }
  while (warmQueue_.empty() && warmExtraNext_ < warmExtra_.size()) {
    WarmExtra(warmExtraNext_++);
    if (!all && SDL_GetPerformanceCounter() - start > budget) break;
  }
  if (warmExtraNext_ >= warmExtra_.size()) {
    if (!warmExtra_.empty()) graphics_->ReserveTextRoom();
    warmExtra_.clear();
    warmExtraNext_ = 0;
  }
}

void SdlPresenter::CollectWorld(engine::World& world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || cam->orthographicSize <= 0) return;
  auto pr = cam->pixelRect();
  SDL_Rect view = ToRect(pr.x, pr.y, pr.w, pr.h);
  float ppu = pr.h / (2 * cam->orthographicSize);

  static std::vector<DrawEntry> entries;
  entries.clear();
  std::swap(textScales_, lastTextScales_);
  textScales_.clear();
  for (auto& r : world.drawables()) {
    engine::Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // the list holds only sprite renderers and text meshes
    if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
      if (sr->sprite && sr->color.a > 0)
        entries.push_back({sr->sortingOrder, sr->gameObject()->position(), sr, nullptr});
    } else if (auto* tm = static_cast<engine::TextMesh*>(c); !tm->text.empty() && tm->color.a > 0) {
      entries.push_back({tm->sortingOrder, tm->gameObject()->position(), nullptr, tm});
    }
  }
  // sorting order, then farther (larger z) first; creation order otherwise
  std::stable_sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.pos.z > b.pos.z;
  });

  bool backgroundDone = false;
  auto fillBackground = [&] {
    if (backgroundDone) return;
    backgroundDone = true;
    Color bg = cam->backgroundColor;
    DrawOp op = NewOp(DrawOp::Kind::Fill, &view);
    op.r = Byte(bg.r);
    op.g = Byte(bg.g);
    op.b = Byte(bg.b);
    op.blend = SDL_BLENDMODE_NONE;
    op.dst = view;
    ops_.push_back(op);
  };

  for (const DrawEntry& d : entries) {
    const engine::GameObject* o = d.sprite ? d.sprite->gameObject() : d.text->gameObject();
    Vec3 pos = d.pos;
    Vec3 sc = o->lossyScale();
    Vec2 sp = cam->WorldToScreenPoint(pos);
    float rot = o->worldRotationZ();
    if (d.sprite) {
      const engine::Sprite& s = *d.sprite->sprite;
      float w = s.width * std::fabs(sc.x) * ppu, h = s.height * std::fabs(sc.y) * ppu;
      if (w < 0.25f || h < 0.25f) continue;
      float reach = w + h;  // covers any rotation around any pivot
      if (sp.x + reach < pr.x || sp.x - reach > pr.x + pr.w || sp.y + reach < pr.y ||
          sp.y - reach > pr.y + pr.h)
        continue;
      float step = RasterStep(std::max(std::fabs(sc.x), std::fabs(sc.y)));
      int rw = std::max(1, static_cast<int>(std::lround(s.width * ppu * step)));
      int rh = std::max(1, static_cast<int>(std::lround(s.height * ppu * step)));
      // at rest (drawn at its raster's own scale) a picture gets its exact raster
      float drawn = std::max(std::fabs(sc.x), std::fabs(sc.y));
      const CachedTexture* t = std::fabs(drawn - step) < 1e-4f ? graphics_->Svg(s.path, rw, rh)
                                                               : graphics_->SvgNear(s.path, rw, rh);
      if (!t) continue;
      bool fh = (sc.x < 0) != d.sprite->flipX, fv = sc.y < 0;
      float px = fh ? 1 - s.pivot.x : s.pivot.x;
      float py = fv ? s.pivot.y : 1 - s.pivot.y;
      SDL_FRect dst{sp.x - px * w, sp.y - py * h, w, h};
      int flip = (fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0);
      if (rot == 0) {
        // edges on whole pixels (renderers truncate fractional rectangles
        // differently), at the texture's own size when that is within a pixel
        SDL_Rect snapped = Snap(dst.x, dst.y, dst.w, dst.h, t);
        if (!backgroundDone) {
          // an opaque picture over the whole view (the background) replaces the fill
          bool covers = t->opaque && d.sprite->color.a >= 1 && snapped.x <= view.x &&
                        snapped.y <= view.y && snapped.x + snapped.w >= view.x + view.w &&
                        snapped.y + snapped.h >= view.y + view.h;
          if (covers) backgroundDone = true;
          fillBackground();
        }
        DrawOp op = NewOp(flip == 0 ? DrawOp::Kind::Copy : DrawOp::Kind::CopyEx, &view);
        SpriteTint(op, t, d.sprite->color);
        op.dst = snapped;
        op.exact = snapped.w == t->w && snapped.h == t->h;
        op.flip = flip;
        if (TrimOp(op, *t)) ops_.push_back(op);
      } else {
        fillBackground();
        // turned about the pivot at draw time, in steps of a few degrees
        constexpr int kTurnStep = 2;
        int deg = static_cast<int>(std::lround(-rot / static_cast<float>(kTurnStep))) * kTurnStep;
        if (std::fabs(w - static_cast<float>(t->w)) < 1.01f &&
            std::fabs(h - static_cast<float>(t->h)) < 1.01f) {
          // the picture's centre moves round the pivot; the turned box is
          // placed on whole pixels, the picture at its own size in its middle
          double a = static_cast<double>(((deg % 360) + 360) % 360) * 3.14159265358979 / 180.0;
          double ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
          int bw = static_cast<int>(std::ceil(t->w * ca + t->h * sa)) + 2;
          int bh = static_cast<int>(std::ceil(t->w * sa + t->h * ca)) + 2;
          float ar = static_cast<float>(deg) * engine::kDeg2Rad;
          float cx = dst.x + w / 2 - sp.x, cy = dst.y + h / 2 - sp.y;  // centre from the pivot
          float tx = sp.x + cx * std::cos(ar) - cy * std::sin(ar);
          float ty = sp.y + cx * std::sin(ar) + cy * std::cos(ar);
          SDL_Rect box =
              ToRect(tx - static_cast<float>(bw) / 2, ty - static_cast<float>(bh) / 2, 0, 0);
          DrawOp op = NewOp(DrawOp::Kind::CopyEx, &view);
          SpriteTint(op, t, d.sprite->color);
          op.blend = SDL_BLENDMODE_BLEND;
          op.dst = {box.x + (bw - t->w) / 2, box.y + (bh - t->h) / 2, t->w, t->h};
          op.angle = ((deg % 360) + 360) % 360;
          op.flip = flip;
          if (TrimOp(op, *t)) ops_.push_back(op);
        } else {  // scaled as well as turned
          DrawOp op = NewOp(DrawOp::Kind::CopyExF, &view);
          TintOp(op, t, d.sprite->color, 1);
          op.fdst = dst;
          op.angle = -rot;
          op.centre = {px * w, py * h};
          op.flip = flip;
          if (TrimOp(op, *t)) ops_.push_back(op);
        }
      }
    } else {
      fillBackground();
      const engine::TextMesh& tm = *d.text;
      float line = tm.characterSize * std::fabs(sc.y) * ppu;
      if (line < 2) continue;
      // a text whose scale is animated (a score that pops) is rasterised at
      // a step of its scale, at least its own size, and drawn scaled
      auto last = lastTextScales_.find(&tm);
      bool scaling = last != lastTextScales_.end() && last->second != sc.y;
      textScales_[&tm] = sc.y;
      float step = scaling ? std::max(1.0f, RasterStep(std::fabs(sc.y))) : std::fabs(sc.y);
      float zoom = std::fabs(sc.y) / step;
      int px = graphics_->PxForLineHeight(tm.characterSize * step * ppu, tm.bold);
      Graphics::Align align = tm.anchor == engine::TextMesh::Anchor::Left ? Graphics::Align::Left
                              : tm.anchor == engine::TextMesh::Anchor::Right
                                  ? Graphics::Align::Right
                                  : Graphics::Align::Center;
      const CachedTexture* t = graphics_->Text(tm.text, px, tm.bold, 0, align, Rgb(tm.color));
      if (!t) continue;
      bool atSize = std::fabs(zoom - 1) < 1e-4f;
      float w = static_cast<float>(t->w) * zoom, h = static_cast<float>(t->h) * zoom;
      float x = align == Graphics::Align::Left    ? sp.x
                : align == Graphics::Align::Right ? sp.x - w
                                                  : sp.x - w / 2;
      SDL_Rect dst = ToRect(x, sp.y - h / 2, w, h);
      if (atSize) {
        dst.w = t->w;
        dst.h = t->h;
      }
      DrawOp op = NewOp(rot == 0 ? DrawOp::Kind::Copy : DrawOp::Kind::CopyEx, &view);
      TintOp(op, t, {1, 1, 1, tm.color.a}, 1);
      TextSrc(op, t);
      op.dst = dst;
      op.exact = rot == 0 && atSize;
      op.angle = -rot;
      ops_.push_back(op);
    }
  }
  fillBackground();
}

void SdlPresenter::CollectUI() {
  using Item = engine::UI::DrawItem;
  auto items = engine::UI::CollectDrawList();
  if (uiSizes_.size() > 4 * items.size() + 64) uiSizes_.clear();  // images long gone
  for (const Item& it : items) {
    SDL_Rect c{0, 0, 0, 0};
    if (it.clipped) {
      c = ToRect(it.clip.x, it.clip.y, it.clip.w, it.clip.h);
      if (c.w <= 0 || c.h <= 0) continue;
    }
    const SDL_Rect* clip = it.clipped ? &c : nullptr;
    if (it.kind == Item::Kind::Image) {
      const engine::Image& img = *it.image;
      float fu = std::max(1e-3f, it.u1 - it.u0), fv = std::max(1e-3f, it.v1 - it.v0);
      const CachedTexture* t = nullptr;
      float groupAlpha = 1;
      if (img.sprite) {
        int w = static_cast<int>(std::ceil(it.rect.w / fu)),
            h = static_cast<int>(std::ceil(it.rect.h / fv));
        // its exact raster (the scene prepared it at the size it rests at);
        // one whose size is changing (a pop, a pulse) is drawn from the
        // closest raster there is, and gets its own once it has rested at a
        // size the scene did not prepare for half a second (a pulse frozen
        // mid-way while the world is paused, an ad's card up, is not at rest)
        auto& [size, still] = uiSizes_[&img];
        still = size == std::make_pair(w, h) ? still + (engine::Time::timeScale() > 0 ? 1 : 0) : 0;
        size = {w, h};
        t = still >= 30 ? graphics_->Svg(img.sprite->path, w, h)
                        : graphics_->SvgClosest(img.sprite->path, w, h);
      } else if (it.cornerRadiusPx >= 1) {
        // its own alpha is in the picture; a fading group's is applied when drawn
        float own = img.color.a;
        groupAlpha = own > 0 ? std::min(1.0f, it.color.a / own) : 1;
        t = graphics_->RoundedRect(static_cast<int>(std::lround(it.rect.w / fu)),
                                   static_cast<int>(std::lround(it.rect.h / fv)),
                                   static_cast<int>(std::lround(it.cornerRadiusPx)),
                                   Rgb(it.color) << 8 | Byte(std::min(own, it.color.a)));
      } else {
        DrawOp op = NewOp(DrawOp::Kind::Fill, clip);
        op.r = Byte(it.color.r);
        op.g = Byte(it.color.g);
        op.b = Byte(it.color.b);
        op.a = Byte(it.color.a);
        op.blend = op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        op.dst = ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
        ops_.push_back(op);
        continue;
      }
      if (!t) continue;
      DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
      op.hasSrc = true;
      op.src = {static_cast<int>(std::lround(it.u0 * static_cast<float>(t->w))),
                static_cast<int>(std::lround(it.v0 * static_cast<float>(t->h))),
                std::max(1, static_cast<int>(std::lround(fu * static_cast<float>(t->w)))),
                std::max(1, static_cast<int>(std::lround(fv * static_cast<float>(t->h))))};
      op.dst = fu >= 1 && fv >= 1 ? Snap(it.rect.x, it.rect.y, it.rect.w, it.rect.h, t)
                                  : ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
      op.exact = op.dst.w == op.src.w && op.dst.h == op.src.h;
      if (img.sprite)
        SpriteTint(op, t, it.color);
      else
        TintOp(op, t, {1, 1, 1, 1}, groupAlpha);
      if (TrimOp(op, *t)) ops_.push_back(op);
    } else {
      const engine::Text& txt = *it.text;
      int col = static_cast<int>(txt.alignment) % 3, row = static_cast<int>(txt.alignment) / 3;
      Graphics::Align align = col == 0   ? Graphics::Align::Left
                              : col == 2 ? Graphics::Align::Right
                                         : Graphics::Align::Center;
      int px = std::max(1, static_cast<int>(std::lround(it.fontPx)));
      int wrap = txt.wrap ? static_cast<int>(std::floor(it.rect.w)) : 0;
      const CachedTexture* t = graphics_->Text(txt.text, px, txt.bold, wrap, align, Rgb(it.color));
      if (!t) continue;
      float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
      float x = col == 0   ? it.rect.x
                : col == 2 ? it.rect.x + it.rect.w - w
                           : it.rect.x + (it.rect.w - w) / 2;
      float y = row == 0   ? it.rect.y
                : row == 2 ? it.rect.y + it.rect.h - h
                           : it.rect.y + (it.rect.h - h) / 2;
      SDL_Rect dst = ToRect(x, y, w, h);
      dst.w = t->w;
      dst.h = t->h;
      if (txt.shadowColor.a > 0) {
        SDL_Rect sd = ToRect(x + it.shadowOffsetPx.x, y + it.shadowOffsetPx.y, w, h);
        sd.w = t->w;
        sd.h = t->h;
        // the shadow is the same text in its own colour
        const CachedTexture* st =
            graphics_->Text(txt.text, px, txt.bold, wrap, align, Rgb(txt.shadowColor));
        float alpha = txt.color.a > 0 ? it.color.a / txt.color.a : 0;
        if (st) {
          DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
          TintOp(op, st, {1, 1, 1, txt.shadowColor.a}, alpha);
          TextSrc(op, st);
          op.dst = sd;
          op.exact = true;
          ops_.push_back(op);
        }
      }
      DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
      TintOp(op, t, {1, 1, 1, it.color.a}, 1);
      TextSrc(op, t);
      op.dst = dst;
      op.exact = true;
      ops_.push_back(op);
    }
  }
}

void SdlPresenter::Present() {
  if (!renderer_) return;
  if (drawn_ && markWanted_) MarkBackBuffer();  // after any screenshot of this frame
  markWanted_ = false;
  if (drawn_) SDL_RenderPresent(renderer_);  // an unchanged picture stays on the screen
  if (headless_ || !pacing_) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  bool hidden = background_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  if (vsync_ && !hidden && drawn_) {
    nextFrameAt_ = 0;
    return;
  }
  // Clock pacing: 60 frames a second, catching up after a short stall only;
  // one sleep to the next frame's deadline.
  const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + period * 4) nextFrameAt_ = now;
  nextFrameAt_ += period;
  if (now < nextFrameAt_) {
    Uint64 ms = (nextFrameAt_ - now) * 1000 / freq;
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
}

std::string SdlPresenter::Stats() const {
  return "Frames drawn " + std::to_string(framesDrawn_) + " (" + std::to_string(framesPartial_) +
         " only where they changed, " + std::to_string(framesKept_) +
         " copied only there), left as they were " + std::to_string(framesSkipped_) +
         "; static layer: " + std::to_string(layerCopies_) + " regions copied, " +
         std::to_string(layerTilesFilled_) + " tiles filled; textures made " +
         std::to_string(graphics_->texturesMade()) + " (" +
         std::to_string(graphics_->picturesMade()) + " pictures), held " +
         std::to_string(graphics_->textureCount()) + " (" +
         std::to_string(graphics_->textureBytes() / 1024) + " KB)" + LateTexturesText();
}

bool SdlPresenter::SaveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  // Drawn again: after Present the back buffer's contents are not kept (and
  // a headless run has drawn nothing until now).
  if (engine::World* w = engine::World::current()) {
    forceRedraw_ = true;
    Render(*w);
  }
  return SaveShown(path);
}

bool SdlPresenter::SaveShown(const std::string& path) {
  if (!renderer_) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                 s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) engine::Debug::Log("Screenshot failed: " + path + " (" + SDL_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform
