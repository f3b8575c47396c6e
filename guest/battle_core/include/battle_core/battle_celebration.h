#pragma once

// The victory celebration (battle state 33): the star points counted up to the player, the
// level-up that a completed level brings, or the victory pose and the walk-off to the right.

#include "guest/global.h"

namespace game {

inline constexpr int32_t kBattleStateCelebration = 33;
inline constexpr guest::Global<int32_t> btl_celebration_timer{0x8029FB4C};
// Frames of the state, reset at its start, at the level-up and by A or B after the pose.
inline constexpr guest::Global<int32_t> btl_celebration_frames{0x8029FB84};
inline constexpr guest::Global<int32_t> btl_celebration_points_left{0x8029FB6C};  // times 100
inline constexpr guest::Global<int32_t> btl_celebration_points_step{0x8029FB70};
inline constexpr guest::Global<int32_t> btl_celebration_points_wait{0x8029FB54};
inline constexpr guest::Global<int32_t> btl_celebration_level_up{0x8029FB74};
inline constexpr guest::Global<int32_t> btl_celebration_points_done{0x8029FB78};  // 1 from the pose on
inline constexpr guest::Global<uint32_t> btl_celebration_script{0x8029FB7C};      // the level-up script
inline constexpr guest::Global<int32_t> btl_celebration_script_id{0x8029FB80};
inline constexpr guest::Global<int32_t> btl_celebration_fade{0x80284150};  // 0..255, black
inline constexpr guest::Global<int32_t> btl_celebration_banner_x{0x8029FB88};
inline constexpr guest::Global<int32_t> btl_celebration_banner_speed{0x8029FB8C};
// The victory animation of each partner, by partner id.
inline constexpr guest::GlobalArray<int32_t, 12> btl_partner_victory_anims{0x80284154};

// The level-up screen's HUD elements: the headers (+0 HP, +4 and +0xC FP, +8 BP), the rows
// of seven slots (FP, HP, BP; slot 0 the label), the stats that cannot rise (HP, FP, BP),
// the pointer over the chosen panel and the banner.
inline constexpr guest::GlobalArray<int32_t, 4> btl_levelup_headers{0x8029FA80};
inline constexpr int32_t kLevelUpRowSlots = 7;
inline constexpr guest::GlobalArray<int32_t, 3 * kLevelUpRowSlots> btl_levelup_columns{0x8029FA90};
inline constexpr guest::GlobalArray<int32_t, 3> btl_levelup_stat_capped{0x8029FB60};
inline constexpr guest::Global<int32_t> btl_levelup_pointer{0x8029FAE8};
inline constexpr guest::Global<int32_t> btl_levelup_banner{0x8029FB48};

}  // namespace game
