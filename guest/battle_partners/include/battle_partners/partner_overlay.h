#pragma once

// The partners' battle overlays: nine code sections, one per partner kind, all linked for
// 0x80238000, so only the overlay of the partner who is out is resident. Creating the
// partner actor copies its overlay in from the row of the partner overlay table
// (`partner_load_table`); from then on the partner's battle scripts reach its native
// functions through the lookup at their addresses, and the entries of the overlay it
// replaced are gone.
//
// What every overlay function shares: it takes no actor argument (the partner is the
// battle record's partner actor), puts its results straight into the calling script's
// local words, and a function that runs over several frames keeps its state number in
// the script's first scratch word, reset to 0 (set-up) by the first call.

#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "guest/section.h"
#include "script_interpreter/native.h"

namespace game {

GUEST_SECTION(kBattlePartner1Section, 220);
GUEST_SECTION(kBattlePartner2Section, 221);
GUEST_SECTION(kBattlePartner3Section, 222);
GUEST_SECTION(kBattlePartner4Section, 223);
GUEST_SECTION(kBattlePartner5Section, 224);
GUEST_SECTION(kBattlePartner6Section, 225);
GUEST_SECTION(kBattlePartner7Section, 226);
GUEST_SECTION(kBattlePartner8Section, 227);
GUEST_SECTION(kBattlePartner9Section, 228);

inline constexpr guest::addr_t kPartnerOverlayAddress = 0x80238000;

namespace partner_overlay {

// The partner actor the overlay functions work on.
inline BattleActor partner(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).partner_actor()); }

// The state number of a function that runs over several frames.
inline constexpr int32_t kStateWord = 0;
inline void begin(ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(kStateWord) = 0;
}
inline int32_t state(ScriptInstance script) { return static_cast<int32_t>(script.scratch(kStateWord)); }
inline void set_state(ScriptInstance script, int32_t value) {
  script.scratch(kStateWord) = static_cast<uint32_t>(value);
}

}  // namespace partner_overlay

}  // namespace game
