#pragma once

// Battle area s219's own functions (section 219): the actions of the demonstration
// battle, in which the player and the partner act without input. Its scripts fill the
// battle record's selection as the battle menus would (the kind of action, the move or
// item and its targeting flags), build the acting actor's target list and take the
// first target of its order, and set the time the demo still plays once its last action
// is over.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS219AreaSection, 219);

// The demo's end delay := the low halfword of local word 0. Returns 2.
int32_t SetDemoBattleEndDelay(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// The player's move 3 on the first target of its order, with the encounter's strike kind
// as the selected item. Returns 2.
int32_t SetPlayerMoveAndFirstTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player's move 32 on the second target of its order. Returns 2.
int32_t SetPlayerMoveAndSecondTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The partner's move 152 on the first target of its order. Returns 2.
int32_t b_area_s219_SetPartnerDemoMove(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player's item 130, put into item slot 0 whatever it held, on the first target of
// its order. Returns 2.
int32_t b_area_s219_SetPlayerDemoItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The two identical placements of the end delay's setter (the second is also known as
// `b_area_s219_SetDemoTimer`).
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetDemoBattleEndDelayCopies[] = {
    {kS219AreaSection.value, 0x80218630, {}},
    {kS219AreaSection.value, 0x80218890, {}},
};

}  // namespace game
