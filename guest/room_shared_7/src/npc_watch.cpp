// The watch tests of one area's NPCs and the placing of their circle model, one shared
// source of the rooms that carry them.

#include "room_shared_7/npc_watch.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"
#include "hud_sprites/sprite_shading.h"
#include "script_interpreter/native.h"

namespace game {

namespace npc_watch {

constexpr int32_t kInFirstCircle = 0x01, kInSecondCircle = 0x10;
constexpr float kLightAhead = 30.0f, kLightAbove = 20.0f;
// The circle model is 100 units across at scale 1.
constexpr double kModelDiameter = 100.0;
// The probes' colliders left out: none for the circles, the room's own for the box.
constexpr uint32_t kCircleProbeMask = 0, kBoxProbeMask = 0x78000;
// The model is drawn with its own transform, which has changed.
constexpr uint16_t kPlacedModel = kModelUserTransform | kModelTransformChanged;

// The argument words are literal numbers, not decoded.
float literal(ScriptArgs& args) { return static_cast<float>(args.next_raw()); }

NpcRecord watching_npc(guest::Rdram rdram, ScriptInstance script) {
  return call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
}

struct Point {
  float x, z;
};
// The point `distance` ahead of the NPC along its yaw.
Point ahead(guest::Rdram rdram, NpcRecord npc, float distance) {
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(8), z = x + 4;
  guest::store<float>(rdram, x, npc.pos().x());
  guest::store<float>(rdram, z, npc.pos().z());
  call::move_point_by_heading(rdram, x, z, distance, npc.yaw());
  return {guest::load<float>(rdram, x), guest::load<float>(rdram, z)};
}

// Whether a wall stands between the NPC and the player. The probe takes the NPC's
// collision diameter as its height and its collision height as its width.
bool wall_hides_player(guest::Rdram rdram, NpcRecord npc, uint32_t mask) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  probe.set(npc.pos());
  const float length = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float yaw = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  return call::npc_test_move_wall_twice(rdram, mask, probe.x().address(), probe.y().address(), probe.z().address(),
                                        length, yaw, npc.diameter(), npc.height()) != 0;
}

}  // namespace npc_watch

int32_t NpcBoxWatch(guest::Rdram rdram, const NpcBoxWatchCopy& copy, ScriptInstance script, bool) {
  using namespace npc_watch;
  const NpcRecord npc = watching_npc(rdram, script);
  ScriptArgs args(script);
  const ScriptVar result = args.next_var();
  const float half_a = literal(args), distance = literal(args), half_b = literal(args);
  const PlayerRecord player = player_record(rdram);
  const Point centre = ahead(rdram, npc, distance);
  const float off_x = call::planar_distance(rdram, centre.x, 0.0f, player.pos_x(), 0.0f);
  const float off_z = call::planar_distance(rdram, 0.0f, centre.z, 0.0f, player.pos_z());
  // At the room's two yaws the box's A extent lies along x, at every other along z.
  const double yaw = npc.yaw();
  const bool swapped =
      yaw == guest::load<double>(rdram, copy.swap_yaws) || yaw == guest::load<double>(rdram, copy.swap_yaws + 8);
  const bool inside = swapped ? half_a >= off_x && half_b >= off_z : half_a >= off_z && half_b >= off_x;
  result.set_int(inside && !wall_hides_player(rdram, npc, kBoxProbeMask) ? 1 : 0);
  return kScriptDoneGoOn;
}

int32_t NpcLightWatch(guest::Rdram rdram, const NpcLightWatchCopy& copy, ScriptInstance script, bool) {
  using namespace npc_watch;
  const NpcRecord npc = watching_npc(rdram, script);
  ScriptArgs args(script);
  const ScriptVar result = args.next_var();
  const float first_ahead = literal(args), first_radius = literal(args);
  const float second_ahead = literal(args), second_radius = literal(args);
  const int32_t model_id = args.next_raw(), light_slot = args.next_raw();
  const PlayerRecord player = player_record(rdram);

  // The light goes along just ahead of the NPC, above its feet.
  const Point light = ahead(rdram, npc, kLightAhead);
  const ShadingLight slot = shading_profile_current(rdram).light(light_slot);
  slot.position(0) = light.x;
  slot.position(1) = npc.pos().y() + kLightAbove;
  slot.position(2) = light.z;

  const Point first = ahead(rdram, npc, first_ahead);
  int32_t seen = first_radius >= call::planar_distance(rdram, first.x, first.z, player.pos_x(), player.pos_z())
                     ? kInFirstCircle
                     : 0;
  const double room_offset = guest::load<double>(rdram, copy.scale_offset);
  const float scale = static_cast<float>(2.0 * static_cast<double>(first_radius) / kModelDiameter + room_offset);
  guest::call_copy<&place_model_scaled_xz>(rdram, copy.place_model, model_id, first.x, npc.pos().y().get(), first.z,
                                           scale);

  const Point second = ahead(rdram, npc, second_ahead);
  if (second_radius >= call::planar_distance(rdram, second.x, second.z, player.pos_x(), player.pos_z()))
    seen |= kInSecondCircle;
  // Only a sighting in the first circle is checked for a wall; a wall clears both.
  if ((seen & kInFirstCircle) != 0 && wall_hides_player(rdram, npc, kCircleProbeMask))
    seen = 0;
  result.set_int(seen);
  return kScriptDoneGoOn;
}

void place_model_scaled_xz(guest::Rdram rdram, const guest::NoCopyValues&, int32_t model_id, float x, float y, float z,
                           float scale) {
  using namespace npc_watch;
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, model_id));
  const FloatMatrix transform = model.transform();
  call::mtx_f_translate(rdram, transform, x, y, z);
  guest::Frame frame(rdram);
  const FloatMatrix scaling = frame.alloc<FloatMatrix>();
  call::mtx_f_scale(rdram, scaling, scale, 1.0f, scale);
  call::mtx_f_multiply(rdram, scaling, transform, transform);
  model.flags() = static_cast<uint16_t>(model.flags() | kPlacedModel);
}

}  // namespace game
