#include "platform/SdlPresenter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

SDL_Rect ToRect(float x, float y, float w, float h) {
  int x0 = static_cast<int>(std::floor(x + 0.5f)), y0 = static_cast<int>(std::floor(y + 0.5f));
  int x1 = static_cast<int>(std::floor(x + w + 0.5f)),
      y1 = static_cast<int>(std::floor(y + h + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Colour and alpha for the next copy of `t`. White at full alpha keeps the
// software renderer on its fast paths; an opaque picture is copied unblended.
void Tint(const CachedTexture* t, Color c, float alpha) {
  Uint8 a = Byte(c.a * alpha);
  SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t->texture, a);
  SDL_SetTextureBlendMode(t->texture,
                          t->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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

// Raster scale for a picture drawn at scale s: steps of 2^(1/4), so a picture
// is never shrunk by more than ~16% when drawn and an animated scale reuses a
// few cached sizes.
float RasterStep(float s) {
  if (!(s > 0.01f)) return 0.01f;
  return std::exp2(std::ceil(std::log2(s) * 4 - 1e-3f) / 4);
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
    default:
      return false;
  }
}

struct DrawEntry {
  int order;
  float z;
  const engine::SpriteRenderer* sprite;
  const engine::TextMesh* text;
};

}  // namespace

SdlPresenter::SdlPresenter(bool headless, int width, int height) : headless_(headless) {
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
            break;
          // Leaving the app is minimising the window (or the system's
          // background events below); a focus change is not, or every
          // alt-tab would count as a return to the app.
          case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            engine::Application::Quit();
            break;
          default:
            break;
        }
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
        if (recorder && (k == engine::Key::Escape || k == engine::Key::Back)) recorder->Back(frame);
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

void SdlPresenter::Render(engine::World& world) {
  if (!renderer_) return;
  lastDrawn_ = &world;
  graphics_->BeginFrame(++renderCount_);
  UpdateSize();
  SDL_RenderSetClipRect(renderer_, nullptr);
  engine::Camera* cam = engine::Camera::main();
  auto pr = cam ? cam->pixelRect() : engine::Camera::PixelRect{0, 0, 0, 0};
  SDL_Rect view = ToRect(pr.x, pr.y, pr.w, pr.h);
  if (!cam || view.x > 0 || view.y > 0 || view.w < pixelW_ || view.h < pixelH_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox bars
    SDL_RenderClear(renderer_);
  }
  DrawWorld(world);
  SDL_RenderSetClipRect(renderer_, nullptr);
  DrawUI();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPresenter::DrawWorld(engine::World& world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || cam->orthographicSize <= 0) return;
  auto pr = cam->pixelRect();
  SDL_Rect view = ToRect(pr.x, pr.y, pr.w, pr.h);
  float ppu = pr.h / (2 * cam->orthographicSize);

  static std::vector<DrawEntry> entries;
  entries.clear();
  world.ForEach<engine::Component>([&](engine::Component& c) {
    if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(&c)) {
      if (sr->sprite && sr->color.a > 0 && sr->isActiveAndEnabled())
        entries.push_back({sr->sortingOrder, sr->gameObject()->position().z, sr, nullptr});
    } else if (auto* tm = dynamic_cast<engine::TextMesh*>(&c)) {
      if (!tm->text.empty() && tm->color.a > 0 && tm->isActiveAndEnabled())
        entries.push_back({tm->sortingOrder, tm->gameObject()->position().z, nullptr, tm});
    }
  });
  // sorting order, then farther (larger z) first; creation order otherwise
  std::stable_sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
  });

  SDL_RenderSetClipRect(renderer_, &view);
  bool backgroundDone = false;
  auto fillBackground = [&] {
    if (backgroundDone) return;
    backgroundDone = true;
    Color bg = cam->backgroundColor;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  };

  for (const DrawEntry& d : entries) {
    const engine::GameObject* o = d.sprite ? d.sprite->gameObject() : d.text->gameObject();
    Vec3 pos = o->position();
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
      const CachedTexture* t = graphics_->Svg(s.path, rw, rh);
      if (!t) continue;
      bool fh = (sc.x < 0) != d.sprite->flipX, fv = sc.y < 0;
      float px = fh ? 1 - s.pivot.x : s.pivot.x;
      float py = fv ? s.pivot.y : 1 - s.pivot.y;
      SDL_FRect dst{sp.x - px * w, sp.y - py * h, w, h};
      int flip = (fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0);
      // a tinted or faded picture: its colour baked into a cached copy
      uint32_t tint = Quantised(d.sprite->color);
      auto draw = [&](const CachedTexture* tex, const std::string& name) {
        if (tint != 0xffffffffu)
          if (const CachedTexture* baked = graphics_->Tinted(tex, name, tint)) {
            Tint(baked, {1, 1, 1, 1}, 1);
            return baked;
          }
        Tint(tex, d.sprite->color, 1);
        return tex;
      };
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
        const CachedTexture* tex = draw(t, s.path);
        if (flip == 0)
          SDL_RenderCopy(renderer_, tex->texture, nullptr, &snapped);
        else
          SDL_RenderCopyEx(renderer_, tex->texture, nullptr, &snapped, 0, nullptr,
                           static_cast<SDL_RendererFlip>(flip));
      } else {
        fillBackground();
        // turned about the pivot: the picture's centre moves, the picture is
        // a cached turned copy (steps of a few degrees)
        int turnStep = Graphics::kTurnStep;
        int deg = static_cast<int>(std::lround(-rot / static_cast<float>(turnStep))) * turnStep;
        const CachedTexture* turned = nullptr;
        if (std::fabs(w - static_cast<float>(t->w)) < 1.01f &&
            std::fabs(h - static_cast<float>(t->h)) < 1.01f)
          turned = graphics_->Turned(t, s.path, deg, flip);
        if (turned) {
          float a = static_cast<float>(deg) * engine::kDeg2Rad;
          float cx = dst.x + w / 2 - sp.x, cy = dst.y + h / 2 - sp.y;  // centre from the pivot
          float tx = sp.x + cx * std::cos(a) - cy * std::sin(a);
          float ty = sp.y + cx * std::sin(a) + cy * std::cos(a);
          SDL_Rect r = ToRect(tx - static_cast<float>(turned->w) / 2,
                              ty - static_cast<float>(turned->h) / 2, 0, 0);
          r.w = turned->w;
          r.h = turned->h;
          const CachedTexture* tex =
              draw(turned, s.path + "@" + std::to_string(deg) + "/" + std::to_string(flip));
          SDL_RenderCopy(renderer_, tex->texture, nullptr, &r);
        } else {  // scaled as well as turned: turned every frame
          Tint(t, d.sprite->color, 1);
          SDL_FPoint centre{px * w, py * h};
          SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -rot, &centre,
                            static_cast<SDL_RendererFlip>(flip));
        }
      }
    } else {
      fillBackground();
      const engine::TextMesh& tm = *d.text;
      float line = tm.characterSize * std::fabs(sc.y) * ppu;
      if (line < 2) continue;
      int px = graphics_->PxForLineHeight(line, tm.bold);
      Graphics::Align align = tm.anchor == engine::TextMesh::Anchor::Left ? Graphics::Align::Left
                              : tm.anchor == engine::TextMesh::Anchor::Right
                                  ? Graphics::Align::Right
                                  : Graphics::Align::Center;
      const CachedTexture* t = graphics_->Text(tm.text, px, tm.bold, 0, align, Rgb(tm.color));
      if (!t) continue;
      float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
      float x = align == Graphics::Align::Left    ? sp.x
                : align == Graphics::Align::Right ? sp.x - w
                                                  : sp.x - w / 2;
      SDL_Rect dst = ToRect(x, sp.y - h / 2, w, h);
      dst.w = t->w;
      dst.h = t->h;
      Tint(t, {1, 1, 1, tm.color.a}, 1);
      if (rot == 0)
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
      else
        SDL_RenderCopyEx(renderer_, t->texture, nullptr, &dst, -rot, nullptr, SDL_FLIP_NONE);
    }
  }
  fillBackground();
}

void SdlPresenter::DrawUI() {
  using Item = engine::UI::DrawItem;
  auto items = engine::UI::CollectDrawList();
  for (const Item& it : items) {
    if (it.clipped) {
      SDL_Rect c = ToRect(it.clip.x, it.clip.y, it.clip.w, it.clip.h);
      if (c.w <= 0 || c.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &c);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (it.kind == Item::Kind::Image) {
      const engine::Image& img = *it.image;
      float fu = std::max(1e-3f, it.u1 - it.u0), fv = std::max(1e-3f, it.v1 - it.v0);
      const CachedTexture* t = nullptr;
      if (img.sprite) {
        t = graphics_->Svg(img.sprite->path, static_cast<int>(std::ceil(it.rect.w / fu)),
                           static_cast<int>(std::ceil(it.rect.h / fv)));
      } else if (it.cornerRadiusPx >= 1) {
        t = graphics_->RoundedRect(static_cast<int>(std::lround(it.rect.w / fu)),
                                   static_cast<int>(std::lround(it.rect.h / fv)),
                                   static_cast<int>(std::lround(it.cornerRadiusPx)),
                                   Rgb(it.color) << 8 | Byte(it.color.a));
      } else {
        SDL_SetRenderDrawColor(renderer_, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b),
                               Byte(it.color.a));
        SDL_Rect r = ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
        if (Byte(it.color.a) == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        continue;
      }
      if (!t) continue;
      SDL_Rect src{static_cast<int>(std::lround(it.u0 * static_cast<float>(t->w))),
                   static_cast<int>(std::lround(it.v0 * static_cast<float>(t->h))),
                   std::max(1, static_cast<int>(std::lround(fu * static_cast<float>(t->w)))),
                   std::max(1, static_cast<int>(std::lround(fv * static_cast<float>(t->h))))};
      SDL_Rect dst = fu >= 1 && fv >= 1 ? Snap(it.rect.x, it.rect.y, it.rect.w, it.rect.h, t)
                                        : ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
      if (img.sprite && Quantised(it.color) != 0xffffffffu) {
        if (const CachedTexture* baked =
                graphics_->Tinted(t, img.sprite->path, Quantised(it.color))) {
          Tint(baked, {1, 1, 1, 1}, 1);
          SDL_RenderCopy(renderer_, baked->texture, &src, &dst);
          continue;
        }
      }
      Tint(t, img.sprite ? it.color : Color{1, 1, 1, 1}, 1);
      SDL_RenderCopy(renderer_, t->texture, &src, &dst);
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
          Tint(st, {1, 1, 1, txt.shadowColor.a}, alpha);
          SDL_RenderCopy(renderer_, st->texture, nullptr, &sd);
        }
      }
      Tint(t, {1, 1, 1, it.color.a}, 1);
      SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
    }
  }
}

void SdlPresenter::Present() {
  if (!renderer_) return;
  SDL_RenderPresent(renderer_);
  if (headless_) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  bool hidden = background_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  if (vsync_ && !hidden) {
    nextFrameAt_ = 0;
    return;
  }
  // Clock pacing: 60 frames a second, catching up after a short stall only.
  const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + period * 4) nextFrameAt_ = now;
  nextFrameAt_ += period;
  while ((now = SDL_GetPerformanceCounter()) < nextFrameAt_) {
    Uint64 ms = (nextFrameAt_ - now) * 1000 / freq;
    SDL_Delay(ms > 2 ? static_cast<Uint32>(ms - 1) : 0);
  }
}

bool SdlPresenter::SaveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  // Drawn again: after Present the back buffer's contents are not kept.
  if (lastDrawn_ && lastDrawn_ == engine::World::current()) Render(*lastDrawn_);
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
