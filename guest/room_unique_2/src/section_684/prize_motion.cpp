// Room mgm_x684's prize entries and their motion, driven a step a call by the scripts.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "guest/arith.h"
#include "room_unique_2/mgm_x684.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mgm_x684_prizes {

// Carries a won prize through three phases, a rise from its spot, a short wait and a flight to its
// tray or to a fixed point. Each phase has a start native that zeroes the counter and sets the
// duration, and a step native that advances the entry once a call and reports in local variable 3
// whether it has finished. The start, end and current values stay in the prize entry, and a getter
// copies the current ones out for the script. mgm_x684_OpenEntity must have assigned the prize
// first, since the rise needs its origin spot and the flight its tray.
constexpr int32_t kRiseFrames = 5, kWaitFrames = 10;
constexpr int32_t kResetKind = 3, kParkedState = 9;
constexpr float kTrayDepth = 110.0f;
constexpr int32_t kEaseOut = 4, kLinear = 0;
constexpr int kDoneVar = 3;

int32_t local_word(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// The entry named by the script's first argument.
MgmX684Prize entry(guest::Rdram rdram, ScriptInstance script) {
  // The index counts prize entries, not spots; the spot a prize came from is in its origin field.
  const int32_t n = ScriptArgs(script).next_int();
  return mgm_x684_record_of(call::find_enemy_by_npc_id(rdram, 0)).prize(n);
}
// Evaluates at the counter as it stands, so whether a step raises the counter before or after this
// call decides if the end value is reached.
float lerp(guest::Rdram rdram, int32_t easing, float from, float to, const MgmX684Prize& p) {
  return call::update_lerp(rdram, easing, from, to, p.counter(), p.duration());
}
void report_done(guest::Rdram rdram, ScriptInstance script, const MgmX684Prize& p) {
  // Variable 3 is also where mgm_x684_GetPrizeInfo puts the tray, so a script must use the tray
  // before its first step call overwrites it.
  call::evt_store_int(rdram, script, local_word(kDoneVar), p.counter() >= p.duration() ? 1 : 0);
}
// The vector is a view of fields in the entry, so setting it here changes the prize even though it
// is passed by value. The tray must be a real index, not the -1 that a reset prize holds.
void place_at_tray(guest::Rdram rdram, Vec3f at, int32_t tray) {
  at.set(data::mgm_x684_tray_x(rdram, tray), data::mgm_x684_tray_y(rdram, tray), kTrayDepth);
}

}  // namespace mgm_x684_prizes

int32_t mgm_x684_GetPrizeInfo(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // The order fixes the script's variables: state in 0, id in 1, kind in 2, tray in 3.
  const int32_t values[4] = {p.state(), p.id(), p.kind(), p.tray()};
  for (int i = 0; i < 4; ++i)
    call::evt_store_int(rdram, script, local_word(i), values[i]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x8024045C, mgm_x684_GetPrizeInfo)

int32_t mgm_x684_SetPrizeState(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The arguments are taken in separate statements because each read moves on to the next one:
  // entry first, then state.
  const int32_t n = args.next_int();
  const int32_t state = args.next_int();
  mgm_x684_record_of(call::find_enemy_by_npc_id(rdram, 0)).prize(n).state() = state;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x8024050C, mgm_x684_SetPrizeState)

int32_t mgm_x684_StartPrizeRise(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  p.counter() = 0;
  p.duration() = kRiseFrames;
  // The spot whose entity was opened, which need not have the same number as this entry.
  const int32_t b = p.origin();
  const float x = data::mgm_x684_spot_x(rdram, b);
  const float y = static_cast<float>(data::mgm_x684_spot_y(rdram, b)) + 15.0f;
  const auto z = static_cast<float>(data::mgm_x684_spot_z(rdram, b) + 12);
  p.pos().set(x, y, z);
  p.start().set(x, y, z);
  // Only y differs between start and end, so the prize goes straight up.
  p.end().set(x, static_cast<float>(static_cast<double>(y) + data::mgm_x684_prize_rise(rdram)), z);
  p.spin() = 0.0f;
  p.scale() = 1.0f;
  p.start_scale() = 1.0f;
  // The prize grows to twice its size during the rise.
  p.end_scale() = 2.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x8024058C, mgm_x684_StartPrizeRise)

int32_t mgm_x684_StepPrizeRise(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // The counter is raised after the values are computed, so the five steps use 0 to 4 of 5. The
  // scale runs 1.0, 1.2, 1.4, 1.6, 1.8, and the step that reports done leaves the prize just short
  // of its end; the flight starts from wherever that is.
  p.pos().x() = lerp(rdram, kEaseOut, p.start().x(), p.end().x(), p);
  p.pos().y() = lerp(rdram, kEaseOut, p.start().y(), p.end().y(), p);
  p.pos().z() = lerp(rdram, kEaseOut, p.start().z(), p.end().z(), p);
  p.scale() = lerp(rdram, kLinear, p.start_scale(), p.end_scale(), p);
  p.counter() = p.counter() + 1;
  report_done(rdram, script, p);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x802406C4, mgm_x684_StepPrizeRise)

int32_t mgm_x684_StartPrizeWait(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // Position and scale are left alone, so the prize hangs where the rise left it; the tenth step
  // reports done.
  p.counter() = 0;
  p.duration() = kWaitFrames;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x802407E4, mgm_x684_StartPrizeWait)

int32_t mgm_x684_StepPrizeWait(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  p.counter() = p.counter() + 1;
  report_done(rdram, script, p);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x8024084C, mgm_x684_StepPrizeWait)

int32_t mgm_x684_StartPrizeFlight(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // Starting from the current position and scale, not from the planned end of the rise, avoids a
  // jump.
  p.start().set(p.pos());
  p.counter() = 0;
  p.spin() = 0.0f;
  p.start_spin() = 0.0f;
  p.start_scale() = p.scale().get();
  // A prize of the reset kind flies to one fixed point in front, turns twice and grows to four
  // times its size. The others go to their tray with one turn and return to normal size.
  const bool reset = p.kind() == kResetKind;
  if (reset) {
    p.end().set(0.0f, 100.0f, 120.0f);
    p.end_spin() = 720.0f;
    p.end_scale() = 4.0f;
  } else {
    place_at_tray(rdram, p.end(), p.tray());
    p.end_spin() = 360.0f;
    p.end_scale() = 1.0f;
  }
  const double d = call::spatial_distance(rdram, p.start().x(), p.start().y(), p.start().z(), p.end().x(),
                                          p.end().y(), p.end().z());
  // The duration follows the distance, about 5 units a step for the reset kind and 8 for the
  // others, rounded by adding a half and truncating. A distance of 100 gives 20 steps or 13.
  p.duration() = guest::trunc_w(reset ? d / 5.0 + 0.5 : d * 0.125 + 0.5);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x802408EC, mgm_x684_StartPrizeFlight)

int32_t mgm_x684_StepPrizeFlight(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // Raised before the values are computed, unlike in the rise, so the step that reports done puts
  // the prize exactly on its end point.
  p.counter() = p.counter() + 1;
  p.pos().x() = lerp(rdram, kEaseOut, p.start().x(), p.end().x(), p);
  p.pos().y() = lerp(rdram, kEaseOut, p.start().y(), p.end().y(), p);
  // z moves evenly while x and y slow down toward the end, which bends the path.
  p.pos().z() = lerp(rdram, kLinear, p.start().z(), p.end().z(), p);
  p.spin() = lerp(rdram, kLinear, p.start_spin(), p.end_spin(), p);
  p.scale() = lerp(rdram, kLinear, p.start_scale(), p.end_scale(), p);
  report_done(rdram, script, p);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240AAC, mgm_x684_StepPrizeFlight)

int32_t mgm_x684_ClearPrizeSpin(guest::Rdram rdram, ScriptInstance script, bool) {
  // A flight ends with the spin at 360 or 720, whole turns, so going back to 0 keeps the same
  // facing.
  mgm_x684_prizes::entry(rdram, script).spin() = 0.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240BF4, mgm_x684_ClearPrizeSpin)

int32_t mgm_x684_ParkResetPrize(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684GameRecord g = mgm_x684_record_of(call::find_enemy_by_npc_id(rdram, 0));
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    const MgmX684Prize p = g.prize(k);
    // Takes the first entry of the reset kind that a script has put in state 9. With none, the
    // script's variables keep their old values.
    if (p.kind() != kResetKind || p.state() != kParkedState)
      continue;
    place_at_tray(rdram, p.pos(), p.tray());
    // The same variables as the two getters use, 1 for the id and 5 to 7 for the position, so the
    // script can place the item the same way.
    call::evt_store_int(rdram, script, local_word(1), p.id());
    call::evt_store_float(rdram, script, local_word(5), p.pos().x());
    call::evt_store_float(rdram, script, local_word(6), p.pos().y());
    call::evt_store_float(rdram, script, local_word(7), p.pos().z());
    break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240DB8, mgm_x684_ParkResetPrize)

int32_t mgm_x684_GetPrizeTransform(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_x684_prizes;
  const MgmX684Prize p = entry(rdram, script);
  // Goes to local variables 5 to 9, clear of the done flag in 3.
  const float values[5] = {p.pos().x(), p.pos().y(), p.pos().z(), p.spin(), p.scale()};
  for (int i = 0; i < 5; ++i)
    call::evt_store_float(rdram, script, local_word(5 + i), values[i]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgmX684Section, 0x80240ECC, mgm_x684_GetPrizeTransform)

}  // namespace game
