/*
 * Ties names to fixed guest addresses so that the command overlays can refer to the same HUD
 * scripts; there is no logic here, only a section, an address, a name and a type per entry. Both
 * address ranges lie below 0x802A9000, where the overlays load, so swapping one command for
 * another leaves this data in place.
 */
#pragma once

// The HUD scripts the action commands' meters, prompts and markers share, in the resident
// code's data and the battle code's.

#include "battle_core/battle_core.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/resident_sections.h"

namespace game {

// Section and address must agree: the 0x80108xxx and 0x80109xxx entries belong to kSection1, the
// 0x80292xxx ones to kBattleSection. Spacing is uneven (0x2C bytes from 0x80108AFC to 0x80108B28,
// but 0x3C from 0x80108B80 to 0x80108BBC), so an address can't be worked out from its neighbour.
GUEST_DATA(guest::kSection1, 0x80108AFC, kCommandMeterFrameScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108B28, kCommandPromptScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108B54, kCommandPressScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108B80, kCommandMashScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108BBC, kCommandPromptLitScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108E1C, kStickPromptScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108F30, kStickActionScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x801091E4, kStickAimingScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80109244, kCommandMarkerBottomScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8029231C, kCommandPromptCScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292374, kCommandMashCScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8029275C, kCommandLightScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292788, kCommandFullLightScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802928F8, kCommandMarkerTopScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80292974, kCommandFullMarkScript, guest::addr_t)

}  // namespace game
