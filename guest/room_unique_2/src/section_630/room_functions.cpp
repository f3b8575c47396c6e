// Room x630's fades, the player's slide, NPC 1's shadowing, the effect grid and its small
// state functions.

#include <bit>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_2/x630_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace x630_room {

// A room's script functions for fading the models and background, moving the player over the
// floor, walking NPC 1 along z, and spawning a grid of effects. The player moves share a floor
// probe whose result is copied into the player record. Functions that span several calls keep
// their progress in scratch words, or in local word 10 for the NPC, which x630_PlaceNpc1 must fill
// before the follow function first reads it.
constexpr int32_t kFull = 255;
constexpr uint32_t kPlayerLocked = 0x3000;
constexpr int32_t kStandAnimation = 0x009A0001, kMoveAnimation = 0x009A0002;
constexpr float kNpcStep = 4.0f, kZHigh = 50.0f, kZLow = -40.0f, kNearest = 30.0f, kFarthest = 130.0f;
constexpr int16_t kLeaveMark = 0x181, kEnterMark = 0x96;

int32_t room_word(int32_t n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }

// The floor within `length` below (x, y, z) by the two-ray probe: the point moved onto
// it; the hit distance in `length`.
struct Probe {
  float x, y, z, length;
  bool hit;
};
// The floor test takes guest addresses and changes the values in place, so the four floats go into
// a 16-byte stack block and are read back before the frame is released.
Probe probe_floor(guest::Rdram rdram, float x, float y, float z, float length) {
  guest::Frame frame(rdram);
  const guest::addr_t at = frame.bytes(16);
  guest::store<float>(rdram, at, x);
  guest::store<float>(rdram, at + 4, y);
  guest::store<float>(rdram, at + 8, z);
  guest::store<float>(rdram, at + 12, length);
  const bool hit = call::test_floor_two_rays(rdram, 0, at, at + 4, at + 8, at + 12) != 0;
  return {guest::load<float>(rdram, at), guest::load<float>(rdram, at + 4), guest::load<float>(rdram, at + 8),
          guest::load<float>(rdram, at + 12), hit};
}
void place_player(guest::Rdram rdram, const Probe& p) {
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = p.x;
  player.pos_y() = p.y;
  player.pos_z() = p.z;
}

}  // namespace x630_room

// Local word 0 gives the direction (0 darkens, 1 clears), word 1 the model group and word 2 the
// amount added per call.
int32_t x630_FadeSurroundings(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x630_room;
  const int32_t direction = script.localWords(0);
  const uint16_t group = static_cast<uint16_t>(script.localWords(1).get());
  const auto level = script.scratch(0);
  if (isInitialCall) {
    call::model_group_set_tint_modes(rdram, group, -1, 1, 1);
    guest::Frame frame(rdram);
    const guest::addr_t colour = frame.bytes(4);
    call::get_model_blend_color(rdram, colour, colour + 1, colour + 2, colour + 3);
    const uint8_t alpha = guest::load<uint8_t>(rdram, colour + 3);
    level = 0;
    // Already at the requested end, so the fade finishes without running.
    if ((direction == 0 && alpha == kFull) || (direction == 1 && alpha == 0))
      return kScriptDoneGoOn;
  }
  // The level climbs to 255 in both directions, so the amount must be positive for the fade to
  // end. An amount of 20 takes 13 calls, the last cut from 260 to 255.
  int32_t l = static_cast<int32_t>(level.get()) + script.localWords(2);
  if (l > kFull)
    l = kFull;
  level = static_cast<uint32_t>(l);
  const int32_t alpha = direction == 0 ? l : kFull - l;
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
  const CameraRecord camera = cameras(rdram, 0);
  // The background darkens in step with the models: a base of 100 at alpha 51 becomes 100 * 204 /
  // 255 = 80.
  for (int i = 0; i < 3; ++i)
    camera.background_color(i) =
        static_cast<int16_t>(static_cast<uint8_t>(data::x630_background_color(rdram, i) * (kFull - alpha) / kFull));
  if (l < kFull)
    return kScriptBlocked;
  // Tinting is switched off only after clearing; a darkened group needs it to stay dark.
  if (direction == 1)
    call::model_group_set_tint_modes(rdram, group, -1, 0, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80240360, x630_FadeSurroundings)

int32_t x630_SetEntityDrawMode2(guest::Rdram rdram, ScriptInstance, bool) {
  data::entity_visibility_mode(rdram) = 2;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80240540, x630_SetEntityDrawMode2)

int32_t x630_SlidePlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x630_room;
  const auto counter = script.scratch(1);
  if (isInitialCall)
    counter = 10;
  const PlayerRecord player = player_record(rdram);
  player.facing_heading() = 270.0f;
  // The counter holds tenths of a step and the division drops the remainder, so the steps run 1,
  // 1, 2, 2, 3 as it goes 14, 18, 22, 26, 30.
  counter = counter + 4;
  const float step = static_cast<float>(static_cast<int32_t>(counter.get()) / 10);
  const float heading = player.facing_heading();
  // Heading 270 has a sine of -1 and a cosine of 0, so the slide runs toward smaller x. The probe
  // starts at half the player's height to find floor a little above the feet too.
  const Probe p = probe_floor(rdram, player.pos_x() + step * call::sine_degrees(rdram, heading),
                              player.pos_y() + 0.5f * static_cast<float>(player.collision_height().get()),
                              player.pos_z() + step * -call::cosine_degrees(rdram, heading), 500.0f);
  // The slide ends where the floor is missing or 100 or more below the probe's start, and the
  // player keeps the last accepted place.
  if (!p.hit || p.length >= 100.0f)
    return kScriptDoneGoOn;
  place_player(rdram, p);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x8024059C, x630_SlidePlayer)

int32_t x630_GetPlayerLocked(guest::Rdram rdram, ScriptInstance script, bool) {
  // Either bit of the mask is enough to count as locked.
  const int32_t locked = (player_record(rdram).flags() & x630_room::kPlayerLocked) != 0 ? 1 : 0;
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word, locked);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x8024072C, x630_GetPlayerLocked)

int32_t x630_UpdateRoomVar7FromPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace x630_room;
  const PlayerRecord player = player_record(rdram);
  // Height 385 clears the variable and 150 sets it; at other heights it keeps its value. The
  // function goes on blocking, so the watch lasts as long as its script.
  if (player.safe_pos_y() == kLeaveMark)
    call::evt_store_int(rdram, script, room_word(7), 0);
  if (player.safe_pos_y() == kEnterMark)
    call::evt_store_int(rdram, script, room_word(7), 1);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80240754, x630_UpdateRoomVar7FromPlayer)

int32_t x630_PlaceNpc1(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, 1);
  npc.pos().y() = 0.0f;
  npc.pos().x() = 470.0f;
  npc.pos().z() = 5.0f;
  // The float's bits are stored, not its value as an integer. They match the z just set, so the
  // first follow call sees no movement and picks the standing animation.
  script.localWords(10) = std::bit_cast<int32_t>(5.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80241864, x630_PlaceNpc1)

int32_t x630_Npc1FollowPlayerZ(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace x630_room;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, 1);
  const float last = std::bit_cast<float>(script.localWords(10).get());
  // Compares with the z saved by the previous call, before this call moves the NPC, so the
  // animation trails the movement by one call.
  const uint32_t animation = last == npc.pos().z() ? kStandAnimation : kMoveAnimation;
  if (npc.animation() != animation)
    npc.animation() = animation;
  script.localWords(10) = std::bit_cast<int32_t>(npc.pos().z().get());
  const PlayerRecord player = player_record(rdram);
  const float d = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // Closer than 30 or farther than 130 the NPC stays where it is; both limits still count as in
  // range.
  if (d >= kNearest && d <= kFarthest) {
    float target = player.pos_z();
    if (target > kZHigh)
      target = kZHigh;
    else if (target < kZLow)
      target = kZLow;
    // Steps of 4 stop at the target instead of passing it: with the player at z 80 the target is
    // 50, and an NPC at 49 moves to 50. The second test then fails, so one call never steps both
    // ways.
    if (npc.pos().z() <= target) {
      const float z = npc.pos().z() + kNpcStep;
      npc.pos().z() = z > target ? target : z;
    }
    if (npc.pos().z() > target) {
      const float z = npc.pos().z() - kNpcStep;
      npc.pos().z() = z <= target ? target : z;
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x802418B4, x630_Npc1FollowPlayerZ)

int32_t x630_SpawnEffectGrid(guest::Rdram rdram, ScriptInstance, bool) {
  const double k1 = data::x630_grid_k1(rdram), k2 = data::x630_grid_k2(rdram);
  for (int32_t i = 0; i < 24; ++i) {
    // Six columns and four rows, 40 apart. For i = 7 the offsets are -60 and -60, which puts the
    // effect at x -60 and z 190 with size 8.
    const int32_t xo = 40 * (i % 6) - 100, zo = 40 * (i / 6) - 100;
    const float size = static_cast<float>((i % 4 + 1.0) * 2);
    const EffectObject effect(rdram, effects::spawn_effect_7a(rdram, i & 1, static_cast<float>(xo), -10.0f,
                                                              static_cast<float>(zo) + 250.0f, size, 4 * (i % 4) + 30));
    const X630GridEffectData d(rdram, effect.data());
    d.word_44() = 0.0f;
    d.word_48() = static_cast<float>(call::random_number(rdram, 10) * k2 + k1);
    d.word_3c() = static_cast<float>(35 * i);
    d.word_40() = static_cast<float>(call::random_number(rdram, 10) - 5);
    // This and word_54 grow with the distance from the grid's zero offset, with opposite signs on
    // its two sides.
    d.word_4c() = static_cast<float>(xo * k1);
    d.word_50() = 4.0f;
    d.word_54() = static_cast<float>(zo * k1);
    d.word_58() = -0.1f;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80241DAC, x630_SpawnEffectGrid)

int32_t x630_SnapPlayerToFloor(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace x630_room;
  const PlayerRecord player = player_record(rdram);
  // Starting 10 above the player with a length of 40 covers floor from 10 above to 30 below the
  // current height.
  place_player(rdram, probe_floor(rdram, player.pos_x(), player.pos_y() + 10.0f, player.pos_z(), 40.0f));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX630Section, 0x80241FE8, x630_SnapPlayerToFloor)

}  // namespace game
