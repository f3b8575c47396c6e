#pragma once

// The fixture of the player menu's tests: a battle in the player's turn with the player
// and the partner laid out, the section's icon and title tables (each word its own
// address), a move table whose targeting flags are 0x1000 + the move, the player's data,
// and stand-ins with set answers at the availability tests, the list builders, the
// target lists, the abilities and the random number; the command wheel and the moves
// submenu are the real ones.

#include <vector>

#include "battle_menus/command_wheel.h"
#include "battle_menus/menu_availability.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/partner_menu_state.h"
#include "battle_menus/player_menu.h"
#include "battle_menus/strategies_submenu.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_menus.h"
#include "game_data/battle_launch.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "menu_call_fixture.h"

namespace game::menu_testing {

inline constexpr addr_t kPlayer = 0x801B8000, kPartner = 0x801B8800;

struct MenuAnswers {
  int32_t player_may_act = 1, partner_may_act = 1;
  int32_t auto_ability = 0;
  int8_t jump_state = 1, hammer_state = 1;
  int32_t jump_entries = 1, hammer_entries = 1;
  int8_t usable_items = 2;
  int8_t targets = 1, hammer_targets = 1;
  int32_t random = 0;
  int32_t strats_result = 0;
};
inline MenuAnswers& menu_answers() {
  static MenuAnswers a;
  return a;
}

template <bool Jump>
inline void list_gear(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, Jump ? call::btl_list_gear1_moves.address : call::btl_list_gear2_moves.address);
  const BattleRecord battle = battle_record(rdram);
  const int32_t count = Jump ? menu_answers().jump_entries : menu_answers().hammer_entries;
  for (int32_t i = 0; i < count; ++i) {
    battle.move_ids(i) = static_cast<uint8_t>((Jump ? 26 : 3) + i);
    battle.move_badges(i) = static_cast<uint16_t>(i == 0 ? 341 : 0x100 + i);
    battle.move_states(i) = 1;
  }
  battle.move_count() = static_cast<uint8_t>(count);
  if (Jump)
    battle.first_gear_state() = menu_answers().jump_state;
  else
    battle.second_gear_state() = menu_answers().hammer_state;
}
inline void count_items(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::btl_count_usable_items.address);
  battle_record(rdram).usable_items() = menu_answers().usable_items;
}
inline void player_may_act(uint8_t*, recomp_context* ctx) { ctx->r2 = menu_answers().player_may_act; }
inline void partner_may_act(uint8_t*, recomp_context* ctx) { ctx->r2 = menu_answers().partner_may_act; }
inline void has_ability(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(ctx->r5) == 21 ? menu_answers().auto_ability : 0;
}
inline void pose_anim(uint8_t*, recomp_context* ctx) { ctx->r2 = 0x100 + ctx->r4; }
// The targets found: the hammer's flags (move 7's) give their own count.
inline void target_list(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::build_target_list_current.address);
  const BattleRecord battle = battle_record(rdram);
  BattleActor(rdram, static_cast<addr_t>(ctx->r4)).target_count() =
      battle.targeting_flags() == 0x1007 ? menu_answers().hammer_targets : menu_answers().targets;
}
inline void strats_answer(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::btl_submenu_strats_update.address);
  ctx->r2 = menu_answers().strats_result;
}
// Opening the popup clears its result, as the popup menu does.
inline void open_popup(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::popup_menu_open_battle.address);
  PopupMenuRecord(rdram, static_cast<addr_t>(ctx->r4)).result() = 0;
}
inline void random_answer(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::random_number.address);
  ctx->r2 = menu_answers().random;
}

class PlayerMenuTest : public BattleMenuTest {
 protected:
  void SetUp() override {
    BattleMenuTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    stand_in(call::btl_menu_player_may_act.address, player_may_act);
    stand_in(call::btl_menu_partner_may_act.address, partner_may_act);
    stand_in(call::actor_side_has_ability.address, has_ability);
    stand_in(call::player_anim_for_key.address, pose_anim);
    stand_in(call::btl_list_gear1_moves.address, list_gear<true>);
    stand_in(call::btl_list_gear2_moves.address, list_gear<false>);
    stand_in(call::btl_count_usable_items.address, count_items);
    stand_in(call::build_target_list_current.address, target_list);
    stand_in(call::random_number.address, random_answer);
    record<call::btl_enter_state.address>();
    record<call::btl_compute_partner_swap_state.address>();
    record<call::btl_cam_use_preset_unless_locked.address>();
    record<call::btl_cam_start_move.address>();
    record<call::change_actor_part_anim.address>();
    record<call::btl_open_message_popup_with_value.address>();
    record<call::btl_submenu_strats_open.address>();
    stand_in(call::btl_submenu_strats_update.address, strats_answer);
    stand_in(call::popup_menu_open_battle.address, open_popup);
    record<call::popup_menu_update.address>();
    record<call::hide_popup_menu.address>();
    record<call::show_popup_menu.address>();
    record<call::popup_menu_free.address>();
    record<call::btl_submenu_strats_conceal.address>();
    record<call::btl_submenu_strats_free.address>();
    record<call::btl_submenu_strats_reactivate.address>();
    record<call::btl_submenu_strats_reshow.address>();
    record<call::btl_submenu_strats_dim.address>();
    fresh();
  }

  // A battle in its player's turn: actors, permissions, the section's tables and the
  // player's data; also between the cases of one test.
  void fresh() {
    reset_menu_data();
    menu_answers() = MenuAnswers{};
    clear(kPlayer, 0x1000);
    battle().player_actor() = kPlayer;
    battle().partner_actor() = kPartner;
    battle().control_half() = static_cast<int16_t>(0x1FF);
    for (int32_t i = 0; i < 8; ++i)
      battle().slot_bytes_a(i) = 0xFF;
    for (int32_t i = 0; i < 3; ++i)
      battle().script_countdowns(i) = -1;
    // Every word of the section's icon and title tables holds its own address.
    for (addr_t at = 0x802AB340; at < 0x802AB520; at += 4)
      guest::store<uint32_t>(rdram, at, at);
    for (int32_t move = 0; move < 130; ++move) {
      move_table(rdram, move).targeting_flags() = 0x1000 + move;
      move_table(rdram, move).name_msg() = 0x1E0000u + static_cast<uint32_t>(move);
      move_table(rdram, move).fp_cost() = 0;
      move_table(rdram, move).bp_cost() = static_cast<int8_t>(move);  // the lists keep their order
    }
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.boots_level() = 1;
    stats.hammer_level() = 0;
    stats.current_partner() = 4;
    stats.star_power_bars() = 0;
    stats.cleared_292() = 0;
    for (int32_t i = 0; i < kItemSlots; ++i)
      stats.items(i) = 0;
    for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
      stats.equipped_badges(i) = 0;
    game_status(rdram).buttons_pressed(0) = 0;
    data::battle_substate(rdram) = 0;
  }

  void frame(uint32_t pressed = 0, uint32_t repeated = 0, uint32_t status_pressed = 0) {
    press(pressed, repeated);
    game_status(rdram).buttons_pressed(0) = status_pressed;
    if (partner_turn) {
      call::btl_state_update_partner_menu(rdram);
      call::btl_state_draw_partner_menu(rdram);
    } else {
      call::btl_state_update_player_menu(rdram);
      call::btl_state_draw_player_menu(rdram);
    }
  }
  // The frames run the partner's menu (battle state 14) instead of the player's.
  bool partner_turn = false;

  // Partners 1 to 11 in order; 1, 4 (the current one) and 6 in the party, each with its
  // rank (p mod 3) and its name message 0x1F2000 + p.
  void plant_party() {
    const PlayerStatsRecord stats = player_stats(rdram);
    for (int32_t i = 0; i < 11; ++i)
      guest::store<uint32_t>(rdram, 0x8008EEC4 + 4 * static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1));
    for (int32_t p = 1; p <= 11; ++p) {
      stats.partner_in_party(p) = (p == 1 || p == 4 || p == 6) ? 1 : 0;
      stats.partner_level(p) = static_cast<int8_t>(p % 3);
      guest::store<uint32_t>(rdram, 0x8008EF20 + 16 * static_cast<uint32_t>(p), 0x1F2000u + static_cast<uint32_t>(p));
    }
  }

  std::vector<int32_t> entered() {
    std::vector<int32_t> out;
    for (const Call& c : calls_to(call::btl_enter_state.address))
      out.push_back(c.arg(0));
    return out;
  }

  // Up to the wheel taking input, past the choice delay.
  void to_wheel() {
    for (int i = 0; i < 14; ++i)
      frame();
    ASSERT_EQ(data::battle_substate(rdram), partner_turn ? 3 : 1);
    ASSERT_EQ(data::main_menu_state(rdram), kWheelInput);
    ASSERT_EQ(data::battle_menu_choice_delay(rdram), 0);
  }

  // Turns the wheel to the option of `kind` and confirms it.
  void choose(int32_t kind) {
    int32_t option = -1;
    for (int32_t i = 0; i < data::main_menu_option_count(rdram); ++i)
      if (data::main_menu_option_kind(rdram, i) == kind)
        option = i;
    ASSERT_GE(option, 0);
    while (data::main_menu_base_option(rdram) + data::main_menu_offset(rdram) != option) {
      const bool forward = data::main_menu_base_option(rdram) + data::main_menu_offset(rdram) < option;
      frame(0, forward ? 0x20000 : 0x10000);
      while (data::main_menu_turning(rdram) != 0)
        frame();
    }
    frame(0x8000);
  }
};

}  // namespace game::menu_testing
