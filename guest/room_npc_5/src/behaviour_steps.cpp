// The behaviours' shared steps: the emote, the reaction to the player, the hop's landing
// and its flight.

#include <cmath>

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"

namespace game::steps {

namespace {

constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr uint32_t kHopSound = 0xB0000017;
constexpr double kProbeAboveFeet = 13.0;
constexpr double kProbeLength = 16.0;

}  // namespace

// Puts the NPC back at the start of roaming. The territory's airborne word leaves exactly one of
// the gravity and no-drop flags set; the vertical speed is not touched.
void reset_behaviour(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  ai_state(script) = kAiRoamBegin;
  npc.state_timer() = 0;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  if (EnemyTerritoryRecord(rdram, enemy.territory()).airborne() != 0)
    npc.flags() = (npc.flags() & ~kNpcGravity) | kNpcNoDropToFloor;
  else
    npc.flags() = (npc.flags() & ~kNpcNoDropToFloor) | kNpcGravity;
}

void show_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames) {
  guest::Frame frame(rdram);
  // A guest stack slot for the effect call's last argument; nothing here reads it back.
  const guest::addr_t emote = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, frames, emote);
}

void notice_player(guest::Rdram rdram, NpcRecord npc) {
  show_emote(rdram, npc, 0, kEmoteFrames);
  call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
  const PlayerRecord player = player_record_ptr(rdram);
  // Written straight to the yaw, so the NPC faces the player at once, with no gradual turn.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
}

void play_hop_sound(guest::Rdram rdram, NpcRecord npc) {
  call::enemy_ai_play_sound(rdram, npc, static_cast<int32_t>(kHopSound), 0);
}

// Tests the fall that fly_hop would apply next, so it belongs before fly_hop in a frame; a rising
// or momentarily still NPC never lands.
bool land_hop(guest::Rdram rdram, NpcRecord npc) {
  const float vy = npc.vertical_speed();
  if (!(static_cast<double>(vy) < 0.0))
    return false;
  const float from = static_cast<float>(static_cast<double>(npc.pos().y()) + kProbeAboveFeet);
  const float length = static_cast<float>(kProbeLength + static_cast<double>(std::fabs(vy)));
  const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), from, npc.pos().z(), length);
  // At a speed of -10 the ray is 26 long, but a hit counts only up to 23: the 13 above the feet
  // plus the 10 about to be fallen.
  if (!floor.hit ||
      !(static_cast<double>(std::fabs(npc.vertical_speed())) + kProbeAboveFeet >= static_cast<double>(floor.length)))
    return false;
  npc.vertical_speed() = 0.0f;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.pos().y() = floor.height;
  return true;
}

// Moves by the old speed before reducing it: from 8 with a jump scale of 1, y gains 8 and the
// speed becomes 7.
void fly_hop(NpcRecord npc) {
  const float vy = npc.vertical_speed();
  npc.pos().y() = npc.pos().y() + vy;
  npc.vertical_speed() = vy - npc.jump_scale();
}

}  // namespace game::steps
