// Curve sampling through the script API's spline paths, and the curves' draw callback.

#include "room_shared_9/curve_paths.h"

#include <array>

#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/render_queue.h"
#include "game_data/script_instance.h"
#include "guest/frame.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

constexpr int32_t kRunningWord = 0, kFirstAxisWord = 1;
constexpr int32_t kLinearEasing = 0;
constexpr int32_t kCurveRenderMode = 1, kCurveDistance = 10;

// The step's position, from local words 1 to 3, into output point `point`.
void keep_position(guest::Rdram rdram, ScriptInstance script, CurvePath path, int32_t point) {
  if (point >= CurvePath::kOutputPoints)
    return;
  for (int32_t c = 0; c < 3; ++c) {
    const int32_t word = ScriptArgWord::variable(VarSpace::LocalWords, kFirstAxisWord + c).word;
    path.output(3 * point + c) = call::evt_resolve_float(rdram, script, word);
  }
}

}  // namespace

void sample_spline_path_3x(guest::Rdram rdram, const guest::NoCopyValues&, CurvePath path) {
  guest::Frame frame(rdram);
  const ScriptInstance script = frame.alloc<ScriptInstance>();
  const int32_t count = path.control_count();
  // A walk of D steps keeps D + 1 positions, its first and its last on the ends of the
  // path: 3N points from the first control point to the last take 3N - 1 steps.
  const int32_t steps = 3 * count - 1;
  const std::array<int32_t, 4> arguments = {steps, static_cast<int32_t>(path.address()), count, kLinearEasing};
  const guest::addr_t list = frame.bytes(4 * static_cast<uint32_t>(arguments.size()));
  for (size_t i = 0; i < arguments.size(); ++i)
    guest::store<int32_t>(rdram, list + 4 * static_cast<guest::addr_t>(i), arguments[i]);
  script.argPointer() = list;
  call::StartSplinePath(rdram, script, true);
  call::StepSplinePath(rdram, script, true);
  keep_position(rdram, script, path, 0);
  int32_t last = 0;
  // The walk runs to its end, which frees the path, even past the points the record holds
  // (more control points than it has room for).
  while (script.localWords(kRunningWord) != 0) {
    ++last;
    call::StepSplinePath(rdram, script, true);
    keep_position(rdram, script, path, last);
  }
  path.output_count() = last + 1 < CurvePath::kOutputPoints ? last + 1 : CurvePath::kOutputPoints;
}

void queue_curve_draw_task(guest::Rdram rdram, const CurveDrawCopy& copy) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = kCurveRenderMode;
  request.distance() = kCurveDistance;
  request.argument() = 0;
  request.draw_function() = copy.draw_routine;
  call::render_queue_push(rdram, request);
}

}  // namespace game
