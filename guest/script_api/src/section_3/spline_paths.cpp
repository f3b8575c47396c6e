/*
 * Moves a script's point along a smooth curve through a list of 3D points, one position per step.
 * StartSplinePath allocates a path record with its arrays and has spline_path_prepare fill them;
 * the record's address, kept in a script local word, carries the path from then on. StepSplinePath
 * turns the elapsed steps into a progress value by the chosen easing, has spline_path_evaluate
 * find the position there and writes it back to local words. A path must be started before it is
 * stepped, and the step that reaches the duration frees it.
 */
#include "script_api/spline_paths.h"

#include "calls/boot_core.h"
#include "calls/script_api.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Local word 15 holds the path record's guest address, word 0 the running flag and words 1 to 3
// the position, so a script must leave these five alone while a path runs.
constexpr int32_t kPathWord = 15, kPathRunning = 0, kPathX = 1;
constexpr float kPi = 3.141592f;
enum SplineEasing : int32_t { kSplineLinear = 0, kSplineEaseIn = 1, kSplineEaseOut = 4, kSplineCosine = 10 };

// Element i of a float array, and axis c of entry i of an array of three floats.
guest::Field<float> at(guest::Rdram rdram, guest::addr_t array, int32_t i) {
  return {rdram, array + 4 * static_cast<guest::addr_t>(i)};
}
guest::Field<float> at3(guest::Rdram rdram, guest::addr_t array, int32_t i, int32_t c) {
  return {rdram, array + 12 * static_cast<guest::addr_t>(i) + 4 * static_cast<guest::addr_t>(c)};
}

}  // namespace

// A path of fewer than three points, or one for which the work arrays find no memory,
// has no inner coefficients: they stay 0 (straight segments).
void spline_path_prepare(guest::Rdram rdram, int32_t n, guest::addr_t t, guest::addr_t p, guest::addr_t s) {
  // Solves for a natural cubic spline: t receives each point's share of the summed chord length, s
  // a sixth of the second derivative at each point. With fewer than two points nothing is written
  // at all.
  if (n < 2)
    return;
  at(rdram, t, 0) = 0.0f;
  for (int32_t i = 1; i < n; ++i) {
    const float dx = at3(rdram, p, i, 0) - at3(rdram, p, i - 1, 0);
    const float dy = at3(rdram, p, i, 1) - at3(rdram, p, i - 1, 1);
    const float dz = at3(rdram, p, i, 2) - at3(rdram, p, i - 1, 2);
    at(rdram, t, i) = at(rdram, t, i - 1) + call::square_root_f(rdram, dx * dx + dy * dy + dz * dz);
  }
  // Going upward keeps the total in t[n - 1] intact until it is divided by itself last. Chords of
  // 3 and 1 give t = 0, 0.75, 1.
  for (int32_t i = 1; i < n; ++i)
    at(rdram, t, i) = at(rdram, t, i) / at(rdram, t, n - 1);
  // Cleared before the allocations, so that a failure there leaves usable coefficients. The first
  // and last entries keep this 0, which is the natural end condition.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c = 0; c < 3; ++c)
      at3(rdram, s, i, c) = 0.0f;
  const guest::addr_t h = call::game_alloc(rdram, 4 * static_cast<uint32_t>(n));
  const guest::addr_t d = call::game_alloc(rdram, 12 * static_cast<uint32_t>(n));
  if (h == 0 || d == 0) {
    call::game_free(rdram, h);
    call::game_free(rdram, d);
    return;
  }
  // h[i] becomes the width of segment i in t, and d[i + 1] the slope of that segment on each axis.
  for (int32_t i = 0; i < n - 1; ++i) {
    at(rdram, h, i) = at(rdram, t, i + 1) - at(rdram, t, i);
    for (int32_t c = 0; c < 3; ++c)
      at3(rdram, d, i + 1, c) = (at3(rdram, p, i + 1, c) - at3(rdram, p, i, c)) / at(rdram, h, i);
  }
  if (n >= 3) {
    for (int32_t c = 0; c < 3; ++c) {
      // The slope in d[1] is used here before the next statement puts the first pivot in its
      // place.
      at3(rdram, s, 1, c) = at3(rdram, d, 2, c) - at3(rdram, d, 1, c);
      at3(rdram, d, 1, c) = 2.0f * (at(rdram, t, 2) - at(rdram, t, 0));
    }
    // Forward elimination of the tridiagonal system. On reaching row i, d[i - 1] is already a
    // pivot while d[i] and d[i + 1] are still slopes, so rows must go upward and s[i] must be
    // computed before d[i] is overwritten.
    for (int32_t i = 2; i <= n - 2; ++i)
      for (int32_t c = 0; c < 3; ++c) {
        const float m = at(rdram, h, i - 1) / at3(rdram, d, i - 1, c);
        at3(rdram, s, i, c) = (at3(rdram, d, i + 1, c) - at3(rdram, d, i, c)) - m * at3(rdram, s, i - 1, c);
        at3(rdram, d, i, c) = 2.0f * (at(rdram, t, i + 1) - at(rdram, t, i - 1)) - m * at(rdram, h, i - 1);
      }
    // Back substitution starts at the last inner point and goes down, since each row needs the
    // solved entry above it.
    for (int32_t c = 0; c < 3; ++c)
      at3(rdram, s, n - 2, c) =
          (at3(rdram, s, n - 2, c) - at(rdram, h, n - 2) * at3(rdram, s, n - 1, c)) / at3(rdram, d, n - 2, c);
    for (int32_t i = n - 3; i >= 1; --i)
      for (int32_t c = 0; c < 3; ++c)
        at3(rdram, s, i, c) = (at3(rdram, s, i, c) - at(rdram, h, i) * at3(rdram, s, i + 1, c)) / at3(rdram, d, i, c);
  }
  call::game_free(rdram, h);
  call::game_free(rdram, d);
}
GUEST_FUNCTION(guest::kSection3, 0x802D4DAC, spline_path_prepare)

void spline_path_evaluate(guest::Rdram rdram, float u, guest::addr_t out, int32_t n, guest::addr_t t, guest::addr_t p,
                          guest::addr_t s) {
  // Binary search for the first t not below u. With t = 0, 0.25, 1 and u = 0.5, lo ends at 2 and k
  // is 1: d = 0.25 into a segment of width 0.75. Values of u outside 0 to 1 extend the first or
  // last segment.
  int32_t lo = 0, hi = n - 1;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (u > at(rdram, t, mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  const int32_t k = lo > 0 ? lo - 1 : 0;
  const float d = u - at(rdram, t, k);
  const float w = at(rdram, t, k + 1) - at(rdram, t, k);
  for (int32_t c = 0; c < 3; ++c) {
    const float p0 = at3(rdram, p, k, c), p1 = at3(rdram, p, k + 1, c);
    const float s0 = at3(rdram, s, k, c), s1 = at3(rdram, s, k + 1, c);
    // The cubic in nested form: d = 0 gives p0, and at d = w the s terms cancel and leave p1, so
    // neighbouring segments meet in their shared point.
    at(rdram, out, c) = p0 + d * ((p1 - p0) / w - (2.0f * s0 + s1) * w + d * (3.0f * s0 + (s1 - s0) * d / w));
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802D5270, spline_path_evaluate)

// (duration, points, count, easing). A path needs two points or more: with fewer, or
// without memory, no path is kept and the steps report it ended.
int32_t StartSplinePath(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t duration = args.next_int();
  const guest::addr_t points = args.next_address();
  const int32_t count = args.next_int();
  const int32_t easing = args.next_int();
  // Cleared first, so that each early return below leaves the script without a path.
  script.localWords(kPathWord) = 0;
  if (count < 2)
    return kScriptDoneGoOn;
  const SplinePath path(rdram, call::game_alloc(rdram, SplinePath::kSize));
  if (!path)
    return kScriptDoneGoOn;
  path.count() = count;
  path.parameters() = call::game_alloc(rdram, 4 * static_cast<uint32_t>(count));
  // Only the address is kept and each step reads through it, so the point array must stay in place
  // until the path ends.
  path.points() = points;
  path.coefficients() = call::game_alloc(rdram, 12 * static_cast<uint32_t>(count));
  if (path.parameters() == 0 || path.coefficients() == 0) {
    call::game_free(rdram, path.parameters());
    call::game_free(rdram, path.coefficients());
    call::game_free(rdram, path.address());
    return kScriptDoneGoOn;
  }
  // Published only once the record and both arrays exist.
  script.localWords(kPathWord) = static_cast<int32_t>(path.address());
  call::spline_path_prepare(rdram, count, path.parameters(), points, path.coefficients());
  path.elapsed() = 0;
  path.duration() = duration;
  path.easing() = easing;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5430, StartSplinePath)

int32_t StepSplinePath(guest::Rdram rdram, ScriptInstance script, bool) {
  const SplinePath path(rdram, static_cast<guest::addr_t>(script.localWords(kPathWord).get()));
  if (!path) {
    script.localWords(kPathRunning) = 0;
    return kScriptDoneGoOn;
  }
  // Elapsed runs from 0 to the duration inclusive: a duration of 30 takes 31 steps, 30 that report
  // running and a last one that reports the end.
  const int32_t e = path.elapsed(), n = path.duration();
  float u = 0.0f;
  // At e = 1 of n = 4 the progress is 0.25 linear, 0.0625 ease-in, 0.4375 ease-out and about 0.146
  // cosine. An easing not listed keeps u at 0, so the position stays on the first point for the
  // whole duration.
  switch (path.easing()) {
    case kSplineLinear:
      u = (1.0f / static_cast<float>(n)) * static_cast<float>(e);
      break;
    case kSplineEaseIn:
      u = static_cast<float>(e * e) * (1.0f / static_cast<float>(n * n));
      break;
    case kSplineEaseOut:
      u = 1.0f - static_cast<float>((n - e) * (n - e)) / static_cast<float>(n * n);
      break;
    case kSplineCosine:
      u = (1.0f - call::cosine_radians(rdram, (kPi / static_cast<float>(n)) * static_cast<float>(e))) * 0.5f;
      break;
    default:
      break;
  }
  // The evaluator writes through a guest address, so the result needs guest memory and not a host
  // array.
  guest::Frame frame(rdram);
  const guest::addr_t position = frame.bytes(12);
  call::spline_path_evaluate(rdram, u, position, path.count(), path.parameters(), path.points(), path.coefficients());
  // Scales by 1024 and adds the offset: 1.5 becomes 1536 - 230000000 = -229998464. Near that size
  // a float advances in steps of 16, so the position is kept to 1/64 of a unit.
  for (int32_t c = 0; c < 3; ++c)
    script.localWords(kPathX + c) = guest::trunc_w(at(rdram, position, c) * 1024.0f + -230000000.0f);
  if (e < n) {
    path.elapsed() = e + 1;
    script.localWords(kPathRunning) = 1;
  } else {
    call::game_free(rdram, path.parameters());
    call::game_free(rdram, path.coefficients());
    call::game_free(rdram, path.address());
    script.localWords(kPathRunning) = 0;
    script.localWords(kPathWord) = 0;  // a further step finds no path instead of a freed one
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5524, StepSplinePath)

}  // namespace game
