#include "platform/SdlPresenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "platform/FrameChanges.h"

namespace platform {
namespace {

// What the last scene's pictures held, freed, goes back to the system (the
// allocator would keep it for later): the memory a run holds does not creep
// up with every scene it has shown.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

SdlPresenter::SdlPresenter(bool headless, int width, int height)
    : SdlPresenter(WindowSetup::Plain(headless, width, height)) {}

SdlPresenter::SdlPresenter(const WindowSetup& setup)
    : window_(setup), keepPicture_(!setup.headless), probing_(setup.probing) {
  const bool headless = setup.headless;
  if (!window_.ok()) return;
  window_.onPause = [this](bool paused) {
    if (engine::World* w = TargetWorld()) w->SetApplicationPaused(paused);
  };
  graphics_ = std::make_unique<Graphics>(window_.renderer());
  painter_ = std::make_unique<Painter>(window_.renderer());
  // the software renderer copies a clipped, scaled picture whole each time:
  // no static layer there unless asked
  painter_->SetLayerOn(!window_.software());
  drawList_ = std::make_unique<DrawList>(*graphics_);
  prewarm_ = std::make_unique<Prewarm>(*graphics_);
  bigPictures_ = std::make_unique<BigPictures>(*graphics_);
  audio_ = std::make_unique<MixerAudio>();
  if (!headless) {
    audio_->OpenLater();  // opened once the first frame is shown (FinishStart)
    engine::Audio::SetBackend(audio_.get());
  } else if (audio_->Open(true)) {
    engine::Audio::SetBackend(audio_.get());
  } else {
    audio_.reset();
  }
}

void SdlPresenter::FinishStart() {
  started_ = true;
  if (!window_.headless()) painter_->MakeLayer(lastPixelW_, lastPixelH_, keepPicture_);
  graphics_->FirstFrameShown();
  auto probe = [this] {
    window_.StartPads();
    if (audio_ && audio_->waiting() && !audio_->Open(false)) {
      engine::Audio::SetBackend(nullptr);
      audio_.reset();
    }
  };
  if (probing_)
    probing_(probe);
  else
    probe();
}

SdlPresenter::~SdlPresenter() {
  if (audio_) {
    engine::Audio::SetBackend(nullptr);
    audio_.reset();
  }
  bigPictures_.reset();
  prewarm_.reset();
  drawList_.reset();
  painter_.reset();
  graphics_.reset();
}

engine::World* SdlPresenter::TargetWorld() const {
  if (world_) return world_;
  if (lastDrawn_ && lastDrawn_ == engine::World::current()) return lastDrawn_;
  return engine::World::current();
}

void SdlPresenter::PollEvents(int64_t frame, engine::InputRecorder* recorder) {
  Window::Events asked = window_.PollEvents(frame, recorder);
  if (asked.redraw) forceRedraw_ = true;
  if (asked.pictureLost && painter_) painter_->PictureLost();
}

void SdlPresenter::BeginScene(engine::World& world) {
  lastPixelW_ = window_.pixelWidth();
  lastPixelH_ = window_.pixelHeight();
  sceneSeen_ = world.sceneLoads();
  forceRedraw_ = true;
  prewarm_->CountLateTextures(true, renderCount_, sceneFrame_);
  // a window's first frame shown needs no static layer (nothing joins it in
  // a scene's first frames): its window-sized texture is made once that
  // frame is shown (FinishStart)
  if (started_ || window_.headless()) painter_->MakeLayer(lastPixelW_, lastPixelH_, keepPicture_);
  bigPictures_->Begin(world, lastPixelW_, lastPixelH_);
  prewarm_->Begin(world, lastPixelW_, lastPixelH_, bigPictures_->sprites());
  sceneFrame_ = renderCount_;
  trimAt_ = renderCount_ + 120;
}

void SdlPresenter::Render(engine::World& world) {
  if (!ok()) return;
  lastDrawn_ = &world;
  graphics_->BeginFrame(++renderCount_);
  window_.UpdateSize();
  const int w = window_.pixelWidth(), h = window_.pixelHeight();
  if (w != lastPixelW_ || h != lastPixelH_ || world.sceneLoads() != sceneSeen_) BeginScene(world);
  // from the scene's second frame on (its first draws what it shows);
  // headless, the one frame drawn must not depend on the clock
  if (prewarm_->warming() && (window_.headless() || renderCount_ > sceneFrame_))
    prewarm_->Step(world, window_.headless());
  // what comes near the view is prepared before it is drawn (the first
  // frame draws what the view shows)
  if (window_.headless() || renderCount_ > sceneFrame_)
    bigPictures_->Step(world, window_.headless());
  prewarm_->CountLateTextures(false, renderCount_, sceneFrame_);
  if (trimAt_ != 0 && renderCount_ >= trimAt_) {
    graphics_->Trim(sceneFrame_);
    trimAt_ = 0;
    ReturnFreedMemory();
  }
  using engine::Input;
  bool input = Input::GetMouseButton() || Input::GetMouseButtonDown() || Input::GetMouseButtonUp();
  for (int k = 0; k < static_cast<int>(engine::Key::Count) && !input; ++k)
    input = Input::GetKey(static_cast<engine::Key>(k));
  if (!policy_.Look(renderCount_, input, forceRedraw_)) {
    drawn_ = false;
    ++framesSkipped_;
    return;
  }
  drawList_->Collect(world, w, h, &ops_);
  // What was freed since the last frame drawn: the calls of that frame which
  // drew from there are drawn again (a call alike may draw another picture
  // now); what none of them drew from does not matter.
  for (const Graphics::Freed& f : graphics_->TakeFreed()) freed_.push_back(f);
  auto stale = [this](const DrawOp& op) { return DrewFromFreed(op); };
  if (!freed_.empty() && std::none_of(lastOps_.begin(), lastOps_.end(), stale)) freed_.clear();
  const bool force = forceRedraw_;
  drawn_ = false;
  if (!force && freed_.empty() && ops_.size() == lastOps_.size() &&
      std::memcmp(ops_.data(), lastOps_.data(), ops_.size() * sizeof(DrawOp)) == 0) {
    ++framesSkipped_;  // the same calls draw the same picture
    return;
  }
  if (force) backBuffer_.Forget();  // a new size or a lost window: asked again
  if (backBuffer_.state() == BackBufferProbe::State::Marked)
    backBuffer_.Check(painter_->ReadCorner());
  // A window known to keep its last picture is drawn again only where the
  // picture changed, however much that is short of the whole; a kept texture
  // pays for itself only when the change is small.
  RedrawPolicy::Change change;
  change.forced = force;
  change.window = static_cast<long long>(w) * h;
  change.direct = keepPicture_ && backBuffer_.kept();
  if (!force) change.area = ChangedRects(lastOps_, ops_, {0, 0, w, h}, 8, &dirty_, stale);
  RedrawPolicy::Redraw how =
      policy_.Decide(renderCount_, change, [this] { return OnlyNudged(lastOps_, ops_); });
  if (how == RedrawPolicy::Redraw::Leave) {
    ++framesSkipped_;
    return;
  }
  markWanted_ = false;
  painter_->UpdateLayer(lastOps_, ops_, renderCount_, SceneTouched(), stale);
  Draw(how, change.direct);
  std::swap(lastOps_, ops_);
  painter_->Drawn();
  freed_.clear();
  forceRedraw_ = false;
  drawn_ = true;
  ++framesDrawn_;
  if (how == RedrawPolicy::Redraw::Changes) ++framesPartial_;
}

void SdlPresenter::Draw(RedrawPolicy::Redraw how, bool direct) {
  const Painter::Frame frame{ops_, window_.pixelWidth(), window_.pixelHeight(), !SceneTouched()};
  if (how == RedrawPolicy::Redraw::Changes && direct) {
    painter_->DrawInWindow(frame, dirty_, backBuffer_.cornerOff());
    backBuffer_.CornerDrawn();
    ++framesKept_;
  } else if (how == RedrawPolicy::Redraw::Changes &&
             painter_->DrawKept(frame, dirty_, keepPicture_)) {
    backBuffer_.CornerDrawn();
    markWanted_ = backBuffer_.WantsMark(true);
  } else {
    // much has changed: drawn straight to the window
    painter_->DrawWhole(frame);
    backBuffer_.CornerDrawn();
    markWanted_ = backBuffer_.WantsMark(keepPicture_);
  }
}

bool SdlPresenter::DrewFromFreed(const DrawOp& op) const {
  if (!op.texture) return false;
  SDL_Rect from = op.hasSrc ? op.src : SDL_Rect{0, 0, 1 << 16, 1 << 16};
  for (const Graphics::Freed& f : freed_)
    if (f.texture == op.texture && SDL_HasIntersection(&f.rect, &from)) return true;
  return false;
}

void SdlPresenter::SetStaticLayer(bool on) {
  if (!painter_) return;
  painter_->SetLayerOn(on);
  painter_->MakeLayer(window_.pixelWidth(), window_.pixelHeight(), keepPicture_);
}

void SdlPresenter::Present() {
  if (!ok()) return;
  if (drawn_ && markWanted_) {  // after any screenshot of this frame
    if (std::optional<Uint32> mark = backBuffer_.Mark(painter_->ReadCorner()))
      painter_->PaintCorner(*mark);
  }
  markWanted_ = false;
  if (drawn_) SDL_RenderPresent(window_.renderer());  // an unchanged picture stays on the screen
  if (!started_) FinishStart();
  window_.Pace(drawn_);
}

std::string SdlPresenter::Stats() const {
  return "Frames drawn " + std::to_string(framesDrawn_) + " (" + std::to_string(framesPartial_) +
         " only where they changed, " + std::to_string(framesKept_) +
         " copied only there), left as they were " + std::to_string(framesSkipped_) +
         "; static layer: " + std::to_string(layerCopies()) + " regions copied, " +
         std::to_string(layerTilesFilled()) + " tiles filled; textures made " +
         std::to_string(graphics_->texturesMade()) + " (" +
         std::to_string(graphics_->picturesMade()) + " pictures), held " +
         std::to_string(graphics_->textureCount()) + " (" +
         std::to_string(graphics_->textureBytes() / 1024) + " KB); big pictures prepared ahead " +
         std::to_string(bigPictures_->prepared()) + ", let go " +
         std::to_string(bigPictures_->released()) + prewarm_->LateTexturesText() + FillText();
}

std::string SdlPresenter::FillText() const {
  // what a frame drawn costs the renderer: its calls, and the pixels they
  // cover in windows of the last size drawn
  const double frames = static_cast<double>(std::max<int64_t>(1, framesDrawn_));
  const double window = static_cast<double>(std::max(1, lastPixelW_)) * std::max(1, lastPixelH_);
  char text[160];
  std::snprintf(text, sizeof text,
                "; drawing calls %lld (%.1f a frame drawn), pixels filled %lld (%.2f windows a "
                "frame drawn)",
                static_cast<long long>(callsMade()), static_cast<double>(callsMade()) / frames,
                static_cast<long long>(pixelsFilled()),
                static_cast<double>(pixelsFilled()) / frames / window);
  return text;
}

engine::Presenter::Pacing SdlPresenter::pacing() const {
  Pacing p;
  p.framesDrawn = framesDrawn_;
  // a scene's pictures being rasterised go on a few milliseconds each frame
  const bool busy = forceRedraw_ || warming();
  p.framesUntilLook = busy ? 1 : static_cast<int>(policy_.FramesUntilLook(renderCount_));
  return p;
}

bool SdlPresenter::SaveScreenshot(const std::string& path) {
  if (!ok()) return false;
  // Drawn again: after Present the back buffer's contents are not kept (and
  // a headless run has drawn nothing until now).
  if (engine::World* w = engine::World::current()) {
    forceRedraw_ = true;
    Render(*w);
  }
  return SaveShown(path);
}

bool SdlPresenter::SaveShown(const std::string& path) {
  if (!ok()) return false;
  return window_.SaveShown(path);
}

}  // namespace platform
