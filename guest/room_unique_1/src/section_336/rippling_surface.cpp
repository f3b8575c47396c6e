// Room s336's rippling surface.

#include "room_unique_1/room_s336.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/player_record.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace room_s336_ripple {

// Makes a model's surface ripple by rewriting the heights in a copy of its vertices on each draw,
// and tells scripts the height of a similar wave at a given point. Both use the same wave time,
// which the draw function advances after drawing, and both flatten the wave towards x 200. Heights
// are always built from the source vertices, so the ripple doesn't pile up from draw to draw.
constexpr int32_t kVertexCopy = 1;
// Each draw moves the angle by 10 * 0.01, or 0.1 radian, so the wave repeats after about 63 draws.
constexpr uint16_t kTimeStep = 10;
constexpr int32_t kDampCap = 10;
constexpr float kZFactor = 0.03f, kTimeFactor = 0.01f;

// The wave's angle: the x term in double precision, the others single, summed double.
float wave_angle(double x_factor, float x, float z, float t) {
  return static_cast<float>(static_cast<double>(x) * x_factor + static_cast<double>(z * kZFactor) +
                            static_cast<double>(t * kTimeFactor));
}

}  // namespace room_s336_ripple

void room_s336_ripple_vertices(guest::Rdram rdram, guest::addr_t source, guest::addr_t destination, int32_t count,
                               uint32_t time) {
  using namespace room_s336_ripple;
  const PlayerRecord player = player_record(rdram);
  const double x_factor = data::room_s336_vertex_x_factor(rdram);
  for (int32_t i = 0; i < count; ++i) {
    const ListVertex from = ListVertex(rdram, source).at(i);
    const ListVertex to = ListVertex(rdram, destination).at(i);
    const int32_t x = to.x(), z = to.z();
    const int32_t dx = guest::trunc_w(static_cast<float>(x) - player.pos_x());
    const int32_t dz = guest::trunc_w(static_cast<float>(z) - player.pos_z());
    // The squared distance to the player over 100, capped at 10, lowers the surface around the
    // player: 20 units away gives 4 and adds 2 below, while 32 or more adds the full 5.
    int32_t q = static_cast<int32_t>(static_cast<uint32_t>(dx * dx) + static_cast<uint32_t>(dz * dz)) / 100;
    if (q > kDampCap)
      q = kDampCap;
    const float theta = wave_angle(x_factor, static_cast<float>(x), static_cast<float>(z), static_cast<float>(time));
    const int32_t w = guest::trunc_w(call::sine_radians(rdram, theta) * 2.0f + 2.0f) + q / 2;
    // The wave has full strength below x 100 and none above 200. At x 150 the fade is 50, so a w
    // of 4 raises the vertex by 2.
    const int32_t fade = x > 200 ? 0 : x < 100 ? 100 : 200 - x;
    to.y() = static_cast<int16_t>(from.y() + fade * w / 100);
  }
}
GUEST_FUNCTION(kRoomS336Section, 0x80240160, room_s336_ripple_vertices)

void room_s336_draw_ripple_model(guest::Rdram rdram) {
  using namespace room_s336_ripple;
  const VertexCopyView vertices = get_vertex_copy(rdram, kVertexCopy);
  const uint16_t time = data::room_s336_wave_time(rdram);
  call::room_s336_ripple_vertices(rdram, vertices.source, vertices.copy, vertices.count, time);
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kVertexCopy)));
  // The time is 16 bits wide and starts again from the bottom once it passes 65535.
  data::room_s336_wave_time(rdram) = static_cast<uint16_t>(data::room_s336_wave_time(rdram) + kTimeStep);
}
GUEST_FUNCTION(kRoomS336Section, 0x80240354, room_s336_draw_ripple_model)

int32_t room_s336_GetRippleHeight(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace room_s336_ripple;
  const auto x = static_cast<float>(script.localWords(0).get());
  const auto z = static_cast<float>(script.localWords(2).get());
  const auto t = static_cast<float>(data::room_s336_wave_time(rdram).get());
  const float s = call::sine_radians(rdram, wave_angle(data::room_s336_query_x_factor(rdram), x, z, t));
  // This is the same fade as for the vertices, but the wave here swings between -2 and 2 and
  // leaves out the player's distance.
  float f = 200.0f - x;
  if (f < 0.0f)
    f = 0.0f;
  if (f > 100.0f)
    f = 100.0f;
  const float u = f * (2.0f * s) / 100.0f;
  // The result replaces the x in local word 0, so the script must set x again before the next
  // query. It is packed as a script float: 1.5 becomes 1536 - 230000000, or -229998464.
  script.localWords(0) = guest::trunc_w(u * 1024.0f - 230000000.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS336Section, 0x802403E0, room_s336_GetRippleHeight)

}  // namespace game
