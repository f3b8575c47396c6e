/*
 * Drives State's screen updates with made-up VI registers and checks when a picture is presented
 * and what goes along with it. The fixture's callback copies presented entries into a list; a test
 * changes registers, guest bytes or a tracked framebuffer, calls updateScreen or fullSync, and
 * then looks at that list. State remembers the screen before, so the calls in a test depend on
 * their order. Where a test reads a submitted workload, it takes it from the ring and releases it
 * in the consumer's place. The last two tests cover the write back into guest memory and the
 * sample count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hle_fixture.h"

namespace Vyre {
namespace {

constexpr uint32_t kFramebuffer = 0x100000;

// A 320-pixel 16-bit picture at kFramebuffer; its 474 visible lines give 240 rows.
ViRegisters picture(uint32_t address = kFramebuffer) {
  ViRegisters vi;
  vi.status = 2;
  // The origin lies one row, 320 x 2 = 640 bytes, past the framebuffer's start, yet the tests
  // expect the address kFramebuffer: the update has to step back that row.
  vi.origin = address + 320 * 2;
  vi.width = 320;
  // 748 - 108 = 640 screen units, scaled by 512 / 1024, give the 320 pixels.
  vi.h_start = (108u << 16) | 748;
  vi.v_start = (37u << 16) | 511;
  vi.x_scale = 512;
  vi.y_scale = 1024;
  return vi;
}

struct ScreenUpdateTest : ::testing::Test, Testing::HleFixture {
  std::vector<PresentEntry> presents;
  ScreenUpdateTest() {
    StateSetup setup = baseSetup();
    // A lambda without captures, so the fixture travels through the void pointer. presentContext
    // holds a ScreenUpdateTest pointer and must be cast back to that same type: with two base
    // classes, a pointer to one base may have another address.
    setup.present = [](void* context, const PresentEntry& entry) {
      static_cast<ScreenUpdateTest*>(context)->presents.push_back(entry);
    };
    setup.presentContext = this;
    state->setup(setup);
  }
};

TEST_F(ScreenUpdateTest, PresentsOnlyWhenSomethingChanged) {
  const ViRegisters vi = picture();
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 1u) << "the first screen is a change of the VI";
  EXPECT_EQ(presents[0].framebufferBytes.size(), 320u * 240 * 2);
  EXPECT_EQ(presents[0].presentId, 1u);
  state->updateScreen(vi, false);
  EXPECT_EQ(presents.size(), 1u) << "same registers, same bytes";
  // Byte 1000 lies within the picture's 153600 bytes; the registers stay the same, so only a
  // comparison of the contents can notice it.
  memory.bytes[kFramebuffer + 1000] ^= 1;
  state->updateScreen(vi, false);
  EXPECT_EQ(presents.size(), 2u) << "one changed byte";
  state->updateScreen(vi, true);
  EXPECT_EQ(presents.size(), 3u) << "the full sync presents early";
  // Eight bytes on is four 16-bit pixels: a change of the registers alone.
  ViRegisters moved = vi;
  moved.origin += 8;
  state->updateScreen(moved, false);
  EXPECT_EQ(presents.size(), 4u);
  EXPECT_EQ(presents.back().presentId, 4u);
}

// A CPU write into the shown framebuffer the GPU drew presents with a write of the
// changed pixels: the bytes now and those the GPU's image stands for go along.
TEST_F(ScreenUpdateTest, ACpuWriteIntoADrawnFramebufferPresentsWithItsUpload) {
  const ViRegisters vi = picture();
  state->updateScreen(vi, false);
  Framebuffer& drawn = state->framebufferTracker().getFramebuffer(kFramebuffer, 2, 320, 240);
  // The tracked image is treated as drawn over its full 153600 bytes. storeGuestBytes then records
  // what guest memory holds, so a later difference can only come from a write by the CPU.
  drawn.largestDrawnSize = 320 * 240 * 2;
  FramebufferTracker::storeGuestBytes(memory.base(), Testing::kRamSize, drawn);
  state->updateScreen(vi, false);
  EXPECT_EQ(presents.size(), 1u);
  memory.bytes[kFramebuffer + 4] ^= 0x10;
  // Read before the update, which replaces the hash with that of the changed bytes.
  const uint64_t before = drawn.storedHash;
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_NE(drawn.storedHash, before) << "the new hash is remembered";
  ASSERT_EQ(presents[1].operations.size(), 1u);
  const FramebufferOperation& write = presents[1].operations[0];
  EXPECT_EQ(write.kind, FramebufferOperationKind::WriteChanges);
  EXPECT_EQ(write.address, kFramebuffer);
  const std::vector<uint8_t>& bytes = presents[1].operationBytes.bytes;
  ASSERT_EQ(write.uploadSize, 320u * 240 * 2);
  ASSERT_EQ(write.previousSize, write.uploadSize);
  // Widened to 64 bits first, so that offset + size cannot wrap and pass the check.
  ASSERT_LE(uint64_t{write.uploadOffset} + write.uploadSize, bytes.size());
  ASSERT_LE(uint64_t{write.previousOffset} + write.previousSize, bytes.size());
  EXPECT_EQ(bytes[write.uploadOffset + 4], memory.bytes[kFramebuffer + 4]);
  // Flipping the same bit again gives the byte's value from before the CPU write.
  EXPECT_EQ(bytes[write.previousOffset + 4], memory.bytes[kFramebuffer + 4] ^ 0x10);
  EXPECT_EQ(drawn.cpuModifiedBytes, 2u) << "one 16-bit pixel";

  // The same bytes again: the forced present uploads nothing.
  state->updateScreen(vi, false);
  EXPECT_EQ(presents.size(), 2u);
  state->updateScreen(vi, true);
  ASSERT_EQ(presents.size(), 3u);
  EXPECT_TRUE(presents[2].operations.empty());
  EXPECT_TRUE(presents[2].operationBytes.bytes.empty());
  // Another framebuffer's width at the VI's address is not the shown one.
  drawn.width = 640;
  memory.bytes[kFramebuffer + 8] ^= 0x10;
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 4u) << "the displayed bytes changed";
  EXPECT_TRUE(presents[3].operations.empty());
}

// A load of guest memory leaves the State no image and no screen from before: the same
// registers present again, with no write of the load's bytes over the image the GPU drew.
TEST_F(ScreenUpdateTest, AfterALoadOfGuestMemoryTheScreenPresentsAfresh) {
  const ViRegisters vi = picture();
  Framebuffer& drawn = state->framebufferTracker().getFramebuffer(kFramebuffer, 2, 320, 240);
  drawn.largestDrawnSize = 320 * 240 * 2;
  FramebufferTracker::storeGuestBytes(memory.base(), Testing::kRamSize, drawn);
  state->updateScreen(vi, false);
  memory.bytes[kFramebuffer + 4] ^= 0x10;
  // Called between the change of memory and the update. Without it this write would go along as
  // WriteChanges, as in the test above.
  state->forgetGuestMemory();
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_TRUE(presents[1].operations.empty());
  state->updateScreen(vi, false);
  EXPECT_EQ(presents.size(), 2u) << "nothing changed since";
}

TEST_F(ScreenUpdateTest, AFramebufferOutsideGuestMemoryIsNotCopied) {
  const uint32_t reports = state->faultReports();
  // The picture starts 1000 bytes before the end of memory but needs 153600, so the whole copy is
  // dropped, not cut short.
  state->updateScreen(picture(Testing::kRamSize - 1000), false);
  EXPECT_EQ(state->faultReports(), reports + 1);
  ASSERT_EQ(presents.size(), 1u) << "the VI change still presents";
  EXPECT_TRUE(presents[0].framebufferBytes.empty());
}

TEST_F(ScreenUpdateTest, ViRateFromTheCountsOfUpdatesPerPicture) {
  struct Case {
    uint32_t counts[3];
    uint16_t rate;
  };
  // Three equal counts n give 60 / n: 2 gives 30 and 1 gives 60. Uneven counts give 0, meaning no
  // stable rate, and so do zeros, which cannot be divided by.
  for (const Case& c : {Case{{2, 2, 2}, 30}, Case{{2, 3, 2}, 0}, Case{{0, 0, 0}, 0}, Case{{1, 1, 1}, 60}}) {
    ViHistory history;
    for (uint32_t n : c.counts) {
      history.pushInterval(n);
    }
    EXPECT_EQ(history.stableRate(), c.rate) << c.counts[0] << c.counts[1] << c.counts[2];
  }
  // Pictures that change every second update: the workload carries 30.
  ViRegisters vi = picture();
  for (int i = 0; i < 8; ++i) {
    // The origin moves on the even updates 0, 2, 4 and 6, so pictures are two updates apart and
    // the rate is 60 / 2 = 30.
    vi.origin += (i % 2 == 0) ? 8 : 0;
    state->updateScreen(vi, false);
  }
  state->fullSync();
  auto taken = ring.tryTakeSubmitted();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(ring.slot(*taken).viRate, 30);
  ring.release(*taken);
  state->setViRateOverride(20);
  state->fullSync();
  taken = ring.tryTakeSubmitted();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(ring.slot(*taken).viRate, 20) << "the extended override wins";
  ring.release(*taken);
}

TEST_F(ScreenUpdateTest, PresentEarlyMatchesAPairWithARecentPicture) {
  enhancement.presentationMode = PresentationMode::PresentEarly;
  const ViRegisters vi = picture();
  state->updateScreen(vi, false);
  EXPECT_TRUE(presents.empty()) << "in this mode the full sync presents";
  state->rdp().setColorImage(0, 2, 320, kFramebuffer);
  state->rdp().setOtherMode(3u << 20, 0);
  // Corners are in quarter pixels and fill mode includes the last one: 1276 / 4 = 319 and 956 / 4
  // = 239 cover all 320 x 240 pixels.
  state->rdp().fillRectangle(0, 0, 1276, 956);
  state->rdp().setFillColor(0x12345678);  // a second call: not just a clear
  state->rdp().fillRectangle(0, 0, 40, 40);
  state->fullSync();
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_EQ(presents[0].workloadId, state->lastWorkloadId());
  auto taken = ring.tryTakeSubmitted();
  ASSERT_TRUE(taken.has_value());
  ring.release(*taken);
}

TEST_F(ScreenUpdateTest, WriteBackSwapsWordsAndStaysInGuestMemory) {
  const uint8_t pixels[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // A row is 5 bytes here, so row 2 starts at kFramebuffer - 10 + 2 x 5 = kFramebuffer, and two
  // rows use up the 10 bytes.
  ASSERT_TRUE(state->writeBackFramebuffer(kFramebuffer - 10, 5, 2, 4, pixels));  // rows 2 and 3
  EXPECT_EQ(memory.word(kFramebuffer), 0x01020304u);
  EXPECT_EQ(memory.word(kFramebuffer + 4), 0x05060708u);
  // Guest byte a lives at host index a ^ 3. Bytes 9 and 10 fill only half a word, so they are
  // checked one by one.
  EXPECT_EQ(memory.bytes[(kFramebuffer + 8) ^ 3], 9);
  EXPECT_EQ(memory.bytes[(kFramebuffer + 9) ^ 3], 10);
  const uint32_t reports = state->faultReports();
  // Both ranges must be refused before a pixel is read, as the array holds just 10 bytes. In the
  // second, address + row offset exceeds 32 bits and could wrap to a low address. The two refusals
  // add one report together.
  EXPECT_FALSE(state->writeBackFramebuffer(Testing::kRamSize - 8, 640, 0, 240, pixels));
  EXPECT_FALSE(state->writeBackFramebuffer(0xFFFFFF00u, 640, 0xFFFF, 0xFFFFF, pixels));
  EXPECT_EQ(state->faultReports(), reports + 1);
}

// The index is the base-2 logarithm of the sample count: 1, 2, 4 and 8 samples give 0, 1, 2 and 3.
TEST_F(ScreenUpdateTest, SampleCountIndexFollowsTheAntialiasingSetting) {
  // A value outside the setting's table counts as one sample.
  for (const auto& [setting, index] : {std::pair{Antialiasing::MSAA4X, 2u},
                                       {Antialiasing::MSAA8X, 3u},
                                       {Antialiasing::None, 0u},
                                       {Antialiasing::MSAA2X, 1u},
                                       {static_cast<Antialiasing>(7), 0u}}) {
    user.antialiasing = setting;
    state->setSampleCount();
    EXPECT_EQ(state->sampleCountIndex(), index) << static_cast<uint32_t>(setting);
  }
}

}  // namespace
}  // namespace Vyre
