// Room nok_s439's hanging strip and its script functions.

#include <bit>

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "room_unique_1/nok_s439.h"
#include "script_interpreter/native.h"

namespace game {

namespace nok_s439_motion {

// Moves and draws a strip of 16 links that hangs from an anchor and turns by the same bend at each
// link. Scripts set the anchor and targets in one shared state record; each draw advances length
// and bend, chains the link matrices and stores the lower end, where up to two NPCs ride. The
// remaining script functions serve the room's tables, slot scripts and flag.
constexpr int32_t kLinks = 16;
// Three float steps below the nearest float to pi (0x40490FDB), so a library constant would shift
// the lower end slightly.
const float kPi = std::bit_cast<float>(0x40490FD8u);  // as the room keeps it

// The length's new value with its soft stop against the target.
void soft_stop(HangingStripState s, float next) {
  if (next > s.length_target()) {
    s.length() = next;
    // Half the overshoot comes off the velocity: with target 100 and next 104, the length becomes
    // 104 and the velocity drops by 2.
    s.length_velocity() = s.length_velocity() + (s.length_target() - next) * 0.5f;
  } else {
    s.length() = next;
  }
}

// A tenth of the gap pulls on the bend: target 20, bend 10, velocity 1 and damping 0.5 give (1 +
// 1) * 0.5 = 1.
float damped_bend_velocity(HangingStripState s, double damping) {
  return static_cast<float>(static_cast<double>((s.bend_target() - s.bend()) / 10.0f + s.bend_velocity()) * damping);
}

// Zero move_frames lets the strip spring freely; otherwise it follows a timed move's fixed steps.
// A move still updates both velocities, so the spring carries on from them afterwards.
void step(guest::Rdram rdram, HangingStripState s) {
  s.length_velocity() = static_cast<float>(static_cast<double>(s.length_velocity()) + data::nok_s439_length_pull(rdram));
  if (s.move_frames() == 0.0f) {
    soft_stop(s, s.length() + s.length_velocity());
    s.bend_velocity() = damped_bend_velocity(s, data::nok_s439_spring_damping(rdram));
    s.bend() = s.bend() + s.bend_velocity();
  } else {
    soft_stop(s, s.length() + s.length_step());
    s.bend_velocity() = damped_bend_velocity(s, data::nok_s439_move_damping(rdram));
    s.move_elapsed() = s.move_elapsed() + 1.0f;
    s.bend() = s.bend() + s.bend_step();
    if (s.move_elapsed() >= s.move_frames())
      s.move_frames() = 0.0f;
  }
  // Halved after use, so under a steady pull g, short of the target, the velocity added settles at
  // 2g.
  s.length_velocity() = static_cast<float>(static_cast<double>(s.length_velocity()) * 0.5);
}

guest::addr_t link_matrix(guest::Rdram rdram, auto&& fill) {
  const FixedMatrix slot(rdram, take_matrix_slot(rdram));
  fill(slot);
  return gfx_physical(slot.address());
}

}  // namespace nok_s439_motion

void nok_s439_draw_hanging_strip(guest::Rdram rdram) {
  using namespace nok_s439_motion;
  const HangingStripState s = nok_s439_strip(rdram);
  step(rdram, s);
  gfx_append(rdram, gbi::call_list(data::kNokS439StripList));
  const float ax = s.anchor(0), ay = s.anchor(1), az = s.anchor(2);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad,
                                link_matrix(rdram, [&](FixedMatrix m) { call::mtx_translate(rdram, m, ax, ay, az); })));
  const float length = s.length(), bend = s.bend();
  float x = ax, y = ay;
  for (int32_t i = 0; i < kLinks; ++i) {
    // A quad's first two vertices load under the previous link's matrix and its last two under the
    // new one. Link 0 only places the start, so 16 links give 15 quads.
    if (i >= 1)
      gfx_append(rdram, gbi::vertex(data::kNokS439StripVertices, 2, 0));
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, link_matrix(rdram, [&](FixedMatrix m) {
                                    call::mtx_rotate_euler(rdram, m, 0.0f, 0.0f, bend, 1.0f, 0.0f, -length, 0.0f);
                                  })));
    if (i >= 1) {
      gfx_append(rdram, gbi::vertex(data::kNokS439StripVertices, 2, 2));
      gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {2, 3, 1}));
    }
    // Link i is turned by i times the bend, so link 0 drops straight down. With length 10 and bend
    // 90, link 1 adds 10 to x and link 2 raises y by 10.
    const float theta = static_cast<float>(i) * bend / 180.0f * kPi;
    x = x + length * call::sine_radians(rdram, theta);
    y = y - length * call::cosine_radians(rdram, theta);
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
  s.lower_end(0) = x;
  s.lower_end(1) = y;
  s.lower_end(2) = az;
  const float rides[2] = {6.0f, 3.0f};  // in front of the strip
  for (int32_t k = 0; k < 2; ++k)
    if (const NpcRecord rider(rdram, s.riders(k)); !rider.is_null())
      rider.pos().set(x, y - 4.0f, az + rides[k]);
}
GUEST_FUNCTION(kNokS439Section, 0x80240814, nok_s439_draw_hanging_strip)

int32_t nok_s439_SetStripAnchor(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const HangingStripState s = nok_s439_strip(rdram);
  s.anchor(0) = static_cast<float>(x);
  // The draw lowers riders by the same 4, so at length 0 a rider's y equals the script's y.
  s.anchor(1) = static_cast<float>(y) + 4.0f;
  s.anchor(2) = static_cast<float>(z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x80240314, nok_s439_SetStripAnchor)

int32_t nok_s439_SetStripTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t a = args.next_int(), b = args.next_int(), c = args.next_int();
  const HangingStripState s = nok_s439_strip(rdram);
  // Both are given in sixteenths, but the bend's integer division drops the fraction: 40 gives
  // length 2.5 and bend 2.
  const float length = static_cast<float>(a) * 0.0625f, bend = static_cast<float>(b / 16);
  s.move_elapsed() = 0.0f;
  s.bend_target() = bend;
  s.move_frames() = static_cast<float>(c);
  s.length_target() = length;
  if (c > 0) {
    s.length_step() = (length - s.length()) / static_cast<float>(c);
    s.bend_step() = (bend - s.bend()) / static_cast<float>(c);
  } else if (c < 0) {
    s.length() = length;
    s.bend() = bend;
    // The negative count was stored above; left there, the next step would apply the old move's
    // steps once before clearing it.
    s.move_frames() = 0.0f;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x802403C0, nok_s439_SetStripTarget)

int32_t nok_s439_ResetStrip(guest::Rdram rdram, ScriptInstance, bool) {
  const HangingStripState s = nok_s439_strip(rdram);
  for (uint32_t offset = 0x00; offset <= 0x20; offset += 4)
    guest::store<uint32_t>(rdram, s.address() + offset, 0);
  for (uint32_t offset = 0x30; offset <= 0x44; offset += 4)  // the lower end's words stay
    guest::store<uint32_t>(rdram, s.address() + offset, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x802404D0, nok_s439_ResetStrip)

int32_t nok_s439_GetTableTriple(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const guest::addr_t row = data::kNokS439Triples + 12 * static_cast<uint32_t>(args.next_int());
  for (uint32_t k = 0; k < 3; ++k)
    args.next_var().set_int(guest::load<int32_t>(rdram, row + 4 * k));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x80240574, nok_s439_GetTableTriple)

int32_t nok_s439_FoldIndexMod6(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Folds the index into 0, 1, 2, 3, 2, 1 and round again: 10 leaves 4, which becomes 2. A
  // negative index keeps its sign, so -1 gives -1.
  int32_t r = args.next_int() % 6;
  if (r > 3)
    r = 6 - r;
  args.next_var().set_int(r);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x80240630, nok_s439_FoldIndexMod6)

int32_t nok_s439_RestartSlotScript(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t n = args.next_int(), kind = args.next_int();
  if (n < 0)
    return kScriptDoneGoOn;  // no slot: callers count from 0
  // Local words 6 to 9 hold the script ids of slots 0 to 3. For n = 10 the slot is 2, its id is in
  // word 8, and the new script gets 78.
  const int32_t r = n % 6, slot = r < 4 ? r : 6 - r;
  const int32_t id = script.localWords(6 + slot);
  if (call::is_script_id_live(rdram, id) != 0)
    call::stop_scripts_with_id(rdram, id);
  const ScriptInstance started =
      call::launch_script(rdram, kind == 1 ? data::kNokS439SlotScriptB : data::kNokS439SlotScript, 1, 0);
  script.localWords(6 + slot) = started.scriptId();
  started.localWords(0) = 76 + slot;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x802406C4, nok_s439_RestartSlotScript)

int32_t nok_s439_WaitForRoomFlag(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // Clearing on the first call discards an earlier signal, so that call blocks and the flag must
  // be set afresh.
  if (isInitialCall)
    data::nok_s439_flag(rdram) = 0;
  return data::nok_s439_flag(rdram) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kNokS439Section, 0x80240E4C, nok_s439_WaitForRoomFlag)

}  // namespace game
