// The partner's overlay comes in from its row of the partner overlay table when the
// partner actor is created; its functions are then found at the shared address, and an
// overlay that another replaced is found no more.

#include "battle_actors/actor_creation.h"
#include "game_data/player_stats.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace partner_overlay_test {
namespace {

TEST(PartnerOverlayAddresses, TheJumpMoversLieInTheFirstOverlay) {
  const uint32_t size = kPartnerOverlays[0].rom_end - kPartnerOverlays[0].rom_start;
  EXPECT_EQ(call::battle_partner1_JumpTimeFromDistance.address, kPartnerOverlayAddress);
  for (const addr_t a : {call::battle_partner1_JumpToGoal.address, call::battle_partner1_JumpArcStep.address}) {
    EXPECT_GT(a, kPartnerOverlayAddress);
    EXPECT_LT(a, kPartnerOverlayAddress + size);
  }
  // Every image lies back to back with the next, and each one fits the span the tests clear.
  for (size_t k = 0; k + 1 < std::size(kPartnerOverlays); ++k)
    EXPECT_EQ(kPartnerOverlays[k].rom_end, kPartnerOverlays[k + 1].rom_start);
  for (const PartnerOverlay& o : kPartnerOverlays)
    EXPECT_LE(o.rom_end - o.rom_start, kPartnerOverlaySpan);
}

class PartnerOverlayTest : public PartnerTest {
 protected:
  // A row for `partner` naming overlay `k` (1 to 9) and a small blueprint.
  void write_row(int32_t partner, int32_t k, int32_t home_y) {
    const ActorBlueprint b =
        blueprint({.type = 9, .max_hp = 10, .init_script = idle_script(), .parts = {{.index = 1}}});
    const BattlePartnerOverlayRow row = partner_load_table(rdram, partner);
    const PartnerOverlay& o = kPartnerOverlays[k - 1];
    row.rom_start() = o.rom_start;
    row.rom_end() = o.rom_end;
    row.load_address() = kPartnerOverlayAddress;
    row.blueprint() = b.address();
    guest::store<int32_t>(rdram, row.address() + 0x10, home_y);  // the home y, a whole number
  }
};

TEST_F(PartnerOverlayTest, EachPartnerChangeReplacesTheResidentOverlay) {
  write_sound_row(9);
  // Partner ids choose their overlays through the rows alone: 4 uses the first overlay.
  write_row(4, 1, 12);
  write_row(2, 2, 0);
  write_row(7, 9, -3);
  const struct {
    int32_t partner;
    int32_t overlay;
    float home_y;
  } steps[] = {{4, 1, 12.0f}, {2, 2, 0.0f}, {4, 1, 12.0f}, {7, 9, -3.0f}};
  // The first overlay's entries by address: another overlay may have its own function at
  // one of them (every overlay starts at the shared address), never the first's.
  const std::pair<addr_t, recomp_func_t*> first_overlay[] = {
      {call::battle_partner1_JumpTimeFromDistance.address, &guest::entry<&battle_partner1_JumpTimeFromDistance>},
      {call::battle_partner1_JumpToGoal.address, &guest::entry<&battle_partner1_JumpToGoal>},
      {call::battle_partner1_JumpArcStep.address, &guest::entry<&battle_partner1_JumpArcStep>}};
  size_t copies = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.partner);
    player_stats(rdram).current_partner() = static_cast<uint8_t>(s.partner);
    call::spawn_partner_actor(rdram);
    const auto reads = calls_to(call::rom_read.address);
    ASSERT_EQ(reads.size(), ++copies);
    const PartnerOverlay& o = kPartnerOverlays[s.overlay - 1];
    EXPECT_EQ(reads.back().word[0], o.rom_start);
    EXPECT_EQ(reads.back().word[1], kPartnerOverlayAddress);
    EXPECT_EQ(reads.back().word[2], o.rom_end - o.rom_start);
    const BattleActor p(rdram, battle().partner_actor());
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p.position().y(), s.home_y);  // the row's whole number, converted
    for (const auto& [a, entry] : first_overlay)
      EXPECT_EQ(recomp::overlays::find_function(a) == entry, s.overlay == 1) << std::hex << a;
    if (s.overlay != 1)
      continue;
    // The resident overlay's function runs from a script through the lookup.
    write_tuning(tuning);
    p.motion().goal().set(p.position().x() + 80.0f, p.position().y(), p.position().z());
    battle().action_command_mode() = 1;
    const ScriptInstance script = call_script(kPartnerOverlayAddress, {});
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    EXPECT_EQ(script.localWords(0), 12);
  }
}

TEST_F(PartnerOverlayTest, NoPartnerLoadsNoOverlay) {
  player_stats(rdram).current_partner() = 0;
  call::spawn_partner_actor(rdram);
  EXPECT_TRUE(calls_to(call::rom_read.address).empty());
  EXPECT_EQ(recomp::overlays::find_function(kPartnerOverlayAddress), nullptr);
}

}  // namespace
}  // namespace partner_overlay_test
}  // namespace game::battle_testing
