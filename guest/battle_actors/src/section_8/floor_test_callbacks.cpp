/*
 * Answers tests about a point's floor and height. The floor probe works through guest stack cells
 * and leaves the colliders it hit in shared words, which are read right after it and compared
 * through their flags. The height test needs nothing but its argument.
 */
#include "battle_actors/floor_test_callbacks.h"

#include "calls/effects_maps.h"
#include "calls/player_movement.h"
#include "game_data/battle_section.h"
#include "game_data/collision_probes.h"
#include "guest/frame.h"

namespace game {

namespace floor_test_callbacks {

// The low byte of a collider word the floor probe leaves.
int32_t collider_low_byte(guest::Rdram rdram, guest::Global<int32_t> word) {
  return static_cast<uint8_t>(word(rdram).get() & 0xFF);
}

}  // namespace floor_test_callbacks

int32_t probe_floor_marked(guest::Rdram rdram, float x, float y, float z, float limit, float radius) {
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4), pz = frame.bytes(4), depth = frame.bytes(4);
  guest::store<float>(rdram, px, x);
  guest::store<float>(rdram, py, y);
  guest::store<float>(rdram, pz, z);
  // This cell goes in as the limit and is read back as the depth the probe found.
  guest::store<float>(rdram, depth, limit);
  if (call::test_floor_three_rays(rdram, 0, px, py, pz, depth, kFloorProbeYaw, radius) == 0)
    return 0;
  // Written as a negated comparison so that a depth that is not a number also returns 0.
  if (!(guest::load<float>(rdram, depth) <= limit))
    return 0;
  const int32_t first = floor_test_callbacks::collider_low_byte(rdram, data::floor_probe_hit_a);
  const int32_t second = floor_test_callbacks::collider_low_byte(rdram, data::floor_probe_hit_b);
  // Only flag bits that both colliders have survive.
  uint32_t common = call::collider_flags_of(rdram, first) & call::collider_flags_of(rdram, second);
  if (common != static_cast<uint32_t>(first))
    common = 0;
  return common == 1 ? 1 : 0;
}
GUEST_FUNCTION(kBattleSection, 0x80262130, probe_floor_marked)

int32_t height_code_above_100(guest::Rdram, float, float height) {
  // A height exactly at the limit still gives 0.
  return height > kHeightCodeLimit ? kHeightCodeAbove : 0;
}
GUEST_FUNCTION(kBattleSection, 0x8026220C, height_code_above_100)

}  // namespace game
