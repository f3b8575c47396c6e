// The battle state machine stepped over frames with a battle record laid out here, and the
// field state that a battle borrows: kept at the start, given back at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_core/battle_core.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"

namespace game {
namespace battle_state_test {
namespace {

using battle_testing::BattleActorTest;
using guest::addr_t;

using battle_testing::calls_to;
using battle_testing::record_only;
using battle_testing::recorded;

// The addresses of the stand-ins, and the order in which one frame reaches them.
constexpr addr_t kNormalStart = call::btl_state_update_normal_start.address,
                 kBeginTurn = call::btl_state_update_begin_turn.address,
                 kBeginPlayerTurn = call::btl_state_update_begin_player_turn.address,
                 kEndDemo = call::btl_state_update_end_demo_battle.address,
                 kExpire = call::btl_tick_damage_counts.address, kEffectTimers = call::btl_tick_rating_effects.address,
                 kTimedStates = call::btl_tick_actor_timed_states.address, kPopups = call::btl_popups_update.address,
                 kEnemies = call::btl_update_enemy_actors.address,
                 kAllies = call::btl_update_player_side_actors.address,
                 kBurstFade = call::btl_fade_out_model_bursts.address, kQuery = call::screen_overlay_query.address,
                 kSetFront = call::screen_overlay_set_front.address, kSetBack = call::screen_overlay_set_back.address,
                 kSetRgb = call::screen_overlay_set_rgb.address, kBackdropLevel = call::set_backdrop_level.address,
                 kBackdropRgb = call::set_backdrop_rgb.address,
                 kCallback = 0x80190F00;  // the test's own callback
constexpr addr_t kServices[] = {kExpire, kEffectTimers, kTimedStates, kPopups, kEnemies, kAllies};

// What the screen overlays answer to a query, by overlay (0 front, 1 back).
struct Overlay {
  uint8_t type = 255;
  float amount = 0.0f;
};
Overlay overlays[2];
void stand_in_query(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, kQuery);
  const Overlay& o = overlays[ctx->r4 & 1];
  guest::store<uint8_t>(rdram, static_cast<addr_t>(ctx->r5), o.type);
  guest::store<float>(rdram, static_cast<addr_t>(ctx->r6), o.amount);
}
// The normal start's handler goes on to the start of a turn, as the real one does at its end.
void stand_in_normal_start(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, kNormalStart);
  call::btl_enter_state(rdram, 5);
}

class BattleStateTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    status = test_data::install_game_status(rdram);
    for (const addr_t at :
         {kBeginTurn, kBeginPlayerTurn, kEndDemo, kExpire, kEffectTimers, kTimedStates, kPopups, kEnemies, kAllies,
          kBurstFade, kSetFront, kSetBack, kSetRgb, kBackdropLevel, kBackdropRgb, kCallback})
      stand_in(at, recorder(at));
    stand_in(kQuery, stand_in_query);
    stand_in(kNormalStart, stand_in_normal_start);
    overlays[0] = overlays[1] = Overlay{};
    battle().flags1() = BattleRecord::kActorsLive;
    battle().input_mask() = -1;
    battle().frames_since_burst() = 1;
    data::demo_battle_fade_level(rdram) = -1;
    data::battle_state(rdram) = 5;
  }

  static recomp_func_t* recorder(addr_t at) {
    static std::map<addr_t, recomp_func_t*> table = {{kBeginTurn, record_only<kBeginTurn>},
                                                     {kBeginPlayerTurn, record_only<kBeginPlayerTurn>},
                                                     {kEndDemo, record_only<kEndDemo>},
                                                     {kExpire, record_only<kExpire>},
                                                     {kEffectTimers, record_only<kEffectTimers>},
                                                     {kTimedStates, record_only<kTimedStates>},
                                                     {kPopups, record_only<kPopups>},
                                                     {kEnemies, record_only<kEnemies>},
                                                     {kAllies, record_only<kAllies>},
                                                     {kBurstFade, record_only<kBurstFade>},
                                                     {kSetFront, record_only<kSetFront>},
                                                     {kSetBack, record_only<kSetBack>},
                                                     {kSetRgb, record_only<kSetRgb>},
                                                     {kBackdropLevel, record_only<kBackdropLevel>},
                                                     {kBackdropRgb, record_only<kBackdropRgb>},
                                                     {kCallback, record_only<kCallback>}};
    return table.at(at);
  }

  // The addresses reached since the last look, in order.
  std::vector<addr_t> frame() {
    recorded().clear();
    call::btl_update(rdram);
    std::vector<addr_t> out;
    for (const auto& c : recorded())
      out.push_back(c.address);
    return out;
  }
  static std::vector<addr_t> with_services(std::initializer_list<addr_t> first) {
    std::vector<addr_t> out(first);
    out.insert(out.end(), std::begin(kServices), std::end(kServices));
    out.push_back(kQuery);  // the back overlay is read every frame it is not skipped
    return out;
  }

  GameStatusRecord status{nullptr, 0};
};

// The battle section's empty function: its one declaration names the definition, so a
// direct call and the typed call reach the same registered entry.
TEST_F(BattleStateTest, TheEmptyFunctionIsDeclaredWhereItIsDefined) {
  EXPECT_EQ(call::btl_nop.address, 0x8023E3FCu);
  btl_nop(rdram);
  call::btl_nop(rdram);
}

TEST_F(BattleStateTest, EachFrameRunsTheStateThenTheServicesInOrder) {
  struct Case {
    const char* what;
    int32_t state;
    int8_t awaited;
    uint32_t callback;
    std::vector<addr_t> calls;
  };
  const Case cases[] = {
      {"a state's update", 5, 0, 0, with_services({kBeginTurn})},
      {"the awaited state is held", 5, 5, 0, with_services({})},
      {"another state is awaited", 5, 7, 0, with_services({kBeginTurn})},
      {"the frame callback first", 7, 0, kCallback, with_services({kCallback, kBeginPlayerTurn})},
      {"state 31 has no update", 31, 0, 0, with_services({})},
      {"a state past the table", 40, 0, 0, with_services({})},
      {"a negative state past the table", -5, 0, 0, with_services({})},
      {"no battle", 0, 0, 0, {}},
      {"no state", -1, 0, 0, {}},
      {"a held state -1 still runs the services", -1, -1, 0, with_services({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::battle_state(rdram) = c.state;
    battle().awaited_state() = c.awaited;
    battle().update_callback() = c.callback;
    EXPECT_EQ(frame(), c.calls);
    EXPECT_EQ(data::battle_state(rdram), c.state);
  }
  battle().flags1() = 0;  // no live actors: their update is left out
  battle().awaited_state() = 0;
  battle().update_callback() = 0;
  data::battle_state(rdram) = 5;
  EXPECT_EQ(frame(), (std::vector<addr_t>{kBeginTurn, kExpire, kEffectTimers, kTimedStates, kPopups, kQuery}));
  battle().darkness() = -2;  // the overlays are left alone this frame
  EXPECT_EQ(frame(), (std::vector<addr_t>{kBeginTurn, kExpire, kEffectTimers, kTimedStates, kPopups}));
}

// The normal start enters the turn start, whose update runs from the next frame on with its
// first step; a script awaiting state 5 holds it there while the services go on.
TEST_F(BattleStateTest, StatesChangeOverFramesAndAnAwaitedStateHolds) {
  call::btl_enter_state(rdram, 1);
  data::battle_substate(rdram) = 3;
  EXPECT_EQ(frame(), with_services({kNormalStart}));
  EXPECT_EQ(data::battle_state(rdram), 5);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  battle().awaited_state() = 5;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(frame(), with_services({}));
  battle().awaited_state() = 0;
  EXPECT_EQ(frame(), with_services({kBeginTurn}));
}

TEST_F(BattleStateTest, TheBurstsFadeOnTheFortiethFrameSinceTheLastBurst) {
  battle().frames_since_burst() = 38;
  EXPECT_EQ(frame(), with_services({kBeginTurn}));
  EXPECT_EQ(frame(), (std::vector<addr_t>{kBeginTurn, kBurstFade, kExpire, kEffectTimers, kTimedStates, kPopups,
                                          kEnemies, kAllies, kQuery}));
  EXPECT_EQ(battle().frames_since_burst(), 40);
  EXPECT_EQ(frame(), with_services({kBeginTurn}));
}

// The masked input of the chosen controller, its ring of 64 frames, and the words kept
// while the capture is off.
TEST_F(BattleStateTest, InputIsCapturedMaskedIntoItsRing) {
  for (int32_t slot = 0; slot < 2; ++slot) {
    status.buttons_held(slot) = 0x1234u + static_cast<uint32_t>(slot);
    status.buttons_pressed(slot) = 0x0F0Fu << slot;
    status.buttons_repeat(slot) = 0xFFFFu;
    // The battle reads the second controller's stick bytes right after the first's.
    guest::store<int8_t>(rdram, status.stick_x(0).address() + static_cast<uint32_t>(slot),
                         static_cast<int8_t>(-100 + slot));
    guest::store<int8_t>(rdram, status.stick_y(0).address() + static_cast<uint32_t>(slot),
                         static_cast<int8_t>(50 + slot));
  }
  battle().buttons_held() = 0xAAAA;
  frame();
  EXPECT_EQ(battle().buttons_held(), 0xAAAAu) << "the capture is off";
  battle().input_mask() = 0x00F0F0F0;
  battle().button_history_index() = 63;
  frame();
  EXPECT_EQ(battle().buttons_held(), 0x1234u & 0xF0F0u);
  EXPECT_EQ(battle().buttons_pressed(), 0x0F0Fu & 0xF0F0u);
  EXPECT_EQ(battle().buttons_repeated(), 0xF0F0u);
  EXPECT_EQ(battle().stick_x(), -100);
  EXPECT_EQ(battle().stick_y(), 50);
  EXPECT_EQ(battle().held_history(63), 0x1234u & 0xF0F0u);
  EXPECT_EQ(battle().button_history(63), 0x0F0Fu & 0xF0F0u);
  EXPECT_EQ(battle().button_history_index(), 0);

  struct Case {
    uint32_t flags;
    uint8_t partner_controller;
    int32_t slot;
  };
  for (const Case& c : {Case{BattleRecord::kSecondControllerInput, 1, 1},
                        Case{BattleRecord::kSecondControllerInput, 0, 0}, Case{0, 1, 0}}) {
    battle().flags1() = c.flags;
    status.partner_controller() = c.partner_controller;
    battle().input_mask() = -2;  // every bit but the lowest
    frame();
    EXPECT_EQ(battle().buttons_held(), (0x1234u + static_cast<uint32_t>(c.slot)) & ~1u) << c.flags;
    EXPECT_EQ(battle().stick_x(), -100 + c.slot);
  }
}

// The stick's direction in whole degrees and its strength up to 60; the d-pad, where one of
// its buttons is held, stands for a full stick (later buttons win).
TEST_F(BattleStateTest, TheStickDirectionComesFromTheStickOrTheDpad) {
  struct Case {
    uint32_t held;
    int32_t x, y;
    int32_t angle, magnitude;
  };
  const Case cases[] = {
      {0, 0, 60, 0, 60},        {0, 60, 0, 90, 60},      {0, 0, -60, 180, 60},    {0, -60, 0, 270, 60},
      {0, 30, 40, 36, 50},      {0, 127, 127, 45, 60},   {0x0800, -80, 0, 0, 60}, {0x0100, 0, 0, 90, 60},
      {0x0400, 0, 60, 180, 60}, {0x0200, 0, 0, 270, 60}, {0x0A00, 0, 0, 315, 60}, {0x0300, 0, 0, 90, 60},
  };
  battle().input_mask() = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "held " << c.held << " stick " << c.x << "," << c.y);
    battle().buttons_held() = c.held;
    battle().stick_x() = c.x;
    battle().stick_y() = c.y;
    frame();
    // The guest's trigonometry comes from its tables: within a degree of the host's.
    EXPECT_NEAR(battle().stick_angle(), c.angle, 1);
    EXPECT_NEAR(battle().stick_magnitude(), c.magnitude, 1);
  }
}

// The back overlay darkens to 215 at once without a partner, by 10 a frame with one (and
// the other way with partner 6), and lightens back by 10 a frame until it is off.
TEST_F(BattleStateTest, TheBackOverlayDarkensAndLightens) {
  struct Case {
    int8_t darkness;
    bool partner;
    int8_t partner_id;
    float amount;
    std::optional<std::pair<int32_t, float>> set;  // type and amount
    int8_t darkness_after;
  };
  const Case cases[] = {
      {1, false, 1, 100.0f, std::pair{0, 215.0f}, 1}, {1, true, 1, 100.0f, std::pair{0, 110.0f}, 1},
      {1, true, 1, 210.0f, std::pair{0, 215.0f}, 1},  {1, true, 6, 100.0f, std::pair{0, 90.0f}, 1},
      {1, true, 6, 4.0f, std::pair{0, 0.0f}, 1},      {-1, true, 1, 100.0f, std::pair{0, 90.0f}, -1},
      {-1, true, 1, 10.0f, std::pair{0, 0.0f}, -1},   {-1, true, 1, 9.0f, std::pair{255, -1.0f}, 0},
      {0, true, 1, 100.0f, std::nullopt, 0},          {-2, true, 1, 100.0f, std::nullopt, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "darkness " << int{c.darkness} << " amount " << c.amount);
    battle().darkness() = c.darkness;
    battle().partner_actor() = c.partner ? 0x80190000u : 0u;
    player_stats(rdram).current_partner() = c.partner_id;
    overlays[1].amount = c.amount;
    frame();
    const auto sets = calls_to(kSetBack);
    if (c.set) {
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_EQ(sets[0].arg(0), c.set->first);
      EXPECT_FLOAT_EQ(sets[0].farg(1), c.set->second);
    } else {
      EXPECT_TRUE(sets.empty());
    }
    EXPECT_EQ(calls_to(kSetRgb).size(), c.darkness > 0 ? 1u : 0u);
    EXPECT_EQ(battle().darkness(), c.darkness_after);
  }
}

// A player leaving a demo battle starts the grey fade at 0 (front overlay off), raises it 10
// a frame to 255 and then enters the demo battle's end; a frame that runs the normal start
// never starts the fade.
TEST_F(BattleStateTest, LeavingADemoBattleFadesOutThenEndsIt) {
  status.demo_state() = kDemoInterrupted;
  data::battle_state(rdram) = 1;
  stand_in(kNormalStart, record_only<kNormalStart>);
  frame();
  EXPECT_EQ(data::demo_battle_fade_level(rdram), -1) << "the normal start ran";
  battle().awaited_state() = 1;
  frame();
  EXPECT_EQ(data::demo_battle_fade_level(rdram), 0) << "a held normal start does not block the fade";
  ASSERT_EQ(calls_to(kSetFront).size(), 1u);
  EXPECT_FLOAT_EQ(calls_to(kSetFront)[0].farg(1), 0.0f);
  battle().awaited_state() = 0;
  data::battle_state(rdram) = 5;
  for (int level = 10; level <= 260; level += 10) {
    frame();
    ASSERT_EQ(data::demo_battle_fade_level(rdram), std::min(level, 255));
    EXPECT_FLOAT_EQ(calls_to(kSetFront).at(0).farg(1), static_cast<float>(std::min(level, 255)));
    EXPECT_EQ(calls_to(kBackdropLevel).at(0).arg(0), 255);
    EXPECT_EQ(calls_to(kBackdropRgb).at(0).arg(0), 224);
    EXPECT_EQ(calls_to(kSetRgb).at(0).arg(1), 208);
    EXPECT_EQ(data::battle_state(rdram), 5);
  }
  data::battle_substate(rdram) = 4;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 35);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  EXPECT_EQ(frame(), with_services({kEndDemo}));

  // An overlay already on keeps the fade from starting.
  data::demo_battle_fade_level(rdram) = -1;
  overlays[0].type = 0;
  data::battle_state(rdram) = 5;
  frame();
  EXPECT_EQ(data::demo_battle_fade_level(rdram), -1);
}

TEST_F(BattleStateTest, EnteringAStateStartsItsFirstStepAndSpecialModeSwapsTurnsAndMenus) {
  struct Case {
    int32_t state;
    int32_t normal, special;
  };
  const Case cases[] = {{7, 7, 8},    {8, 8, 7}, {13, 13, 15}, {14, 14, 16}, {15, 15, 15},
                        {16, 16, 16}, {1, 1, 1}, {32, 32, 32}, {0, 0, 0},    {-1, -1, -1}};
  for (const bool special : {false, true}) {
    battle().flags2() = special ? BattleRecord::kSpecialMode | 0x4u : 0x4u;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "state " << c.state << (special ? " special" : ""));
      data::battle_substate(rdram) = 9;
      call::btl_enter_state(rdram, c.state);
      EXPECT_EQ(data::battle_state(rdram), special ? c.special : c.normal);
      EXPECT_EQ(data::battle_substate(rdram), 0);
    }
  }
}

// Every word of the four cameras and the player's position come back as they were, the
// player is parked below the scene meanwhile, and the game flag's bit 0x80 returns to its
// saved value while the other bits keep what the battle made of them.
TEST_F(BattleStateTest, FieldStateSavedAndRestoredRoundTrip) {
  for (const bool special : {false, true}) {
    SCOPED_TRACE(special ? "special mode" : "normal");
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        guest::store<uint32_t>(rdram, cameras(rdram, i).address() + offset, 0x1000u * i + offset + 1);
    PlayerRecord player = player_record(rdram);
    player.pos_x() = 12.5f;
    player.pos_y() = -3.25f;
    player.pos_z() = 400.0f;
    data::current_camera_id(rdram) = 2;
    player_stats(rdram).current_partner() = 11;
    data::btl_saved_partner(rdram) = 0x104;  // only the low byte goes back
    data::btl_saved_global_flags(rdram) = 0x80;
    data::game_flags(rdram) = 0x11;
    battle().flags2() = special ? BattleRecord::kSpecialMode : 0;

    call::btl_save_field_state(rdram);
    EXPECT_EQ(player.pos_x(), 0.0f);
    EXPECT_EQ(player.pos_y(), -1000.0f);
    EXPECT_EQ(player.pos_z(), 0.0f);
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        guest::store<uint32_t>(rdram, cameras(rdram, i).address() + offset, 0xDEAD0000u + offset);
    player.pos_x() = 5.0f;

    call::btl_restore_field_state(rdram);
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        ASSERT_EQ(guest::load<uint32_t>(rdram, cameras(rdram, i).address() + offset), 0x1000u * i + offset + 1)
            << "camera " << i << " +" << offset;
    EXPECT_EQ(player.pos_x(), 12.5f);
    EXPECT_EQ(player.pos_y(), -3.25f);
    EXPECT_EQ(player.pos_z(), 400.0f);
    EXPECT_EQ(data::current_camera_id(rdram), 0);
    EXPECT_EQ(data::game_flags(rdram), 0x91u);
    EXPECT_EQ(player_stats(rdram).current_partner(), special ? 4 : 11);

    data::btl_saved_global_flags(rdram) = 0x7F;
    data::game_flags(rdram) = 0x80;
    call::btl_restore_field_state(rdram);
    EXPECT_EQ(data::game_flags(rdram), 0u);
  }
}

// The start condition: the record's words, the UI's HUD elements in their groups, camera
// 2's callbacks, the count of battles (stopping at 9999) and, in special mode, partner 11
// for the battle and the old one back afterwards; the flag bit 0x80 stays off meanwhile.
TEST_F(BattleStateTest, TheBattleStartsFromItsStartCondition) {
  static int32_t next_hud;
  next_hud = 100;
  stand_in(call::hud_element_alloc.address, [](uint8_t* rdram, recomp_context* ctx) {
    battle_testing::record(rdram, ctx, call::hud_element_alloc.address);
    ctx->r2 = next_hud++;
  });
  const std::pair<addr_t, recomp_func_t*> recorders[] = {
      {call::render_hook_add_world.address, record_only<call::render_hook_add_world.address>},
      {call::btl_popups_clear.address, record_only<call::btl_popups_clear.address>},
      {call::action_command_install_hook.address, record_only<call::action_command_install_hook.address>},
      {call::windows_select_group.address, record_only<call::windows_select_group.address>},
      {call::hud_element_add_flags.address, record_only<call::hud_element_add_flags.address>},
      {call::hud_element_set_byte_44.address, record_only<call::hud_element_set_byte_44.address>},
      {call::status_bar_suspend.address, record_only<call::status_bar_suspend.address>},
  };
  for (const auto& [at, recorder] : recorders)
    stand_in(at, recorder);
  struct Case {
    bool special;
    int16_t fought_before, fought_after;
  };
  for (const Case& c : {Case{false, 5, 6}, Case{false, 9998, 9999}, Case{true, 9999, 9999}}) {
    SCOPED_TRACE(::testing::Message() << (c.special ? "special " : "normal ") << c.fought_before);
    recorded().clear();
    next_hud = 100;
    const BattleRecord b = battle();
    for (uint32_t i = 0; i < BattleRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, b.address() + i, 0x5A5A5A5Au);
    status.character_flags() = c.special ? 1 : 2;
    data::game_flags(rdram) = 0x81;
    player_stats(rdram).current_partner() = 3;
    player_stats(rdram).stat_counters(7) = c.fought_before;

    call::btl_init_battle(rdram);
    EXPECT_EQ(b.flags1(), 0u);
    EXPECT_EQ(b.flags2(), c.special ? BattleRecord::kSpecialMode : 0u);
    EXPECT_EQ(b.input_mask(), -1);
    EXPECT_EQ(data::game_flags(rdram), 0x01u);
    EXPECT_EQ(data::btl_saved_global_flags(rdram), 0x81u);
    for (int32_t i = 0; i < 64; ++i) {
      EXPECT_EQ(b.button_history(i), i < 16 ? 0u : 0x5A5A5A5Au) << i;
      EXPECT_EQ(b.held_history(i), 0x5A5A5A5Au) << i;
    }
    EXPECT_EQ(b.button_history_index(), 0);
    EXPECT_EQ(b.history_byte(), 0);
    EXPECT_EQ(b.awaited_state(), 0);
    EXPECT_EQ(b.player_actor(), 0u);
    EXPECT_EQ(b.partner_actor(), 0u);
    for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
      EXPECT_EQ(b.enemy_actors(i), 0u);
    for (int32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(b.slot_bytes_a(i), 0xFF);
      EXPECT_EQ(b.slot_bytes_b(i), 0xFF);
    }
    for (int32_t i = 0; i < 32; ++i)
      EXPECT_EQ(b.seen_types(i), i < 28 ? 0 : 0x5A) << i;
    EXPECT_EQ(b.frames_since_burst(), 0x5A5A) << "left to the normal start";

    EXPECT_EQ(calls_to(call::status_bar_suspend.address).size(), c.special ? 1u : 0u);
    const auto hooks = calls_to(call::render_hook_add_world.address);
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_EQ(hooks[0].arg(0), 0);
    EXPECT_EQ(static_cast<addr_t>(hooks[0].arg(1)), 0x8023ED5Cu);
    EXPECT_EQ(calls_to(call::btl_popups_clear.address).size(), 1u);
    EXPECT_EQ(calls_to(call::action_command_install_hook.address).size(), 1u);
    ASSERT_EQ(calls_to(call::windows_select_group.address).size(), 1u);
    EXPECT_EQ(calls_to(call::windows_select_group.address)[0].arg(0), 1);

    const auto allocs = calls_to(call::hud_element_alloc.address);
    ASSERT_EQ(allocs.size(), 31u);
    EXPECT_EQ(static_cast<addr_t>(allocs[0].arg(0)), 0x80291F80u);
    EXPECT_EQ(data::btl_hp_bar_hud_id(rdram), 100);
    const addr_t scripts[] = {0x80080FF0, 0x80104BEC, 0x800810C8};
    for (int32_t i = 0; i < 30; ++i) {
      EXPECT_EQ(static_cast<addr_t>(allocs[static_cast<size_t>(i + 1)].arg(0)), scripts[i / 10]) << i;
      EXPECT_EQ(data::btl_digit_hud_ids(rdram, i), 101 + i);
      EXPECT_EQ(guest::load<int32_t>(
                    rdram, 0x8029EFC0 + 0x28 * static_cast<uint32_t>(i / 10) + 4 * static_cast<uint32_t>(i % 10)),
                101 + i);
    }
    const auto flags = calls_to(call::hud_element_add_flags.address);
    ASSERT_EQ(flags.size(), 31u);
    EXPECT_EQ(flags[0].arg(0), 100);
    EXPECT_EQ(flags[0].arg(1), 0x80);
    for (size_t i = 1; i < flags.size(); ++i)
      EXPECT_EQ(flags[i].arg(1), 0x82);
    const auto bytes = calls_to(call::hud_element_set_byte_44.address);
    ASSERT_EQ(bytes.size(), 30u);
    EXPECT_EQ(bytes[29].arg(0), 130);
    EXPECT_EQ(bytes[29].arg(1), 20);

    EXPECT_EQ(cameras(rdram, 2).setup_routine(), 0x8023F088u);
    EXPECT_EQ(cameras(rdram, 2).after_draw_routine(), 0x8023FF84u);
    EXPECT_EQ(player_stats(rdram).stat_counters(7), c.fought_after);
    EXPECT_EQ(data::btl_saved_partner(rdram), 3);
    EXPECT_EQ(player_stats(rdram).current_partner(), c.special ? 11 : 3);

    call::btl_save_field_state(rdram);
    call::btl_restore_field_state(rdram);
    EXPECT_EQ(player_stats(rdram).current_partner(), 3);
    EXPECT_EQ(data::game_flags(rdram), 0x81u);
  }
}

}  // namespace
}  // namespace battle_state_test
}  // namespace game
