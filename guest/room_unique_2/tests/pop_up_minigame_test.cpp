// Room mgm_02's pop-up minigame with its section resident, through the lookup, played
// from the record's creation and the round's set-up to the prize, the result and the
// payout; then the riding NPC, the attacking NPC, the countdown and the set-up's limits.
// Stand-ins hold the enemies, NPCs and models at test addresses, answer the random
// numbers and the spot models' centres, and record the sounds, effects, locks and coins;
// the script interpreter's variable stores and the matrix routines are the game's.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/mgm_02.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace pop_up_minigame_test {
namespace {

using guest::addr_t;

constexpr addr_t kEnemies = 0x80300000, kNpcs = 0x80330000, kModels = 0x80360000, kGame = 0x80370000,
                 kPlayer = 0x80372000, kScript = 0x80374000;

struct Log {
  std::vector<int32_t> sounds;         // sound_start
  std::vector<int32_t> placed_sounds;  // sound_play_positional
  std::vector<int32_t> effects;        // 7, 10, 19 by effect
  std::vector<int32_t> coins;
  std::map<int32_t, int> texts;  // text variable -> value
  int input_locks = 0, input_unlocks = 0, partner_locks = 0, partner_unlocks = 0;
  int status_bar = 0;
};
Log log_;

EnemyRecord enemy(guest::Rdram rdram, int32_t id) {
  return EnemyRecord(rdram, kEnemies + EnemyRecord::kSize * static_cast<uint32_t>(id + 1));
}
NpcRecord npc(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, kNpcs + NpcRecord::kSize * static_cast<uint32_t>(id + 1));
}
Model model(guest::Rdram rdram, int32_t id) { return Model(rdram, kModels + Model::kSize * static_cast<uint32_t>(id)); }

EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) { return enemy(rdram, id); }
NpcRecord find_npc(guest::Rdram rdram, int32_t id) { return npc(rdram, id); }
void shadow(guest::Rdram, NpcRecord) {}
int32_t zero_random(guest::Rdram, int32_t) { return 0; }
int32_t index_for_id(guest::Rdram, int32_t id) { return id; }
Model lookup(guest::Rdram rdram, int32_t index) { return model(rdram, index); }
// Spot model m's centre lies at (10 m, 40, -5).
void centre(guest::Rdram rdram, uint16_t id, addr_t x, addr_t y, addr_t z, addr_t, addr_t, addr_t) {
  guest::store<float>(rdram, x, 10.0f * id);
  guest::store<float>(rdram, y, 40.0f);
  guest::store<float>(rdram, z, -5.0f);
}
void sound(guest::Rdram, int32_t id) { log_.sounds.push_back(id); }
void placed(guest::Rdram, int32_t id, uint32_t, float, float, float) { log_.placed_sounds.push_back(id); }
void effect_07(guest::Rdram, int32_t, float, float, float, float, float) { log_.effects.push_back(7); }
void effect_10(guest::Rdram, int32_t, addr_t, int32_t, float, float, float, float, int32_t, addr_t) {
  log_.effects.push_back(10);
}
void effect_19(guest::Rdram, int32_t, float, float, float) { log_.effects.push_back(19); }
int32_t begin_lock(guest::Rdram) { return ++log_.input_locks; }
int32_t end_lock(guest::Rdram) { return ++log_.input_unlocks; }
void partner_lock(guest::Rdram) { ++log_.partner_locks; }
void partner_unlock(guest::Rdram) { ++log_.partner_unlocks; }
void hud_script(guest::Rdram, int32_t, addr_t) {}
void hud_opacity(guest::Rdram, int32_t, int32_t) {}
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 1024u);
  return kGame;
}
void status_bar(guest::Rdram) { ++log_.status_bar; }
int32_t coins(guest::Rdram, int32_t n) {
  log_.coins.push_back(n);
  return 0;
}
void text_number(guest::Rdram, int32_t value, int32_t n) { log_.texts[n] = value; }
// NPC 10 projects off the left edge (x 0), the others on screen.
void project(guest::Rdram rdram, int32_t camera, float x, float, float, addr_t sx, addr_t sy, addr_t depth) {
  EXPECT_EQ(camera, 0);
  guest::store<int32_t>(rdram, sx, x == 3.0f ? 0 : 160);
  guest::store<int32_t>(rdram, sy, -500);  // off the top: only x counts
  guest::store<int32_t>(rdram, depth, 1);
}
struct MadeEntity {
  addr_t blueprint;
  int32_t x, y, z;
};
std::vector<MadeEntity> entities_made;
std::vector<int32_t> entities_destroyed;
constexpr addr_t kEntity = 0x80376000;
int32_t create(guest::Rdram, EntityKindDescriptor blueprint, int32_t x, int32_t y, int32_t z, int32_t, guest::VarArgs) {
  entities_made.push_back({blueprint.address(), x, y, z});
  return 6;
}
Entity entity_at(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, 6);
  return Entity(rdram, kEntity);
}
void destroy(guest::Rdram, int32_t index) { entities_destroyed.push_back(index); }

// Spots 0..9 prizes (kind 2), 10 and 11 kind 0, 12 kind 1, the rest empty (kind 3);
// spot k's id is 0x10000 + model 20 + k.
int32_t layout_kind(int32_t k) { return k < 10 ? 2 : k < 12 ? 0 : k == 12 ? 1 : 3; }
int32_t spot_id(int32_t k) { return 0x10000 + 20 + k; }

class PopUpMinigame : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the variable stores
    ASSERT_TRUE(testing::make_room_resident(kMgm02Section.value));
    test_data::install_game_status(rdram);
    guest::store<uint32_t>(rdram, player_record_ptr.address, kPlayer);
    for (int32_t id = -1; id < 110; ++id)
      enemy(rdram, id).npc_id() = static_cast<int16_t>(id);
    for (int32_t layout = 0; layout < 3; ++layout)
      for (int32_t k = 0; k < kMgm02Spots; ++k)
        data::mgm_02_spot_layouts(rdram, layout * kMgm02Spots + k) = layout == 0 ? layout_kind(k) : 3;
    for (int32_t k = 0; k < kMgm02Spots; ++k)
      data::mgm_02_spot_ids(rdram, k) = spot_id(k);
    for (int32_t j = 0; j < kMgm02CarriedModels; ++j)
      data::mgm_02_carried_models(rdram, j) = 80 + j;
    for (int32_t id : {10, 11, 30, 100})
      enemy(rdram, id).vars(8) = 0x300 + id;  // the pop-up sound
    log_ = Log{};
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&shadow>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow>);
    replace_function(call::random_number.address, &guest::entry<&zero_random>);
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::model_bounds_center_size.address, &guest::entry<&centre>);
    replace_function(call::sound_start.address, &guest::entry<&sound>);
    replace_function(call::sound_play_positional.address, &guest::entry<&placed>);
    replace_function(effects::spawn_effect_07.address, &guest::entry<&effect_07>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&effect_10>);
    replace_function(effects::spawn_effect_19.address, &guest::entry<&effect_19>);
    replace_function(call::player_begin_input_lock.address, &guest::entry<&begin_lock>);
    replace_function(call::player_end_input_lock.address, &guest::entry<&end_lock>);
    replace_function(call::partner_action_lock.address, &guest::entry<&partner_lock>);
    replace_function(call::partner_action_unlock.address, &guest::entry<&partner_unlock>);
    replace_function(call::hud_element_change_script.address, &guest::entry<&hud_script>);
    replace_function(call::hud_element_set_opacity.address, &guest::entry<&hud_opacity>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::status_bar_pin.address, &guest::entry<&status_bar>);
    replace_function(call::status_bar_hide.address, &guest::entry<&status_bar>);
    replace_function(call::player_coins_add.address, &guest::entry<&coins>);
    replace_function(call::msg_var_store_number.address, &guest::entry<&text_number>);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call_script(uint32_t function) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, script(), true);
  }
  int32_t frame() { return call_script(call::mgm_02_RunMinigame.address); }
  int32_t strike(int32_t k) {
    script().localWords(10) = spot_id(k);
    return call_script(call::mgm_02_StrikeSpot.address);
  }
  void set_up() {
    ASSERT_EQ(call_script(call::mgm_02_CreateGameRecord.address), 2);
    ASSERT_EQ(call_script(call::mgm_02_SetUpRound.address), 2);
  }
  Mgm02GameRecord game() { return Mgm02GameRecord(rdram, kGame); }
  PlayerRecord player() { return PlayerRecord(rdram, kPlayer); }
};

TEST_F(PopUpMinigame, PlayedFromSetUpToItsPrize) {
  set_up();
  EXPECT_EQ(enemy(rdram, 0).vars(0), static_cast<int32_t>(kGame));
  EXPECT_EQ(log_.status_bar, 2);
  EXPECT_EQ(game().timer(), 910);
  EXPECT_EQ(game().left_panel_x(), -80);
  // Random 0 everywhere: layout 0, no swap, every spot in its own place. The prize spots
  // take NPCs 100.. and carried models 80.. in order.
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(game().spot(k).state(), 70);
    EXPECT_EQ(game().spot(k).npc_id(), 100 + k);
    EXPECT_EQ(game().spot(k).carried_model_id(), 80 + k);
    EXPECT_EQ(game().spot(k).model_id(), 20 + k);
  }
  EXPECT_EQ(game().spot(10).npc_id(), 10);
  EXPECT_EQ(game().spot(11).npc_id(), 11);
  EXPECT_EQ(game().spot(12).npc_id(), 30);
  EXPECT_EQ(game().spot(13).state(), 50);
  EXPECT_EQ(game().spot(13).npc_id(), -1);
  EXPECT_EQ(enemy(rdram, 100).vars(0), 1);  // taken
  EXPECT_EQ(npc(rdram, 100).flags() & 0x2, 0x2u);

  // Frame 1: every prize spot waits 0 frames and its model jumps out at once.
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(game().timer(), 909);
  EXPECT_EQ(game().spot(0).state(), 72);
  EXPECT_EQ(game().spot(13).state(), 51);
  EXPECT_EQ(model(rdram, 80).flags() & 0x1402, 0x1400);  // shown and moved
  EXPECT_EQ(npc(rdram, 100).pos().y(), 40.0f);
  EXPECT_EQ(npc(rdram, 100).vertical_speed(), 10.0f);

  // All ten prizes struck in one go: the kind goes back in local variable 12.
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(strike(k), 2);
    EXPECT_EQ(script().localWords(12), 2);
  }
  EXPECT_EQ(game().prizes_found(), 10);
  EXPECT_EQ(game().spot(9).state(), 73);
  // Frame 2: the prizes start rising, the timer stops and input locks once.
  log_.sounds.clear();
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(std::vector<int32_t>(log_.sounds.begin(), log_.sounds.begin() + 10), std::vector<int32_t>(10, 0x21C));
  EXPECT_EQ(game().timer(), 909);
  EXPECT_EQ(log_.input_locks, 1);
  EXPECT_EQ(log_.partner_locks, 1);
  EXPECT_EQ(game().control() & 0x3, 0x1);
  // The 30-frame rise: state 75 on frame 31 (the NPC timer reaches 30), the end on 32.
  for (int f = 3; f <= 31; ++f)
    ASSERT_EQ(frame(), 0) << f;
  EXPECT_EQ(game().spot(0).state(), 75);
  EXPECT_EQ(model(rdram, 80).flags() & 0x2, 0x2);  // hidden again
  EXPECT_EQ(log_.input_locks, 1);
  log_.sounds.clear();
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(log_.sounds, std::vector<int32_t>{0xD4});
  EXPECT_EQ(log_.input_unlocks, 1);
  EXPECT_EQ(log_.partner_unlocks, 1);
  EXPECT_EQ(game().control(), 0);
  EXPECT_EQ(player().facing_heading(), 180.0f);
  EXPECT_EQ(player().anim_id(), 0x10002u);

  // The result: 909 frames are 30 s and 3 tenths, a score of 303.
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.game_total_b() = 99900;
  stats.game_best_b() = 250;
  EXPECT_EQ(call_script(call::mgm_02_StoreResult.address), 2);
  EXPECT_EQ(game().score(), 303);
  EXPECT_EQ(script().localWords(0), 303);
  EXPECT_EQ(stats.game_total_b(), 99999);
  EXPECT_EQ(stats.game_best_b(), 303);
  EXPECT_EQ(log_.texts, (std::map<int32_t, int>{{0, 30}, {1, 3}, {2, 303}}));
  // The payout: six 40s (to 63), 30, 10, 5, four 2s (to 10), then ten 1s.
  int calls = 0;
  while (call_script(call::mgm_02_PayOutScore.address) == 0)
    ASSERT_LT(++calls, 100);
  std::vector<int32_t> expected(6, 40);
  for (int32_t c : {30, 10, 5, 2, 2, 2, 2})
    expected.push_back(c);
  expected.insert(expected.end(), 10, 1);
  EXPECT_EQ(log_.coins, expected);
  EXPECT_EQ(game().score(), 0);
}

// Two prizes struck in one frame, one of them already rising, take the count past ten:
// the timer stops, input locks once, and the minigame ends after the last rise.
TEST_F(PopUpMinigame, AnEleventhPrizeStillWins) {
  set_up();
  EXPECT_EQ(frame(), 0);  // the prizes jump out
  for (int32_t k = 0; k < 9; ++k)
    strike(k);
  EXPECT_EQ(frame(), 0);  // nine rise
  EXPECT_EQ(game().timer(), 908);
  EXPECT_EQ(log_.input_locks, 0);
  strike(9);
  strike(0);  // rising, struck again: its rise starts over
  EXPECT_EQ(game().prizes_found(), 11);
  EXPECT_EQ(game().spot(0).state(), 73);
  int32_t rising_frames = 1;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(game().timer(), 908);
  EXPECT_EQ(log_.input_locks, 1);
  EXPECT_EQ(log_.partner_locks, 1);
  log_.sounds.clear();
  while (frame() == 0)
    ASSERT_LT(++rising_frames, 100) << "the minigame never ends";
  EXPECT_EQ(rising_frames, 30);  // the rise of the prize struck last, then the end
  EXPECT_EQ(game().timer(), 908);
  EXPECT_EQ(log_.sounds.back(), 0xD4);
  EXPECT_EQ(log_.input_locks, 1);
  EXPECT_EQ(log_.input_unlocks, 1);
  EXPECT_EQ(log_.partner_unlocks, 1);
  EXPECT_EQ(game().control(), 0);
}

TEST_F(PopUpMinigame, ARidingNpcHoldsThePlayerUntilTwelvePresses) {
  set_up();
  player().pos_x() = 100.0f, player().pos_y() = 0.0f, player().pos_z() = 50.0f;
  frame();  // spot 10's NPC hops out
  EXPECT_EQ(game().spot(10).state(), 12);
  EXPECT_EQ(npc(rdram, 10).animation(), 0x2B0002u);
  // Struck in the air: it jumps from its spot model's centre (300, 40, -3) onto the player.
  EXPECT_EQ(strike(10), 2);
  EXPECT_EQ(script().localWords(13), 10);
  frame();
  EXPECT_EQ(game().spot(10).state(), 14);
  EXPECT_EQ(enemy(rdram, 10).vars(1), 3000);
  EXPECT_EQ(enemy(rdram, 10).vars(5), 280);
  EXPECT_EQ(game().control() & 0x5, 0x5);
  EXPECT_EQ(log_.input_locks, 1);
  EXPECT_EQ(log_.effects, std::vector<int32_t>{10});
  // Eight frames of the jump: the path is linear over 8 steps, onto (100, 28, 52).
  for (int f = 0; f < 8; ++f)
    frame();
  EXPECT_EQ(game().spot(10).state(), 15);
  EXPECT_EQ(npc(rdram, 10).pos().x(), 100.0f);
  EXPECT_EQ(npc(rdram, 10).pos().y(), 28.0f);
  EXPECT_EQ(player().anim_id(), 0x1001Bu);
  // Frames without A do nothing; twelve frames with A down free the player.
  const GameStatusRecord status = game_status(rdram);
  frame();
  EXPECT_EQ(game().presses(), 0);
  status.buttons_pressed(0) = 0x8000;
  for (int f = 0; f < 11; ++f)
    frame();
  EXPECT_EQ(game().spot(10).state(), 15);
  EXPECT_EQ(game().presses(), 11);
  frame();
  EXPECT_EQ(game().spot(10).state(), 16);
  EXPECT_EQ(log_.input_unlocks, 1);
  EXPECT_EQ(game().control() & 0x5, 0x4);
  // Thrown off: the prompt goes two frames on, the NPC at the tenth.
  status.buttons_pressed(0) = 0;
  frame();
  EXPECT_EQ(game().control() & 0x4, 0x4);
  frame();
  EXPECT_EQ(game().control() & 0x4, 0);
  for (int f = 0; f < 8; ++f)
    frame();
  EXPECT_EQ(game().spot(10).state(), 17);
  EXPECT_EQ(npc(rdram, 10).flags() & 0x2, 0x2u);
  EXPECT_EQ(log_.effects, (std::vector<int32_t>{10, 7}));
}

TEST_F(PopUpMinigame, AnAttackingNpcHoldsThePlayerForItsRecovery) {
  set_up();
  player().pos_x() = 500.0f;
  frame();
  strike(12);
  // Struck: from (320, 30, 3) it faces right of the player, who turns to 265; the attack
  // hits after 15 frames, then 30 frames of recovery.
  frame();
  EXPECT_EQ(game().spot(12).state(), 34);
  EXPECT_EQ(npc(rdram, 30).yaw(), 90.0f);
  EXPECT_EQ(player().facing_heading(), 265.0f);
  EXPECT_EQ(log_.input_locks, 1);
  for (int f = 0; f < 14; ++f)
    frame();
  EXPECT_EQ(game().spot(12).state(), 35);
  EXPECT_EQ(npc(rdram, 30).pos().y(), -1000.0f);
  for (int f = 0; f < 30; ++f)
    frame();
  EXPECT_EQ(game().spot(12).state(), 36);
  EXPECT_EQ(player().anim_id(), 0x10002u);
  EXPECT_EQ(log_.input_unlocks, 1);
  EXPECT_EQ(log_.effects, (std::vector<int32_t>{10, 19}));
}

TEST_F(PopUpMinigame, TheCountdownWarnsAndEndsWhenThePlayerIsFree) {
  set_up();
  std::vector<int> warned;
  // The timer reaches 0 on frame 910, with the player in action 18: the end waits.
  player().action_state() = 18;
  for (int f = 1; f <= 910; ++f) {
    log_.sounds.clear();
    ASSERT_EQ(frame(), 0) << f;
    for (int32_t s : log_.sounds)
      if (s >= 0x1A5 && s <= 0x1A7)
        warned.push_back(f);
  }
  // 910 - 750 = 160: the first warning; the last at timer 30, frame 880.
  EXPECT_EQ(warned.front(), 160);
  EXPECT_EQ(warned.back(), 880);
  EXPECT_EQ(warned.size(), 13u);
  EXPECT_EQ(game().timer(), 0);
  EXPECT_EQ(frame(), 0);
  player().action_state() = 0;
  log_.sounds.clear();
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(log_.sounds, std::vector<int32_t>{0x21D});
  EXPECT_EQ(game().timer(), 0);
  // No time left: local variable 0 is 0, or -1 with ten prizes; a score of 0 pays one coin.
  call_script(call::mgm_02_StoreResult.address);
  EXPECT_EQ(script().localWords(0), 0);
  game().prizes_found() = 10;
  call_script(call::mgm_02_StoreResult.address);
  EXPECT_EQ(script().localWords(0), -1);
  EXPECT_EQ(call_script(call::mgm_02_PayOutScore.address), 2);
  EXPECT_EQ(log_.coins, std::vector<int32_t>{1});
}

TEST_F(PopUpMinigame, ExtraSpotsOfAKindGetNoNpcOrModel) {
  // Layout 0 with twelve prize spots and seven kind-0 spots.
  for (int32_t k = 0; k < kMgm02Spots; ++k)
    data::mgm_02_spot_layouts(rdram, k) = k < 12 ? 2 : k < 19 ? 0 : 3;
  set_up();
  EXPECT_EQ(game().spot(9).npc_id(), 109);
  EXPECT_EQ(game().spot(10).npc_id(), -1);
  EXPECT_EQ(game().spot(10).carried_model_id(), -1);
  EXPECT_EQ(game().spot(10).state(), 70);
  EXPECT_EQ(game().spot(16).npc_id(), 14);
  EXPECT_EQ(game().spot(17).npc_id(), -1);
  EXPECT_EQ(game().spot(18).state(), 10);
  for (int32_t j = 0; j < kMgm02CarriedModels; ++j)
    EXPECT_EQ(data::mgm_02_carried_model_taken(rdram, j), 1);
  frame();
  EXPECT_EQ(game().spot(10).state(), 70);  // no NPC: it never pops up
}

TEST_F(PopUpMinigame, AtTheEndTheNpcsInPlayPoseThenVanish) {
  set_up();
  frame();
  // NPCs 10 and 30 in play (flag 2 clear), NPC 11 gone; the prizes' NPCs stay hidden.
  npc(rdram, 11).flags() = 0x2;
  npc(rdram, 10).pos().set(3.0f, 0.0f, 0.0f);
  log_.effects.clear();
  EXPECT_EQ(call_script(call::mgm_02_EndRoundPopUps.address), 0);
  EXPECT_EQ(game().spot(10).state(), 18);
  EXPECT_EQ(game().spot(11).state(), 12);  // out of play: untouched
  EXPECT_EQ(game().spot(12).state(), 37);
  EXPECT_EQ(npc(rdram, 10).animation(), 0x2B000Eu);
  EXPECT_EQ(npc(rdram, 30).animation(), 0x2C001Cu);
  EXPECT_EQ(log_.effects, (std::vector<int32_t>{10, 10}));
  EXPECT_EQ(call_script(call::mgm_02_EndRoundPopUps.address), 0);
  EXPECT_EQ(log_.effects.size(), 2u);  // once per change
  // Phase 4: a puff and a sound for each one on screen, then all out of play.
  recomp::overlays::replace_function(call::project_to_screen.address, &guest::entry<&project>);
  enemy(rdram, 0).vars(3) = 4;
  log_.sounds.clear();
  EXPECT_EQ(call_script(call::mgm_02_EndRoundPopUps.address), 2);
  EXPECT_EQ(log_.effects, (std::vector<int32_t>{10, 10, 7}));
  EXPECT_EQ(log_.sounds, std::vector<int32_t>{0x283});
  EXPECT_EQ(npc(rdram, 10).flags() & 0x2, 0x2u);
  EXPECT_EQ(npc(rdram, 30).flags() & 0x2, 0x2u);
  EXPECT_EQ(enemy(rdram, 10).vars(0), 0);
  EXPECT_EQ(enemy(rdram, 30).vars(0), 0);
  EXPECT_EQ(enemy(rdram, 11).vars(0), 1);  // already out of play: still marked
}

TEST_F(PopUpMinigame, TheRoomEntityIsMadeBoundAndDeleted) {
  set_up();
  entities_made.clear();
  entities_destroyed.clear();
  using recomp::overlays::replace_function;
  replace_function(call::create_entity.address, &guest::entry<&create>);
  replace_function(call::entity_lookup.address, &guest::entry<&entity_at>);
  replace_function(call::entity_destroy.address, &guest::entry<&destroy>);
  EXPECT_EQ(call_script(call::mgm_02_CreateGameEntity.address), 2);
  ASSERT_EQ(entities_made.size(), 1u);
  EXPECT_EQ(entities_made[0].blueprint, data::mgm_02_entity_blueprint);
  EXPECT_EQ(entities_made[0].x, 355);
  EXPECT_EQ(entities_made[0].y, 20);
  EXPECT_EQ(entities_made[0].z, -180);
  EXPECT_EQ(game().entity_index(), 6);
  EXPECT_EQ(Entity(rdram, kEntity).bound_script_source(), data::mgm_02_entity_script);
  EXPECT_EQ(call_script(call::mgm_02_DeleteGameEntity.address), 2);
  EXPECT_EQ(entities_destroyed, std::vector<int32_t>{6});
}

}  // namespace
}  // namespace pop_up_minigame_test
}  // namespace game
