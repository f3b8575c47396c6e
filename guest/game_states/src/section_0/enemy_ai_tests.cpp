// The questions every NPC AI asks: is a point outside an area, does the enemy see the
// player, is the player just ahead, which way can a walking NPC turn at a wall; and the
// positional sound of enemies.

#include <cmath>

#include "boot_core/random.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_states/encounters.h"
#include "game_states/enemy_ai.h"
#include "game_states/npc_record.h"
#include "guest/frame.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Used for the line-of-sight probe in place of the NPC's own collision mask.
constexpr uint32_t kSightMask = 0x50000;
constexpr int8_t kActionUnseen = 29;

// The point the look-ahead distance ahead of the NPC, along its yaw or along 270 minus
// its drawn yaw.
std::pair<float, float> look_point(guest::Rdram rdram, NpcRecord npc, float distance, bool along_yaw) {
  // The heading call moves the point in place through guest addresses, so it works on copies of
  // the position.
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), z = frame.bytes(4);
  guest::store<float>(rdram, x, npc.pos().x());
  guest::store<float>(rdram, z, npc.pos().z());
  call::move_point_by_heading(rdram, x, z, distance, along_yaw ? npc.yaw().get() : 270.0f - npc.drawn_yaw());
  return {guest::load<float>(rdram, x), guest::load<float>(rdram, z)};
}

// A probe from a copy of the position; the distance reached, or nothing without a hit.
struct Probe {
  // On a hit, x and z hold the point the probe reached; npc_steer_around_wall turns them into a
  // distance from the NPC.
  bool hit;
  float x, z;
};
Probe probe_wall(guest::Rdram rdram, NpcRecord npc, float length, float heading) {
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4);
  guest::store<float>(rdram, x, npc.pos().x());
  guest::store<float>(rdram, y, npc.pos().y());
  guest::store<float>(rdram, z, npc.pos().z());
  const bool hit = call::npc_test_move_wall(rdram, npc.collision_mask(), x, y, z, length, heading,
                                            static_cast<float>(npc.collision_height()),
                                            static_cast<float>(npc.collision_diameter())) != 0;
  return {hit, guest::load<float>(rdram, x), guest::load<float>(rdram, z)};
}

}  // namespace

int32_t is_outside_territory(guest::Rdram rdram, int32_t shape, float centre_x, float centre_z, float x, float z,
                             float size_x, float size_z) {
  // Shape 0 is a circle with size_x as its radius, and size_z is ignored. Shape 1 is a rectangle
  // whose sizes are half extents, each axis measured alone by zeroing the other. With centre 100
  // and size 50, x = 150 is still inside and 151 is outside. Any other shape has no outside.
  switch (shape) {
    case 0:
      return call::planar_distance(rdram, centre_x, centre_z, x, z) > size_x ? 1 : 0;
    case 1:
      return call::planar_distance(rdram, x, 0.0f, centre_x, 0.0f) > size_x ||
                     call::planar_distance(rdram, 0.0f, z, 0.0f, centre_z) > size_z
                 ? 1
                 : 0;
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80048FD4, is_outside_territory)

int32_t enemy_ai_sees_player(guest::Rdram rdram, AiTerritoryView view, EnemyRecord enemy, float radius,
                             float look_ahead, uint8_t along_yaw) {
  // A chain of vetoes ends in one distance test. The wall probe and the random roll come late, so
  // neither is spent on a player already ruled out.
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const PlayerRecord player = player_record(rdram);
  if ((enemy.ai_flags() & kEnemyAiBlind) != 0)
    return 0;
  const PartnerActionRecord partner = partner_action(rdram);
  const int8_t partner_kind = static_cast<int8_t>(partner.partner_ability_id());
  // An active partner ability of kind 7 or 9 hides the player, unless bit 0x1 of the view flags
  // overrides it.
  if ((partner_kind == 9 || partner_kind == 7) && partner.partner_ability_active() != 0 && (view.flags() & 0x1) == 0)
    return 0;
  // A negative chance means this view never sees the player; the random roll below handles the
  // positive values.
  if (view.chance() < 0)
    return 0;
  // The height difference must be strictly below the band; bit 0x2 of the view flags lifts this
  // limit.
  if (std::fabs(npc.pos().y() - player.pos_y()) >= view.height_band() && (view.flags() & 0x2) == 0)
    return 0;
  // It is the player's position, not the NPC's, that must lie in the area. Two zero sizes mean
  // that there is no area limit.
  if ((view.size_x() != 0 || view.size_z() != 0) &&
      call::is_outside_territory(rdram, view.shape(), static_cast<float>(view.centre_x()),
                                 static_cast<float>(view.centre_z()), player.pos_x(), player.pos_z(),
                                 static_cast<float>(view.size_x()), static_cast<float>(view.size_z())) != 0)
    return 0;
  if (player.action_state() == kActionUnseen)
    return 0;
  if ((enemy.detection_flags() & 0x1) != 0) {
    guest::Frame frame(rdram);
    const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4);
    guest::store<float>(rdram, x, npc.pos().x());
    // The line of sight starts at half the NPC's height. It is as long as the distance to the
    // player, so a wall behind the player does not count, and 0.1 in height and width makes it
    // close to a plain ray.
    guest::store<float>(
        rdram, y,
        static_cast<float>(static_cast<double>(npc.pos().y()) + static_cast<double>(npc.collision_height()) / 2.0));
    guest::store<float>(rdram, z, npc.pos().z());
    const float length = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    if (call::npc_test_move_wall(rdram, kSightMask, x, y, z, length, heading, 0.1f, 0.1f) != 0)
      return 0;
  }
  // A chance of 0 passes without a roll. With a chance of 3, random_number(4) must come out as 0;
  // any other result hides the player for this call, which also ends a running pursuit.
  if (view.chance() != 0 && call::random_number(rdram, view.chance() + 1) != 0)
    return 0;
  // Enemies with this bit set notice the player at a different range in action states 1 and 2;
  // other states keep the radius as given.
  if ((enemy.detection_flags() & 0x2) != 0) {
    if (player.action_state() == 1)
      radius = static_cast<float>(static_cast<double>(radius) * data::detect_radius_action1(rdram));
    else if (player.action_state() == 2)
      radius = static_cast<float>(static_cast<double>(radius) * data::detect_radius_action2(rdram));
  }
  // The circle is centred on the look-ahead point, not on the NPC. With radius 100 and look-ahead
  // 50, the player is seen up to 150 in front but only 50 behind.
  const auto [lx, lz] = look_point(rdram, npc, look_ahead, along_yaw != 0);
  return call::planar_distance(rdram, lx, lz, player.pos_x(), player.pos_z()) <= radius ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800490B4, enemy_ai_sees_player)

int32_t enemy_ai_player_ahead(guest::Rdram rdram, EnemyRecord enemy, int32_t chance, float radius, float look_ahead) {
  // A reduced form of the sight test: the chance roll and the circle ahead along the drawn yaw,
  // without height, area, wall or partner checks.
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (chance < 0)
    return 0;
  if (chance != 0 && call::random_number(rdram, chance + 1) != 0)
    return 0;
  const PlayerRecord player = player_record(rdram);
  const auto [lx, lz] = look_point(rdram, npc, look_ahead, false);
  return call::planar_distance(rdram, lx, lz, player.pos_x(), player.pos_z()) <= radius ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800493EC, enemy_ai_player_ahead)

void enemy_ai_play_sound(guest::Rdram rdram, NpcRecord npc, int32_t sound, uint32_t flags) {
  const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, npc.npc_id());
  // The caller's upper half and bit 0x2 survive, and 0x2 is set in any case. Bit 0x1 is not passed
  // on but becomes 0x10000, so flags of 1 arrive as 0x10002 and 0x200000 as 0x200002.
  uint32_t sound_flags = (flags & 0xFFFF0002u) | 0x2u;
  if ((flags & 0x1) != 0)
    sound_flags |= 0x10000;
  // This bit comes from the enemy's settings, which is why the enemy is looked up from the NPC
  // first.
  if ((EnemySettingsRecord(rdram, enemy.settings()).ai_flags() & kAiSoundFlag) != 0)
    sound_flags |= 0x20000;
  call::sound_play_positional(rdram, sound, sound_flags, npc.pos().x(), npc.pos().y(), npc.pos().z());
}
GUEST_FUNCTION(guest::kMainSection, 0x800494C0, enemy_ai_play_sound)

int32_t npc_steer_around_wall(guest::Rdram rdram, NpcRecord npc, float scale, guest::addr_t heading,
                              guest::addr_t straight, guest::addr_t left, guest::addr_t right) {
  // The heading is read as the requested direction and later overwritten with the chosen one, so
  // the caller must fill it before the call.
  const float requested = guest::load<float>(rdram, heading);
  const float length = scale * npc.move_speed();
  // -1 stands for a probe that hit nothing or was not made, and is what the caller then finds in
  // the distance results.
  float f = -1.0f, p = -1.0f, m = -1.0f;
  float chosen = requested;
  const Probe ahead = probe_wall(rdram, npc, length, requested);
  // The side probes, 35 degrees either way, are made only when the requested heading is blocked; a
  // clear path returns that heading unchanged.
  if (ahead.hit) {
    const auto reached = [&](const Probe& probe) {
      return call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), probe.x, probe.z);
    };
    f = reached(ahead);
    const Probe plus = probe_wall(rdram, npc, length, call::wrap_angle_360(rdram, requested + 35.0f));
    if (plus.hit)
      p = reached(plus);
    const Probe minus = probe_wall(rdram, npc, length, call::wrap_angle_360(rdram, requested - 35.0f));
    if (minus.hit)
      m = reached(minus);
    // The winner must be strictly greatest. Distances of 10 ahead, 25 on the plus side and 15 on
    // the minus side give the current yaw plus 35; a tie for the greatest leaves the requested
    // heading in place.
    if (f > p && f > m)
      chosen = npc.yaw();
    else if (p > f && p > m)
      chosen = npc.yaw() + 35.0f;
    else if (m > f && m > p)
      chosen = npc.yaw() - 35.0f;
  }
  if (heading != 0)
    guest::store<float>(rdram, heading, call::wrap_angle_360(rdram, chosen));
  // The three distance addresses are optional, and zero skips the store; enemy_ai_roam passes zero
  // for all of them.
  if (straight != 0)
    guest::store<float>(rdram, straight, f);
  if (left != 0)
    guest::store<float>(rdram, left, p);
  if (right != 0)
    guest::store<float>(rdram, right, m);
  // Reports whether the requested heading was blocked, not whether a way round was found.
  return ahead.hit ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004A784, npc_steer_around_wall)

}  // namespace game
