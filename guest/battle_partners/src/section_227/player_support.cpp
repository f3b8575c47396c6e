/*
 * Gives a partner's support moves their small script steps: reading and setting the player's
 * dimmed marker, swapping the player's animation table, measuring sizes, testing statuses and
 * averaging target chances. The steps act on the shared battle record and the actors it leads to,
 * and hand their answers back in the script's first locals. One step puts the support animation
 * table on the player and another puts the ordinary one in its place, so the two are used as a
 * pair.
 */
#include "battle_partners/player_support.h"

#include "battle_actors/actor_creation.h"
#include "battle_partners/move_chances.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "data/battle_actors.h"
#include "guest/arith.h"

namespace game {

namespace partner8_support {

inline constexpr uint32_t kRoomEffectTurns = 0x04000000;  // `flags1`: while `room_set_byte` counts turns
// The marker takes either of these two values here, so it is not a plain zero-or-one flag.
inline constexpr int8_t kMarkerFaded = 1, kMarkerShown = -1;
inline constexpr float kSizePercent = 150.0f;
// The player's primary statuses that keep it from the support, and the low status.
inline constexpr uint8_t kFirstHeldStatus = 3, kLastHeldStatus = 8;
inline constexpr int8_t kLowStatus = 12;

BattleActor player(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

void set_player_anim_table(guest::Rdram rdram, guest::addr_t table) {
  const BattleActor p = player(rdram);
  // Without an actor or a first part the table is left alone.
  if (p && p.first_part())
    p.first_part().anim_table() = table;
}

}  // namespace partner8_support

int32_t battle_partner8_GetStoredCount(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = battle_record(rdram).player_dimmed();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x80238000, battle_partner8_GetStoredCount)

int32_t battle_partner8_TargetSizeScale(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner8_support;
  const BattleActor target = call::actor_from_id(rdram, partner_overlay::partner(rdram).target_actor());
  // A missing target measures 0. A target of 30 by 43 gives a mean of 36, and 150 percent of that
  // is 54.
  const int32_t size = target ? (target.size_x() + target.size_y()) / 2 : 0;
  script.localWords(0) = guest::trunc_w(static_cast<float>(size) * kSizePercent / 100.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x80238014, battle_partner8_TargetSizeScale)

int32_t battle_partner8_ClearTurnFlags(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace partner8_support;
  const BattleRecord battle = battle_record(rdram);
  // Taken from the record's current faded flag, so a player who is already faded is marked as
  // such.
  battle.player_dimmed() = (battle.flags2() & BattleRecord::kPlayerFaded) != 0 ? kMarkerFaded : kMarkerShown;
  set_player_anim_table(rdram, data::kPlayerSupportAnimTable);
  // The count and the flag that keeps it running are cleared together; the mask leaves the other
  // bits of `flags1` as they were.
  battle.room_set_byte() = 0;
  battle.flags1() &= ~kRoomEffectTurns;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x8023808C, battle_partner8_ClearTurnFlags)

int32_t battle_partner8_OffsetByScale(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner8_support;
  BattleScriptArgs args(script);
  // The script must pass the x offset first, as the arguments are read in that order.
  const int32_t dx = args.next_int(), dy = args.next_int();
  const float s = player(rdram).size_factor();
  // The offset alone is scaled, not the starting value: 100 with an offset of -20 at half size
  // gives 90. The sum is then cut toward zero.
  script.localWords(0) = guest::trunc_w(static_cast<float>(script.localWords(0)) + static_cast<float>(dx) * s);
  script.localWords(1) = guest::trunc_w(static_cast<float>(script.localWords(1)) + static_cast<float>(dy) * s);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x802380E4, battle_partner8_OffsetByScale)

int32_t battle_partner8_CheckPlayerStatus(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner8_support;
  const BattleActor p = player(rdram);
  // As an unsigned byte a negative key becomes a large number, so -1 turns into 255 and falls
  // outside the range tested below.
  const uint8_t status = static_cast<uint8_t>(p.status_key());
  // The range includes both ends, 3 and 8. The low status sits in a separate field and holds the
  // player back by itself.
  const bool held = (status >= kFirstHeldStatus && status <= kLastHeldStatus) || p.status_key_12() == kLowStatus;
  script.localWords(0) = held ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x80238198, battle_partner8_CheckPlayerStatus)

int32_t battle_partner8_SetPlayerPartAnimTable(guest::Rdram rdram, ScriptInstance, bool) {
  // The counterpart of the swap to the support table, with the same checks for a missing player or
  // part.
  partner8_support::set_player_anim_table(rdram, data::kPlayerAnimTable);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x802381C8, battle_partner8_SetPlayerPartAnimTable)

int32_t battle_partner8_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner8_support;
  const BattleActor p = partner_overlay::partner(rdram);
  int32_t sum = 0, counted = 0;
  // A count past the list's end reads no further than the list.
  const int32_t count = p.target_count() < BattleActor::kTargets ? p.target_count() : BattleActor::kTargets;
  // A negative count runs no pass and ends in a mean of 0.
  for (int32_t i = 0; i < count; ++i) {
    const TargetEntry entry = p.target(i);
    const BattleActor t = call::actor_from_id(rdram, entry.actor());
    if (!t)
      continue;
    const ActorPartRecord part = call::actor_part_by_index(rdram, t, entry.part_index());
    int32_t c = t.blueprint().partner_chance_factor();
    // The zero drops the target from sum and count alike, unlike the gust's mean, where it still
    // counts. Factors of 60 and 40 with a third target kept out give 50.
    if (partner_overlay::kept_out_of_chance(t, part))  // left out of the mean
      c = 0;
    if (c > 0) {
      sum += c;
      ++counted;
    }
  }
  // With no target counted the answer is 0 and the division is avoided.
  script.localWords(0) = counted > 0 ? sum / counted : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner8Section, 0x802381E8, battle_partner8_AverageTargetChance)

}  // namespace game
