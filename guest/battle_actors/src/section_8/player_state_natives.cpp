/*
 * Answers questions that battle scripts ask about the player and the battle, and makes small
 * changes for them: flags, a popup, a rating, a status. Answers go into the script's local words,
 * mostly as 1 or 0 in the first one, and each native returns at once so the script goes on. The
 * largest piece picks a response by weighted chance, choosing a list by fixed weight or by the
 * player's remaining health and then an entry from that list.
 */
#include "battle_actors/player_state_natives.h"

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace player_state_natives {

constexpr int32_t kRatingShown = 2;
constexpr float kRatingRaise = 20.0f;
constexpr int32_t kRatingSound = 0x3FC;
constexpr int32_t kPopup49 = 49, kPopup49Frames = 60;
constexpr int32_t kSelfStatus = 4, kSelfStatusTurns = 1;
constexpr int32_t kChanceRange = 100;
// Yes or no answers and the picked response share local word 0, so a script has to use one result
// before it asks for the next. The gear levels have words of their own.
constexpr int32_t kResultLocal = 0, kFirstGearLocal = 11, kSecondGearLocal = 12;

// Statuses 3 to 8 in the first slot keep the player from acting.
bool first_status_hinders(BattleActor player) {
  // Taken as an unsigned byte, a negative key becomes large and fails the upper limit: -1 turns
  // into 255.
  const uint8_t key = static_cast<uint8_t>(player.status_key().get());
  return key >= 3 && key <= 8;
}

BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

// The list the health share picks: a quarter or less, a half, three quarters, above.
int32_t health_list(guest::Rdram rdram) {
  // Each limit belongs to the lower list: 5 of 20 hp is 0.25 and gives list 1, while 6 of 20 is
  // 0.3 and gives list 2. List 0 is not returned, since the caller keeps it for the fixed weight.
  const PlayerStatsRecord stats = player_stats(rdram);
  const float share = static_cast<float>(stats.hp().get()) / static_cast<float>(stats.max_hp().get());
  const double h = share;
  if (h <= 0.25)
    return 1;
  if (h <= 0.5)
    return 2;
  if (h <= 0.75)
    return 3;
  return 4;
}

}  // namespace player_state_natives

int32_t FetchPlayerHindered(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor player = player_state_natives::player_actor(rdram);
  // Two separate status slots are tested, and either one is enough to hinder the player.
  const bool hindered = player_state_natives::first_status_hinders(player) || player.status_key_12().get() == 12;
  script.localWords(player_state_natives::kResultLocal) = hindered ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260AD4, FetchPlayerHindered)

int32_t ShowPlayerRatingAndCheckHindered(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace player_state_natives;
  const BattleActor player = player_actor(rdram);
  const Vec3f at = player.position();
  call::show_action_rating(rdram, kRatingShown, player, at.x().get(), at.y().get() + kRatingRaise, at.z().get());
  call::sound_start(rdram, kRatingSound);
  // Only the first status slot counts here, so a player hindered solely by key 12 in the other
  // slot yields 0, unlike in FetchPlayerHindered.
  script.localWords(kResultLocal) = first_status_hinders(player) ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260B70, ShowPlayerRatingAndCheckHindered)

int32_t PickWeightedResponse(guest::Rdram rdram, ScriptInstance script, bool) {
  const ResponseTable table = btl_response_table(rdram);
  const int32_t fixed = table.fixed_weight().get();
  // The first draw chooses between the fixed list and the health lists. With weights 30 and 70, a
  // roll of 29 takes list 0 and a roll of 30 goes by health.
  const int32_t roll = call::random_number(rdram, guest::add32(fixed, table.health_weight().get()));
  const ResponseList list = table.lists(roll < fixed ? 0 : player_state_natives::health_list(rdram));
  // The weights are summed afresh for the chosen list, so they need not add up to 100 or match
  // those of other lists.
  int32_t sum = 0;
  for (int32_t i = 0; i < ResponseList::kEntries; ++i)
    sum = guest::add32(sum, list.entries(i).weight().get());
  // The second draw is walked down by subtracting weights until nothing positive is left. With
  // weights 20, 30 and 50, a roll of 20 leaves 0 and picks entry 0, while 21 leaves 1 and moves on
  // to entry 1.
  int32_t r = guest::sub32(call::random_number(rdram, sum), list.entries(0).weight().get());
  int32_t i = 0;
  // With negative weights the walk could leave the list; it stops at the last entry.
  while (r > 0 && i < ResponseList::kEntries - 1) {
    ++i;
    r = guest::sub32(r, list.entries(i).weight().get());
  }
  script.localWords(player_state_natives::kResultLocal) = list.entries(i).value().get();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260BF4, PickWeightedResponse)

int32_t SetBattleFlags1Bit40000(guest::Rdram rdram, ScriptInstance, bool) {
  battle_record(rdram).flags1() |= kBattleFlags1Bit40000;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260DB8, SetBattleFlags1Bit40000)

int32_t RollChanceFromPlayerVar0(guest::Rdram rdram, ScriptInstance script, bool) {
  // With this ability granted no number is drawn and the result word keeps what it held, so the
  // script has to set it beforehand if it reads it in that case.
  if (player_stats(rdram).ability_6_granted() != 0)
    return kScriptDoneGoOn;
  const int32_t roll = call::random_number(rdram, player_state_natives::kChanceRange);
  // The chance comes from the player actor's variable 0, and a roll equal to it succeeds: with 30
  // stored, 30 passes and 31 fails.
  const int32_t chance = player_state_natives::player_actor(rdram).variables(0).get();
  script.localWords(player_state_natives::kResultLocal) = chance >= roll ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260DD8, RollChanceFromPlayerVar0)

int32_t ShowBattlePopup49(guest::Rdram rdram, ScriptInstance, bool) {
  call::btl_open_message_popup(rdram, player_state_natives::kPopup49, player_state_natives::kPopup49Frames);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260E38, ShowBattlePopup49)

int32_t ClearBattleFlags1BitsE000(guest::Rdram rdram, ScriptInstance, bool) {
  battle_record(rdram).flags1() &= ~kBattleFlags1BitsE000;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80260E5C, ClearBattleFlags1BitsE000)

int32_t FetchPartnerPresent(guest::Rdram rdram, ScriptInstance script, bool) {
  // The record holds the partner actor's address, and zero means there is no partner.
  script.localWords(player_state_natives::kResultLocal) = battle_record(rdram).partner_actor() != 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261388, FetchPartnerPresent)

int32_t CheckPlayerByte28A(guest::Rdram rdram, ScriptInstance script, bool) {
  // The answer is whether the count is above zero; the count itself is neither passed on nor
  // changed.
  script.localWords(player_state_natives::kResultLocal) = player_stats(rdram).coinless_victories() > 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802619C8, CheckPlayerByte28A)

int32_t InflictStatus4OnSelf(guest::Rdram rdram, ScriptInstance script, bool) {
  // The target is the actor that owns the running script, looked up by id, rather than the player
  // actor the other natives read.
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  call::inflict_status_if_susceptible(rdram, actor, player_state_natives::kSelfStatus, 0,
                                      player_state_natives::kSelfStatusTurns);
  // The turn counters are refreshed after the status attempt so that they can take in its outcome.
  call::btl_refresh_status_turn_counters(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261D98, InflictStatus4OnSelf)

int32_t FetchPlayerGearLevels(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Both levels are copied unchanged into words 11 and 12, leaving the shared result word alone.
  script.localWords(player_state_natives::kFirstGearLocal) = stats.boots_level().get();
  script.localWords(player_state_natives::kSecondGearLocal) = stats.hammer_level().get();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261DD4, FetchPlayerGearLevels)

}  // namespace game
