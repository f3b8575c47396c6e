// Frames presented per second on a 144 Hz target while the game draws the display-list
// benchmark's frame (200 moving objects, 2,800 triangles, texture rectangles) at 30
// frames a second through the whole renderer application on lavapipe: the State records
// each frame, the workload thread generates the frames between two workloads and the
// present thread shows them into an offscreen swap chain of 1920 x 1080, 640 x 480 or
// 320 x 240, so that the rate is seen apart from the cost of drawing the output's
// pixels. The game double buffers, as games do: it draws into one colour image while
// the VI shows the other.
//
// Reported against rates measured in the same run: presented frames per real second as
// a share of the 144 Hz target, and as a multiple of the game frames drawn per real
// second (4.8 when every generated frame is shown). That rate is capped by the workload
// thread, which draws the generated frames: its own rate is given beside it.
//
// The present's own rate is the second benchmark's: the game's frame stays the same once
// drawn, and a present is asked at every 144 Hz due time, as a repeat present over an
// unchanged game frame does; presented frames against the frames due.
//
// The label names the device. On lavapipe both rates at 1920 x 1080 are bound by
// lavapipe's rasteriser and blit, which run on the host's processors: the 1080p
// presented-rate goal is not held there, and the figures are what lavapipe gives; the
// smaller swap chains show the rate apart from that cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "application_probe.h"
#include "display_list_frame.h"
#include "headless_renderer.h"
#include "rounds.h"
#include "vyre/render/renderer_hooks.h"

namespace {

using namespace Vyre;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTarget = 144, kGameRate = 30;
constexpr uint32_t kListAddress = 0x10000;
constexpr uint32_t kColourImages[2] = {0x200000, 0x280000};

// The application presenting into an offscreen swap chain of width x height.
std::unique_ptr<testing::HeadlessRenderer> renderer(uint32_t width, uint32_t height) {
  auto instance = std::make_unique<testing::HeadlessRenderer>(width, height, [](Application& app) {
    app.userConfig.refreshRate = RefreshRateMode::Manual;
    app.userConfig.refreshRateTarget = kTarget;
  });
  if (instance->result != SetupResult::Success) {
    std::fprintf(stderr, "The renderer could not be set up (result %u).\n", static_cast<uint32_t>(instance->result));
    std::exit(1);
  }
  instance->keepPixels = false;
  {
    // No display caps the target.
    std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(*instance->app)->lock);
    Vyre::testing::ApplicationProbe::sharedState(*instance->app)->displayRefreshRate = 0;
  }
  return instance;
}

// The benchmark frame in the application's guest memory, drawn by an interpreter that
// knows the frame's synthetic microcode into the application's State.
class Game {
 public:
  explicit Game(testing::HeadlessRenderer& r) : r_(r), interpreter_(frame_.databases) {
    std::copy(frame_.ram.begin(), frame_.ram.end(), r.memory.begin());
    interpreter_.setState(Vyre::testing::ApplicationProbe::state(*r.app).get());
  }

  // Game frame k: the objects move a quarter unit along x, the frame is drawn into the
  // back colour image and the VI then shows it.
  void drawFrame(uint32_t k) {
    const uint32_t image = kColourImages[k % 2];
    r_.write32(kListAddress + 4, image);  // the list's colour-image command
    for (uint32_t o = 0; o < bench::kObjects; ++o) {
      const int32_t tx = static_cast<int32_t>((static_cast<float>(o) + 0.25f * static_cast<float>(k % 64)) * 65536.0f);
      const uint32_t matrix = 0x110000 + 64 * o;  // element 12: integer half at +24, fraction at +56
      r_.write16(matrix + 24, static_cast<uint16_t>(static_cast<uint32_t>(tx) >> 16));
      r_.write16(matrix + 56, static_cast<uint16_t>(tx & 0xFFFF));
    }
    State& state = *Vyre::testing::ApplicationProbe::state(*r_.app);
    state.rsp().reset();
    interpreter_.loadUCodeGBI(bench::kText, bench::kData, true);
    state.setViRateOverride(kGameRate);
    interpreter_.runDL(kListAddress, r_.memory.data() + kListAddress);
    r_.setVi(testing::picture16(image));
    r_.app->submitScreenUpdate();
  }

 private:
  testing::HeadlessRenderer& r_;
  bench::Frame frame_;
  DisplayListInterpreter interpreter_;
};

// range(0) x range(1): the swap chain's size.
void BM_PresentedRateAt144Hz(benchmark::State& bench) {
  const std::unique_ptr<testing::HeadlessRenderer> instance =
      renderer(static_cast<uint32_t>(bench.range(0)), static_cast<uint32_t>(bench.range(1)));
  testing::HeadlessRenderer& r = *instance;
  bench.SetLabel(Vyre::testing::ApplicationProbe::device(*r.app)->getDescription().name);
  Game game(r);
  // Both colour images are drawn and shown once, so that every later workload
  // generates frames, and the pipelines and targets reach their sizes.
  uint32_t k = 0;
  for (; k < 8; ++k) {
    game.drawFrame(k);
  }
  r.app->waitForGpuIdle();
  // Read while the workload thread is idle, here and after the last round.
  const uint64_t renderedBefore = Vyre::testing::ApplicationProbe::workloadProcessor(*r.app)->framesRendered;

  double seconds = 0;
  uint64_t presented = 0, gameFrames = 0;
  for (auto _ : bench) {
    const uint64_t shownBefore = r.frameCount();
    const Clock::time_point start = Clock::now();
    // Two seconds of the game at its own pace: it waits for its next frame's time,
    // and the workload ring holds it back when the renderer falls behind.
    const auto frameTime = std::chrono::microseconds(1000000 / kGameRate);
    for (uint32_t frame = 0; frame < 2 * kGameRate; ++frame, ++k) {
      std::this_thread::sleep_until(start + frame * frameTime);
      game.drawFrame(k);
    }
    std::this_thread::sleep_until(start + 2 * kGameRate * frameTime);  // the last frame's time
    const Clock::time_point end = Clock::now();
    presented += r.frameCount() - shownBefore;
    gameFrames += 2 * kGameRate;
    seconds += std::chrono::duration<double>(end - start).count();
    bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  r.app->waitForGpuIdle();
  const uint64_t rendered = Vyre::testing::ApplicationProbe::workloadProcessor(*r.app)->framesRendered - renderedBefore;
  const double presentedRate = static_cast<double>(presented) / seconds;
  const double gameRate = static_cast<double>(gameFrames) / seconds;
  bench.counters["presented fps"] = presentedRate;
  // The frames the workload thread drew (the game's and those generated between them):
  // where these fall short of the target, the drawing holds the rate back, not the present.
  bench.counters["rendered fps"] = static_cast<double>(rendered) / seconds;
  bench.counters["game fps"] = gameRate;
  bench.counters["share of 144 Hz"] = presentedRate / kTarget;
  bench.counters["presented per game frame"] = presentedRate / gameRate;
}
// range(0) x range(1): the swap chain's size.
void BM_RepeatPresentRateAt144Hz(benchmark::State& bench) {
  const std::unique_ptr<testing::HeadlessRenderer> instance =
      renderer(static_cast<uint32_t>(bench.range(0)), static_cast<uint32_t>(bench.range(1)));
  testing::HeadlessRenderer& r = *instance;
  bench.SetLabel(Vyre::testing::ApplicationProbe::device(*r.app)->getDescription().name);
  Game game(r);
  for (uint32_t k = 0; k < 8; ++k) {
    game.drawFrame(k);
  }
  r.app->waitForGpuIdle();
  double seconds = 0;
  uint64_t presented = 0;
  for (auto _ : bench) {
    const uint64_t shownBefore = r.frameCount();
    const Clock::time_point start = Clock::now();
    // Two seconds of due times; a request made while the present is behind waits in the
    // ring or replaces an older one, as the window's redraws do.
    const auto frameTime = std::chrono::nanoseconds(1000000000 / kTarget);
    for (uint32_t frame = 0; frame < 2 * kTarget; ++frame) {
      std::this_thread::sleep_until(start + frame * frameTime);
      requestRedraw();
      r.app->submitScreenUpdate();
    }
    std::this_thread::sleep_until(start + 2 * kTarget * frameTime);
    const Clock::time_point end = Clock::now();
    presented += r.frameCount() - shownBefore;
    const double round = std::chrono::duration<double>(end - start).count();
    seconds += round;
    bench.SetIterationTime(round);
  }
  r.app->waitForGpuIdle();
  bench.counters["presented fps"] = static_cast<double>(presented) / seconds;
  // Due at 144 Hz over the real time, which outlasts the two seconds when the requests wait.
  bench.counters["share of frames due"] = static_cast<double>(presented) / (seconds * kTarget);
}
BENCHMARK(BM_RepeatPresentRateAt144Hz)
    ->Args({1920, 1080})
    ->Args({640, 480})
    ->Args({320, 240})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Apply(bench::threeRounds);

BENCHMARK(BM_PresentedRateAt144Hz)
    ->Args({1920, 1080})
    ->Args({640, 480})
    ->Args({320, 240})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Apply(bench::threeRounds);

}  // namespace
