#pragma once

// The fixture of the battle areas' own functions: the battle script fixture (the battle
// code loaded, actors laid out by the test, scripts that call one function through the
// lookup and mark the step in which the next command ran) with one area brought in at
// its load address, the random draws answered from a queue, and every effect spawn a
// recording stand-in that hands out an instance with a zeroed data block.

#include <gtest/gtest.h>

#include <cstdint>

#include "battle_native_fixture.h"
#include "battle_script_fixture.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"

namespace game::battle_testing {

// A spawn of the effect at Address: its argument words recorded, a fresh instance in v0.
template <addr_t Address>
void stand_in_spawn(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

class AreaTest : public BattleScriptTest {
 protected:
  // The areas whose rows give no cartridge range load where the battle code's range
  // begins past them: their test range is kept short of it.
  static constexpr uint32_t kUnboundAreaSize = 0x1000;

  void SetUp() override {
    BattleScriptTest::SetUp();
    queued_draws().clear();
    stand_in(call::random_number.address, guest::entry<&stand_in_random_number>);
  }

  // Brings the area in at its load address, as the battle's load does.
  void bring_in(size_t section) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
    if (range.rom_address == kNoRomAddress) {
      ASSERT_TRUE(recomp::overlays::bind_section_rom(
          section, guest::testing::kCopyTestRom + static_cast<uint32_t>(section) * guest::testing::kCopyTestSectionSize,
          kUnboundAreaSize));
    }
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section));
  }

  // The data block of an instance the stand-ins handed out.
  uint32_t data_word(addr_t instance, uint32_t offset) {
    return guest::load<uint32_t>(rdram, EffectObject(rdram, instance).data() + offset);
  }
  float data_float(addr_t instance, uint32_t offset) {
    return guest::load<float>(rdram, EffectObject(rdram, instance).data() + offset);
  }
};

}  // namespace game::battle_testing
