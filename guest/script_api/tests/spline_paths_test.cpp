// The spline paths run through the interpreter, step by step, against an independent
// natural cubic spline (second derivatives from the tridiagonal system, in double) over
// the chord-length parameter, with the four easings; and the edge cases: a straight
// line, the curve through its points, an unknown easing and the fixed-point rounding.

#include "script_api/spline_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "boot_core/trigonometry.h"
#include "script_api_fixture.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {
namespace spline_paths_test {
namespace {

constexpr addr_t kStart = 0x802D5430, kStep = 0x802D5524;
constexpr addr_t kPoints = 0x80690000;

using P3 = std::array<double, 3>;

// A natural cubic spline through the points over the normalised chord length.
struct SplineModel {
  std::vector<double> t;
  std::vector<P3> p, m;  // points and second derivatives

  explicit SplineModel(std::vector<P3> points) : p(std::move(points)) {
    const size_t n = p.size();
    t.assign(n, 0.0);
    for (size_t i = 1; i < n; ++i)
      t[i] = t[i - 1] + std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1], p[i][2] - p[i - 1][2]);
    for (size_t i = 1; i < n; ++i)
      t[i] /= t[n - 1] == 0 ? 1 : t[n - 1];
    m.assign(n, P3{0, 0, 0});
    for (int c = 0; c < 3; ++c) {
      // h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (slope[i] - slope[i-1]).
      std::vector<double> diag(n, 0), rhs(n, 0);
      for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
        diag[i] = 2 * (h0 + h1);
        rhs[i] = 6 * ((p[i + 1][c] - p[i][c]) / h1 - (p[i][c] - p[i - 1][c]) / h0);
      }
      for (size_t i = 2; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1], factor = h0 / diag[i - 1];
        diag[i] -= factor * h0;
        rhs[i] -= factor * rhs[i - 1];
      }
      for (size_t i = n - 2; i >= 1; --i) {
        const double h1 = t[i + 1] - t[i];
        m[i][c] = (rhs[i] - h1 * m[i + 1][c]) / diag[i];
      }
    }
  }
  P3 at(double u) const {
    size_t k = 0;
    while (k + 2 < t.size() && u > t[k + 1])
      ++k;
    const double w = t[k + 1] - t[k], a = (t[k + 1] - u) / w, b = (u - t[k]) / w;
    P3 out{};
    for (int c = 0; c < 3; ++c)
      out[c] = a * p[k][c] + b * p[k + 1][c] + ((a * a * a - a) * m[k][c] + (b * b * b - b) * m[k + 1][c]) * w * w / 6;
    return out;
  }
};

// The easings; the cosine one with the guest's table-based cosine, which the native uses.
double eased(guest::Rdram rdram, int kind, int e, int n) {
  switch (kind) {
    case 0:
      return static_cast<double>(e) / n;
    case 1:
      return static_cast<double>(e) * e / (static_cast<double>(n) * n);
    case 4:
      return 1 - static_cast<double>(n - e) * (n - e) / (static_cast<double>(n) * n);
    case 10:
      return (1 - cosine_radians(rdram, 3.141592f / static_cast<float>(n) * static_cast<float>(e))) / 2;
    default:
      return 0;
  }
}

class SplinePathTest : public ScriptApiTest {
 protected:
  void lay_out(const std::vector<P3>& points) {
    for (size_t i = 0; i < points.size(); ++i)
      for (int c = 0; c < 3; ++c)
        guest::store<float>(rdram, kPoints + 12 * static_cast<addr_t>(i) + 4 * static_cast<addr_t>(c),
                            static_cast<float>(points[i][c]));
  }
  // Starts the path and steps it once a frame; the positions seen and local 0 after each.
  std::vector<std::pair<P3, int32_t>> follow(const std::vector<P3>& points, int duration, int easing) {
    lay_out(points);
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kStart), duration, ADDR(kPoints), static_cast<int32_t>(points.size()), easing);
    for (int i = 0; i <= duration; ++i)
      code.op(op::CALL_NATIVE, ADDR(kStep)).op(op::PAUSE_FRAMES, 1);
    code.op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    std::vector<std::pair<P3, int32_t>> seen;
    for (int i = 0; i <= duration; ++i) {
      frames(1);
      seen.push_back({P3{ScriptArgWord::decode(script.localWords(1)), ScriptArgWord::decode(script.localWords(2)),
                         ScriptArgWord::decode(script.localWords(3))},
                      script.localWords(0)});
    }
    EXPECT_EQ(script.localWords(15), 0);  // the record is gone
    terminate_script(rdram, script);
    return seen;
  }
};

TEST_F(SplinePathTest, PositionsFollowANaturalCubicSplineWithEachEasing) {
  std::mt19937 rng(5757);
  std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
  for (int round = 0; round < 40; ++round) {
    const int n = std::uniform_int_distribution<int>(3, 8)(rng);
    std::vector<P3> points;
    for (int i = 0; i < n; ++i)
      points.push_back(P3{std::round(coordinate(rng)), std::round(coordinate(rng)), std::round(coordinate(rng))});
    const int duration = std::uniform_int_distribution<int>(1, 12)(rng);
    const int easing = std::array<int, 4>{0, 1, 4, 10}[round % 4];
    const SplineModel model(points);
    const auto seen = follow(points, duration, easing);
    for (int e = 0; e <= duration; ++e) {
      const P3 want = model.at(eased(rdram, easing, e, duration));
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(seen[e].first[c], want[c], 0.05) << "round " << round << " step " << e << " axis " << c;
      EXPECT_EQ(seen[e].second, e < duration ? 1 : 0);
    }
    for (int c = 0; c < 3; ++c)  // the last step is the last point
      EXPECT_NEAR(seen[duration].first[c], points[n - 1][c], 2e-3);
  }
}

TEST_F(SplinePathTest, EdgeCases) {
  // Three equally spaced points on a line: the line itself at u = 0, 1/4, ... 1.
  const auto line = follow({{0, 0, 0}, {10, 20, -30}, {20, 40, -60}}, 4, 0);
  for (int e = 0; e <= 4; ++e) {
    EXPECT_NEAR(line[e].first[0], 5.0 * e, 2e-3);
    EXPECT_NEAR(line[e].first[1], 10.0 * e, 2e-3);
    EXPECT_NEAR(line[e].first[2], -15.0 * e, 2e-3);
  }
  // An unknown easing stays on the first point.
  const std::vector<P3> bent{{5, 1, 2}, {30, 9, -4}, {40, -3, 8}, {45, 0, 0}};
  for (const auto& [p, running] : follow(bent, 3, 2)) {
    EXPECT_NEAR(p[0], 5.0, 2e-3);
    EXPECT_NEAR(p[2], 2.0, 2e-3);
  }
  // The curve passes through every point at its parameter.
  lay_out(bent);
  const addr_t t = game_alloc(rdram, 16), s = game_alloc(rdram, 48), out = game_alloc(rdram, 12);
  spline_path_prepare(rdram, 4, t, kPoints, s);
  EXPECT_EQ(guest::load<float>(rdram, t), 0.0f);
  EXPECT_EQ(guest::load<float>(rdram, t + 12), 1.0f);
  for (int i = 0; i < 4; ++i) {
    spline_path_evaluate(rdram, guest::load<float>(rdram, t + 4 * i), out, 4, t, kPoints, s);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(guest::load<float>(rdram, out + 4 * c), bent[i][c], 1e-3) << i << " " << c;
  }
  // A coordinate of 0.01 keeps 1/64 of a unit in the fixed-point word.
  Bytecode code = bytecode(0x1000);
  lay_out({{0.01, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  code.op(op::CALL_NATIVE, ADDR(kStart), 2, ADDR(kPoints), 3, 0)
      .op(op::CALL_NATIVE, ADDR(kStep))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  EXPECT_EQ(script.localWords(1), -229999984);
  EXPECT_EQ(script.localWords(0), 1);
  // Fewer than two points: no path, and a step reports the end at once.
  Bytecode none = bytecode(0x2000);
  none.op(op::CALL_NATIVE, ADDR(kStart), 2, ADDR(kPoints), 1, 0)
      .op(op::ASSIGN, LW(0), 5)
      .op(op::CALL_NATIVE, ADDR(kStep))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance empty = start(none);
  frames(1);
  EXPECT_EQ(empty.localWords(15), 0);
  EXPECT_EQ(empty.localWords(0), 0);
}

}  // namespace
}  // namespace spline_paths_test
}  // namespace game::testing
