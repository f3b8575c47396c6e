#pragma once

// The services the spell casters' states call, stood in for their tests: what the states
// asked for (the sounds, the emotes over the caster, the glows of a cast) and the cast
// point, which the stand-in moves by a rule of the test's own: the distance onto x, 2
// onto z.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"

namespace game::room_npc_6_testing {

struct CasterServices {
  std::vector<std::array<uint32_t, 2>> sounds;  // id, flags
  std::vector<std::array<float, 3>> emotes;     // kind, height, frames
  std::vector<std::array<float, 6>> glows;      // kind, x, y, z, scale, count
  std::vector<std::array<float, 2>> points;     // distance, heading
};
inline CasterServices caster_services;

template <guest::addr_t kNpc>
void caster_sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(npc.address(), kNpc);
  caster_services.sounds.push_back({static_cast<uint32_t>(id), flags});
}
template <guest::addr_t kNpc>
void caster_emote_at(guest::Rdram, int32_t kind, guest::addr_t npc, int32_t, float height, float, float, float,
                     int32_t frames, guest::addr_t) {
  EXPECT_EQ(npc, kNpc);
  caster_services.emotes.push_back({static_cast<float>(kind), height, static_cast<float>(frames)});
}
inline void caster_glow(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t n) {
  caster_services.glows.push_back({static_cast<float>(kind), x, y, z, scale, static_cast<float>(n)});
}
inline void caster_move_point(guest::Rdram rdram, guest::addr_t x, guest::addr_t z, float distance, float heading) {
  caster_services.points.push_back({distance, heading});
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + distance);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + 2.0f);
}

// Stands in for the sound, the emote, the glow and the point's move, the caster's NPC
// expected at `kNpc`, and forgets what they were asked before.
template <guest::addr_t kNpc>
void stand_in_caster_services() {
  using recomp::overlays::replace_function;
  replace_function(call::enemy_ai_play_sound.address, &guest::entry<&caster_sound<kNpc>>);
  replace_function(call::move_point_by_heading.address, &guest::entry<&caster_move_point>);
  replace_function(effects::spawn_effect_10.address, &guest::entry<&caster_emote_at<kNpc>>);
  replace_function(effects::spawn_effect_13.address, &guest::entry<&caster_glow>);
  caster_services = CasterServices{};
}

}  // namespace game::room_npc_6_testing
