// The player's statistics for the attract-mode demo's battles: one fixed loadout that
// the demo-battle set-up starts every scenario from.

#include "effects_maps/field_natives.h"
#include "game_data/player_stats.h"

namespace game {

// Partner entry 0, the key items, the stored items, the totals and every other field
// keep their values.
void set_demo_player_loadout(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.boots_level() = 0;
  stats.hammer_level() = 0;
  stats.hp() = 15;
  stats.max_hp() = 15;
  stats.base_max_hp() = 15;
  stats.fp() = 10;
  stats.max_fp() = 10;
  stats.base_max_fp() = 10;
  stats.level() = 3;
  stats.ability_6_granted() = 1;
  stats.coins() = 34;
  stats.star_points() = 55;
  stats.current_partner() = 1;
  for (int32_t partner = 1; partner <= 11; ++partner) {
    stats.partner_in_party(partner) = 1;
    stats.partner_level(partner) = 2;
  }
  for (int32_t i = 0; i < 128; ++i)
    stats.badges(i) = 0;
  for (int32_t i = 0; i < 10; ++i)
    stats.items(i) = 0;
  for (int32_t i = 0; i < 64; ++i)
    stats.equipped_badges(i) = 0;
  stats.battle_bytes(0) = 0;
  stats.battle_bytes(1) = 0;
  stats.coinless_victories() = 0;
  stats.coinless_victory_word() = 0;
  stats.star_power_bars() = 0;
  stats.star_power() = 0;
  stats.cleared_292() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072D2C, set_demo_player_loadout)

}  // namespace game
