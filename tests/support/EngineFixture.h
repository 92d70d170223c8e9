#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace testing_support {

// A fresh headless engine per test: memory preferences, a fixed 60 fps step,
// the packaged resources, and an empty in-memory log.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::ClearMemory();
        engine::EngineConfig config;
        config.resourceRoot = ResourceRoot();
        config.seed = 1;
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, 60.f);
    }
    void TearDown() override {
        driver_.reset();
        engine_.reset();
    }
    virtual std::filesystem::path ResourceRoot() const { return ISLAND_RESOURCE_DIR; }

    engine::Engine& Eng() { return *engine_; }
    engine::Scene& GetScene() { return engine_->GetScene(); }
    engine::HeadlessDriver& Driver() { return *driver_; }
    void Step(int frames = 1) { driver_->Step(frames); }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

// A unique empty folder removed when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

}  // namespace testing_support
