// Room kkj_x516's placing of the player on a circle about (-250, 0), and its black
// overlay of the room's alpha.

#include "calls/boot_core.h"
#include "game_data/display_list.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"

namespace game {

namespace kkj_x516_room {

// Places the player on a circle about a fixed centre, and separately appends a combine mode and a
// black primitive colour to the display list. The placing works from script local words, while the
// colour takes its alpha from a word of the room.
constexpr float kCentreX = -250.0f, kCentreZ = 0.0f;
constexpr int32_t kFixedPointBias = 230000000;
constexpr float kFixedPointUnit = 0.0009765625f;
constexpr gbi::Command kCombine{0xFC127E24, 0xFFFFF7FB};

}  // namespace kkj_x516_room

int32_t kkj_x516_PlacePlayerOnCircle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kkj_x516_room;
  // The script word is a biased fixed-point number in units of 1/1024 degree. For example,
  // -229907840 plus the bias is 92160, which is a turn of 90 degrees.
  const float turn =
      static_cast<float>(guest::add32(script.localWords(2).get(), kFixedPointBias)) * kFixedPointUnit;
  const float x = static_cast<float>(script.localWords(9).get());
  const float z = static_cast<float>(script.localWords(10).get());
  // Radius and heading come from the point in local words 9 and 10, not from the player, so
  // repeated calls do not build up error.
  const float distance = call::planar_distance(rdram, kCentreX, kCentreZ, x, z);
  const float heading = call::angle_to_point(rdram, kCentreX, kCentreZ, x, z);
  const float angle = call::wrap_angle_360(rdram, heading - turn);
  const PlayerRecord player = player_record(rdram);
  // Angle 0 points towards negative z and 90 towards positive x: a distance of 100 at 90 degrees
  // gives x = -150, z = 0. Height is left alone.
  player.pos_x() = kCentreX + distance * call::sine_degrees(rdram, angle);
  player.pos_z() = kCentreZ - distance * call::cosine_degrees(rdram, angle);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKkjX516Section, 0x80240310, kkj_x516_PlacePlayerOnCircle)

void kkj_x516_build_prim_alpha(guest::Rdram rdram) {
  using namespace kkj_x516_room;
  const int32_t alpha = data::kkj_x516_overlay_alpha(rdram);
  // An alpha of zero or less appends nothing. Above that only the low byte is used, so the word
  // should stay within 255.
  if (alpha <= 0)
    return;
  gfx_append(rdram, kCombine);
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
}
GUEST_FUNCTION(kKkjX516Section, 0x80240448, kkj_x516_build_prim_alpha)

}  // namespace game
