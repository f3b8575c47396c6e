// Room flo_14's deforming models (the pulse and the wobble) and its partner flag keeping.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/flo_14_deforming_models.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace flo_14_models {

// Draws two deforming models and lets a script put the partner NPC's flags aside. The pulse
// rewrites vertices one by one: it reads the source list, writes the copy, appends a call to a
// display list for it and then advances a phase. The wobble leaves vertices alone and multiplies a
// changing matrix into the modelview before its list. Both keep their progress in room data, so
// the motion advances with the build calls. The two script functions form a pair: flags are saved
// to context word 0 first and restored from it later.
constexpr int32_t kPulseCopy = 1, kWobbleCopy = 0;
constexpr int16_t kPulseReach = 600;  // vertices with a greater x stay as they are
// The pulse scales about (616, 44, 113) and moves along (-48, 25, -87).
constexpr float kCentreX = 616.0f, kCentreY = 44.0f, kCentreZ = 113.0f;
constexpr float kShiftX = 48.0f, kShiftY = 25.0f, kShiftZ = -87.0f;
constexpr int32_t kPeak = 90, kTurn = 360, kSlowStep = 5, kFastStep = 20, kFastBelow = -90;
constexpr int32_t kWindowFirst = 141, kWindowLast = 259;
constexpr int32_t kPartnerNpc = -4;
constexpr int32_t kHoldFlag = ScriptArgWord::variable(VarSpace::SaveFlagsB, 36).word;
constexpr uint32_t kMatrixMultiplyModelview = 0xDA380001;

// An instance at address 0, passed where the variable belongs to no particular script, such as a
// save flag or a context word.
ScriptInstance no_script(guest::Rdram rdram) { return ScriptInstance(rdram, 0); }

// Scales v about centre, adds the shift and drops the fraction toward zero. With v 516, centre
// 616, k 1.5 and no shift the result is -100 * 1.5 + 616 = 466.
int16_t pulsed(int16_t v, float centre, float k, float shift) {
  return static_cast<int16_t>(guest::trunc_w((static_cast<float>(v) - centre) * k + centre + shift));
}

void step_phase(guest::Rdram rdram) {
  int32_t phase = data::flo_14_pulse_phase(rdram);
  if (call::evt_resolve_int(rdram, no_script(rdram), kHoldFlag) != 0) {
    // To the peak the short way (from below), and held there.
    if (phase > kPeak)
      phase -= kTurn;
    // A phase of 200 has become -160 here; it goes to -140, -120, -100 and -80 by fast steps, then
    // on by 5 to 90.
    phase += phase < kFastBelow ? kFastStep : kSlowStep;
    if (phase >= kPeak)
      phase = kPeak;
  } else {
    // Tested before the step and written only in this branch, so while the flag holds the pulse
    // the window keeps its last value.
    data::flo_14_pulse_window(rdram) = (phase >= kWindowFirst && phase <= kWindowLast) ? 1 : 0;
    phase += kSlowStep;
  }
  if (phase >= kTurn)
    phase -= kTurn;
  data::flo_14_pulse_phase(rdram) = phase;
}

// sin(angle) * amplitude (+ diagonal), in double and rounded to float.
float wave(guest::Rdram rdram, float sine, bool diagonal) {
  const double v = static_cast<double>(sine) * data::flo_14_wobble_amplitude(rdram);
  return static_cast<float>(diagonal ? v + data::flo_14_wobble_diagonal(rdram) : v);
}

}  // namespace flo_14_models

void flo_14_build_pulsing_gfx(guest::Rdram rdram, int32_t) {
  using namespace flo_14_models;
  const VertexCopyView vertices = get_vertex_copy(rdram, kPulseCopy);
  const ListVertex from(rdram, vertices.source), to(rdram, vertices.copy);
  for (int32_t i = 0; i < vertices.count; ++i) {
    const ListVertex v = from.at(i), w = to.at(i);
    if (v.x() > kPulseReach)
      continue;
    const float degrees = static_cast<float>(data::flo_14_pulse_phase(rdram).get()) / 180.0f;
    const float theta = static_cast<float>(static_cast<double>(degrees) * data::flo_14_phase_to_radians(rdram));
    const double sn = call::sine_radians(rdram, theta);
    const float k = static_cast<float>(sn * data::flo_14_pulse_scale(rdram) + data::flo_14_pulse_base(rdram));
    // This is shift * (1 - sine): at a sine of 1 the movement is gone and only the scaling is
    // left.
    const float d = static_cast<float>(data::flo_14_pulse_shift(rdram) - sn * data::flo_14_pulse_shift(rdram));
    w.x() = pulsed(v.x(), kCentreX, k, -(d * kShiftX));
    w.y() = pulsed(v.y(), kCentreY, k, d * kShiftY);
    w.z() = pulsed(v.z(), kCentreZ, k, d * kShiftZ);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kPulseCopy)));
  // The phase moves after the loop, so one build uses the same phase for all its vertices.
  step_phase(rdram);
}
GUEST_FUNCTION(kFlo14Section, 0x802407D4, flo_14_build_pulsing_gfx)

void flo_14_build_wobble_gfx(guest::Rdram rdram, int32_t) {
  using namespace flo_14_models;
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_f_identity(rdram, m);
  const float t = data::flo_14_wobble_time(rdram);
  const auto sine = [&](float a) { return call::sine_radians(rdram, a); };
  const auto cosine = [&](float a) { return call::cosine_radians(rdram, a); };
  // Different divisors keep the nine entries out of step. At t = 0 entry (0, 0) is just the
  // diagonal constant, (0, 1) is 0 and (0, 2) is the full amplitude. The fourth row and column
  // stay identity, so nothing is translated.
  m.m(0, 0) = wave(rdram, sine(t / 11.0f), true);
  m.m(0, 1) = wave(rdram, sine(t / 12.0f), false);
  m.m(0, 2) = wave(rdram, cosine(t / 13.0f), false);
  m.m(1, 1) = wave(rdram, sine(t / 7.0f + 1.0f), true);
  m.m(1, 0) = wave(rdram, sine(t / 14.0f), false);
  m.m(1, 2) = wave(rdram, cosine(t / 15.0f), false);
  m.m(2, 2) = wave(rdram, sine(t * 0.25f + 2.0f), true);
  m.m(2, 0) = wave(rdram, sine(t * 0.0625f), false);
  m.m(2, 1) = wave(rdram, cosine(t / 17.0f), false);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  // The matrix command has to precede the list call for the model to be drawn through it.
  gfx_append(rdram, gbi::Command{kMatrixMultiplyModelview, slot});
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kWobbleCopy)));
  data::flo_14_wobble_time(rdram) = t + 1.0f;
}
GUEST_FUNCTION(kFlo14Section, 0x80240504, flo_14_build_wobble_gfx)

int32_t flo_14_SaveNpcFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace flo_14_models;
  const int32_t partner_out = player_stats(rdram).current_partner() != 0 ? 1 : 0;
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 14).word, partner_out);
  if (partner_out != 0)
    call::evt_store_int(rdram, no_script(rdram), ScriptArgWord::variable(VarSpace::ContextWords, 0).word,
                        static_cast<int32_t>(call::find_npc_by_id(rdram, kPartnerNpc).flags().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFlo14Section, 0x802403D4, flo_14_SaveNpcFlags)

int32_t flo_14_RestoreNpcFlags(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace flo_14_models;
  const int32_t flags =
      call::evt_resolve_int(rdram, no_script(rdram), ScriptArgWord::variable(VarSpace::ContextWords, 0).word);
  // Local word 14 is not consulted here: context word 0 holds the partner's flags only if the save
  // ran with a partner out.
  call::find_npc_by_id(rdram, kPartnerNpc).flags() = static_cast<uint32_t>(flags);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFlo14Section, 0x8024042C, flo_14_RestoreNpcFlags)

}  // namespace game
