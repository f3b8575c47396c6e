#pragma once

// The fixture of the partner overlay tests: the battle script fixture with the partner's
// overlay copied in by a cartridge read that registers the sections it covers (as the
// runtime's does), recording stand-ins at the animation, dust and sound services, the
// first overlay's tuning constants written where its data keeps them, and a script
// whose argument words a test sets before calling an overlay function directly.

#include <gtest/gtest.h>

#include <initializer_list>

#include "battle_partners/jump_movers.h"
#include "battle_script_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_partners.h"
#include "calls/system_library.h"
#include "recomp/overlays.h"

namespace game::battle_testing {

// The overlays as the cartridge holds them.
struct PartnerOverlay {
  uint32_t rom_start, rom_end;
};
inline constexpr PartnerOverlay kPartnerOverlays[] = {{0x6F10E0, 0x6F5E80}, {0x6F5E80, 0x6FAD10}, {0x6FAD10, 0x6FFD80},
                                                      {0x6FFD80, 0x703AF0}, {0x703AF0, 0x707CA0}, {0x707CA0, 0x70BD10},
                                                      {0x70BD10, 0x710EF0}, {0x710EF0, 0x714CF0}, {0x714CF0, 0x715850}};
inline constexpr uint32_t kPartnerOverlaySpan = 0x5200;  // the largest image, rounded up

// The runtime's cartridge copy: the sections the copied range covers replace whatever
// the destination held before.
inline void partner_copy_with_overlays(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::rom_read.address);
  const uint32_t rom = static_cast<uint32_t>(ctx->r4), size = static_cast<uint32_t>(ctx->r6);
  const int32_t destination = static_cast<int32_t>(ctx->r5);
  recomp::overlays::unload_overlays_overlapping(destination, size);
  recomp::overlays::load_overlays(rom, destination, size);
}

// The first overlay's tuning constants as the tests set them.
struct Partner1Tuning {
  double bias_low = 4.0, factor_mode2 = 1.5, setup_low = 0.25, bias_high = 8.0, setup_high = 0.5, flight_low = 0.375,
         flight_high = 0.125, drop_height = 2.0, drop_sideways = 4.0;
};

// Writes the constants where the first overlay's data keeps them.
inline void write_partner1_tuning(guest::Rdram rdram, const Partner1Tuning& t) {
  data::partner1_arc_bias_low(rdram) = t.bias_low;
  data::partner1_arc_factor_mode2(rdram) = t.factor_mode2;
  data::partner1_setup_shaping_low(rdram) = t.setup_low;
  data::partner1_arc_bias_high(rdram) = t.bias_high;
  data::partner1_setup_shaping_high(rdram) = t.setup_high;
  data::partner1_flight_shaping_low(rdram) = t.flight_low;
  data::partner1_flight_shaping_high(rdram) = t.flight_high;
  data::partner1_drop_height_divisor(rdram) = t.drop_height;
  data::partner1_drop_sideways_divisor(rdram) = t.drop_sideways;
}

class PartnerTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kPartnerOverlayAddress), kPartnerOverlaySpan);
    stand_in(call::rom_read.address, partner_copy_with_overlays);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
    stand_in(call::emit_step_dust.address, record_only<call::emit_step_dust.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    write_tuning(Partner1Tuning{});
  }
  void TearDown() override {
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kPartnerOverlayAddress), kPartnerOverlaySpan);
    BattleScriptTest::TearDown();
  }

  void write_tuning(const Partner1Tuning& t) {
    tuning = t;
    write_partner1_tuning(rdram, t);
  }

  // Brings the first overlay in as the partner's creation does.
  void load_first_overlay() {
    call::rom_read(rdram, kPartnerOverlays[0].rom_start, kPartnerOverlayAddress,
                   kPartnerOverlays[0].rom_end - kPartnerOverlays[0].rom_start);
    write_tuning(tuning);  // the copy stands in for the image, whose data the test sets
  }

  // Brings overlay `k` (1 to 9) in as the partner's creation does; its data words are
  // the test's to set.
  void load_overlay(int32_t k) {
    const PartnerOverlay& o = kPartnerOverlays[k - 1];
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
  }

  // A live script whose command arguments are `words`.
  ScriptInstance script_with(std::initializer_list<int32_t> words) {
    const ScriptInstance script = start(bytecode().op(testing::op::PAUSE_FRAMES, 100000).end());
    const addr_t at = alloc(4 * static_cast<uint32_t>(words.size()) + 4);
    uint32_t i = 0;
    for (const int32_t w : words)
      guest::store<int32_t>(rdram, at + 4 * i++, w);
    script.argPointer() = at;
    return script;
  }

  Partner1Tuning tuning;
};

}  // namespace game::battle_testing
