// The first overlay's charge, repeat chance, look at an enemy and effects, each called as
// the interpreter calls it, with the values worked out by hand from the game's behaviour.

#include "battle_partners/charge_examine.h"
#include "battle_native_fixture.h"
#include "calls/battle_script_api.h"
#include "data/battle_actors.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace charge_examine_test {
namespace {

using testing::FX;
using PartnerNative = guest::Callee<ScriptNative>;

// Records the call under its own address and returns a new effect object, because the caller may
// keep and later use the pointer. Each address makes its own function, which keeps the spawns
// apart in the record. The pointer is sign-extended, as a 64-bit register holds a 32-bit address.
template <addr_t Address>
void charge_test_effect(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

// Sets up a partner aiming at one enemy with an empty blueprint, with random draws taken from a
// queue and spawned effects replaced by recorded ones. Tests fill in guest fields, call one native
// and read its answer from the script's locals.
class ChargeExamineTest : public PartnerTest {
 protected:
  static constexpr int32_t kTargetId = actor_id::enemy(2);

  void SetUp() override {
    PartnerTest::SetUp();
    load_first_overlay();
    // Clears draws that an earlier test queued but did not use.
    queued_draws().clear();
    stand_in(call::random_number.address, guest::entry<&stand_in_random_number>);
    stand_in(call::record_actor_type_seen.address, record_only<call::record_actor_type_seen.address>);
    stand_in(effects::spawn_effect_6c.address, charge_test_effect<effects::spawn_effect_6c.address>);
    stand_in(effects::spawn_effect_56.address, charge_test_effect<effects::spawn_effect_56.address>);
    stand_in(effects::spawn_energy_in_out.address, charge_test_effect<effects::spawn_energy_in_out.address>);
    partner = add_actor(actor_id::kPartner);
    target = add_actor(kTargetId);
    target.blueprint_ptr() = alloc(ActorBlueprint::kSize);
    clear(target.blueprint_ptr(), ActorBlueprint::kSize);
    partner.target_actor() = kTargetId;
  }

  // Runs a native once with the given argument words and hands back the script, so the caller can
  // read the locals. The native must finish in that one call.
  ScriptInstance call(PartnerNative native, std::initializer_list<int32_t> words = {}) {
    const ScriptInstance script = script_with(words);
    EXPECT_EQ(native(rdram, script, true), kScriptDoneGoOn);
    return script;
  }
  // Locals 0 and 1 carry a point in and the moved point out. Local 3 starts at -1, so a distance
  // that was never written shows up.
  ScriptInstance call_with_locals(PartnerNative native, int32_t l0, int32_t l1) {
    const ScriptInstance script = script_with({});
    script.localWords(0) = l0;
    script.localWords(1) = l1;
    script.localWords(3) = -1;
    EXPECT_EQ(native(rdram, script, true), kScriptDoneGoOn);
    return script;
  }

  BattleActor partner{nullptr, 0}, target{nullptr, 0};
};

TEST_F(ChargeExamineTest, ARepeatRollKeepsThePercentageOfTheChanceAndDrawsAgainstIt) {
  const struct {
    // The kept chance is chance times percent over 100, cut to a whole number, and a draw up to
    // and including it hits. For 25 and 50 that is 12, so 12 hits and 13 misses. Nothing caps it:
    // 70 at 200 percent gives 140, and 90 at 255 gives 229.
    int32_t chance;
    uint8_t percent;
    int32_t draw, kept, local0;
  } cases[] = {
      {100, 50, 50, 50, 99},  // a draw equal to the chance still hits
      {100, 50, 51, 50, 0},    {25, 50, 12, 12, 99},
      {25, 50, 13, 12, 0},     {1, 50, 0, 0, 99},  // a chance of 0: only a draw of 0 hits
      {1, 50, 1, 0, 0},        {80, 100, 80, 80, 99},
      {70, 200, 100, 140, 99}, {90, 255, 0, 229, 99},  // the percentage is an unsigned byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.chance << " " << int(c.percent) << " " << c.draw);
    recorded().clear();
    target.blueprint().repeat_chance() = c.percent;
    // The roll overwrites the stored chance, so every case has to set it again.
    data::partner1_repeat_chance(rdram) = c.chance;
    queued_draws() = {c.draw};
    const ScriptInstance script = script_with({});
    // The roll takes its target from the actor that owns the script, so the owner must be set.
    script.ownerActorId() = actor_id::kPartner;
    EXPECT_EQ(call::battle_partner1_RollRepeatChance(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(data::partner1_repeat_chance(rdram), c.kept);
    EXPECT_EQ(script.localWords(0), c.local0);
    const auto draws = calls_to(call::random_number.address);
    ASSERT_EQ(draws.size(), 1u);
    // The draw's range stays 100 whatever the chance is.
    EXPECT_EQ(draws[0].arg(0), 100);
  }
}

TEST_F(ChargeExamineTest, RepeatRollsInARowShrinkTheChanceByTheTargetsPercentage) {
  target.blueprint().repeat_chance() = 50;
  data::partner1_repeat_chance(rdram) = 100;
  // Each roll starts from what the last one stored, so the cut fractions add up: 25, 12, 6, 3, 1,
  // 0. A constant draw of 1 hits until the chance falls to 0.
  for (const int32_t chance : {50, 25, 12, 6, 3, 1, 0}) {
    queued_draws() = {1};
    const ScriptInstance script = script_with({});
    script.ownerActorId() = actor_id::kPartner;
    call::battle_partner1_RollRepeatChance(rdram, script, true);
    EXPECT_EQ(data::partner1_repeat_chance(rdram), chance);
    EXPECT_EQ(script.localWords(0), chance >= 1 ? 99 : 0) << chance;
  }
  // The calling script's own actor chooses the target: an enemy aiming at nothing misses
  // without a draw, and the chance is left alone.
  recorded().clear();
  const BattleActor enemy = add_actor(actor_id::enemy(5));
  // No actor was added under this id, so looking up the target finds nothing.
  enemy.target_actor() = actor_id::enemy(9);
  const ScriptInstance script = script_with({});
  script.ownerActorId() = actor_id::enemy(5);
  call::battle_partner1_RollRepeatChance(rdram, script, true);
  EXPECT_EQ(script.localWords(0), 0);
  EXPECT_TRUE(calls_to(call::random_number.address).empty());
  EXPECT_EQ(data::partner1_repeat_chance(rdram), 0);
}

TEST_F(ChargeExamineTest, TheExamineMessageFallsBackToTypeZerosAndTheTypeIsRecorded) {
  data::actor_examine_messages(rdram, 0) = 0x1D00A0;
  data::actor_examine_messages(rdram, 7) = 0x1D0047;
  data::actor_examine_messages(rdram, 8) = 0;
  // Type 8 has no message of its own and takes type 0's, yet the type recorded as seen must still
  // be 8.
  for (const auto& [type, message] : {std::pair{7, 0x1D0047}, {8, 0x1D00A0}, {0, 0x1D00A0}}) {
    recorded().clear();
    target.type() = static_cast<uint8_t>(type);
    const ScriptInstance script = call(call::battle_partner1_GetExamineMessage);
    EXPECT_EQ(script.localWords(0), message) << type;
    const auto seen = calls_to(call::record_actor_type_seen.address);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].arg(0), type);
  }
}

TEST_F(ChargeExamineTest, TheViewPointRisesByTheTargetsHeightAndReachesPastItsSize) {
  const struct {
    // The rise is a third of the height plus a quarter of it cut to a whole number, both scaled:
    // for 30, that is 10 + 7. The distance starts from the larger side. For 30 by 60 with shifts,
    // x is 20 - 4, y is 40 + 10 + 7 + 3, and the distance is 60 + 76 - 6 = 130.
    uint8_t height, width;
    float scale;
    uint32_t flags;
    std::array<int8_t, 3> shift;
    int32_t x, y, distance;  // locals 0, 1 and 3 from (20, 40)
  } cases[] = {
      {30, 10, 1.0f, 0, {0, 0, 0}, 20, 57, 106},       // 40 + 10 + 7; 30 + 76
      {30, 10, 1.0f, 0x800, {0, 0, 0}, 20, 23, 106},   // upside down: 40 - 10 - 7
      {30, 10, 1.0f, 0x8000, {0, 0, 0}, 20, 42, 106},  // then 15 lower
      {30, 10, 1.0f, 0x8800, {0, 0, 0}, 20, 8, 106},   // 40 - 10 - 7 - 15
      {30, 10, 1.5f, 0, {0, 0, 0}, 20, 65, 121},       // 40 + 15 = 55, 55 + 10.5 = 65.5; 45 + 76
      {30, 60, 1.0f, 0, {-4, 3, -6}, 16, 60, 130},     // wider than tall; the type's shifts
      {7, 0, 0.5f, 0, {0, 0, 0}, 20, 41, 79},          // 40 + 1 = 41, 41 + 0.5 = 41.5; 3 + 76
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.height) << " " << c.scale << " " << std::hex << c.flags);
    target.size_y() = c.height;
    target.size_x() = c.width;
    target.size_factor() = c.scale;
    target.flags() = c.flags;
    target.type() = 12;
    // Entries are four bytes wide, so type 12 starts at offset 48. The first three signed bytes
    // shift x, y and the distance, in that order.
    for (int i = 0; i < 3; ++i)
      guest::store<int8_t>(rdram, data::kActorShadowOffsets + 4 * 12 + static_cast<uint32_t>(i), c.shift[i]);
    guest::store<int8_t>(rdram, data::kActorShadowOffsets + 4 * 12 + 3, 99);  // the shadow's, not read here
    const ScriptInstance script = call_with_locals(call::battle_partner1_GetTargetViewPoint, 20, 40);
    EXPECT_EQ(script.localWords(0), c.x);
    EXPECT_EQ(script.localWords(1), c.y);
    EXPECT_EQ(script.localWords(3), c.distance);
  }
}

TEST_F(ChargeExamineTest, ThePanelOpensAtItsPlaceAndIsToldToEndWhenClosed) {
  // A close before any open finds no panel.
  data::partner1_panel_effect(rdram) = 0;
  call(call::battle_partner1_ClosePanelEffect);

  call(call::battle_partner1_OpenPanelEffect);
  const auto spawns = calls_to(effects::spawn_effect_6c.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 0);
  EXPECT_FLOAT_EQ(spawns[0].farg(1), 206.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(2), 144.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(3), 0.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(4), 1.0f);
  EXPECT_EQ(spawns[0].arg(5), 0);
  // The opened panel is found through the pointer kept in guest data, which is also what the close
  // has to work from.
  const EffectObject panel(rdram, data::partner1_panel_effect(rdram));
  ASSERT_NE(panel.address(), 0u);
  // A flag already set shows that the close adds the end request and keeps the rest.
  panel.flags() = 0x1;
  // A height other than the opening one shows that the close writes 144 back.
  guest::store<float>(rdram, panel.data() + 8, 30.0f);

  call(call::battle_partner1_ClosePanelEffect);
  EXPECT_EQ(panel.flags(), 0x1u | kEffectEndRequest);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, panel.data() + 8), 144.0f);
}

TEST_F(ChargeExamineTest, AChargeRisesByTwoForTheStoringMovesUpToNinetyNine) {
  // Moves 134 to 136 add 2 and use effect variant 1; the others leave the charge alone but still
  // spawn variant 0. The sum stops at 99, so 98 + 2 gives 99.
  const struct {
    int16_t move;
    uint8_t before, after;
    int32_t variant;
  } cases[] = {{134, 98, 99, 1}, {135, 0, 2, 1}, {136, 99, 99, 1}, {134, 40, 42, 1},
               {133, 50, 50, 0}, {137, 0, 0, 0}, {0, 7, 7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move << " " << int(c.before));
    recorded().clear();
    battle().selected_move() = c.move;
    // The unrelated bit 0x4 must survive when the held flag is added.
    battle().flags1() = 0x4;
    partner.boost_mark() = c.before;
    // A stale 5 can pass for neither 0 nor 1, so both answers must really be written.
    data::partner1_charge_was_held(rdram) = 5;
    call(call::battle_partner1_AddCharge, {-30, 12, FX(7.9)});
    EXPECT_EQ(partner.boost_mark(), c.after);
    EXPECT_EQ(battle().flags1(), 0x4u | kBattleChargeHeld);
    const auto spawns = calls_to(effects::spawn_effect_56.address);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].arg(0), c.variant);
    EXPECT_FLOAT_EQ(spawns[0].farg(1), -30.0f);
    EXPECT_FLOAT_EQ(spawns[0].farg(2), 12.0f);
    EXPECT_FLOAT_EQ(spawns[0].farg(3), 7.0f);  // an integer argument
    EXPECT_FLOAT_EQ(spawns[0].farg(4), 1.0f);
    EXPECT_EQ(spawns[0].arg(5), 60);
    // The message that follows says whether a charge was already there.
    EXPECT_EQ(data::partner1_charge_was_held(rdram), c.before > 0 ? 1 : 0);
    // By now the charge may have been raised, so the message must come from the remembered state:
    // going from 0 to 2 gives 36, while 50 left at 50 gives 37.
    EXPECT_EQ(call(call::battle_partner1_GetChargeMessage).localWords(0), c.before > 0 ? 37 : 36);
  }
}

TEST_F(ChargeExamineTest, TheChargeIsReadFullTakenAndCleared) {
  // Full needs both a storing move, 134 to 136, and a charge of at least 99. 120 shows that the
  // test is not for equality, and 133 with 99 that the move counts.
  const struct {
    int16_t move;
    uint8_t charge;
    int32_t full;
  } full_cases[] = {{134, 99, 1}, {136, 120, 1}, {135, 98, 0}, {133, 99, 0}, {137, 99, 0}};
  for (const auto& c : full_cases) {
    battle().selected_move() = c.move;
    partner.boost_mark() = c.charge;
    EXPECT_EQ(call(call::battle_partner1_IsChargeFull).localWords(0), c.full) << c.move << " " << int(c.charge);
  }

  partner.boost_mark() = 17;
  // Reading leaves the charge in place, unlike taking it.
  EXPECT_EQ(call(call::battle_partner1_GetCharge).localWords(0), 17);
  EXPECT_EQ(partner.boost_mark(), 17);

  // Taking a held charge hands it over and spends it.
  battle().flags1() = kBattleChargeHeld | 0x10;
  EXPECT_EQ(call(call::battle_partner1_TakeCharge).localWords(0), 17);
  EXPECT_EQ(partner.boost_mark(), 0);
  // Just the held flag is cleared; the other bit stays.
  EXPECT_EQ(battle().flags1(), 0x10u);
  // A charge left without the flag is not held: taking it gives 0.
  partner.boost_mark() = 23;
  // The take above cleared the flag, so 23 is not handed over, but it is still wiped.
  EXPECT_EQ(call(call::battle_partner1_TakeCharge).localWords(0), 0);
  EXPECT_EQ(partner.boost_mark(), 0);

  partner.boost_mark() = 44;
  battle().flags1() = kBattleChargeHeld | 0x2;
  // Clearing drops the charge and its flag together, so neither is left without the other.
  call(call::battle_partner1_ClearCharge);
  EXPECT_EQ(partner.boost_mark(), 0);
  EXPECT_EQ(battle().flags1(), 0x2u);
}

TEST_F(ChargeExamineTest, TheEnergyEffectTakesThePointAndScale) {
  // The scale keeps its fraction, so it must be read as a fixed-point argument, while the point is
  // given in whole units.
  call(call::battle_partner1_SpawnEnergyEffect, {5, -8, 40, FX(1.5)});
  const auto spawns = calls_to(effects::spawn_energy_in_out.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 6);
  EXPECT_FLOAT_EQ(spawns[0].farg(1), 5.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(2), -8.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(3), 40.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(4), 1.5f);
  EXPECT_EQ(spawns[0].arg(5), 45);
}

}  // namespace
}  // namespace charge_examine_test
}  // namespace game::battle_testing
