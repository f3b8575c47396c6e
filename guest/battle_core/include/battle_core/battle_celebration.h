#pragma once

// The victory celebration (battle state 33): the star points counted up to the player, the
// level-up that a completed level brings, or the victory pose and the walk-off to the right.

#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kBattleStateCelebration = 33;
GUEST_DATA(guest::kNoSection, 0x8029FB4C, btl_celebration_timer, guest::Global<int32_t>)
// Frames of the state, reset at its start, at the level-up and by A or B after the pose.
GUEST_DATA(guest::kNoSection, 0x8029FB84, btl_celebration_frames, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB6C, btl_celebration_points_left, guest::Global<int32_t>)  // times 100
GUEST_DATA(guest::kNoSection, 0x8029FB70, btl_celebration_points_step, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB54, btl_celebration_points_wait, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB74, btl_celebration_level_up, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB7C, btl_celebration_script, guest::Global<uint32_t>)  // the level-up script
GUEST_DATA(guest::kNoSection, 0x8029FB80, btl_celebration_script_id, guest::Global<int32_t>)
GUEST_DATA(kBattleSection, 0x80284150, btl_celebration_fade, guest::Global<int32_t>)  // 0..255, black
GUEST_DATA(guest::kNoSection, 0x8029FB88, btl_celebration_banner_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB8C, btl_celebration_banner_speed, guest::Global<int32_t>)
// The victory animation of each partner, by partner id.
GUEST_DATA(kBattleSection, 0x80284154, btl_partner_victory_anims, guest::GlobalArray<int32_t, 12>)

// The level-up screen's HUD elements beside its headers (data::btl_levelup_headers): the
// rows of seven slots (FP, HP, BP; slot 0 the label), the pointer over the chosen panel and
// the banner. The stats that cannot rise are data::btl_celebration_second_text, and the
// word set to 1 from the pose on is data::btl_celebration_signal.
inline constexpr int32_t kLevelUpRowSlots = 7;
GUEST_DATA(guest::kNoSection, 0x8029FA90, btl_levelup_columns, guest::GlobalArray<int32_t, 21>)
GUEST_DATA(guest::kNoSection, 0x8029FAE8, btl_levelup_pointer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029FB48, btl_levelup_banner, guest::Global<int32_t>)

}  // namespace game
