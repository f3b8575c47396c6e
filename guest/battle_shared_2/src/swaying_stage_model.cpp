// The swaying stage model, one shared source of the battle areas that carry it.

#include "battle_shared_2/swaying_stage_model.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace swaying_stage_model {

// Rocks a stage model about its z axis on a sine wave, one step per call. The first call allocates
// a state block, keeps its address in scratch word 0 and fills it. Every call that finds the block
// then advances the angle and rebuilds the model's transform from it. Each path returns
// kScriptBlocked, so the function never reports itself done.
constexpr float kFirstStep = 3.5f;
constexpr float kRoughPi = 3.14f, kHalfTurn = 180.0f;  // the game's factor, not pi
constexpr float kMostTilt = 20.0f, kLiftDivisor = 90.0f;

Model sway_model(guest::Rdram rdram, SwayModelState state) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, state.model_id()));
}

}  // namespace swaying_stage_model

int32_t SwayStageModel(guest::Rdram rdram, const SwayStageModelCopy& copy, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    const guest::addr_t made = call::game_alloc(rdram, SwayModelState::kSize);
    script.scratch(0) = made;
    // The zero stays in scratch word 0, so later calls stop at the null test below.
    if (made == 0)
      return kScriptBlocked;
    const SwayModelState state(rdram, made);
    state.model_id() = guest::load<int32_t>(rdram, copy.model_id);
    state.second_word() = guest::load<int32_t>(rdram, copy.second_word);
    swaying_stage_model::sway_model(rdram, state);
    state.pivot_x() = 0.0f;
    state.pivot_z() = 0.0f;
    state.angle_step() = swaying_stage_model::kFirstStep;
    state.angle() = 0.0f;
  }
  const SwayModelState state(rdram, script.scratch(0));
  if (state.is_null())
    return kScriptBlocked;
  state.angle() = state.angle() + state.angle_step();
  state.angle() = call::wrap_angle_360(rdram, state.angle());
  const float tilt =
      call::sine_radians(rdram, state.angle() * swaying_stage_model::kRoughPi / swaying_stage_model::kHalfTurn) *
      swaying_stage_model::kMostTilt;
  // The square keeps the lift at zero or above on both sides of the swing: a tilt of 20 or -20
  // gives 400 / 90, about 4.44.
  const float lift = tilt * tilt / swaying_stage_model::kLiftDivisor;
  const Model model = swaying_stage_model::sway_model(rdram, state);
  if (model.is_null())
    return kScriptBlocked;
  model.flags() |= kModelUserTransform | kModelTransformChanged;
  guest::Frame frame(rdram);
  const auto a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  // The pivot goes to the origin first so that the tilt turns about it; the second translation
  // puts it back and adds the lift.
  call::mtx_f_translate(rdram, a, -state.pivot_x(), 0.0f, -state.pivot_z());
  call::mtx_f_rotate_axis(rdram, b, tilt, 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, a, b, model.transform());
  call::mtx_f_translate(rdram, a, state.pivot_x(), lift, state.pivot_z());
  call::mtx_f_multiply(rdram, model.transform(), a, model.transform());
  return kScriptBlocked;
}

}  // namespace game
