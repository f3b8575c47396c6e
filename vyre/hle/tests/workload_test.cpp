/*
 * Drives the frame workload, the ring that hands workload slots from a producer to a consumer, and
 * the helpers around them. The workload tests fill lists by hand, then check the counts, buffer
 * sizes and upload rows derived from them. The ring tests use a second thread where a call has to
 * block and check that it is parked before letting it go on. The draw call tests set registers
 * through the fixture's state, run an update and read the resulting records back from the
 * workload, starting at the current draw call's first tile.
 */
#include <gtest/gtest.h>

#include <thread>

#include "hle_fixture.h"
#include "platform/testing/thread_state.h"
#include "vyre/hle/format_message.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/workload_ring.h"

namespace Vyre {
namespace {

TEST(Workload, FramebufferPairsAreReusedUntilTheyHoldWork) {
  Workload w;
  w.reset();
  EXPECT_EQ(w.currentFramebufferPairIndex(), 0u);
  // The result tells whether the pair count grew: true for a new pair, false when the current one
  // was overwritten in place, as the next call does.
  EXPECT_TRUE(w.beginFramebufferPair(0x100000, 0, 2, 320, 0x200000));
  EXPECT_EQ(w.framebufferPairCount, 1u);
  EXPECT_FALSE(w.beginFramebufferPair(0x180000, 0, 2, 320, 0x200000)) << "an empty pair is reused";
  EXPECT_EQ(w.framebufferPairs[0].colorAddress, 0x180000u);
  // A single start operation makes the pair count as holding work, so the next begin opens pair 1
  // instead of overwriting pair 0.
  w.framebufferPairs[0].startOperations.push_back({});
  EXPECT_TRUE(w.beginFramebufferPair(0x100000, 0, 2, 320, 0x200000));
  EXPECT_EQ(w.framebufferPairCount, 2u);
}

TEST(Workload, ClearDrawDataLeavesOneNeutralRecordPerIndexedList) {
  Workload w;
  w.reset();
  w.vertexPos.push_back(1);
  w.worldTransforms.push_back(Matrix4{});
  w.clearDrawData();
  EXPECT_TRUE(w.vertexPos.empty());
  EXPECT_EQ(w.viewports.size(), 1u);
  EXPECT_EQ(w.worldTransforms.size(), 1u);
  // The value is checked as well as the size, since a leftover pushed matrix would also give a
  // size of 1.
  EXPECT_EQ(w.worldTransforms[0], identity4());
  EXPECT_EQ(w.matrixGroups.size(), 1u);
  EXPECT_EQ(w.matrixGroups[0].id, 0xFFFFFFFFu);
  EXPECT_EQ(w.worldFirstVertices.size(), 1u);
  EXPECT_EQ(w.viewportOrigins.size(), 1u);
}

TEST(Workload, FillRectanglesOnlyAndPresentCandidates) {
  FramebufferPair pair;
  pair.reset();
  pair.addProjection(0, ProjectionType::Rectangle);
  DrawCall fill;
  // A 3 in bits 20 and 21 of the high word selects the RDP's fill cycle.
  fill.otherMode = {0, 3u << 20};
  pair.addDrawCall(fill);
  EXPECT_EQ(pair.fillRectanglesOnly, 1);
  EXPECT_TRUE(pair.isPresentCandidate());
  DrawCall blended;  // one-cycle, force blend, cycle 0 blender A = 3, M = 2, B = 1
  // The selectors add up to 0xC84, which moves to 0x0C840000; with the force-blend bit 0x4000 the
  // low word is 0x0C844000.
  blended.otherMode = {0x4000 | (((3u << 10) | (2u << 6) | (1u << 2)) << 16), 0};
  FramebufferPair single;
  single.reset();
  single.addProjection(0, ProjectionType::Rectangle);
  single.addDrawCall(blended);
  EXPECT_FALSE(single.isPresentCandidate());
  EXPECT_EQ(single.fillRectanglesOnly, 0);
  pair.addProjection(1, ProjectionType::Perspective);
  // The draw call is the same fill as before; its perspective projection alone makes it count as
  // triangles.
  pair.addDrawCall(fill);
  EXPECT_EQ(pair.fillRectanglesOnly, 0) << "a triangle call clears it for the rest of the pair";
  // Both calls added to this pair are counted in entry 0; the blended one went to the other pair.
  EXPECT_EQ(pair.ditherCounts[0], 2u);
}

TEST(Workload, WorkBuffersGrowByHalfAndNeverShrink) {
  Workload w;
  w.reset();
  w.vertexWorld.resize(63);  // 63 x 16 = 1008 bytes for buffer 0
  EXPECT_EQ(w.ensureWorkBuffers(false), 6u);
  // 1008 bytes grow by half to 1512, and rounding up to a multiple of 256 gives 1536.
  EXPECT_EQ(w.workBuffers[0].capacity, ((1008 * 3 / 2) + 255) & ~255u);
  EXPECT_EQ(w.workBuffers[0].usage, 0x205u);
  EXPECT_EQ(w.workBuffers[6].capacity, 0u);
  w.vertexWorld.resize(60);
  // 60 x 16 = 960 bytes still fit the 1536 already there, so nothing is reallocated.
  EXPECT_EQ(w.ensureWorkBuffers(false), 0u);
  EXPECT_EQ(w.workBuffers[0].capacity, 1536u);
}

TEST(Workload, UploadPlanCarriesCountsFormatsAndUsages) {
  Workload w;
  w.reset();
  w.vertexNormCol.resize(8);
  w.triangleIndices.resize(6);
  // The plan takes its counts from this step, so it has to run after the lists change and before
  // each buildUploadPlan.
  w.countLists();
  w.buildUploadPlan(true);
  ASSERT_EQ(w.uploadPlan.size(), 25u);
  const BufferUpload& normCol = w.uploadPlan[3];
  EXPECT_EQ(normCol.destination, 3u);
  EXPECT_EQ(normCol.currentCount, 8u);
  EXPECT_EQ(normCol.formatCount, 2u);
  EXPECT_EQ(static_cast<uint32_t>(normCol.formats[1]), 52u);
  EXPECT_EQ(w.uploadPlan[10].usage, 70u);
  // Turns the current counts into the uploaded ones. Row 10 then carries 6 uploaded and 9 current,
  // leaving indices 6 to 8 as the new part.
  w.markListsUploaded();
  w.triangleIndices.resize(9);
  w.countLists();
  w.buildUploadPlan(false);
  EXPECT_EQ(w.uploadPlan[10].uploadedCount, 6u);
  EXPECT_EQ(w.uploadPlan[10].currentCount, 9u);
  // The plan built with true had 70 here, which is this 6 plus 64.
  EXPECT_EQ(w.uploadPlan[10].usage, 6u);
  // Every row names its list's buffer pair, and no two rows share one.
  uint32_t seen = 0;
  for (const BufferUpload& row : w.uploadPlan) {
    // Has to stop the test on failure, because the destination becomes a shift count below.
    ASSERT_LT(row.destination, kBufferPairCount);
    EXPECT_EQ(seen & (1u << row.destination), 0u) << row.destination;
    seen |= 1u << row.destination;
  }
  // Row order is not buffer order: rows 22 and 23 name each other's number, so a row must be
  // resolved through its destination.
  EXPECT_EQ(w.uploadPlan[22].destination, 23u) << "view-projection matrices";
  EXPECT_EQ(w.uploadPlan[23].destination, 22u) << "world matrices";
  EXPECT_EQ(w.uploadPlan[22].currentCount, 1u) << "the identity every workload starts with";
}

TEST(WorkloadRing, SubmitBlocksBeforeTheSlotFinishedLast) {
  WorkloadRing ring;
  // The done cursor starts one slot behind slot 0, which in this ring of four is slot 3. Two
  // submits move the write cursor to 2; a third would bring it to 3, level with the done cursor,
  // and so has to wait.
  EXPECT_EQ(ring.doneCursor(), 3u);
  EXPECT_EQ(ring.lastWrittenIndex(), 3u) << "nothing written: the slot before 0";
  for (uint64_t i = 0; i < 2; ++i) {
    ring.current().id = i;
    ring.submit();
  }
  EXPECT_EQ(ring.writeCursor(), 2u);
  ring.current().id = 2;  // the third workload: its submit waits for slot 0 to finish
  std::atomic<bool> submitted{false};
  std::atomic<pid_t> producerThread{0};
  std::thread producer([&] {
    producerThread = platform::testing::current_thread_id();
    ring.submit();
    submitted = true;
  });
  const auto returned = [&] { return submitted.load(); };
  // Waiting for the thread to be parked, rather than for some time to pass, tells a blocked submit
  // from one that is merely slow to start.
  ASSERT_TRUE(platform::testing::wait_until_parked(producerThread, returned));
  EXPECT_FALSE(submitted.load());
  const auto first = ring.takeSubmitted();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(ring.slot(*first).id, 0u);
  ASSERT_TRUE(platform::testing::wait_until_parked(producerThread, returned));
  EXPECT_FALSE(submitted.load()) << "taking a slot is not finishing it";
  // Finishing slot 0 moves the done cursor from 3 to 0, which lets the producer advance to 3.
  ring.release(*first);
  producer.join();
  EXPECT_TRUE(submitted.load());
  EXPECT_EQ(ring.doneCursor(), 0u);
  EXPECT_EQ(ring.writeCursor(), 3u);
  EXPECT_EQ(ring.lastWrittenIndex(), 2u);
  ring.stop();
}

TEST(WorkloadRing, ReplaysTheLastWrittenSlotAndStopsEveryWait) {
  WorkloadRing ring;
  ring.current().id = 7;
  ring.submit();
  const auto taken = ring.takeSubmitted();
  ASSERT_TRUE(taken.has_value());
  ring.release(*taken);
  EXPECT_FALSE(ring.tryTakeSubmitted().has_value());
  // Releasing the slot left its contents in place, so stepping back to it hands out id 7 again
  // without another submit.
  ring.rewindToLastWritten();
  const auto replay = ring.tryTakeSubmitted();
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(ring.slot(*replay).id, 7u);
  ring.stop();
  ring.submit();  // a stopped ring moves nothing
  EXPECT_EQ(ring.writeCursor(), 1u);
  EXPECT_FALSE(ring.takeSubmitted().has_value());
  // Id 99 is never published, so this returns only because the ring is stopped; a failure here
  // would show as a hang.
  ring.waitForProcessed(99);
  ring.waitForProcessing();
}

TEST(WorkloadRing, WaitsForAProcessedIdEndWhenItIsPublishedOrTheRingStops) {
  WorkloadRing ring;
  ring.waitForProcessed(0);  // nothing written, nothing to wait for
  std::atomic<int> stage{0};
  std::atomic<pid_t> waiterThread{0};
  // The stage tells which wait the thread is in: 0 for the first, 1 for the second, 2 once both
  // have returned.
  std::thread waiter([&] {
    waiterThread = platform::testing::current_thread_id();
    ring.waitForProcessed(2);
    stage = 1;
    ring.waitForProcessed(9);
    stage = 2;
  });
  ring.publishProcessedId(1);
  // Once it is parked in its wait, id 1 (published before or after it looked) has not
  // let it on.
  ASSERT_TRUE(platform::testing::wait_until_parked(waiterThread, [&] { return stage.load() != 0; }));
  EXPECT_EQ(stage.load(), 0) << "id 1 does not satisfy a wait for 2";
  ring.publishProcessedId(2);
  // The stage must change before the next parked check, which could otherwise catch the thread
  // still parked in its first wait.
  while (stage.load() == 0) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(platform::testing::wait_until_parked(waiterThread, [&] { return stage.load() == 2; }));
  EXPECT_EQ(stage.load(), 1);
  // Nothing publishes an id as high as 9, so only the stop can end the second wait.
  ring.stop();
  waiter.join();
  EXPECT_EQ(stage.load(), 2) << "a stopping ring releases the waiter";
}

TEST(ProfilingTimer, RingWrapsAndSubMicrosecondIntervalsCountZero) {
  ProfilingTimer timer(120);
  timer.stop();  // no start: nothing to add
  EXPECT_EQ(timer.total(), 0.0);
  timer.start();
  timer.stop();
  EXPECT_LT(timer.total(), 0.01);
  const double once = timer.total();
  timer.stop();  // a second stop adds nothing either
  EXPECT_EQ(timer.total(), once);
  // 120 commits in a ring of 120 samples bring the index from 0 back to 0; one more moves it to 1,
  // the sample the lap then writes.
  for (int i = 0; i < 120; ++i) {
    timer.commit();
  }
  EXPECT_EQ(timer.sampleIndex(), 0u);
  timer.commit();
  EXPECT_EQ(timer.sampleIndex(), 1u);
  timer.lap();
  EXPECT_LT(timer.sampleData()[1], 0.01) << "the first lap records about 0";
  EXPECT_GE(timer.average(), 0.0);
}

struct DrawCallTest : ::testing::Test, Testing::HleFixture {
  RDP& rdp() { return state->rdp(); }
  Workload& workload() { return state->workload(); }
  // Indices count from the current draw call's first record, so 0 is its base tile, whichever tile
  // number that is.
  const DrawCallTile& tile(uint32_t i) { return workload().drawCallTiles[state->drawCall().tileStart + i]; }
  const GpuTile& gpuTile(uint32_t i) { return workload().gpuTiles[state->drawCall().tileStart + i]; }
  void refresh() {
    // Flagged by hand, so that a repeated update does not depend on the register setters having
    // marked the texture state.
    state->setDrawAttribute(DrawAttribute::Texture);
    state->updateDrawCall();
  }
};

TEST(DrawAttributeNames, NamedBitsAndUnknownOnes) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "Zero"},      {1, "UID"},        {2, "Tris"},          {5, "Scissor"},    {7, "Combine"},
      {8, "Texture"},   {9, "OtherMode"},  {11, "GeometryMode"}, {12, "PrimColor"}, {13, "EnvColor"},
      {14, "FogColor"}, {15, "FillColor"}, {16, "BlendColor"},   {18, "Lights"},    {26, "Extended"},
      {3, "Unknown"},   {22, "Unknown"},   {25, "Unknown"},      {27, "Unknown"},   {31, "Unknown"},
  };
  for (const auto& [bit, name] : cases) {
    EXPECT_STREQ(drawAttributeName(bit), name) << bit;
  }
  // Bit 27 has an enumerator although its name lookup above gives "Unknown".
  EXPECT_EQ(drawAttributeBit(DrawAttribute::RdpExtendedFlags), 1u << 27);
}

TEST(DrawAttributeNames, SetTakesBitNumbersModulo32) {
  DrawAttributeSet set;
  EXPECT_FALSE(set.any());
  set.add(DrawAttribute::UID);
  set.add(DrawAttribute::Lights);
  EXPECT_TRUE(set.contains(33));  // bit 1
  EXPECT_TRUE(set.contains(DrawAttribute::Lights));
  EXPECT_FALSE(set.contains(2));
  // The result is the set that remains: 33 clears bit 1 and leaves Lights, bit 18.
  EXPECT_EQ(set.remove(33), 1u << 18);
  EXPECT_EQ(set.remove(5), 1u << 18);  // clearing a clear bit changes nothing
  set.assign(0x80000001u);
  EXPECT_TRUE(set.contains(31));
  // 64 wraps to bit 0, the low bit of the assigned value.
  EXPECT_TRUE(set.contains(64));
  set.clear();
  EXPECT_FALSE(set.any());
}

TEST(DrawAttributeNames, MessagesAreFormattedWhole) {
  EXPECT_EQ(formatMessage("no conversions: 100%%"), "no conversions: 100%");
  EXPECT_EQ(formatMessage("%s", ""), "");
  EXPECT_EQ(formatMessage("Load %u: tile %u at 0x%X", 3u, 7u, 0xABCu), "Load 3: tile 7 at 0xABC");
  // Longer than any fixed buffer: returned whole, compared with the host's own formatting.
  const std::string long_text(5000, 'x');
  const std::string formatted = formatMessage("[%s] %08u", long_text.c_str(), 42u);
  // The 11 are two brackets, a space and eight digits.
  ASSERT_EQ(formatted.size(), 5000u + 11u);
  EXPECT_EQ(formatted, "[" + long_text + "] 00000042");
}

TEST_F(DrawCallTest, TileRecordsFollowTheBaseTileAndLevels) {
  rdp().setOtherMode(0x00010000, 0);  // texture LOD on
  // Two levels from tile 7 use tiles 7 and 0, as the number wraps after the eighth tile.
  state->drawCall().baseTile = 7;
  state->drawCall().levels = 2;
  rdp().setTile(7, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0);
  rdp().setTile(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  state->updateDrawCall();
  ASSERT_EQ(state->drawCall().tileCount, 2u);
  EXPECT_EQ(tile(0).valid, 1);
  EXPECT_EQ(tile(0).line, 8);
  EXPECT_EQ(tile(1).valid, 0) << "tile 0 has line 0: empty, but it keeps its slot";
}

TEST_F(DrawCallTest, NativeSamplerAndTmemOverflowCases) {
  rdp().setOtherMode(0x00010000, 0);
  state->drawCall().baseTile = 0;
  state->drawCall().levels = 1;
  state->drawCall().textureOn = 1;
  struct Case {
    const char* name;
    uint8_t fmt, siz, line, cms, masks;
    uint16_t uls, lrs, lrt;
    uint32_t nativeSampler;
    bool overflow;
  };
  // Tile corners are in quarter texels and inclusive, so 31 << 2 is a window of 32 and 30 << 2 one
  // of 31; mask 5 repeats every 32, which only the first equals. A line of 8 is 64 bytes a row: 32
  // rows take 2048 bytes and 33 take 2112, too many for 32-bit texels, which have half of the 4096
  // bytes per bank.
  const Case cases[] = {
      {"clamped window of 32 with mask 5", 0, 2, 8, 2, 5, 0, 31 << 2, 31 << 2, 3 * 2 + 2 + 1, false},
      {"clamped window of 31 with mask 5", 0, 2, 8, 2, 5, 0, 30 << 2, 31 << 2, 0, false},
      {"32-bit RGBA 32 x 32 fits 2048 bytes", 0, 3, 8, 2, 0, 0, 31 << 2, 31 << 2, 3 * 2 + 2 + 1, false},
      {"32-bit RGBA 32 x 33 overflows", 0, 3, 8, 2, 0, 0, 31 << 2, 32 << 2, 3 * 2 + 2 + 1, true},
      {"16-bit 32 x 33 fits 4096 bytes", 0, 2, 8, 2, 0, 0, 31 << 2, 32 << 2, 3 * 2 + 2 + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rdp().setTile(0, c.fmt, c.siz, c.line, 0, 0, 0, c.cms, 0, c.masks, 0, 0);
    rdp().setTileSize(0, c.uls, 0, c.lrs, c.lrt);
    refresh();
    ASSERT_EQ(state->drawCall().tileCount, 1u);
    // Overflow does not affect the sampler choice: the 32 x 33 case of 32-bit texels expects both.
    EXPECT_EQ(gpuTile(0).nativeSampler, c.nativeSampler);
    EXPECT_EQ(tile(0).tmemOverflow, c.overflow);
  }
}

TEST_F(DrawCallTest, NoEmptyDrawCallIsFlushed) {
  // A pair and a projection are in place, so the missing draw call cannot be put down to having
  // nowhere to go.
  workload().beginFramebufferPair(0, 0, 2, 320, 0);
  workload().currentFramebufferPair().addProjection(0, ProjectionType::Rectangle);
  rdp().setEnvColor(0x11223344);
  EXPECT_TRUE(state->flushOnAttributeChange());
  rdp().setPrimColor(0, 0, 0x11223344);
  // A second, different attribute changes while there are still no triangles; the flush again
  // reports true and adds nothing to either count.
  EXPECT_TRUE(state->flushOnAttributeChange());
  EXPECT_EQ(workload().currentFramebufferPair().drawCallCount, 0u);
  EXPECT_EQ(workload().drawCallCounter, 0u);
}

}  // namespace
}  // namespace Vyre
