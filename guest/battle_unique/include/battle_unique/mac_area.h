#pragma once

// Battle area mac's own functions (section 181): the partner choices its script keeps for
// one battle, and the turn priority its formations hand the next enemy spawned from them.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kMacAreaSection, 181);

inline constexpr int32_t kMacPartnerChoices = 12;
// Non-zero for each partner id chosen since the last reset; the last chosen id, -1 when
// none. Both lie just past the area's image.
GUEST_DATA(guest::kNoSection, 0x80232C20, partner_choice_used, guest::GlobalArray<int32_t, 12>)
GUEST_DATA(guest::kNoSection, 0x80232C50, partner_choice_last, guest::Global<int32_t>)

// The first entries of the area's formations 1 to 4 and 6 to 9 (there is no formation 5).
GUEST_DATA(kMacAreaSection, 0x80220524, kMacFormation1, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x80222274, kMacFormation2, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x8022336C, kMacFormation3, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x802243F4, kMacFormation4, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x80226960, kMacFormation6, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x802283F0, kMacFormation7, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x8022972C, kMacFormation8, guest::addr_t)
GUEST_DATA(kMacAreaSection, 0x80225958, kMacFormation9, guest::addr_t)

// Script function: clears the used set and the last choice. Returns 2.
int32_t b_area_mac_ResetPartnerChoices(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function: accepts the partner id requested in local word 5 when it is the first
// choice since the reset, or neither the last choice nor used before; otherwise picks an
// available, unused partner at random from a shuffled list into local 5 (its entry's
// second byte into local 6), or, when none is left, starts a new round with the request.
// Returns 2.
int32_t b_area_mac_PickPartnerChoice(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Script function (formation selector): the priority word of the selected formation's
// first entry := the script actor's turn priority + 10; a selector without a formation
// changes nothing. Returns 2.
int32_t b_area_mac_mimic_AdjustFormationPriority(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
