#pragma once

// A lavapipe device with one GPU worker and the built-in shader set (one sample, 8-bit
// colour, hardware resolve), for the tests of render targets and transfers.

#include <memory>

#include "gpu_fixture.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre::gputest {

struct ShaderLibraryFixture : GpuFixture {
  void SetUp() override {
    GpuFixture::SetUp();
    worker = std::make_unique<GpuWorker>(device.get(), "Test", RenderQueueKind::DIRECT);
    library = std::make_unique<BuiltinShaderSet>(false, true);
    library->setupCommon(renderInterface.get(), device.get());
    library->setupMultisampled(renderInterface.get(), device.get(), RenderMultisampling{});
  }
  void TearDown() override {
    library.reset();
    worker.reset();
    GpuFixture::TearDown();
  }

  std::unique_ptr<GpuWorker> worker;
  std::unique_ptr<BuiltinShaderSet> library;
};

}  // namespace Vyre::gputest
