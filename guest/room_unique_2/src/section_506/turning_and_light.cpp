// Room kkj_x506's turning of the player and the partner about a point, and its light.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/kkj_rooms.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kkj_x506 {

// Turns the player and, when present, the partner about a fixed point, and sets a light from
// script arguments. The script keeps the starting x and z in its local words, 7 and 8 for the
// player and 9 and 10 for the partner, and each call works from these and not from the current
// positions. The angle in local word 2 is therefore the whole turn since the start, not a step.
constexpr float kCentreX = 50.0f, kCentreZ = -200.0f;
constexpr int32_t kPartnerId = -4;

// (x, z) turned by `angle` degrees about the centre, kept at its distance.
void turn(guest::Rdram rdram, float x, float z, float angle, guest::Field<float> out_x, guest::Field<float> out_z) {
  const float d = call::planar_distance(rdram, kCentreX, kCentreZ, x, z);
  // The angle is subtracted, so a starting heading of 30 turned by 40 gives -10, which wraps to
  // 350.
  const float b = call::wrap_angle_360(rdram, call::angle_to_point(rdram, kCentreX, kCentreZ, x, z) - angle);
  out_x = kCentreX + d * call::sine_degrees(rdram, b);
  // Heading 0 points toward -z, hence the minus: at distance 10 it gives x 50, z -210.
  out_z = kCentreZ - d * call::cosine_degrees(rdram, b);
}

}  // namespace kkj_x506

int32_t kkj_x506_TurnPlayerAndPartner(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kkj_x506;
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId);
  // The word is a fixed-point script value in 1/1024 units above kFixedPointZero, so 1536 above it
  // means 1.5 degrees.
  const float angle = static_cast<float>(script.localWords(2) - ScriptArgWord::kFixedPointZero) * 0.0009765625f;
  const PlayerRecord player = player_record(rdram);
  turn(rdram, static_cast<float>(script.localWords(7).get()), static_cast<float>(script.localWords(8).get()), angle,
       player.pos_x(), player.pos_z());
  if (partner)
    turn(rdram, static_cast<float>(script.localWords(9).get()), static_cast<float>(script.localWords(10).get()), angle,
         partner.pos().x(), partner.pos().z());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX506Section, 0x80240340, kkj_x506_TurnPlayerAndPartner)

int32_t kkj_x506_SetLight0(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int32_t kKind = 5;
  constexpr float kFalloff = 0.0001f;
  ScriptArgs args(script);
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  // Light 0 gets full white and a fixed kind and falloff; the script chooses just its position.
  call::sprite_shading_set_light(rdram, 0, kKind, x, y, z, 255, 255, 255, kFalloff, 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkjX506Section, 0x80240500, kkj_x506_SetLight0)

}  // namespace game
