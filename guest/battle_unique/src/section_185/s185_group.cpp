// Battle area s185's group functions, each copy a thin entry over one body.

#include "battle_unique/s185_group.h"

#include <array>
#include <span>
#include <utility>

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_unique.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Gives scripts their functions for a group of two to four enemies, as four copies at separate
// guest addresses over the shared bodies in the unnamed namespace. Each member carries a key in
// variable 1, and the enemy in slot 4 carries the group's size in variable 3. The ranking picks
// the key list for that size, finds the members through its own copy's finder, sorts their home
// positions by x and gives the calling actor the one at its key's place in the list. The remaining
// functions spawn an anchored effect, write an event byte, raise dust at a motion goal and switch
// the music.
constexpr int32_t kS185AlternateSong = 8;
constexpr int32_t kS185LandingDustMode = 2;
constexpr float kS185DustLeft = 15.0f;
constexpr int32_t kS185EffectKind = 6;
constexpr float kS185EffectScale = 1.0f, kS185EffectDrop = 10.0f;
constexpr int32_t kS185FirstMember = 0, kS185Members = 4;
// One past the slots 0 to 3 that the finder searches, so the keeper is never matched by key.
constexpr int32_t kS185KeeperSlot = 4;  // the enemy that keeps the group's size
constexpr int32_t kS185KeyVariable = 1, kS185SizeVariable = 3;

// The keys of a group of 2, 3 and 4, in the order the ranking gathers them.
constexpr std::array<int32_t, 2> kS185KeysOf2 = {3, 6};
constexpr std::array<int32_t, 3> kS185KeysOf3 = {3, 5, 6};
constexpr std::array<int32_t, 4> kS185KeysOf4 = {3, 4, 5, 6};
// A key's index in the returned list doubles as its rank. Sizes other than 2, 3 and 4 give an
// empty span, with which the ranking stores nothing. The spans view constants of static storage,
// so they stay valid after the return. No list may grow longer than kS185Members, the length of
// the ranking's homes array.
std::span<const int32_t> s185_keys(int32_t size) {
  switch (size) {
    case 2:
      return kS185KeysOf2;
    case 3:
      return kS185KeysOf3;
    case 4:
      return kS185KeysOf4;
    default:
      return {};
  }
}

// Writes the script's point to a guest-memory anchor, with y lowered by 10, and spawns the effect
// on it. A script y of 50 puts 40 in the anchor.
int32_t s185_spawn_effect_46(guest::Rdram rdram, ScriptInstance script, guest::addr_t anchor) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const int32_t duration = args.next_int();
  // Filled before the spawn, because the spawn is handed only the anchor's address and no
  // coordinates.
  S185EffectAnchor(rdram, anchor)
      .position()
      .set(static_cast<float>(x), static_cast<float>(y) - kS185EffectDrop, static_cast<float>(z));
  effects::spawn_effect_46(rdram, kS185EffectKind, anchor, kS185EffectScale, duration);
  return kScriptDoneGoOn;
}

// Scans the slots upward, so with duplicate keys the lowest slot wins. Slots without an actor are
// passed over, and no match gives an actor at address 0, which the ranking tests for.
BattleActor s185_find_enemy_by_var1(guest::Rdram rdram, int32_t key) {
  for (int32_t slot = kS185FirstMember; slot < kS185Members; ++slot) {
    const BattleActor actor = call::actor_from_id(rdram, actor_id::enemy(slot));
    if (actor && actor.variables(kS185KeyVariable) == key)
      return actor;
  }
  return BattleActor(rdram, 0);
}

// A host-side copy of one home position, so the sort can swap entries while the actors' own homes
// stay as they are.
struct S185Home {
  float x, y, z;
};

// Hands out home positions by rank. With size 3 (keys 3, 5, 6) and home x values of 20, 90 and 50,
// the sorted order is 90, 50, 20: the enemy with key 3 gets x 90, key 5 gets 50 and key 6 gets 20.
// If the keeper, a member or the owner is missing, or the owner's key is not in the list, the
// output variables are left untouched and the script still goes on.
template <class Finder>
int32_t s185_ranked_home_pos(guest::Rdram rdram, ScriptInstance script, const Finder& find) {
  ScriptArgs args(script);
  // Taken raw because they serve as destinations for evt_store_int, not as values.
  const int32_t out_x = args.next_raw(), out_y = args.next_raw(), out_z = args.next_raw();
  const BattleActor keeper = call::actor_from_id(rdram, actor_id::enemy(kS185KeeperSlot));
  if (!keeper)
    return kScriptDoneGoOn;
  // With an empty list the sort's test i + 1 < keys.size() fails at once; written as keys.size() -
  // 1 the unsigned bound would wrap to a huge number.
  const std::span<const int32_t> keys = s185_keys(keeper.variables(kS185SizeVariable));
  std::array<S185Home, kS185Members> homes{};
  for (size_t k = 0; k < keys.size(); ++k) {
    const BattleActor member = find(rdram, keys[k]);
    // One absent member gives up the whole ranking, since the ranks would be wrong with a gap in
    // them.
    if (!member)
      return kScriptDoneGoOn;
    // Indexed by place in the key list, not by enemy slot.
    homes[k] = {member.home().x(), member.home().y(), member.home().z()};
  }
  // Largest x first; equal x values keep their order.
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    for (size_t j = i; j < keys.size(); ++j)
      if (homes[j].x > homes[i].x)
        std::swap(homes[i], homes[j]);
  const BattleActor own = call::actor_from_id(rdram, script.ownerActorId());
  if (!own)
    return kScriptDoneGoOn;
  const int32_t own_key = own.variables(kS185KeyVariable);
  // The key's index is now read as a rank into the sorted homes: in a group of 2, key 6 sits at
  // index 1 and takes the smaller x.
  for (size_t rank = 0; rank < keys.size(); ++rank) {
    if (keys[rank] != own_key)
      continue;
    // Script variables receive integers, so the fraction is cut off: 37.8 is stored as 37.
    call::evt_store_int(rdram, script, out_x, guest::trunc_w(homes[rank].x));
    call::evt_store_int(rdram, script, out_y, guest::trunc_w(homes[rank].y));
    call::evt_store_int(rdram, script, out_z, guest::trunc_w(homes[rank].z));
    break;
  }
  return kScriptDoneGoOn;
}

// Only the low eight bits of the argument are kept, so 300 is stored as 44. The argument is read
// even if the owner is missing, in which case nothing is written.
int32_t s185_set_own_event_byte(guest::Rdram rdram, ScriptInstance script) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  ScriptArgs args(script);
  const int32_t value = args.next_int();
  if (actor)
    actor.last_event() = static_cast<uint8_t>(value);
  return kScriptDoneGoOn;
}

}  // namespace

// The order matters: the switch call names no song and relies on the one set just before it.
int32_t SwitchToAlternateSong8(guest::Rdram rdram, ScriptInstance, bool) {
  call::music_set_alternate_song(rdram, kS185AlternateSong, 0);
  call::music_switch_to_alternate_song(rdram);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS185AreaSection, 0x80218350, SwitchToAlternateSong8)

int32_t b_area_s185_SpawnLandingDust(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The actor is the one the script names, not the script's owner; if there is none, no dust
  // appears and the script goes on.
  const BattleActor actor = call::actor_from_id(rdram, args.next_int());
  if (actor) {
    const Vec3f at = actor.motion().goal();
    // Uses the goal of the actor's motion, not its current position, shifted 15 down in x: a goal
    // x of 100 gives dust at 85.
    call::emit_step_dust(rdram, kS185LandingDustMode, at.x() - kS185DustLeft, at.y(), at.z(), actor.motion().heading());
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS185AreaSection, 0x8021837C, b_area_s185_SpawnLandingDust)

int32_t b_area_s185_SpawnEffect46_80218438(guest::Rdram rdram, ScriptInstance script, bool) {
  // The four spawn entries differ only in the anchor constant they pass.
  return s185_spawn_effect_46(rdram, script, data::kS185EffectAnchor80218438);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218438, b_area_s185_SpawnEffect46_80218438)

BattleActor b_area_s185_find_enemy_by_var1_80218510(guest::Rdram rdram, int32_t key) {
  return s185_find_enemy_by_var1(rdram, key);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218510, b_area_s185_find_enemy_by_var1_80218510)

int32_t b_area_s185_GetRankedHomePos_802185B0(guest::Rdram rdram, ScriptInstance script, bool) {
  // Each ranking entry passes the finder of its own copy through call::, rather than naming the
  // shared body directly.
  return s185_ranked_home_pos(rdram, script, call::b_area_s185_find_enemy_by_var1_80218510);
}
GUEST_FUNCTION(kS185AreaSection, 0x802185B0, b_area_s185_GetRankedHomePos_802185B0)

int32_t b_area_s185_SetOwnEventByte_80218B48(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_set_own_event_byte(rdram, script);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218B48, b_area_s185_SetOwnEventByte_80218B48)

int32_t b_area_s185_SpawnEffect46_80218BF8(guest::Rdram rdram, ScriptInstance script, bool) {
  // The set of spawn, finder, ranking and event byte repeats from here, each copy 0x7C0 above the
  // one before. A change in a shared body reaches all four copies.
  return s185_spawn_effect_46(rdram, script, data::kS185EffectAnchor80218BF8);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218BF8, b_area_s185_SpawnEffect46_80218BF8)

BattleActor b_area_s185_find_enemy_by_var1_80218CD0(guest::Rdram rdram, int32_t key) {
  return s185_find_enemy_by_var1(rdram, key);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218CD0, b_area_s185_find_enemy_by_var1_80218CD0)

int32_t b_area_s185_GetRankedHomePos_80218D70(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_ranked_home_pos(rdram, script, call::b_area_s185_find_enemy_by_var1_80218CD0);
}
GUEST_FUNCTION(kS185AreaSection, 0x80218D70, b_area_s185_GetRankedHomePos_80218D70)

int32_t b_area_s185_SetOwnEventByte_80219308(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_set_own_event_byte(rdram, script);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219308, b_area_s185_SetOwnEventByte_80219308)

int32_t b_area_s185_SpawnEffect46_802193B8(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_spawn_effect_46(rdram, script, data::kS185EffectAnchor802193B8);
}
GUEST_FUNCTION(kS185AreaSection, 0x802193B8, b_area_s185_SpawnEffect46_802193B8)

BattleActor b_area_s185_find_enemy_by_var1_80219490(guest::Rdram rdram, int32_t key) {
  return s185_find_enemy_by_var1(rdram, key);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219490, b_area_s185_find_enemy_by_var1_80219490)

int32_t b_area_s185_GetRankedHomePos_80219530(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_ranked_home_pos(rdram, script, call::b_area_s185_find_enemy_by_var1_80219490);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219530, b_area_s185_GetRankedHomePos_80219530)

int32_t b_area_s185_SetOwnEventByte_80219AC8(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_set_own_event_byte(rdram, script);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219AC8, b_area_s185_SetOwnEventByte_80219AC8)

int32_t b_area_s185_SpawnEffect46_80219B78(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_spawn_effect_46(rdram, script, data::kS185EffectAnchor80219B78);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219B78, b_area_s185_SpawnEffect46_80219B78)

BattleActor b_area_s185_find_enemy_by_var1_80219C50(guest::Rdram rdram, int32_t key) {
  return s185_find_enemy_by_var1(rdram, key);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219C50, b_area_s185_find_enemy_by_var1_80219C50)

int32_t b_area_s185_GetRankedHomePos_80219CF0(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_ranked_home_pos(rdram, script, call::b_area_s185_find_enemy_by_var1_80219C50);
}
GUEST_FUNCTION(kS185AreaSection, 0x80219CF0, b_area_s185_GetRankedHomePos_80219CF0)

int32_t b_area_s185_SetOwnEventByte_8021A288(guest::Rdram rdram, ScriptInstance script, bool) {
  return s185_set_own_event_byte(rdram, script);
}
GUEST_FUNCTION(kS185AreaSection, 0x8021A288, b_area_s185_SetOwnEventByte_8021A288)

}  // namespace game
