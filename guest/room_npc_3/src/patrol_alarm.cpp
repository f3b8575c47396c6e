// The emotes of a patroller, the alarm when it notices the player and the state it goes on to.

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int32_t kEmoteFrames = 15;
constexpr uint16_t kHopBeforeChase = 0x1;  // of the enemy's behaviour bits

}  // namespace

void patrol_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind) {
  guest::Frame frame(rdram);
  const guest::addr_t emote = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, kEmoteFrames, emote);
}

void patrol_alarm_sound(guest::Rdram rdram, NpcRecord npc) {
  call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
}

int32_t patrol_noticed_state(guest::Rdram rdram, EnemyRecord enemy) {
  return (EnemySettingsRecord(rdram, enemy.settings()).ai_flags() & kHopBeforeChase) != 0 ? kAiNoticeBegin
                                                                                          : kAiPursueBegin;
}

}  // namespace game
