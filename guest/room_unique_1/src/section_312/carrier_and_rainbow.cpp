// Room mac_05's carrier NPC, its riders, its effects and the rainbow model.

#include "room_unique_1/mac_05.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/list_vertex.h"
#include "game_data/player_record.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Moves one NPC, the carrier, along two scripted journeys, holds the player or another NPC on it,
// and draws a model whose colours run through the rainbow. The seat worked out here from the
// carrier's position and yaw feeds both keep_beside_carrier, which puts a rider there on every
// call, and the script query that hands out the same point. With radius 55, yaw 0 puts the seat at
// x + 30, y + 50, z + 55, while yaw 270 puts it at x + 85 with z unchanged. Riding and moving keep
// their progress in the calling script's scratch words, which the initial call must fill.
CarrierSeat carrier_seat(guest::Rdram rdram, NpcRecord carrier, float radius) {
  const float a = carrier.yaw();
  return {carrier.pos().x() + 30.0f + radius * call::sine_degrees(rdram, -a), carrier.pos().y() + 50.0f,
          carrier.pos().z() + radius * call::cosine_degrees(rdram, -a)};
}

namespace mac_05_carrier {

constexpr int32_t kCarrier = 0, kRider = -4, kPassenger = 1, kLowNpc = 4;
constexpr uint32_t kPlacedFlag = 0x10000;
constexpr uint32_t kCarrierWalk = 0x00B60001;
constexpr float kStep = 3.0f;
// Room flag 1, which lets the first journey go on from its wait.
constexpr int32_t kGoFlag = ScriptArgWord::variable(VarSpace::ContextFlags, 1).word;
static_assert(kGoFlag == -89999999);
constexpr int32_t kRainbowCopy = 3;

// The radii are indexed by mode: the player's, the rider's and the passenger's. The null lift
// means that the player sits at plain seat height in this room.
constexpr CarrierRide kRide{{55.0f, 85.0f, 25.0f}, kPassenger, nullptr};

float seat_radius(int32_t mode) { return mode >= 0 && mode <= 2 ? kRide.radii[mode] : kRide.radii[2]; }

// Puts an NPC on the seat, its previous position with it, and marks it placed.
void seat_npc(NpcRecord npc, const CarrierSeat& seat) {
  npc.pos().set(seat.x, seat.y, seat.z);
  npc.previous_pos().set(seat.x, seat.y, seat.z);
  npc.flags() |= kPlacedFlag;
}

// The route picks 0 or 10 as the first state. Each walk hands over to the state after it, and that
// second state ends the journey.
enum Journey : int32_t { kEastWalk = 0, kEastWait = 1, kWestWalk = 10, kWestTurn = 11 };

// Counts the timer down; true when its old value was 1 or less.
bool timer_expired(ScriptInstance script) {
  // A timer set to 90 gives true on the 90th call, when the old value is 1, so a state that tests
  // it once per call lasts exactly 90 calls.
  const auto old = static_cast<int32_t>(script.scratch(1));
  script.scratch(1) = static_cast<uint32_t>(old - 1);
  return old <= 1;
}

}  // namespace mac_05_carrier

int32_t mac_05_clear_status_word(guest::Rdram rdram) {
  game_status(rdram).entry_walk_length() = 0.0f;
  return 0;
}
GUEST_FUNCTION(kMac05Section, 0x8024047C, mac_05_clear_status_word)

int32_t mac_05_func_80242A90_854C00(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_05_carrier;
  ScriptArgs args(script);
  const int32_t u = args.next_int();
  // The outputs are read raw because they name the script variables that the stores below write
  // to, so their current values don't matter.
  const int32_t out_x = args.next_raw(), out_y = args.next_raw(), out_z = args.next_raw();
  const NpcRecord carrier = call::find_npc_by_id_or_null(rdram, kCarrier);
  // This point answers for any mode outside 0 to 4. Modes 0 to 2 give the live seat, and 3 and 4
  // give fixed points.
  CarrierSeat p{-295.0f, -10.0f, 420.0f};
  if (u >= 0 && u <= 2)
    p = carrier_seat(rdram, carrier, seat_radius(u));
  else if (u == 3)
    p = {-295.0f, -10.0f, 400.0f};
  else if (u == 4)
    p = {-285.0f, -10.0f, 380.0f};
  call::evt_store_float(rdram, script, out_x, p.x);
  call::evt_store_float(rdram, script, out_y, p.y);
  call::evt_store_float(rdram, script, out_z, p.z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac05Section, 0x80242A90, mac_05_func_80242A90_854C00)

int32_t keep_beside_carrier(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, const CarrierRide& ride) {
  using namespace mac_05_carrier;
  // Arguments are read on the initial call only. Later calls work from the mode in scratch word 0
  // and the radius in word 1.
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t mode = args.next_int();
    script.scratch(0) = static_cast<uint32_t>(mode);
    const float radius = mode >= 0 && mode <= 2 ? ride.radii[mode] : ride.radii[2];  // any other mode: 2's
    // The radius is kept as a whole number, so a fraction would be lost: 55.0 stays 55, but 55.5
    // would also become 55.
    script.scratch(1) = static_cast<uint32_t>(static_cast<int32_t>(radius));
  }
  const NpcRecord carrier = call::find_npc_by_id_or_null(rdram, kCarrier);
  // The seat is worked out afresh on each call, so the rider follows both the movement and the
  // turning of the carrier.
  const CarrierSeat seat = carrier_seat(rdram, carrier, static_cast<float>(static_cast<int32_t>(script.scratch(1))));
  switch (static_cast<int32_t>(script.scratch(0))) {
    case 1: {
      const NpcRecord rider = call::find_npc_by_id_or_null(rdram, kRider);
      // A missing rider is the one case that finishes. Otherwise the function stays blocked and
      // goes on seating until the script itself is stopped.
      if (!rider)
        return kScriptDoneGoOn;
      seat_npc(rider, seat);
      break;
    }
    case 0: {
      const PlayerRecord player = player_record(rdram);
      player.pos_x() = seat.x;
      // The lift raises the player alone. The carrier's own height and the seats of the two NPC
      // modes don't include it.
      player.pos_y() = ride.lift != nullptr ? seat.y + (*ride.lift)(rdram) : seat.y;
      player.pos_z() = seat.z;
      // With the player aboard, the carrier's previous position is also brought level with its
      // present one and the carrier is marked placed, as seat_npc does for a seated NPC.
      carrier.previous_pos().set(carrier.pos().x(), carrier.pos().y(), carrier.pos().z());
      carrier.flags() |= kPlacedFlag;
      break;
    }
    case 2:
      seat_npc(call::find_npc_by_id_or_null(rdram, ride.passenger), seat);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}

int32_t mac_05_KeepBesideNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return keep_beside_carrier(rdram, script, isInitialCall, mac_05_carrier::kRide);
}
GUEST_SCRIPT_NATIVE(kMac05Section, 0x80242C78, mac_05_KeepBesideNpcZero)

int32_t mac_05_MoveNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_05_carrier;
  // Words: the route, the timer, the state.
  const NpcRecord carrier = call::find_npc_by_id_or_null(rdram, kCarrier);
  // The switch below runs on the initial call as well, so the first step is taken at once and
  // counts against the timer.
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t route = args.next_int();
    script.scratch(0) = static_cast<uint32_t>(route);
    if (route != 0) {
      // The way back starts from a fixed place: 290 calls of 3 units cover 870, taking x from 650
      // to -220.
      carrier.pos().set(650.0f, -30.0f, 372.0f);
      script.scratch(2) = kWestWalk;
      script.scratch(1) = 290;
    } else {
      script.scratch(2) = kEastWalk;
      script.scratch(1) = 90;
    }
  }
  switch (static_cast<int32_t>(script.scratch(2))) {
    case kEastWalk:
      carrier.animation() = kCarrierWalk;
      // Ninety calls turn the carrier by 90 degrees while it moves 270 units in x.
      carrier.yaw() = carrier.yaw() - 1.0f;
      carrier.pos().x() = carrier.pos().x() + kStep;
      if (timer_expired(script)) {
        script.scratch(2) = kEastWait;
        script.scratch(1) = 200;
      }
      return kScriptBlocked;
    case kEastWait:
      // The flag is tested before anything changes, so while it is 0 both the carrier and its
      // timer stand still. Once it is set, 200 calls add another 600 units.
      if (call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kGoFlag) == 0)
        return kScriptBlocked;
      carrier.pos().x() = carrier.pos().x() + kStep;
      return timer_expired(script) ? kScriptDone : kScriptBlocked;
    case kWestWalk:
      carrier.yaw() = 270.0f;
      carrier.pos().x() = carrier.pos().x() - kStep;
      if (timer_expired(script)) {
        script.scratch(2) = kWestTurn;
        script.scratch(1) = 90;
      }
      return kScriptBlocked;
    case kWestTurn:
      // The turn is made on the spot, from 270 down to 180 over 90 calls.
      carrier.yaw() = carrier.yaw() - 1.0f;
      return timer_expired(script) ? kScriptDone : kScriptBlocked;
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kMac05Section, 0x80242E84, mac_05_MoveNpcZero)

int32_t mac_05_UpdateNpcFourLowEffects(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mac_05_carrier;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kLowNpc);
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z();
  // The effect and the sound position are updated only while the NPC is below height 0. The
  // function finishes at once, so the script has to call it again for each update.
  if (y < 0.0f) {
    effects::spawn_effect_23(rdram, 0, x + 20.0f, y, z - 15.0f, 0.0f);
    call::sound_loop_set_position(rdram, 70, 0, x + 20.0f, y, z - 15.0f);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac05Section, 0x802431B0, mac_05_UpdateNpcFourLowEffects)

int32_t mac_05_GetPointTowardNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t out_x = args.next_raw(), out_z = args.next_raw();
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, id));
  // Without the NPC the two output variables keep their old values.
  if (!npc)
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  const float theta = call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z()));
  // The point lies 40 units from the player. An angle of 90 gives x + 40 and an angle of 0 gives z
  // - 40; the results are stored as whole numbers, cut towards zero.
  const float x = player.pos_x() + 40.0f * call::sine_degrees(rdram, theta);
  const float z = player.pos_z() - 40.0f * call::cosine_degrees(rdram, theta);
  call::evt_store_int(rdram, script, out_x, guest::trunc_w(x));
  call::evt_store_int(rdram, script, out_z, guest::trunc_w(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac05Section, 0x80243254, mac_05_GetPointTowardNpc)

void mac_05_hsl_to_rgb(guest::Rdram rdram, float h, float s, float l, guest::addr_t red, guest::addr_t green,
                       guest::addr_t blue) {
  const float v = l <= 0.5f
                      ? static_cast<float>(static_cast<double>(s) * static_cast<double>(l) + static_cast<double>(l))
                      : (s + l) - s * l;
  // Black is handled first because v is a divisor further down.
  if (v == 0.0f) {
    for (const guest::addr_t out : {red, green, blue})
      guest::store<float>(rdram, out, 0.0f);
    return;
  }
  // v is the largest channel and m the smallest; the two mid values slide between them within a
  // sixth of the hue circle. For h 0.25, s 1, l 0.5: v is 1, m is 0, t is 1.5, so sextant 1 with f
  // 0.5 gives red 0.5, green 1, blue 0.
  const float m = (l + l) - v;
  const float t = h * 6.0f;
  const int32_t sextant = guest::trunc_w(t);
  const float f = t - static_cast<float>(sextant);
  const float vsf = (((v - m) / v) * v) * f;
  const float mid1 = m + vsf, mid2 = v - vsf;
  const float table[6][3] = {{v, mid1, m}, {mid2, v, m}, {m, v, mid1}, {m, mid2, v}, {mid1, m, v}, {v, m, mid2}};
  // A hue of 1.0 gives sextant 6, which has no row, and the outputs are then left as they were.
  if (sextant < 0 || sextant > 5)
    return;
  guest::store<float>(rdram, red, table[sextant][0]);
  guest::store<float>(rdram, green, table[sextant][1]);
  guest::store<float>(rdram, blue, table[sextant][2]);
}
GUEST_FUNCTION(kMac05Section, 0x80243DB0, mac_05_hsl_to_rgb)

void mac_05_draw_rainbow_model(guest::Rdram rdram) {
  using namespace mac_05_carrier;
  const VertexCopyView vertices = get_vertex_copy(rdram, kRainbowCopy);
  const guest::addr_t copy = vertices.copy;
  const int32_t count = vertices.count;
  guest::Frame frame(rdram);
  const guest::addr_t rgb = frame.bytes(12);  // the conversion's red, green and blue
  const auto channel = [&](uint32_t i) {
    return static_cast<uint8_t>(guest::trunc_w(guest::load<float>(rdram, rgb + 4 * i) * 255.0f));
  };
  for (int32_t i = 0; i < count; ++i) {
    // The vertices spread one full hue circle over the model and the phase shifts them all alike.
    // With 10 vertices and phase 0.5, vertex 8 gets 1.3, brought back to 0.3.
    float hue = static_cast<float>(i) / static_cast<float>(count) + data::mac_05_rainbow_phase(rdram);
    if (hue > 1.0f)
      hue = hue - 1.0f;
    call::mac_05_hsl_to_rgb(rdram, hue, 1.0f, 0.5f, rgb, rgb + 4, rgb + 8);
    const ListVertex vertex = ListVertex(rdram, copy).at(i);
    // Only the three colour bytes are written; the vertex's fourth one is kept. A channel of 0.5
    // becomes 127.
    vertex.colour(0) = channel(0);
    vertex.colour(1) = channel(1);
    vertex.colour(2) = channel(2);
  }
  // The list call comes after the loop, so the colours are in the copy before the flip is asked
  // for the list to draw.
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kRainbowCopy)));
  float phase =
      static_cast<float>(static_cast<double>(data::mac_05_rainbow_phase(rdram)) + data::mac_05_rainbow_step(rdram));
  // One subtraction is enough to bring the phase back as long as the step is no larger than 1.
  if (phase > 1.0f)
    phase = phase - 1.0f;
  data::mac_05_rainbow_phase(rdram) = phase;
}
GUEST_FUNCTION(kMac05Section, 0x80243F0C, mac_05_draw_rainbow_model)

}  // namespace game
