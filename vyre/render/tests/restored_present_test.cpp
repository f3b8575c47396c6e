// Presents after a save state's load replaced guest memory. Nothing the renderer kept of
// the memory before (the images it drew, the frames it had not shown yet) and none of
// the bytes the load brought for a framebuffer reach the screen, which keeps its last
// picture until the restored game shows one of its own: a framebuffer a task after the
// load drew, or one whose bytes the game's CPU wrote whole since the load.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "application_probe.h"
#include "headless_renderer.h"

namespace Vyre {
namespace {

using Probe = testing::ApplicationProbe;
using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255},
               kWhite = {255, 255, 255, 255}, kBlack = {0, 0, 0, 255};
constexpr uint16_t kRed16 = 0xF801, kGreen16 = 0x07C1, kBlue16 = 0x003F, kWhite16 = 0xFFFF;

class RestoredPresent : public ::testing::Test {
 protected:
  // Three 320 x 240 16-bit framebuffers, and a depth image of that size.
  static constexpr uint32_t kX = 0x100000, kY = 0x140000, kW = 0x180000;
  static constexpr uint32_t kDepth = 0x400;

  void SetUp() override { ASSERT_EQ(renderer.result, SetupResult::Success); }
  State& state() { return *Probe::state(*renderer.app); }
  SharedWindowState& shared() { return *Probe::sharedState(*renderer.app); }
  // A task's list: the framebuffer at `address` filled with one colour, then the full sync.
  void draw(uint32_t address, uint16_t colour) {
    const uint32_t fill = uint32_t{colour} << 16 | colour;
    testing::fillQuarters(state(), address, fill, fill);
    state().fullSync();
  }
  // A task's list: only the top-left quarter of the framebuffer filled, then the full sync.
  void drawCorner(uint32_t address, uint16_t colour) {
    RDP& rdp = state().rdp();
    rdp.setColorImage(0, 2, 320, address);
    rdp.setScissor(0, 0, 0, 1280, 960);
    rdp.setOtherMode(3u << 20, 0);
    rdp.setFillColor(uint32_t{colour} << 16 | colour);
    rdp.fillRectangle(0, 0, 636, 476);
    state().fullSync();
  }
  // The game's CPU (or the load) puts a picture of one colour into guest memory.
  void write(uint32_t address, uint16_t colour) {
    for (uint32_t i = 0; i < 320 * 240; i++) {
      renderer.write16(address + 2 * i, colour);
    }
  }
  // The load's older picture: upright stripes four pixels wide, green and blue, in the
  // rows from `top` on.
  void writeStripes(uint32_t address, uint32_t top) {
    for (uint32_t i = 320 * top; i < 320 * 240; i++) {
      renderer.write16(address + 2 * i, (i % 320) / 4 % 2 == 0 ? kGreen16 : kBlue16);
    }
  }
  // The VI shows the framebuffer at `address` and a screen update follows, which the
  // State presents (its registers or the bytes shown changed); once the present thread
  // has taken the request: the frame it presented, none when it showed none.
  std::optional<testing::Frame> show(uint32_t address) {
    renderer.setVi(testing::picture16(address));
    const uint64_t frames = renderer.frameCount(), requests = state().presentCount();
    renderer.app->submitScreenUpdate();
    EXPECT_EQ(state().presentCount(), requests + 1) << "the State asks for a present";
    Probe::presentRing(*renderer.app)->waitForPresented(state().presentCount());
    if (renderer.frameCount() == frames) {
      return std::nullopt;
    }
    return renderer.lastFrame();
  }
  // The centre of a frame, none for none.
  static std::optional<Rgba> centre(const std::optional<testing::Frame>& frame) {
    return frame.has_value() ? std::optional(frame->at(960, 540)) : std::nullopt;
  }
  Rgba lastShown() { return renderer.lastFrame().at(960, 540); }

  testing::HeadlessRenderer renderer{1920, 1080,
                                     [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; }};
};

// X and Y were drawn on the GPU and shown, Y last. The load brings other bytes for X;
// shown again, neither X nor Y presents a picture (their images are the old timeline's,
// and their bytes the load's) until a task after the load draws into one of them: the
// VI's swap to it shows the top-left quarter that task drew, and beside it in the rows
// it drew what the framebuffer holds without the old image: the load's bytes where the
// pairs are rendered to RAM (which loads them from guest memory) and black where they
// are not. Each framebuffer in turn is the one drawn anew, and the second load follows
// the first's picture.
TEST_F(RestoredPresent, NoPictureOfTheMemoryBeforeOrOfTheLoadsBytesIsShown) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  draw(kY, kGreen16);
  ASSERT_EQ(centre(show(kY)), kGreen);
  struct Case {
    const char* name;
    uint32_t drawnAfter, other;
    bool renderToRam;
    Rgba around;
  };
  const Case cases[] = {{"X drawn after the load, rendered to RAM", kX, kY, true, kBlue},
                        {"Y drawn after the load on the GPU alone", kY, kX, false, kBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe::emulatorConfig(*renderer.app).renderToRAM = c.renderToRam;
    const Rgba before = lastShown();
    write(kX, kBlue16);  // the state's image holds another picture there
    renderer.app->adoptRestoredMemory();
    EXPECT_FALSE(show(c.drawnAfter).has_value());
    EXPECT_FALSE(show(c.other).has_value());
    EXPECT_EQ(lastShown(), before) << "the screen keeps its last picture";
    drawCorner(c.drawnAfter, kWhite16);
    const std::optional<testing::Frame> frame = show(c.drawnAfter);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->at(240 + 100, 100), kWhite) << "drawn after the load";
    EXPECT_EQ(frame->at(240 + 200 * 9 / 2 + 2, 60 * 9 / 2 + 2), c.around) << "beside it, picture pixel 200, 60";
  }
}

// After the load the game's CPU writes a picture into a framebuffer no task drew and
// the VI shows it: it is the restored game's own and presents. Bytes the load brought
// for a framebuffer do not, and neither does the framebuffer the GPU drew before.
TEST_F(RestoredPresent, APictureTheCpuWritesAfterTheLoadIsShown) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  write(kW, kGreen16);
  write(kY, kGreen16);
  renderer.app->adoptRestoredMemory();
  EXPECT_FALSE(show(kW).has_value()) << "the load's bytes";
  EXPECT_FALSE(show(kX).has_value()) << "the GPU's image from before";
  write(kW, kBlue16);
  EXPECT_EQ(centre(show(kW)), kBlue);
  // Once the restored game showed its own picture the VI shows guest memory as it does
  // without a load, and the GPU's pictures as well.
  EXPECT_EQ(centre(show(kY)), kGreen);
  draw(kX, kWhite16);
  EXPECT_EQ(centre(show(kX)), kWhite);
}

// While the pause menu is open the game's CPU writes a few pixels a frame into the
// framebuffer the GPU draws. After the load that framebuffer, X, holds an older picture
// of the state's; the restored game's CPU writes its few pixels over it, and the VI
// shows X before the GPU draws it: that is no picture of the restored game's, and shows
// nothing, until a task draws X.
TEST_F(RestoredPresent, AFewCpuPixelsOverTheLoadsOlderPictureShowNothingUntilTheGpuDraws) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  writeStripes(kX, 0);
  renderer.app->adoptRestoredMemory();
  EXPECT_FALSE(show(kX).has_value()) << "the load's bytes";
  for (uint32_t y = 100; y < 105; y++) {
    for (uint32_t x = 150; x < 165; x++) {
      renderer.write16(kX + 2 * (320 * y + x), kWhite16);
    }
  }
  EXPECT_FALSE(show(kX).has_value()) << "a few of the CPU's pixels over the load's older picture";
  draw(kX, kRed16);
  EXPECT_EQ(centre(show(kX)), kRed) << "drawn by a task after the load";
}

// The load leaves W with a cleared band over an older picture. The restored game's CPU
// writes a picture of its own whole, with the same cleared band over a white field: its
// bytes there are the load's, and it shows all the same.
TEST_F(RestoredPresent, APictureTheCpuWritesWholeShowsWhereItsClearedBandIsTheLoads) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  constexpr uint16_t kBlack16 = 0x0001;
  constexpr uint32_t kBand = 120;
  for (uint32_t i = 0; i < 320 * kBand; i++) {
    renderer.write16(kW + 2 * i, kBlack16);
  }
  writeStripes(kW, kBand);
  renderer.app->adoptRestoredMemory();
  EXPECT_FALSE(show(kW).has_value()) << "the load's bytes";
  for (uint32_t i = 320 * kBand; i < 320 * 240; i++) {
    renderer.write16(kW + 2 * i, kWhite16);
  }
  const std::optional<testing::Frame> frame = show(kW);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->at(960, 180), kBlack) << "the cleared band, picture row 40";
  EXPECT_EQ(frame->at(960, 900), kWhite) << "the field, picture row 200";
}

// Before its first swap after the load the VI shows no buffer: guest memory from address
// 0, where the game keeps its depth image. The restored game's first task clears that
// image (filled as colour, 0xFFFC) and draws Y, rendered to RAM: the cleared rows seen
// through the VI are the GPU's, not a picture the game's CPU wrote, and show nothing;
// Y, swapped in, shows.
TEST_F(RestoredPresent, WhatTheRendererWroteBackIsNoPictureOfTheGamesCpu) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  renderer.app->adoptRestoredMemory();
  EXPECT_FALSE(show(0).has_value());
  draw(kDepth, 0xFFFC);
  draw(kY, kGreen16);
  EXPECT_FALSE(show(0).has_value()) << "the cleared depth image";
  EXPECT_EQ(centre(show(kY)), kGreen);
}

// A list the old timeline ran drew W without a full sync: the load drops what it
// recorded, and the restored game's first full sync hands over its own pair alone.
TEST_F(RestoredPresent, WhatAListRecordedWithoutAFullSyncBeforeTheLoadIsNeverDrawn) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  testing::fillQuarters(state(), kW, 0x07C107C1, 0x07C107C1);
  renderer.app->adoptRestoredMemory();
  draw(kY, kBlue16);
  EXPECT_FALSE(show(kW).has_value());
  EXPECT_EQ(centre(show(kY)), kBlue);
  std::lock_guard framebuffers(shared().framebufferMutex);
  EXPECT_EQ(shared().framebufferTracker.find(kW), nullptr);
}

// A frame asked for before the load whose workload had not been rendered yet when the
// load came is never shown, and what that workload drew is forgotten with the rest.
TEST_F(RestoredPresent, AFrameQueuedBeforeTheLoadIsNeverShown) {
  std::unique_lock hold(shared().renderMutex);  // the workload thread waits to render
  draw(kX, kRed16);
  renderer.setVi(testing::picture16(kX));
  renderer.app->submitScreenUpdate();
  ASSERT_EQ(state().presentCount(), 1u);
  std::thread load([&] { renderer.app->adoptRestoredMemory(); });
  // The load has passed over the queued frame before the workload renders.
  PresentRing& ring = *Probe::presentRing(*renderer.app);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!ring.awaitingRestoredPicture() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool passedOver = ring.awaitingRestoredPicture();
  hold.unlock();
  load.join();
  ASSERT_TRUE(passedOver);
  EXPECT_EQ(renderer.frameCount(), 0u);
  std::lock_guard framebuffers(shared().framebufferMutex);
  EXPECT_EQ(shared().framebufferTracker.size(), 0u);
  EXPECT_EQ(shared().renderTargets.size(), 0u);
}

// The present thread has taken a request made before the load (the game's CPU wrote
// into X, which the GPU drew: the request draws those writes over X's image) and waits
// to draw its writes when the load comes. The load passes over that request too: it
// shows nothing and does not end the wait for the restored game's picture, so guest
// memory at W, which nobody wrote since the load, shows nothing after it.
TEST_F(RestoredPresent, ARequestTheLoadOvertakesInThePresentThreadShowsNothing) {
  draw(kX, kRed16);
  ASSERT_EQ(centre(show(kX)), kRed);
  for (uint32_t i = 0; i < 320; i++) {
    renderer.write16(kX + 2 * i, kBlue16);  // the top row
  }
  PresentRing& ring = *Probe::presentRing(*renderer.app);
  const uint64_t frames = renderer.frameCount();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const auto until = [&](const auto& condition) {
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  };
  const auto held = [](std::mutex& mutex) {
    if (!mutex.try_lock()) {
      return true;
    }
    mutex.unlock();
    return false;
  };
  std::unique_lock changes(ring.changeMutex);  // the present thread waits in the draw of the writes
  renderer.setVi(testing::picture16(kX));
  renderer.app->submitScreenUpdate();
  ASSERT_EQ(state().presentCount(), 2u);
  // Its pass holds the present lock and, drawing the writes, the framebuffer lock.
  const bool taken = until([&] { return held(ring.presentMutex) && held(shared().framebufferMutex); });
  std::thread load([&] { renderer.app->adoptRestoredMemory(); });
  const bool passedOver = until([&] { return ring.awaitingRestoredPicture(); });
  changes.unlock();
  load.join();
  ASSERT_TRUE(taken);
  ASSERT_TRUE(passedOver);
  EXPECT_EQ(renderer.frameCount(), frames) << "the request the load overtook";
  EXPECT_TRUE(ring.awaitingRestoredPicture());
  EXPECT_FALSE(show(kW).has_value()) << "guest memory nobody wrote since the load";
}

}  // namespace
}  // namespace Vyre
