#pragma once

// The parts of an application that the renderer's tests and benchmarks look into: the
// device and workers set-up made, the shader sets, the rings and their threads, and the
// window binding. Program code reaches an application through its operations alone.

#include "vyre/render/application.h"

namespace Vyre::testing {

struct ApplicationProbe {
  static auto& bindings(Application& app) { return app.bindings; }
  static auto& chosenApi(Application& app) { return app.chosenApi; }
  static auto& interpreter(Application& app) { return app.interpreter; }
  static auto& state(Application& app) { return app.state; }
  static auto& emulatorConfig(Application& app) { return app.emulatorConfig; }
  static auto& sharedState(Application& app) { return app.sharedState; }
  static auto& textureCache(Application& app) { return app.textureCache; }
  static auto& textureResolver(Application& app) { return app.textureResolver; }
  static auto& paths(Application& app) { return app.paths; }
  static auto& setupOptions(Application& app) { return app.setupOptions; }
  static auto& threadCount(Application& app) { return app.threadCount; }
  static auto& device(Application& app) { return app.device; }
  static auto& framebufferWorker(Application& app) { return app.framebufferWorker; }
  static auto& textureDirectWorker(Application& app) { return app.textureDirectWorker; }
  static auto& textureCopyWorker(Application& app) { return app.textureCopyWorker; }
  static auto& workloadWorker(Application& app) { return app.workloadWorker; }
  static auto& presentWorker(Application& app) { return app.presentWorker; }
  static auto& shaderLibrary(Application& app) { return app.shaderLibrary; }
  static auto& shaderStore(Application& app) { return app.shaderStore; }
  static auto& workloadRing(Application& app) { return app.workloadRing; }
  static auto& workloadProcessor(Application& app) { return app.workloadProcessor; }
  static auto& presentRing(Application& app) { return app.presentRing; }
  static auto& appWindow(Application& app) { return app.appWindow; }
  static auto& multisampling(Application& app) { return app.multisampling; }
};

}  // namespace Vyre::testing
