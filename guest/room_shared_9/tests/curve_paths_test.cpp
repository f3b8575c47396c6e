// Curve sampling: every copy reached through the lookup with its section resident walks
// the spline path through its record's control points; the points come back as script
// fixed-point numbers, three a control point, from the first control point to the last,
// evenly spaced on a straight line and on a curve where a natural cubic spline over the
// chord length, worked out here apart from the script API, puts them; the walk gives back
// what it took from the heap. The draw callback's copies queue their overlay's draw
// routine.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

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

using Point = std::array<double, 3>;

// The natural cubic spline through the points, parameterised by the chord length
// normalised to 0..1, evaluated at u: second derivatives from the tridiagonal system with
// both ends free, then the cubic of the interval that holds u.
Point natural_spline_at(const std::vector<Point>& points, double u) {
  const size_t n = points.size();
  std::vector<double> t(n, 0.0);
  for (size_t i = 1; i < n; ++i) {
    double length = 0.0;
    for (int c = 0; c < 3; ++c)
      length += (points[i][c] - points[i - 1][c]) * (points[i][c] - points[i - 1][c]);
    t[i] = t[i - 1] + std::sqrt(length);
  }
  for (double& v : t)
    v /= t[n - 1];
  Point out{};
  for (int c = 0; c < 3; ++c) {
    std::vector<double> h(n - 1), m(n, 0.0), diagonal(n, 0.0), rhs(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i)
      h[i] = t[i + 1] - t[i];
    for (size_t i = 1; i + 1 < n; ++i) {
      diagonal[i] = 2.0 * (h[i - 1] + h[i]);
      rhs[i] = 6.0 * ((points[i + 1][c] - points[i][c]) / h[i] - (points[i][c] - points[i - 1][c]) / h[i - 1]);
    }
    for (size_t i = 2; i + 1 < n; ++i) {
      const double factor = h[i - 1] / diagonal[i - 1];
      diagonal[i] -= factor * h[i - 1];
      rhs[i] -= factor * rhs[i - 1];
    }
    for (size_t i = n - 2; i >= 1; --i)
      m[i] = (rhs[i] - h[i] * m[i + 1]) / diagonal[i];
    size_t k = 0;
    while (k + 2 < n && u > t[k + 1])
      ++k;
    const double a = t[k + 1] - u, b = u - t[k], w = h[k];
    out[c] = m[k] * a * a * a / (6.0 * w) + m[k + 1] * b * b * b / (6.0 * w) + (points[k][c] / w - m[k] * w / 6.0) * a +
             (points[k + 1][c] / w - m[k + 1] * w / 6.0) * b;
  }
  return out;
}

class CurvePaths : public ScriptTest {
 protected:
  CurvePath path() { return CurvePath(rdram, kPath); }
  void place(int32_t count, float (*x)(int32_t), float (*y)(int32_t), float (*z)(int32_t)) {
    std::vector<Point> points;
    for (int32_t i = 0; i < count; ++i)
      points.push_back({x(i), y(i), z(i)});
    place(points);
  }
  void place(const std::vector<Point>& points) {
    for (addr_t a = kPath; a < kPath + CurvePath::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0xDEADBEEF);
    path().control_count() = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i)
      for (int32_t c = 0; c < 3; ++c)
        path().control(3 * static_cast<int32_t>(i) + c) = static_cast<float>(points[i][c]);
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

// Five points on a straight line, evenly spaced: the walk keeps 15 points, the first and
// last on the ends, every one collinear and evenly spaced within the fixed point's step,
// each a multiple of 1/1024 (10.0005 keeps 10). The heap is as it was after each walk.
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
      ASSERT_EQ(path().output_count(), 15) << where;
      EXPECT_EQ(path().output(0), 10.0f) << where;
      EXPECT_NEAR(path().output(3 * 14), 130.0005f, kStep) << where;
      EXPECT_NEAR(path().output(3 * 14 + 1), -24.0f, kStep) << where;
      for (int32_t k = 0; k < 15; ++k) {
        const float t = static_cast<float>(k) / 14.0f;
        for (int32_t c = 0; c < 3; ++c) {
          const float v = path().output(3 * k + c);
          EXPECT_EQ(v, fixed(v)) << where << " point " << k;
        }
        EXPECT_NEAR(path().output(3 * k), 10.0005f + 120.0f * t, kStep) << where << " point " << k;
        EXPECT_NEAR(path().output(3 * k + 1), -24.0f * t, kStep) << where << " point " << k;
        EXPECT_EQ(path().output(3 * k + 2), 7.25f) << where << " point " << k;
      }
      EXPECT_EQ(guest::load<uint32_t>(rdram, kPath + 0x098 + 12 * 15), 0xDEADBEEFu) << where << ": nothing past";
    }
  });
}

// Curves of 5, 7 and 9 control points (9 the most the output holds): 3N points, each
// where the natural spline puts it at k / (3N - 1), the first on the first control point
// and the last on the last, whatever the record held after them.
TEST_F(CurvePaths, ThreePointsAControlPointRunFromTheFirstToTheLast) {
  const struct {
    const char* name;
    std::vector<Point> points;
  } cases[] = {
      {"five", {{0, 0, 0}, {20, 15, -4}, {45, 18, -10}, {60, 5, -12}, {90, -10, 0}}},
      {"seven", {{-30, 5, 10}, {-10, 25, 12}, {5, 30, 20}, {25, 12, 24}, {40, -6, 22}, {52, -14, 14}, {70, 0, 0}}},
      {"nine",
       {{0, 0, 0},
        {10, 8, 1},
        {20, 12, 2},
        {30, 10, 3},
        {40, 4, 4},
        {50, -3, 5},
        {60, -6, 6},
        {70, -2, 7},
        {80, 6, 8}}},
  };
  for (const auto& c : cases) {
    place(c.points);
    const int32_t n = static_cast<int32_t>(c.points.size());
    const addr_t next_before = next_block();
    sample_spline_path_3x(rdram, {}, path());
    EXPECT_EQ(next_block(), next_before) << c.name;
    ASSERT_EQ(path().output_count(), 3 * n) << c.name;
    for (int32_t k = 0; k < 3 * n; ++k) {
      const Point expected = natural_spline_at(c.points, static_cast<double>(k) / (3 * n - 1));
      for (int32_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(path().output(3 * k + axis), expected[axis], kStep + 1e-3)
            << c.name << " point " << k << " axis " << axis;
    }
    for (int32_t axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(path().output(axis), c.points.front()[axis], kStep) << c.name << ": the first anchor";
      EXPECT_NEAR(path().output(3 * (3 * n - 1) + axis), c.points.back()[axis], kStep) << c.name << ": the last anchor";
    }
    if (3 * n < CurvePath::kOutputPoints) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, kPath + 0x098 + 12 * static_cast<addr_t>(3 * n)), 0xDEADBEEFu)
          << c.name << ": nothing past the last point";
    }
  }
}

// More control points than the output holds (the control area has room for twelve): the
// record keeps 27 points, the count says so, nothing past the record is written, and the
// walk still runs to its end and gives back what it took.
TEST_F(CurvePaths, ALongPathKeepsOnlyWhatTheRecordHolds) {
  place(
      CurvePath::kControlPoints, [](int32_t i) { return static_cast<float>(i * i); },
      [](int32_t i) { return static_cast<float>(i); }, [](int32_t) { return 0.0f; });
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
