// A jumping move of the first overlay's partner run whole: its script loads the jump
// command through the command loader, times the jump by the distance, starts the command
// for the jump's length, jumps onto the enemy frame by frame while button words come in,
// reads the command's outcome, spends a held charge and hits the enemy. The damage the
// enemy takes is checked against the power the move reached less the enemy's defence.

#include <optional>

#include "attack_fixture.h"
#include "battle_damage/partner_attack_natives.h"
#include "battle_partners/charge_examine.h"
#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"
#include "partner_fixture.h"

namespace game::attack_testing {
namespace partner_move_test {
namespace {

namespace op = testing::op;
using testing::ADDR;
using testing::LW;

// the jump command's window by difficulty
constexpr int32_t kWindow = 3;
constexpr int32_t kDone = 15;        // set by the script once the hit is over
constexpr int32_t kJumpFrames = 12;  // 80 units with action commands on

class PartnerMoveTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    using namespace battle_testing;
    model_hud() = ModelHud{};
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kCommandAddress), 0x2200);
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kPartnerOverlayAddress), kPartnerOverlaySpan);
    clear(action_command_state.address, ActionCommandState::kSize);
    clear(player_stats.address, PlayerStatsRecord::kSize);
    stand_in(call::hud_element_alloc.address, model_alloc);
    stand_in(call::hud_element_add_flags.address, model_add_flags);
    stand_in(call::hud_element_remove_flags.address, model_remove_flags);
    stand_in(call::hud_element_set_screen_pos.address, model_set_pos);
    stand_in(call::hud_element_get_screen_pos.address, model_get_pos);
    stand_in(call::hud_element_set_byte_44.address, model_set_key);
    stand_in(call::hud_element_set_opacity.address, model_set_opacity);
    stand_in(call::hud_element_change_script.address, model_change_script);
    stand_in(call::hud_element_draw.address, model_draw);
    stand_in(call::hud_element_destroy.address, model_destroy);
    stand_in(call::btl_message_popup_set_time.address, record_only<call::btl_message_popup_set_time.address>);
    stand_in(call::btl_close_action_hint_popup.address, record_only<call::btl_close_action_hint_popup.address>);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
    // Both overlays come in through cartridge copies that register what they cover.
    stand_in(call::load_rom_range.address, copy_with_overlays);
    stand_in(call::rom_read.address, partner_copy_with_overlays);
    const ActionCommandOverlayEntry row =
        ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(kJumpOverlay.id);
    row.rom_start() = kJumpOverlay.rom;
    row.rom_end() = kJumpOverlay.rom + kJumpOverlay.size;
    row.load_address() = kCommandAddress;
    for (uint32_t d = 0; d < 8; ++d)
      guest::store<int32_t>(rdram, data::kJumpWindows + 4 * d, kWindow);
    const PartnerOverlay& first = kPartnerOverlays[0];
    call::rom_read(rdram, first.rom_start, kPartnerOverlayAddress, first.rom_end - first.rom_start);
    write_partner1_tuning(rdram, Partner1Tuning{});
    battle().action_command_mode() = 1;
    action_command_state(rdram).show_hud() = 1;
  }
  void TearDown() override {
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kPartnerOverlayAddress),
                                                  battle_testing::kPartnerOverlaySpan);
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(battle_testing::kCommandAddress), 0x2200);
    AttackTest::TearDown();
  }

  // The move: the jump command loaded and started for the jump's length, the jump onto
  // the goal, then a hit of power 1, one more when the command succeeded, plus the
  // charge held.
  ScriptInstance start_move() {
    testing::Bytecode code(rdram, alloc(0x200));
    code.op(op::CALL_NATIVE, ADDR(call::load_action_command_overlay.address), battle_testing::kJumpOverlay.id)
        .op(op::CALL_NATIVE, ADDR(call::action_command_jump_init.address))
        .op(op::CALL_NATIVE, ADDR(call::battle_partner1_JumpTimeFromDistance.address))
        .op(op::CALL_NATIVE, ADDR(call::action_command_jump_start.address), LW(0), 0)
        .op(op::CALL_NATIVE, ADDR(call::battle_partner1_JumpToGoal.address), LW(0), 0)
        .op(op::CALL_NATIVE, ADDR(call::ReadBattleByte81Twin.address), LW(4))
        .op(op::CALL_NATIVE, ADDR(call::battle_partner1_TakeCharge.address))
        .op(op::ASSIGN, LW(5), 1)
        .op(op::ADD_INT, LW(5), LW(4))
        .op(op::ADD_INT, LW(5), LW(0))
        .op(op::CALL_NATIVE, ADDR(call::PartnerHitTarget.address), LW(6), 0, 0, 0, LW(5), 0x20)
        .op(op::ASSIGN, LW(kDone), 1)
        .op(op::PAUSE_FRAMES, 100000)
        .end();
    const ScriptInstance script = start(code);
    script.ownerActorId() = actor_id::kPartner;
    return script;
  }

  // One game frame in the frame loop's order: the render hooks' update (the command's),
  // the scripts, then the battle's step, which copies the frame's buttons into the
  // battle record for the command's next update; the front UI is drawn last.
  void frame(uint32_t pressed) {
    call::action_command_update(rdram);
    frames(1);
    const BattleRecord b = battle();
    b.buttons_held() = pressed;
    b.buttons_pressed() = pressed;
    const int32_t i = b.button_history_index();
    b.held_history(i) = pressed;
    b.button_history(i) = pressed;
    b.button_history_index() = static_cast<int8_t>((i + 1) % BattleRecord::kButtonHistory);
    call::action_command_draw(rdram);
  }
};

TEST_F(PartnerMoveTest, AJumpOntoAnEnemyHitsForThePowerItsCommandAndChargeReach) {
  const struct {
    std::optional<int> press;  // the frame whose buttons carry A
    uint8_t charge;
    bool held;
    int32_t defence;
  } cases[] = {
      {kJumpFrames, 0, false, 0},      // on the landing frame
      {kJumpFrames - 1, 0, false, 0},  // the window's first frame
      {kJumpFrames - 2, 0, false, 0},  // the frame that opens it is still too early
      {3, 0, false, 0},                // long before
      {std::nullopt, 0, false, 1},     // no press, and the defence takes the whole hit
      {kJumpFrames, 4, true, 2},       // a held charge adds to the power
      {kJumpFrames, 4, false, 1},      // a charge without the flag is not held
      {std::nullopt, 30, true, 5},     // more than the enemy's 20 HP
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "press " << c.press.value_or(0) << " charge " << int(c.charge) << " held "
                                      << c.held << " defence " << c.defence);
    terminate_all_scripts(rdram);
    clear(action_command_state.address, ActionCommandState::kSize);
    action_command_state(rdram).show_hud() = 1;
    battle().flags1() = c.held ? kBattleChargeHeld : 0;
    partner().boost_mark() = c.charge;
    partner().position().set(-40.0f, 0.0f, 0.0f);
    partner().motion().goal().set(40.0f, 0.0f, 0.0f);
    target().hp() = 20;
    set_defence(c.defence);
    attack_log().target_events.clear();

    // What the move must reach, from its parts: a press in the window's frames (after the
    // one that opens it, up to the landing) succeeds; power 1, +1 for the success, + the
    // held charge; the damage is the power less the defence, never below 0.
    const int open = kJumpFrames - kWindow + 1;
    const bool success = c.press && *c.press > open && *c.press <= kJumpFrames;
    const int32_t power = 1 + (success ? 1 : 0) + (c.held ? c.charge : 0);
    const int32_t damage = std::max(power - c.defence, 0);

    const ScriptInstance script = start_move();
    int f = 0;
    while (script.localWords(kDone) != 1 && f < 60) {
      ++f;
      frame(c.press == f ? kCommandButtonA : 0);
      if (f == 1) {
        EXPECT_EQ(script.localWords(0), kJumpFrames);  // the jump's length, and the command's
        EXPECT_EQ(action_command_state(rdram).command_id(), 1);
      }
    }
    // The landing call ends its frame's step; the outcome, the charge and the hit follow
    // at the next.
    EXPECT_EQ(f, kJumpFrames + 1);
    EXPECT_NEAR(partner().position().x(), 40.0f, 1e-3);
    EXPECT_FLOAT_EQ(partner().position().y(), 0.0f);
    EXPECT_EQ(script.localWords(4), success ? 1 : 0);
    EXPECT_EQ(script.localWords(5), power);
    EXPECT_EQ(battle().attack_power(), power);
    EXPECT_EQ(battle().hit_damage(), damage);
    EXPECT_EQ(target().hp(), std::max(20 - damage, 0));
    ASSERT_EQ(attack_log().target_events.size(), 1u);
    const int32_t event = damage >= 20 ? battle_event::kDeath
                          : damage > 0 ? battle_event::kHitLast
                                       : battle_event::kZeroDamageLast;
    EXPECT_EQ(attack_log().target_events[0].second, event);
    EXPECT_EQ(partner().boost_mark(), 0);
    EXPECT_EQ(battle().flags1() & kBattleChargeHeld, 0u);
    // The command lingers a little and then frees itself and its prompt.
    for (int more = 0; more < 20 && action_command_state(rdram).command_id() != 0; ++more)
      frame(0);
    EXPECT_EQ(action_command_state(rdram).command_id(), 0);
  }
}

}  // namespace
}  // namespace partner_move_test
}  // namespace game::attack_testing
