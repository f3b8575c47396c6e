// Room kmr_02's script functions with its section resident: the territory presets of the
// three copies, the player queries, the partner dismissal, the turn of NPC 0, the two
// colour fades, the background tint mode and the owner NPC's bob. Stand-ins answer the
// enemy and NPC lookups, the partner change, the colour getters and setters and the angle
// functions (host models).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "room_test.h"
#include "room_unique_1/kmr_02.h"

namespace game {
namespace kmr_02_test {
namespace {

using guest::addr_t;

constexpr addr_t kEnemy = 0x80356000, kTerritory = 0x80357000, kPresets = 0x80358000, kNpc = 0x80359000,
                 kTintByte = 0x8035A000;

struct Calls {
  std::vector<std::string> lines;
  std::array<uint8_t, 6> colour{};  // what the getters give
  // One row for each setter call, in order: four values from the blend setter, six from the tint
  // setter.
  std::vector<std::vector<int>> set;
};
Calls calls;
// Gives the same record for any id; the log is what shows which id was asked for.
EnemyRecord enemy_of(guest::Rdram rdram, int32_t id) {
  calls.lines.push_back("enemy " + std::to_string(id));
  return EnemyRecord(rdram, kEnemy);
}
// Set by a test to make the lookup below answer with a record at address 0.
bool npc_missing = false;
NpcRecord npc_or_null(guest::Rdram rdram, int32_t id) {
  calls.lines.push_back("npc " + std::to_string(id));
  return NpcRecord(rdram, npc_missing ? 0 : kNpc);
}
addr_t script_npc(guest::Rdram, ScriptInstance, int32_t id) {
  calls.lines.push_back("script npc " + std::to_string(id));
  return kNpc;
}
int32_t change_alt(guest::Rdram, int32_t partner) {
  calls.lines.push_back("partner alt " + std::to_string(partner));
  return 0;
}
// Results go back through four guest addresses, one byte each. The colour comes from the test and
// not from the setter, so a second fade in one test starts from the same colour again.
void get_blend(guest::Rdram rdram, addr_t r, addr_t g, addr_t b, addr_t a) {
  const addr_t to[] = {r, g, b, a};
  for (int c = 0; c < 4; ++c)
    guest::store<uint8_t>(rdram, to[c], calls.colour[static_cast<size_t>(c)]);
}
void set_blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { calls.set.push_back({r, g, b, a}); }
void get_tint(guest::Rdram rdram, addr_t a, addr_t b, addr_t c, addr_t d, addr_t e, addr_t f) {
  const addr_t to[] = {a, b, c, d, e, f};
  for (int i = 0; i < 6; ++i)
    guest::store<uint8_t>(rdram, to[i], calls.colour[static_cast<size_t>(i)]);
}
void set_tint(guest::Rdram, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) {
  calls.set.push_back({a, b, c, d, e, f});
}
constexpr double kRadians = std::numbers::pi / 180.0;
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
// Rounding the quotient down brings negative angles into 0 up to 360 as well: -90 becomes 270, and
// 360 becomes 0.
float wrap(guest::Rdram, float d) { return d - 360.0f * std::floor(d / 360.0f); }

class Kmr02 : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kKmr02Section.value);
    calls = Calls{};
    npc_missing = false;
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&enemy_of>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc_or_null>);
    replace_function(call::resolve_script_npc.address, &guest::entry<&script_npc>);
    replace_function(call::partner_request_change_alt.address, &guest::entry<&change_alt>);
    replace_function(call::get_model_blend_color.address, &guest::entry<&get_blend>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&set_blend>);
    replace_function(call::get_model_tint_color_b.address, &guest::entry<&get_tint>);
    replace_function(call::set_model_tint_color_b.address, &guest::entry<&set_tint>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  // Runs a fade from its first call until it is done; the values it set.
  std::vector<std::vector<int>> run_fade(addr_t native, std::initializer_list<int32_t> arguments) {
    // Dropped so that a second fade in the same test returns only its own values.
    calls.set.clear();
    args(arguments);
    int32_t status = run_native(native, true);
    // Status 0 asks for another call. The limit of 100 keeps a fade that never finishes from
    // hanging the test; the check below then fails on its status.
    for (int n = 0; status == 0 && n < 100; ++n)
      status = run_native(native, false);
    EXPECT_EQ(status, 2);
    return calls.set;
  }
};

TEST_F(Kmr02, EachPresetCopyFillsTheEnemysTerritoryFromItsOwnTable) {
  const addr_t tables[] = {data::kmr_02_territory_presets_a, data::kmr_02_territory_presets_b,
                           data::kmr_02_territory_presets_c};
  const addr_t natives[] = {call::kmr_02_ApplyTerritoryPresetA.address, call::kmr_02_ApplyTerritoryPresetB.address,
                            call::kmr_02_ApplyTerritoryPresetC.address};
  // The native finds the territory through this pointer in the enemy's record, so it must be set
  // before the first run.
  EnemyRecord(rdram, kEnemy).territory() = kTerritory;
  for (uint32_t t = 0; t < 3; ++t) {
    // Index 2 of table t names a preset whose word w is 1000 t + w.
    const addr_t preset = kPresets + 0x100 * t;
    // The tables hold four-byte addresses, so index 2 is 8 bytes in. Table 1's preset begins 1000,
    // 1001, 1002, which no other table's does.
    guest::store<uint32_t>(rdram, tables[t] + 8, preset);
    // Fifteen words are written although fourteen are copied: a copy one word too long would put
    // 1000 t + 14 over the 0xDEAD marker.
    for (uint32_t w = 0; w < 15; ++w)
      guest::store<uint32_t>(rdram, preset + 4 * w, 1000 * t + w);
    guest::store<uint32_t>(rdram, kTerritory + 56, 0xDEAD);
    calls.lines.clear();
    // Enemy id 9, then preset index 2.
    args({9, 2});
    EXPECT_EQ(run_native(natives[t]), 2);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"enemy 9"}));
    for (uint32_t w = 0; w < 14; ++w)
      EXPECT_EQ(guest::load<uint32_t>(rdram, kTerritory + 4 * w), 1000 * t + w) << t;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kTerritory + 56), 0xDEADu);  // fourteen words only
  }
}

TEST_F(Kmr02, ThePlayerQueriesCompareTheStoredBytesAndScanTheBadges) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Full means equal and not merely at least: 6 of 5 gives 0. The pair of -1 covers bytes with the
  // top bit set.
  const std::array<int32_t, 3> hp_cases[] = {{5, 5, 1}, {6, 5, 0}, {4, 5, 0}, {-1, -1, 1}};
  for (const auto& [hp, max, full] : hp_cases) {
    stats.hp() = static_cast<int8_t>(hp);
    stats.max_hp() = static_cast<int8_t>(max);
    EXPECT_EQ(run_native(call::kmr_02_IsPlayerHpFull.address), 2);
    EXPECT_EQ(script.localWords(0), full) << hp << " " << max;
  }
  EXPECT_EQ(run_native(call::kmr_02_IsAnyBadgeEquipped.address), 2);
  EXPECT_EQ(script.localWords(0), 0);
  // A single badge far along the list, at index 63, shows that the scan does not stop at the empty
  // slots before it.
  stats.equipped_badges(63) = 0x10;
  EXPECT_EQ(run_native(call::kmr_02_IsAnyBadgeEquipped.address), 2);
  EXPECT_EQ(script.localWords(0), 1);
}

TEST_F(Kmr02, TheSmallFunctionsDismissTurnAndSetTheTintMode) {
  // Starts at 7 so that the clearing can be seen.
  guest::store<uint8_t>(rdram, 0x8010F2CC, 7);
  // This native ends with status 1, where the others in this test end with 2.
  EXPECT_EQ(run_native(call::kmr_02_DismissPartner.address), 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010F2CC), 0);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"partner alt 0"}));

  calls.lines.clear();
  const NpcRecord npc(rdram, kNpc);
  guest::store<float>(rdram, kNpc + 0x34, 350.0f);
  // A fraction cannot be a plain whole-number argument, so 30.5 goes in as the script's encoded
  // form. It is added to the 350 already stored.
  args({ScriptArgWord::encode(30.5f)});
  EXPECT_EQ(run_native(call::kmr_02_TurnNpcZero.address), 2);
  EXPECT_EQ(guest::load<float>(rdram, kNpc + 0x34), 380.5f);  // not wrapped
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"script npc 0"}));

  // The room data holds an address, and the native writes its 1 to the byte found there.
  data::current_model_byte(rdram) = kTintByte;
  EXPECT_EQ(run_native(call::kmr_02_SetBackgroundTintMode.address), 2);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kTintByte), 1);
  EXPECT_EQ(run_native(call::kmr_02_DoNothing.address), 2);
  (void)npc;
}

TEST_F(Kmr02, TheBlendFadeStepsFromTheSavedStartToTheTargets) {
  // The blend getter reads the first four values; the last two are for the tint getter alone.
  calls.colour = {200, 10, 0, 255, 0, 0};
  // Over 3 frames: 200 + (-200 k) / 3 = 200, 134, 67, 0; 10 + 30 k / 3; 255 k / 3.
  EXPECT_EQ(
      run_fade(call::kmr_02_FadeBlendColor.address, {0, 40, 255, 255, 3}),
      (std::vector<std::vector<int>>{{200, 10, 0, 255}, {134, 20, 85, 255}, {67, 30, 170, 255}, {0, 40, 255, 255}}));
  // The start colour stays in the room's data for the whole fade. Each step is worked out from it
  // and not from the step before, so rounding does not build up.
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(data::kmr_02_blend_start(rdram, c), calls.colour[static_cast<size_t>(c)]);
  // Durations 0 and below set the targets (their low bytes) at once; 1 takes two calls.
  EXPECT_EQ(run_fade(call::kmr_02_FadeBlendColor.address, {0x1FF, 1, 2, 3, 0}),
            (std::vector<std::vector<int>>{{255, 1, 2, 3}}));
  EXPECT_EQ(run_fade(call::kmr_02_FadeBlendColor.address, {9, 8, 7, 6, -4}),
            (std::vector<std::vector<int>>{{9, 8, 7, 6}}));
  // The first call sets the start colour and the second the targets, so a fade of n frames sets n
  // + 1 colours.
  EXPECT_EQ(run_fade(call::kmr_02_FadeBlendColor.address, {9, 8, 7, 6, 1}),
            (std::vector<std::vector<int>>{{200, 10, 0, 255}, {9, 8, 7, 6}}));
}

TEST_F(Kmr02, TheTintFadeStepsItsSixChannels) {
  // The odd 51 shows the rounding: half of 49 is cut to 24, which gives 75 in the middle row.
  calls.colour = {0, 10, 20, 30, 40, 51};
  // Over 2 frames to 100: s, s + (100 - s) / 2, 100.
  EXPECT_EQ(run_fade(call::kmr_02_FadeTintColorB.address, {100, 100, 100, 100, 100, 100, 2}),
            (std::vector<std::vector<int>>{
                {0, 10, 20, 30, 40, 51}, {50, 55, 60, 65, 70, 75}, {100, 100, 100, 100, 100, 100}}));
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(data::kmr_02_tint_start(rdram, c), calls.colour[static_cast<size_t>(c)]);
}

TEST_F(Kmr02, TheOwnerNpcWaitsItsDelayThenBobsEndlessly) {
  script.ownerNpcId() = 3;
  // Delays are halfwords indexed by the owner's id, so NPC 3's is 6 bytes in.
  guest::store<int16_t>(rdram, data::kmr_02_bob_delays + 6, 5);
  const NpcRecord npc(rdram, kNpc);
  // 9 lies outside the bob's range of -1 to 1, so it shows that nothing was written during the
  // delay.
  npc.draw_offset_y() = 9;
  // The first call looks up the NPC and also uses up one of the five calls of delay, which is why
  // four more follow.
  EXPECT_EQ(run_native(call::kmr_02_BobOwnerNpc.address, true), 0);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"npc 3"}));
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(run_native(call::kmr_02_BobOwnerNpc.address, false), 0);
  EXPECT_EQ(npc.draw_offset_y(), 9);  // five calls of delay
  // Angles 0, 18, ..., 342: trunc(1.5 sin).
  const int8_t cycle[] = {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0};
  // Twenty steps of 18 degrees make 360, so the second lap only matches if the angle has come back
  // round to 0.
  for (int lap = 0; lap < 2; ++lap)
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(run_native(call::kmr_02_BobOwnerNpc.address, false), 0);
      EXPECT_EQ(npc.draw_offset_y(), cycle[i]) << lap << " " << i;
    }
}

TEST_F(Kmr02, AMissingOwnerNpcIsLeftAloneWhileTheBobRuns) {
  npc_missing = true;
  script.ownerNpcId() = 0;
  EXPECT_EQ(run_native(call::kmr_02_BobOwnerNpc.address, true), 0);
  EXPECT_EQ(run_native(call::kmr_02_BobOwnerNpc.address, false), 0);
  // The bob's state lies 0x70 into the script's record. Two calls have moved the angle on by 18
  // each, with no NPC to move.
  EXPECT_EQ(NpcBobState(rdram, testing::kTestScript + 0x70).angle(), 36.0f);
}

}  // namespace
}  // namespace kmr_02_test
}  // namespace game
