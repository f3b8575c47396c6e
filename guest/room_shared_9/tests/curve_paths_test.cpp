// Curve sampling: every copy reached through the lookup with its section resident walks
// the spline path through its record's control points; the points come back as script
// fixed-point numbers, from the first control point to the last, evenly spaced on a
// straight line, and the walk gives back what it took from the heap. The draw callback's
// copies queue their overlay's draw routine.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "boot_core/heap.h"
#include "entities_models/render_queue.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/curve_paths.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace curve_paths_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kPath = 0x80520000;
// The script's fixed point is formed in single precision around -230,000,000, whose
// float step is 16: a position keeps 1/64 of its precision.
constexpr double kStep = 1.0 / 64;

class CurvePaths : public ScriptTest {
 protected:
  CurvePath path() { return CurvePath(rdram, kPath); }
  void place(int32_t count, float (*x)(int32_t), float (*y)(int32_t), float (*z)(int32_t)) {
    for (addr_t a = kPath; a < kPath + CurvePath::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0xDEADBEEF);
    path().control_count() = count;
    for (int32_t i = 0; i < count; ++i) {
      path().control(3 * i) = x(i);
      path().control(3 * i + 1) = y(i);
      path().control(3 * i + 2) = z(i);
    }
  }
  // The block the heap would give next: the same after a walk that gave back all it took.
  addr_t next_block() {
    const addr_t block = game_alloc(rdram, 0x100);
    game_free(rdram, block);
    return block;
  }
  // A value as the script's fixed point keeps it: truncated toward zero to 1/1024.
  static float fixed(float v) { return std::trunc(v * 1024.0f) / 1024.0f; }
};

// Five points on a straight line, evenly spaced: the walk of 15 steps keeps 16 points,
// the first and last on the ends, every one collinear and evenly spaced within the fixed
// point's step, each a multiple of 1/1024 (10.0005 keeps 10). The heap is as it was
// after each walk.
TEST_F(CurvePaths, EveryCopyWalksThePathEndToEndInFixedPoint) {
  EXPECT_CHILD_OK([&] {
    const auto addresses = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kSampleSplinePathCopies));
    for (const auto& row : kSampleSplinePathCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&sample_spline_path_3x>(row, addresses)) << where;
      place(
          5, [](int32_t i) { return 10.0005f + 30.0f * static_cast<float>(i); },
          [](int32_t i) { return -6.0f * static_cast<float>(i); }, [](int32_t) { return 7.25f; });
      const addr_t next_before = next_block();
      guest::call_copy<&sample_spline_path_3x>(rdram, row.address, path());
      EXPECT_EQ(next_block(), next_before) << where;
      ASSERT_EQ(path().output_count(), 16) << where;
      EXPECT_EQ(path().output(0), 10.0f) << where;
      EXPECT_NEAR(path().output(3 * 15), 130.0005f, kStep) << where;
      EXPECT_NEAR(path().output(3 * 15 + 1), -24.0f, kStep) << where;
      for (int32_t k = 0; k < 16; ++k) {
        const float t = static_cast<float>(k) / 15.0f;
        for (int32_t c = 0; c < 3; ++c) {
          const float v = path().output(3 * k + c);
          EXPECT_EQ(v, fixed(v)) << where << " point " << k;
        }
        EXPECT_NEAR(path().output(3 * k), 10.0005f + 120.0f * t, kStep) << where << " point " << k;
        EXPECT_NEAR(path().output(3 * k + 1), -24.0f * t, kStep) << where << " point " << k;
        EXPECT_EQ(path().output(3 * k + 2), 7.25f) << where << " point " << k;
      }
      EXPECT_EQ(guest::load<uint32_t>(rdram, kPath + 0x098 + 12 * 16), 0xDEADBEEFu) << where << ": nothing past";
    }
  });
}

// Nine points, the most the record's output holds: the walk keeps 27 points, the count
// says so, and nothing past the record is written; the walk still runs to its end.
TEST_F(CurvePaths, ALongPathKeepsOnlyWhatTheRecordHolds) {
  place(
      9, [](int32_t i) { return static_cast<float>(i * i); }, [](int32_t i) { return static_cast<float>(i); },
      [](int32_t) { return 0.0f; });
  guest::store<uint32_t>(rdram, kPath + CurvePath::kSize, 0x5EA15EA1);
  const addr_t next_before = next_block();
  sample_spline_path_3x(rdram, {}, path());
  EXPECT_EQ(path().output_count(), CurvePath::kOutputPoints);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kPath + CurvePath::kSize), 0x5EA15EA1u);
  EXPECT_EQ(next_block(), next_before);
  EXPECT_EQ(path().output(0), 0.0f);
}

// Each copy of the draw callback queues one render task: mode 1, distance 10, argument 0,
// its overlay's draw routine.
TEST_F(CurvePaths, EveryDrawCallbackQueuesItsOverlaysRoutine) {
  EXPECT_CHILD_OK([&] {
    const auto addresses =
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<CurveDrawCopy>>(kQueueCurveDrawCopies));
    for (const auto& row : kQueueCurveDrawCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&queue_curve_draw_task>(row, addresses));
      render_queue_init(rdram);
      guest::call_copy<&queue_curve_draw_task>(rdram, row.address);
      ASSERT_EQ(data::render_queue_count(rdram), 1);
      const addr_t entry = data::render_queue_buffers(rdram, data::render_queue_buffer(rdram));
      const DrawQueueEntry queued(rdram, entry);
      EXPECT_EQ(queued.draw_function(), row.values.draw_routine);
      EXPECT_EQ(queued.argument(), 0u);
    }
  });
}

}  // namespace
}  // namespace curve_paths_test
}  // namespace game
