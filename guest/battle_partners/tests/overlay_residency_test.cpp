// Whose functions the lookup finds as the first three overlays replace one another at the
// shared address: only the resident overlay's, even where two overlays have a function at
// one address.

#include "battle_partners/blast_power.h"
#include "battle_partners/charge_examine.h"
#include "battle_partners/slide_spin.h"
#include "game_data/effect_spawn.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace overlay_residency_test {
namespace {

struct OverlayEntry {
  int32_t overlay;
  addr_t address;
  recomp_func_t* entry;
};

template <auto Native>
constexpr recomp_func_t* entry_of() {
  return &guest::entry<Native>;
}

const OverlayEntry kEntries[] = {
    {1, call::battle_partner1_JumpTimeFromDistance.address, entry_of<&battle_partner1_JumpTimeFromDistance>()},
    {1, call::battle_partner1_RollRepeatChance.address, entry_of<&battle_partner1_RollRepeatChance>()},
    {1, call::battle_partner1_GetTargetViewPoint.address, entry_of<&battle_partner1_GetTargetViewPoint>()},
    {1, call::battle_partner1_AddCharge.address, entry_of<&battle_partner1_AddCharge>()},
    {1, call::battle_partner1_GetChargeMessage.address, entry_of<&battle_partner1_GetChargeMessage>()},
    {2, call::battle_partner2_SlideStep.address, entry_of<&battle_partner2_SlideStep>()},
    {2, call::battle_partner2_SpinTargetsStep.address, entry_of<&battle_partner2_SpinTargetsStep>()},
    {2, call::battle_partner2_PowerFromMeter.address, entry_of<&battle_partner2_PowerFromMeter>()},
    {3, call::battle_partner3_SpawnBlastEffects.address, entry_of<&battle_partner3_SpawnBlastEffects>()},
    {3, call::battle_partner3_SlideStep.address, entry_of<&battle_partner3_SlideStep>()},
    {3, call::battle_partner3_PowerFromMeterRank2.address, entry_of<&battle_partner3_PowerFromMeterRank2>()},
};

class OverlayResidencyTest : public PartnerTest {};

TEST_F(OverlayResidencyTest, OnlyTheResidentOverlaysFunctionsAreFound) {
  for (const int32_t resident : {1, 2, 3, 1, 3, 2}) {
    SCOPED_TRACE(resident);
    load_overlay(resident);
    for (const OverlayEntry& e : kEntries)
      EXPECT_EQ(recomp::overlays::find_function(e.address) == e.entry, e.overlay == resident)
          << e.overlay << " " << std::hex << e.address;
  }
  // All three start at the shared address, each with a function of its own there.
  EXPECT_EQ(call::battle_partner2_SlideStep.address, kPartnerOverlayAddress);
  EXPECT_EQ(call::battle_partner3_SpawnBlastEffects.address, kPartnerOverlayAddress);
}

TEST_F(OverlayResidencyTest, OneScriptCallAtTheSharedAddressRunsWhicheverOverlayIsIn) {
  stand_in(effects::spawn_effect_17.address, record_only<effects::spawn_effect_17.address>);
  stand_in(effects::spawn_effect_19.address, record_only<effects::spawn_effect_19.address>);
  const BattleActor partner = add_actor(actor_id::kPartner);
  partner.motion().pace() = 1.2f;  // a slide that stops after one step
  // The third overlay's blast, then the second's slide, from the same command words.
  for (const int32_t resident : {3, 2}) {
    SCOPED_TRACE(resident);
    recorded().clear();
    load_overlay(resident);
    const ScriptInstance script = call_script(kPartnerOverlayAddress, {4, 5, 6});
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    EXPECT_EQ(calls_to(call::sound_start.address).size(), resident == 3 ? 1u : 0u);
    EXPECT_EQ(calls_to(call::emit_step_dust.address).size(), resident == 2 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace overlay_residency_test
}  // namespace game::battle_testing
