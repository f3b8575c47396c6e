// Set-up's result codes with their messages, what a successful set-up builds and
// starts, and teardown. Process-wide state (the shader list, the hooks, the loader's
// environment) is changed only in child processes.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "application_probe.h"
#include "headless_renderer.h"
#include "platform/testing/child_process.h"
#include "platform/testing/thread_state.h"
#include "vyre/render/renderer_hooks.h"
#include "vyre/shaders/shader_blobs.h"

namespace Vyre {
namespace {

using testing::HeadlessRenderer;

// The names of the process's threads.
std::multiset<std::string> threadNames() {
  // A multiset, as several threads may share a name and the tests count them. A thread that ends
  // between the listing and the read adds an empty name, which does not disturb the count of a
  // real one. If the directory cannot be opened, the result is empty.
  std::multiset<std::string> names;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
    // Leaves out the two dot entries; the other entries are named after thread ids.
    if (entry->d_name[0] == '.') {
      continue;
    }
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    names.insert(name);
  }
  if (tasks != nullptr) {
    closedir(tasks);
  }
  return names;
}

// The nice values of the process's threads of the given name.
std::vector<int> niceValuesOf(const std::string& name) {
  std::vector<int> values;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string threadName;
    std::getline(comm, threadName);
    if (threadName == name) {
      // On Linux the nice value belongs to the single thread, and getpriority takes a thread id in
      // place of a process id, so each thread can be asked for its own.
      values.push_back(getpriority(PRIO_PROCESS, static_cast<id_t>(std::stoi(entry->d_name))));
    }
  }
  if (tasks != nullptr) {
    closedir(tasks);
  }
  return values;
}

// A graphics interface whose devices cannot be made.
class NoDeviceInterface : public RenderInterface {
 public:
  // The interface itself is there, so set-up gets past that step and fails only when it asks for a
  // device.
  std::unique_ptr<RenderDevice> createDevice() override { return nullptr; }
  const RenderApiFeatures& getCapabilities() const override { return features_; }

 private:
  // Kept as a member because getCapabilities returns a reference to it.
  RenderApiFeatures features_;
};

struct Outcome {
  SetupResult result;
  std::string message;
};

Outcome setUpWith(const std::function<void(Application&)>& configure) {
  ::testing::internal::CaptureStderr();
  HeadlessRenderer renderer(1920, 1080, configure);
  // The captured text is fetched while the renderer is still alive, so whatever its teardown
  // prints is not part of the message.
  return {renderer.result, ::testing::internal::GetCapturedStderr()};
}

TEST(ApplicationSetup, EveryFailureHasItsCodeAndItsMessage) {
  const Outcome metal = setUpWith([](Application& app) { app.userConfig.graphicsAPI = GraphicsAPI::Metal; });
  EXPECT_EQ(metal.result, SetupResult::GraphicsApiNotSupported);
  EXPECT_NE(metal.message.find("Metal is not supported on this platform. Please select a different Graphics API.\n"),
            std::string::npos);

  // A value outside the names used here, to reach the answer for an unknown interface. The message
  // is compared whole, so the failure must print nothing else.
  const Outcome unknown = setUpWith([](Application& app) { app.userConfig.graphicsAPI = static_cast<GraphicsAPI>(7); });
  EXPECT_EQ(unknown.result, SetupResult::GraphicsApiNotSupported);
  EXPECT_EQ(unknown.message, "Unknown Graphics API specified in configuration.\n");

  const Outcome d3d12 = setUpWith([](Application& app) { app.userConfig.graphicsAPI = GraphicsAPI::D3D12; });
  EXPECT_EQ(d3d12.result, SetupResult::GraphicsApiNotSupported);
  EXPECT_NE(d3d12.message.find("Direct3D 12 is not supported on this platform."), std::string::npos) << d3d12.message;

  const Outcome noDevice = setUpWith([](Application& app) {
    // Puts an interface without devices in the place of the real one, so this failure can be
    // reached even on a machine with a working driver.
    app.setupOptions.createInterface = [](GraphicsAPI) { return std::make_unique<NoDeviceInterface>(); };
  });
  EXPECT_EQ(noDevice.result, SetupResult::NoCompatibleDevice);
  EXPECT_EQ(noDevice.message, "Unable to find compatible graphics device.\n");
}

TEST(ApplicationSetup, MissingShaderProgramsFailFirst) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    // One shader without its words is enough to fail the check.
    shaderBlobList()[static_cast<uint32_t>(BuiltinShader::VideoInterface)].words = nullptr;
    HeadlessRenderer renderer;
    EXPECT_EQ(renderer.result, SetupResult::DynamicLibrariesMissing);
    EXPECT_EQ(testing::ApplicationProbe::device(*renderer.app), nullptr) << "nothing is made before the check";
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_EQ(child.err, "Failed to load dynamic libraries. Make sure the dependencies are next to the Plugin's DLL.\n");
}

TEST(ApplicationSetup, NoVulkanDriverMeansTheApiCannotBeInitialised) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    // Tells the Vulkan loader to pass over every driver. It has to be set before the renderer is
    // made, as that is when the loader looks for them.
    setenv("VK_LOADER_DRIVERS_DISABLE", "*", 1);
    HeadlessRenderer renderer;
    EXPECT_EQ(renderer.result, SetupResult::GraphicsApiNotInitialised);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("Unable to initialize graphics API.\n"), std::string::npos) << child.err;
}

// Each buffering is its own test: a set-up builds every raster pipeline, which takes
// lavapipe seconds.
class SuccessfulSetUp : public ::testing::TestWithParam<DisplayBuffering> {};

TEST_P(SuccessfulSetUp, BuildsTheWorkersAndStartsThePresentThread) {
  const DisplayBuffering buffering = GetParam();
  {
    // The block around the renderer ends before the last check, so the present thread has to be
    // gone by then.
    HeadlessRenderer renderer(800, 600, [buffering](Application& app) {
      app.userConfig.displayBuffering = buffering;
      app.userConfig.antialiasing = Antialiasing::MSAA8X;
    });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    Application& app = *renderer.app;
    EXPECT_EQ(Vyre::testing::ApplicationProbe::chosenApi(app), GraphicsAPI::Vulkan) << "Automatic is Vulkan here";
    EXPECT_EQ(testing::ApplicationProbe::framebufferWorker(app)->name, "Framebuffer Graphics");
    EXPECT_EQ(testing::ApplicationProbe::textureDirectWorker(app)->name, "Texture Direct");
    EXPECT_EQ(testing::ApplicationProbe::textureCopyWorker(app)->name, "Texture Copy");
    EXPECT_EQ(testing::ApplicationProbe::workloadWorker(app)->name, "Workload Graphics");
    EXPECT_EQ(testing::ApplicationProbe::presentWorker(app)->name, "Present Graphics");
    // The thread names itself as soon as it runs (counted before its first frame: the
    // driver's threads that the present thread starts to draw take its name).
    const auto named = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // Polls every 10 ms for up to 90 seconds instead of sleeping a fixed time. A thread that never
    // comes up then fails the count below rather than hanging the test.
    while (threadNames().count("Vyre Present") == 0 && std::chrono::steady_clock::now() < named) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(threadNames().count("Vyre Present"), 1u);
    // The present thread makes the swap chain's images for its first frame; the frame's
    // arrival orders that before the test reads their count.
    renderer.setVi(testing::picture16(0x100000));
    app.submitScreenUpdate();
    ASSERT_TRUE(renderer.waitForFrames(1));
    EXPECT_EQ(renderer.swapChain->getTextureCount(), buffering == DisplayBuffering::Triple ? 3u : 2u);
    EXPECT_EQ(testing::ApplicationProbe::shaderLibrary(app)->maxAnisotropy, 16u);
    // MSAA8X was asked for above, yet a device without custom sample positions has to fall back to
    // a single sample.
    if (!testing::ApplicationProbe::device(app)->getCapabilities().sampleLocations) {
      EXPECT_EQ(testing::ApplicationProbe::multisampling(app).sampleCount, 1u) << "no custom positions: one sample";
    }
    const uint32_t counts =
        testing::ApplicationProbe::device(app)->getSampleCountsSupported(RenderPixelFormat::R8G8B8A8_UNORM) &
        testing::ApplicationProbe::device(app)->getSampleCountsSupported(RenderPixelFormat::D32_FLOAT);
    // Colour and depth must both offer 8 samples, hence the bitwise AND of the two masks. Masks
    // 0b1101 and 0b0101 share 0b0101, which lacks the bit for 8, so set-up is expected to write
    // None back into the configuration.
    EXPECT_EQ(app.userConfig.antialiasing, (counts & 8) != 0 ? Antialiasing::MSAA8X : Antialiasing::None);
    {
      // The present thread is running by now, so the shared copy is read under its lock.
      std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(app)->lock);
      EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(app)->userConfig, app.userConfig)
          << "the configuration was published";
      EXPECT_FALSE(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferReset);
    }
  }
  EXPECT_EQ(threadNames().count("Vyre Present"), 0u) << "teardown joined the present thread";
}

INSTANTIATE_TEST_SUITE_P(ApplicationSetup, SuccessfulSetUp,
                         ::testing::Values(DisplayBuffering::Double, DisplayBuffering::Triple),
                         [](const ::testing::TestParamInfo<DisplayBuffering>& param) {
                           // The value's name becomes the end of the test's name, so a failure
                           // shows which buffering it was.
                           return param.param == DisplayBuffering::Double ? "Double" : "Triple";
                         });

TEST(ApplicationSetup, AFailureAfterTheDeviceExistsTearsDownInOrderAndPassesTheErrorOn) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    // Static, so that the hook lambda can count without capturing anything.
    static int teardowns = 0;
    setRendererHooks([](RenderInterface*, RenderDevice*) { throw std::runtime_error("hook failed"); }, nullptr,
                     [] { teardowns++; });
    bool thrown = false;
    try {
      // The first hook throws during set-up, so the error has to come out of this constructor
      // after the parts already made were taken down.
      HeadlessRenderer renderer;
    } catch (const std::runtime_error& error) {
      // The text is compared as well as the type, which shows that the hook's own error arrives
      // and not another one in its place.
      thrown = std::string(error.what()) == "hook failed";
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(teardowns, 1) << "the teardown hook ran while the device still existed";
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
}

TEST(ApplicationSetup, HooksSeeTheDeviceEveryFrameAndTheTeardown) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    static RenderDevice* seen = nullptr;
    static int frames = 0, teardowns = 0;
    static uint32_t frameWidth = 0;
    // Keeps the pointer that the hook is given, to compare it with the device the application
    // holds after set-up.
    setRendererHooks([](RenderInterface*, RenderDevice* device) { seen = device; },
                     [](RenderCommandList*, const RenderFramebuffer* framebuffer) {
                       frames++;
                       frameWidth = framebuffer->getWidth();
                     },
                     [] { teardowns++; });
    {
      HeadlessRenderer renderer(640, 480);
      ASSERT_EQ(renderer.result, SetupResult::Success);
      EXPECT_EQ(seen, testing::ApplicationProbe::device(*renderer.app).get());
      renderer.setVi(testing::picture16(0x100000));
      renderer.app->submitScreenUpdate();
      ASSERT_TRUE(renderer.waitForFrames(1));
      // One screen update was submitted, so the frame hook must have run once and not a second
      // time.
      EXPECT_EQ(frames, 1);
      // The frame hook is given a framebuffer as wide as the window made above.
      EXPECT_EQ(frameWidth, 640u);
      EXPECT_EQ(teardowns, 0);
    }
    // The renderer ended with the block, and the count went from 0 to 1 only then.
    EXPECT_EQ(teardowns, 1);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
}

TEST(ApplicationFrame, AnisotropyIsClampedAndARepeatedValueChangesNothing) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  // The address of one pipeline serves as the sign of a rebuild: it stays the same if nothing was
  // done and differs after new pipelines were made.
  const RenderPipeline* before = testing::ApplicationProbe::shaderLibrary(app)->boxFilter.pipeline.get();
  // 99 is clamped to 16, the value already in use, so the call must end without work. The 0
  // further down is clamped to 1, which is a real change.
  app.setAnisotropy(99);
  EXPECT_EQ(testing::ApplicationProbe::shaderLibrary(app)->maxAnisotropy, 16u);
  EXPECT_EQ(testing::ApplicationProbe::shaderLibrary(app)->boxFilter.pipeline.get(), before)
      << "16 again: nothing is rebuilt";
  app.setAnisotropy(0);
  EXPECT_EQ(testing::ApplicationProbe::shaderLibrary(app)->maxAnisotropy, 1u);
  EXPECT_NE(testing::ApplicationProbe::shaderLibrary(app)->boxFilter.pipeline.get(), before);
}

// A live change waits for the GPU work and for the shader store's compile threads: no
// variant is still being built from the pipelines the change replaces.
TEST(ApplicationFrame, ALiveChangeWaitsForTheVariantBeingBuilt) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  const auto& library = testing::ApplicationProbe::shaderLibrary(app);
  const auto& store = testing::ApplicationProbe::shaderStore(app);
  const uint32_t before = library->maxAnisotropy;
  std::atomic<bool> building{false}, release{false};
  // Takes the place of the real build and holds the compile thread until the test lets go. That
  // keeps a variant in the making for as long as the checks need it; the null result means that no
  // shader comes of it.
  store->setVariantBuilder([&](const RenderParams&) -> std::unique_ptr<SpecializedRasterShader> {
    building = true;
    while (!release.load()) {
      std::this_thread::yield();
    }
    return nullptr;
  });
  store->submit(RenderParams{});
  // The change may start only once the builder is running; otherwise there might be nothing for it
  // to wait on and the test would prove nothing.
  ASSERT_TRUE(platform::testing::eventually([&] { return building.load(); }));

  std::atomic<pid_t> changer{0};
  std::atomic<bool> returned{false};
  std::thread change([&] {
    changer = platform::testing::current_thread_id();
    // Picks 2, or 4 if 2 is already set, so the value always differs and the call cannot return
    // early as a repeat.
    app.setAnisotropy(before == 2 ? 4 : 2);
    returned = true;
  });
  // Once the thread is blocked with its call not returned, it is known to be waiting inside the
  // change. The two checks below then look at a settled state.
  ASSERT_TRUE(platform::testing::wait_until_parked(changer, [&] { return returned.load(); }));
  EXPECT_FALSE(returned.load());
  EXPECT_EQ(library->maxAnisotropy, before) << "nothing is replaced while a variant is built";
  // Has to come before the join: the change waits for the builder, and the builder waits for this
  // flag.
  release = true;
  change.join();
  EXPECT_NE(library->maxAnisotropy, before);
}

// The compile threads build their pipelines under the driver's locks, which the frame's
// own work takes too: they run at the priority of the thread that set the renderer up,
// so that a busy machine cannot starve a build that a frame waits on.
TEST(ApplicationSetup, TheCompileThreadsRunAtThePriorityOfTheSetUpsThread) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  const auto& store = testing::ApplicationProbe::shaderStore(*renderer.app);
  // Idle, every compile thread has started (and named itself).
  store->waitForIdle();
  const std::vector<int> nices = niceValuesOf(SpecializedShaderStore::kThreadName);
  // Compares the number too, since an empty list would pass the loop below without checking
  // anything.
  EXPECT_EQ(nices.size(), store->compileThreadCount());
  // The test's own thread made the renderer, so its nice value is the one to match.
  const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(platform::testing::current_thread_id()));
  for (const int nice : nices) {
    EXPECT_EQ(nice, own);
  }
}

// The anisotropy set-up is given is the one the samplers and the raster pipelines are
// built with, once; the same value later rebuilds nothing, another value rebuilds.
TEST(ApplicationSetup, TheGivenAnisotropyIsBuiltOnce) {
  struct Case {
    uint32_t given, built, changedTo;
  };
  // The three cases are a value within range, one below it that is raised to 1, and one above it
  // that is lowered to 16. Each then changes to a value other than the built one, so the last step
  // is a real change.
  for (const Case& c : {Case{4, 4, 2}, Case{0, 1, 8}, Case{99, 16, 1}}) {
    SCOPED_TRACE(c.given);
    HeadlessRenderer renderer(320, 240, [&](Application& app) { app.setupOptions.anisotropy = c.given; });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    Application& app = *renderer.app;
    const auto& library = testing::ApplicationProbe::shaderLibrary(app);
    const auto& store = testing::ApplicationProbe::shaderStore(app);
    EXPECT_EQ(library->maxAnisotropy, c.built);
    EXPECT_EQ(store->uberGeneration(), 1u) << "the raster pipelines are built once at set-up";
    // Kept for its address only; it is compared after the change but not used, as the sampler may
    // be gone by then.
    const RenderSampler* sampler = library->linearSampler(0);

    // Passes the clamped value, not the given one. For the case 99 that is 16, which must be seen
    // as the value already in place.
    app.setAnisotropy(c.built);
    EXPECT_EQ(store->uberGeneration(), 1u) << "the value set-up used rebuilds nothing";
    EXPECT_EQ(library->linearSampler(0), sampler);

    app.setAnisotropy(c.changedTo);
    EXPECT_EQ(library->maxAnisotropy, c.changedTo);
    EXPECT_EQ(store->uberGeneration(), 2u) << "a live change builds one new uber set";
    EXPECT_NE(library->linearSampler(0), sampler) << "and new samplers";
    // The processor keeps a plain pointer to the uber set, so the change has to hand it the new
    // one; the old pointer would lead to the replaced set.
    EXPECT_EQ(testing::ApplicationProbe::workloadProcessor(app)->setup.uberPipelines, store->uberPipelines());
  }
}

// A change of filtering rebuilds the raster pipelines: the store forgets its variants
// and makes a new uber set, which the workload thread then draws with.
TEST(ApplicationFrame, AFilteringChangeRebuildsTheRasterPipelines) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  const RenderParams key = {0xFFFE793Cu, 0x00FFFFFFu, 0, 0, 8};
  testing::ApplicationProbe::shaderStore(app)->submit(key);
  // Variants are compiled on other threads, so this polls in steps of 10 ms, for 20 seconds at
  // most. The assertion after it tells a finished build from a wait that ran out.
  for (int wait = 0; wait < 2000 && testing::ApplicationProbe::shaderStore(app)->compiledCount() == 0; wait++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(testing::ApplicationProbe::shaderStore(app)->compiledCount(), 1u);
  const uint64_t before = testing::ApplicationProbe::shaderStore(app)->uberGeneration();
  app.setAnisotropy(4);
  EXPECT_EQ(testing::ApplicationProbe::shaderStore(app)->compiledCount(), 0u);
  // The count alone could be reset while the entry stayed, so the lookup of the key is checked
  // too.
  EXPECT_EQ(testing::ApplicationProbe::shaderStore(app)->find(key), nullptr);
  EXPECT_EQ(testing::ApplicationProbe::shaderStore(app)->uberGeneration(), before + 1) << "one new uber set";
  EXPECT_EQ(testing::ApplicationProbe::workloadProcessor(app)->setup.uberPipelines,
            testing::ApplicationProbe::shaderStore(app)->uberPipelines());
  ASSERT_NE(testing::ApplicationProbe::shaderStore(app)->uberPipelines()->pipelineFor(false, false, false), nullptr);
  // Submits the same key once more: after the change the store must treat it as new and not as one
  // already asked for.
  testing::ApplicationProbe::shaderStore(app)->submit(key);
  for (int wait = 0; wait < 2000 && testing::ApplicationProbe::shaderStore(app)->compiledCount() == 0; wait++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(testing::ApplicationProbe::shaderStore(app)->find(key), nullptr) << "a forgotten key is built again";
}

TEST(ApplicationFrame, TheViRegistersAreReadThroughTheirMasks) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  // Sets every bit of every register, so what comes back is the mask itself: 0xFFF keeps the low
  // 12 bits, 0x3FF the low 10, and 0xFFFFFFFF lets all through.
  for (const ViRegisterField field : kViRegisterFields) {
    renderer.vi.*field = 0xFFFFFFFF;
  }
  const ViRegisters vi = renderer.app->readViRegisters();
  EXPECT_EQ(vi.status, 0xFFFFFFFFu);
  EXPECT_EQ(vi.origin, 0x00FFFFFFu) << "bits above 23 of the origin are not passed on";
  EXPECT_EQ(vi.width, 0xFFFu);
  EXPECT_EQ(vi.v_intr, 0x3FFu);
  EXPECT_EQ(vi.current, 0x3FFu);
  EXPECT_EQ(vi.v_sync, 0x3FFu);
  EXPECT_EQ(vi.h_sync, 0xFFFFFFFFu);
  EXPECT_EQ(vi.y_scale, 0xFFFFFFFFu);
}

TEST(ApplicationFrame, ARefreshChangeReleasesTheFrameCounters) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  // Stands for a run that is only partly shown, with 5 frames planned. The change of rate must
  // close it: presented goes up to the planned 5, planned drops to 0 and final is set, so nobody
  // goes on waiting for frames of the old rate.
  Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[0] = {1, 2, 5, false};
  app.userConfig.refreshRateTarget = 120;
  app.publishUserConfiguration(true);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[0].presented, 5u);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[0].planned, 0u);
  EXPECT_TRUE(Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[0].final);
  EXPECT_TRUE(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferReset);
  // The same half-shown run in the other counter slot, published this time with no setting
  // changed, so it has to survive as it is.
  Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[1] = {1, 2, 5, false};
  app.publishUserConfiguration(false);
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(app)->frameCounters[1].planned, 5u)
      << "unchanged refresh settings leave them";
}

TEST(ApplicationFrame, DeveloperActionsWithoutDeveloperMode) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  ::testing::internal::CaptureStdout();
  // Action 0 asks for the inspector, which prints a refusal here and must leave the present ring's
  // flag alone.
  app.developerAction(0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Inspector is not available: developer mode is not enabled in the configuration.\n");
  EXPECT_FALSE(testing::ApplicationProbe::presentRing(app)->debugFlag.load());
  SDL_Event f3 = {};
  f3.type = SDL_KEYDOWN;
  f3.key.keysym.scancode = SDL_SCANCODE_F3;
  // A true result means that the event was used. The same event is sent again below with other
  // keys, so only the scancode changes.
  EXPECT_TRUE(app.onSdlEvent(f3));
  EXPECT_TRUE(testing::ApplicationProbe::presentRing(app)->debugFlag.load()) << "F3 toggles the direct view";
  // F2 and F4 switch the workload ring's and the texture cache's flags, each on its own.
  for (const SDL_Scancode key : {SDL_SCANCODE_F2, SDL_SCANCODE_F4}) {
    f3.key.keysym.scancode = key;
    EXPECT_TRUE(app.onSdlEvent(f3));
  }
  EXPECT_TRUE(testing::ApplicationProbe::workloadRing(app)->developerFlag.load());
  EXPECT_TRUE(app.textures()->developerFlag);
  // Action 1 switches the workload ring's flag back off, and action 3 does the same for the
  // texture cache. After each step the other flags are checked as well, to show that no action
  // touches more than its own.
  app.developerAction(1);
  EXPECT_FALSE(testing::ApplicationProbe::workloadRing(app)->developerFlag.load());
  EXPECT_TRUE(app.textures()->developerFlag);
  app.developerAction(3);
  EXPECT_FALSE(app.textures()->developerFlag);
  EXPECT_TRUE(testing::ApplicationProbe::presentRing(app)->debugFlag.load()) << "F3's flag stays";
  f3.key.keysym.scancode = SDL_SCANCODE_F5;
  // F5 has no action here, so the event must be reported as unused.
  EXPECT_FALSE(app.onSdlEvent(f3));
  EXPECT_FALSE(testing::ApplicationProbe::appWindow(app)->filterInstalled) << "no SDL filter without developer mode";
}

}  // namespace
}  // namespace Vyre
