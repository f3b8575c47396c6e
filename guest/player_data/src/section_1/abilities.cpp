/*
 * Works out how strongly an ability applies from the player's equipped badges, and derives the
 * maximum HP and FP from that. An ability number stands for a move number; the badge slots are
 * resolved from item to move through the item table and compared with it. The results are computed
 * afresh on each call, while the maxima are stored, so they follow a change of badges or base
 * values only once the refresh runs again.
 */
#include "player_data/abilities.h"
#include "data/game_data.h"

#include <array>

#include "boot_core/random.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The move number each ability counts; 0 for the two abilities with rules of their own
// (1 is never active, 15 draws one of the moves 0x54 to 0x59).
constexpr std::array<uint8_t, kAbilityCount> kAbilityMoves = {
    0x4C, 0x00, 0x40, 0x4D, 0x52, 0x35, 0x53, 0x41, 0x42, 0x5A, 0x3C, 0x4E, 0x5B, 0x3D, 0x43, 0x00, 0x5C, 0x5D, 0x5E,
    0x44, 0x5F, 0x60, 0x4F, 0x61, 0x62, 0x63, 0x38, 0x45, 0x3B, 0x6E, 0x64, 0x65, 0x46, 0x47, 0x3E, 0x48, 0x66, 0x49,
    0x67, 0x6D, 0x6A, 0x6C, 0x50, 0x68, 0x69, 0x6B, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x33, 0x74, 0x75, 0x76, 0x4A,
};
constexpr int32_t kNeverActive = 1;
constexpr int32_t kGrantedAbility = 6;
constexpr int32_t kRandomAbility = 15;

}  // namespace

int32_t is_ability_active(guest::Rdram rdram, int32_t ability) {
  std::array<int32_t, 6> candidates{};
  int32_t count = 0, candidate_count = 0;
  // While this bit is set every ability reads as 0, so a refresh made then falls back to the base
  // maxima.
  if ((game_status(rdram).character_flags() & 0x1) != 0)
    return 0;
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int32_t slot = 0; slot < 64; ++slot) {
    // An empty slot holds item 0 and gets move 0 without a table read.
    const int16_t item = stats.equipped_badges(slot);
    const uint8_t move =
        item == 0 ? 0
                  : guest::load<uint8_t>(
                        rdram, data::kItemTable + kItemRecordSize * static_cast<uint16_t>(item) + kItemMoveId);
    // The unsigned cast also turns negative numbers away, and the test must precede the table
    // index. Ability 1 has table entry 0, which would otherwise match every empty slot.
    if (static_cast<uint32_t>(ability) >= static_cast<uint32_t>(kAbilityCount) || ability == kNeverActive)
      continue;
    if (ability == kGrantedAbility) {
      count += move == kAbilityMoves[kGrantedAbility] ? 1 : 0;
      count += stats.ability_6_granted() != 0 ? 1 : 0;
    } else if (ability == kRandomAbility) {
      if (move >= 0x54 && move <= 0x59) {
        // Moves 0x54 to 0x59 become results 1 to 6; duplicate badges each add a candidate, making
        // their result likelier.
        if (candidate_count < static_cast<int32_t>(candidates.size()))
          candidates[candidate_count] = move - 0x53;
        ++candidate_count;
        // Marks that a draw is due; with no candidate the count stays 0 and that is returned.
        count = -1;
      }
    } else if (move == kAbilityMoves[ability]) {
      ++count;
    }
  }
  if (count < 0) {
    // The list keeps six candidates; a draw past them takes the last one kept.
    const int32_t pick = call::random_number(rdram, candidate_count - 1);
    return candidates[std::min<int32_t>(pick, static_cast<int32_t>(candidates.size()) - 1)];
  }
  return count;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9D48, is_ability_active)

int32_t partner_is_ability_active(guest::Rdram, int32_t) { return 0; }
GUEST_FUNCTION(guest::kSection1, 0x800EA0B8, partner_is_ability_active)

void player_refresh_max_hp_fp(guest::Rdram rdram) {
  constexpr int32_t kBonusPerBadge = 5, kMaximum = 75;
  constexpr int32_t kAbilityHpPlus = 4, kAbilityFpPlus = 12;
  const PlayerStatsRecord stats = player_stats(rdram);
  // With a base of 50, two matching badges give 60, while six would give 80 and are cut to 75.
  const int32_t hp =
      std::min(stats.base_max_hp() + kBonusPerBadge * call::is_ability_active(rdram, kAbilityHpPlus), kMaximum);
  stats.max_hp() = static_cast<int8_t>(hp);
  // The new maximum must be stored first. Current HP is only ever lowered to it, so a raised
  // maximum does not heal.
  if (stats.hp() > stats.max_hp())
    stats.hp() = stats.max_hp().get();
  const int32_t fp =
      std::min(stats.base_max_fp() + kBonusPerBadge * call::is_ability_active(rdram, kAbilityFpPlus), kMaximum);
  stats.max_fp() = static_cast<int8_t>(fp);
  // FP follows the same rule: any excess is lost, and a higher maximum refills nothing.
  if (stats.fp() > stats.max_fp())
    stats.fp() = stats.max_fp().get();
}
GUEST_FUNCTION(guest::kSection1, 0x800E786C, player_refresh_max_hp_fp)

}  // namespace game
