// Battle area mac's partner choices and formation priority.

#include "battle_unique/mac_area.h"

#include <array>
#include <utility>

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kRequestLocal = 5, kEntryByteLocal = 6;
constexpr int32_t kShuffleExchanges = 100;
constexpr int32_t kMacFormationPriorityRaise = 10;

// Partners the random pick never offers (they are taken only when requested).
constexpr bool mac_never_picked(int32_t id) { return id == 5 || id == 10 || id == 11; }

// The last choice and its used mark are set together. The random pick relies on this: it tests the
// marks alone, and that also rules out the last choice.
void mac_accept_choice(guest::Rdram rdram, int32_t id) {
  data::partner_choice_last(rdram) = id;
  data::partner_choice_used(rdram, id) = 1;
}

struct MacFormation {
  int32_t selector;
  guest::addr_t first_entry;
};
// Selector 5 has no row; a selector that is not listed changes no priority.
constexpr MacFormation kMacFormations[] = {
    {1, data::kMacFormation1}, {2, data::kMacFormation2}, {3, data::kMacFormation3}, {4, data::kMacFormation4},
    {6, data::kMacFormation6}, {7, data::kMacFormation7}, {8, data::kMacFormation8}, {9, data::kMacFormation9},
};

}  // namespace

int32_t b_area_mac_ResetPartnerChoices(guest::Rdram rdram, ScriptInstance, bool) {
  for (int32_t i = kMacPartnerChoices - 1; i >= 0; --i)
    data::partner_choice_used(rdram, i) = 0;
  // A negative last choice makes the next pick accept its request without looking at the marks.
  data::partner_choice_last(rdram) = -1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMacAreaSection, 0x802180D0, b_area_mac_ResetPartnerChoices)

int32_t b_area_mac_PickPartnerChoice(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t request = script.localWords(kRequestLocal);
  const int32_t last = data::partner_choice_last(rdram);
  // The request stands if nothing was chosen before, or if it differs from the last choice and is
  // unused. Local words 5 and 6 then stay as the script set them.
  if (last < 0 || (request != last && data::partner_choice_used(rdram, request) == 0)) {
    mac_accept_choice(rdram, request);
    return kScriptDoneGoOn;
  }
  // Starts as 0, 1, 2 and so on and is mixed by swaps, so it holds each id once whatever is drawn;
  // a swap of an entry with itself does no harm. The first id to pass the tests below is therefore
  // a random one.
  std::array<int32_t, kMacPartnerChoices> order{};
  for (int32_t i = 0; i < kMacPartnerChoices; ++i)
    order[static_cast<size_t>(i)] = i;
  for (int32_t n = 0; n < kShuffleExchanges; ++n) {
    const int32_t a = call::random_number(rdram, kMacPartnerChoices - 1);
    const int32_t b = call::random_number(rdram, kMacPartnerChoices - 1);
    std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
  }
  const PlayerStatsRecord stats = player_stats(rdram);
  for (const int32_t id : order) {
    // The request is skipped by name because it has just been refused, and it may be the id that
    // was asked for twice running.
    if (stats.partner_in_party(id) == 0 || mac_never_picked(id) || id == request ||
        data::partner_choice_used(rdram, id) != 0)
      continue;
    mac_accept_choice(rdram, id);
    // The pick replaces the request in the script's own word, and the partner's level, cut to a
    // byte, goes beside it. This is the one path that writes these words.
    script.localWords(kRequestLocal) = id;
    script.localWords(kEntryByteLocal) = static_cast<uint8_t>(stats.partner_level(id));
    return kScriptDoneGoOn;
  }
  // No partner is left to offer, so a new round begins: the marks are cleared and the request is
  // taken after all, even if it repeats the last choice. Afterwards it is the only one marked.
  for (int32_t i = 0; i < kMacPartnerChoices; ++i)
    data::partner_choice_used(rdram, i) = 0;
  mac_accept_choice(rdram, request);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMacAreaSection, 0x80218100, b_area_mac_PickPartnerChoice)

int32_t b_area_mac_mimic_AdjustFormationPriority(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t selector = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (!actor)
    return kScriptDoneGoOn;
  for (const MacFormation& formation : kMacFormations) {
    if (formation.selector == selector) {
      // The entry is placed 10 above the owner's current turn priority: an owner at 7 gives 17. It
      // is a snapshot, so a later change of the owner's priority does not carry over.
      FormationEntry(rdram, formation.first_entry).priority_word() = actor.turn_priority() + kMacFormationPriorityRaise;
      break;
    }
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMacAreaSection, 0x80219824, b_area_mac_mimic_AdjustFormationPriority)

}  // namespace game
