#pragma once

// The fixture of the fifth partner overlay's tests: the overlay copied in, the partner and
// the player laid out, and recording stand-ins at the effect spawns (each hands out a fresh
// instance with a zeroed data block), the instance release and the model tint services.

#include "battle_partners/glow_aura.h"
#include "battle_partners/glow_flashes.h"
#include "battle_partners/glow_support.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/models.h"
#include "partner_fixture.h"

namespace game::battle_testing {

template <addr_t Address>
void spawn_recorded(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}
// Effect 0x3C hands its instance back through the word its sixth argument names.
inline void spawn_held_effect(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_3c.address);
  const addr_t instance = make_effect(rdram);
  guest::store<uint32_t>(rdram, guest::abi::read_word(rdram, ctx, 5), instance);
}

class GlowTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    const PartnerOverlay& o = kPartnerOverlays[4];
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
    partner = add_actor(actor_id::kPartner);
    partner.position().set(-60.0f, 5.0f, -8.0f);
    partner.draw_offset(0) = 2;
    partner.draw_offset(1) = 20;
    partner.draw_offset(2) = -3;
    player = add_actor(actor_id::kPlayer);
    stand_in(effects::spawn_effect_73.address, spawn_recorded<effects::spawn_effect_73.address>);
    stand_in(effects::spawn_effect_58.address, spawn_recorded<effects::spawn_effect_58.address>);
    stand_in(effects::spawn_radial_shimmer.address, spawn_recorded<effects::spawn_radial_shimmer.address>);
    stand_in(effects::spawn_effect_3c.address, spawn_held_effect);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
    stand_in(call::all_models_set_tint_mode.address, record_only<call::all_models_set_tint_mode.address>);
    stand_in(call::set_model_blend_color.address, record_only<call::set_model_blend_color.address>);
  }

  // The anchor point with the partner's bob as it stands.
  std::array<float, 3> anchor() {
    const Vec3f at = partner.position();
    return {at.x() + 2.0f, at.y() + 20.0f + static_cast<float>(partner.extra_height()) + 12.0f, at.z() - 3.0f};
  }

  BattleActor partner{nullptr, 0}, player{nullptr, 0};
};

}  // namespace game::battle_testing
