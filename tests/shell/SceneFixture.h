/*
 * Gives each test a world that moves on only when the test steps it, by a fixed sixtieth of a
 * second, so 60 frames are one second of game time. A test calls Load first and then drives the
 * scene with the frame, pointer and key helpers. Each of these opens an input frame, feeds its
 * input and then steps the world, so a press is seen by exactly the step that follows it. Part of
 * the game's state is static and outlives a world, which is why it is reset both before a world is
 * made and after it is gone.
 */
#pragma once
// A run of the real game's scenes, headless: a fresh preference store, the
// registered scenes, a window size, and frame stepping with scripted pointer
// and key input. Restores the shared state after each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../TestDir.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "scenes/MapScene.h"
#include "scenes/Scenes.h"
#include "shell/AdLink.h"

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;

  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-scenes");
    engine::PlayerPrefs::Open(dir_.string());
    ResetShared();
    // A fixed seed makes the random choices the same in every run.
    engine::Random::Seed(5);
    oldW_ = engine::Screen::width();
    oldH_ = engine::Screen::height();
    engine::Screen::SetSize(540, 900);
    scenes::RegisterAll();
    world_ = std::make_unique<engine::World>();
  }
  // The world goes first, so its objects can no longer touch the static state once it is reset.
  // The preferences are closed before their folder is removed.
  void TearDown() override {
    world_.reset();
    ResetShared();
    engine::Screen::SetSize(oldW_, oldH_);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }
  static void ResetShared() {
    engine::Input::Reset();
    engine::Application::ClearQuit();
    DataLoader::MyData.clear();
    DataLoader::enableclick = false;
    CameraMovement::StarPointMoveIndex = -1;
    CameraMovement::movement = false;
    CameraMovement::setstate = false;
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  }

  engine::World& w() { return *world_; }
  void Load(const std::string& scene) { world_->LoadSceneNow(scene); }
  void Frame() {
    engine::Input::BeginFrame();
    world_->Step(kStep);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  const std::string& scene() const { return world_->activeScene(); }

  // --- pointer and keys (window pixels) ---
  void Press(engine::Vec2 p) {
    engine::Input::BeginFrame();
    engine::Input::PointerDown(p.x, p.y);
    world_->Step(kStep);
  }
  // Moves the pointer without a new press, so a drag is Press, one or more Hold, then Release.
  void Hold(engine::Vec2 p) {
    engine::Input::BeginFrame();
    engine::Input::PointerMove(p.x, p.y);
    world_->Step(kStep);
  }
  void Release() {
    engine::Input::BeginFrame();
    // Lets go where the pointer last was, so a drag ends at the point of its last Hold.
    engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    world_->Step(kStep);
  }
  void Tap(engine::Vec2 p) {
    Press(p);
    Release();
  }
  // The key goes up only after the step, so the world sees it held for that one frame.
  void Key(engine::Key k) {
    engine::Input::BeginFrame();
    engine::Input::KeyDown(k);
    world_->Step(kStep);
    engine::Input::KeyUp(k);
  }
  // The centre of a UI object (by name) on the window.
  engine::Vec2 UiCentre(const std::string& name) {
    auto* o = world_->FindObject(name);
    // EXPECT is used because ASSERT cannot return from a function with a result. A missing object
    // fails the test, and the return below avoids using the null pointer.
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {0, 0};
    auto r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  engine::Vec2 LevelCentre(int level) { return *scenes::LevelButtonOnScreen(level); }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
  int oldW_ = 0, oldH_ = 0;
};
