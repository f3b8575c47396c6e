// NPC decorations: the two slots' kinds, their update and remove handlers, attaching,
// detaching and re-arming.

#include "game_states/npc_decorations.h"

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "effects_maps/effects.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr int8_t kNotStarted = 0;  // the next update spawns or sets up
constexpr int8_t kRunning = 1;

// A kind's handlers, called through the lookup at their addresses.
using Handler = void(NpcRecord, int32_t);

struct KindHandlers {
  guest::addr_t update;
  guest::addr_t remove;
};

constexpr KindHandlers kKinds[kDecorationKinds] = {
    {call::npc_decoration_kind0_update.address, call::npc_decoration_kind0_remove.address},
    {call::npc_decoration_kind1_update.address, call::npc_decoration_kind1_remove.address},
    {call::npc_decoration_kind2_update.address, call::npc_decoration_kind2_remove.address},
    {call::npc_decoration_kind3_update.address, call::npc_decoration_kind3_remove.address},
    {call::npc_decoration_kind4_update.address, call::npc_decoration_kind4_remove.address},
    {call::npc_decoration_kind5_update.address, call::npc_decoration_kind5_remove.address},
    {call::npc_decoration_kind6_update.address, call::npc_decoration_kind6_remove.address},
};

// The kind's handlers when the kind byte is one of the seven kinds; other bytes have none.
const KindHandlers* handlers_of(NpcRecord npc, int32_t slot) {
  const auto kind = static_cast<uint8_t>(npc.decoration_kind(slot).get());
  return kind < kDecorationKinds ? &kKinds[kind] : nullptr;
}

EffectObject slot_effect(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  return EffectObject(rdram, npc.decoration_effect(slot));
}

// The effect's data keeps its position at +0x04, +0x08 and +0x0C.
void place_effect(guest::Rdram rdram, NpcRecord npc, int32_t slot, float x, float y, float z) {
  const guest::addr_t data = slot_effect(rdram, npc, slot).data();
  guest::store<float>(rdram, data + 0x04, x);
  guest::store<float>(rdram, data + 0x08, y);
  guest::store<float>(rdram, data + 0x0C, z);
}

// A slot that never ran its first update has no effect to end or free.
bool has_effect(NpcRecord npc, int32_t slot) { return npc.decoration_state(slot) != kNotStarted; }

void free_slot_effect(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (has_effect(npc, slot))
    call::free_effect_instance(rdram, slot_effect(rdram, npc, slot));
}

}  // namespace

void npc_decoration_kind0_update(guest::Rdram, NpcRecord, int32_t) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003C658, npc_decoration_kind0_update)

void npc_decoration_kind0_remove(guest::Rdram, NpcRecord, int32_t) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003C660, npc_decoration_kind0_remove)

// Effect 0x3b on the body, sized by the NPC and turned with its sprite.
void npc_decoration_kind1_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (npc.decoration_state(slot) == kNotStarted) {
    effects::spawn_effect_3b(rdram, 2, npc.pos().x(), npc.pos().y(), npc.pos().z(), 1.0f,
                             npc.decoration_effect(slot).address());
    npc.decoration_state(slot) = kRunning;
  }
  if (npc.decoration_state(slot) != kRunning)
    return;
  place_effect(rdram, npc, slot, npc.pos().x(), npc.pos().y(), npc.pos().z());
  const guest::addr_t data = slot_effect(rdram, npc, slot).data();
  const double k = data::decoration_body_size_factor(rdram);
  const float width = static_cast<float>(npc.collision_diameter().get()) * npc.scale().x();
  guest::store<float>(rdram, data + 0x1C, static_cast<float>(static_cast<double>(width) * k));
  guest::store<float>(rdram, data + 0x20, static_cast<float>(static_cast<double>(npc.height() * npc.scale().y()) * k));
  guest::store<float>(rdram, data + 0x64, npc.drawn_yaw());
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C668, npc_decoration_kind1_update)

// The effect's remaining time goes to 5: it ends by itself six frames later.
void npc_decoration_kind1_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (has_effect(npc, slot))
    guest::store<int32_t>(rdram, slot_effect(rdram, npc, slot).data() + 0x2C, 5);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C78C, npc_decoration_kind1_remove)

// One effect 0x28 above the head every 12 updates, leaning away from the side the
// sprite faces.
void npc_decoration_kind2_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (npc.decoration_state(slot) == kNotStarted) {
    const float angle = npc.facing_target() < 91 ? -45.0f : 45.0f;
    effects::spawn_effect_28(rdram, 0, npc.pos().x(), npc.pos().y() + npc.height(), npc.pos().z(), 5.0f, angle, 20);
    npc.decoration_timer(slot) = 10;
    npc.decoration_state(slot) = kRunning;
  } else if (npc.decoration_state(slot) == kRunning) {
    if (npc.decoration_timer(slot) == 0)
      npc.decoration_state(slot) = kNotStarted;
    else
      npc.decoration_timer(slot) -= 1;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C7A8, npc_decoration_kind2_update)

void npc_decoration_kind2_remove(guest::Rdram, NpcRecord, int32_t) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003C8AC, npc_decoration_kind2_remove)

void npc_decoration_kind3_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  const float x = npc.pos().x(), y = npc.pos().y() + npc.height(), z = npc.pos().z();
  if (npc.decoration_state(slot) == kNotStarted) {
    effects::spawn_effect_2f(rdram, 0, x, y, z, 20.0f, 3, npc.decoration_effect(slot).address());
    npc.decoration_state(slot) = kRunning;
  } else if (npc.decoration_state(slot) == kRunning) {
    place_effect(rdram, npc, slot, x, y, z);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C8B4, npc_decoration_kind3_update)

void npc_decoration_kind3_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  free_slot_effect(rdram, npc, slot);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C984, npc_decoration_kind3_remove)

// The wave lasts until it is freed; its height and scale follow the x scale.
void npc_decoration_kind4_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  const double sx = npc.scale().x();
  const double y = npc.pos().y(), h = npc.height();
  const auto k = [&](int32_t i) { return data::decoration_orb_wave_factor(rdram, i).get(); };
  if (npc.decoration_state(slot) == kNotStarted) {
    npc.decoration_effect(slot) =
        effects::spawn_energy_orb_wave(rdram, 2, npc.pos().x(), static_cast<float>(y + h * 0.5), npc.pos().z(),
                                       static_cast<float>(sx * k(0) + k(1)), -1);
    npc.decoration_state(slot) = kRunning;
  } else if (npc.decoration_state(slot) == kRunning) {
    place_effect(rdram, npc, slot, npc.pos().x(), static_cast<float>(y + sx * h * 0.5), npc.pos().z());
    guest::store<float>(rdram, slot_effect(rdram, npc, slot).data() + 0x30, static_cast<float>(sx * k(2) + k(3)));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C9A8, npc_decoration_kind4_update)

void npc_decoration_kind4_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  free_slot_effect(rdram, npc, slot);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CB20, npc_decoration_kind4_remove)

void npc_decoration_kind5_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  const float y = static_cast<float>(static_cast<double>(npc.pos().y()) + static_cast<double>(npc.height()) * 0.5);
  const float z = npc.pos().z() - 5.0f;
  if (npc.decoration_state(slot) == kNotStarted) {
    npc.decoration_effect(slot) = effects::spawn_energy_orb_wave(rdram, 2, npc.pos().x(), y, z, 1.0f, 0);
    npc.decoration_state(slot) = kRunning;
  } else if (npc.decoration_state(slot) == kRunning) {
    place_effect(rdram, npc, slot, npc.pos().x(), y, z);
    guest::store<float>(rdram, slot_effect(rdram, npc, slot).data() + 0x30, 1.0f);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CB44, npc_decoration_kind5_update)

void npc_decoration_kind5_remove(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  free_slot_effect(rdram, npc, slot);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CC8C, npc_decoration_kind5_remove)

// A 20-colour table on the sprite, cycled 7 degrees a frame: entry i at phase + 25 i,
// red, green and blue 45 degrees apart, each (sine + 1) × 80.
void npc_decoration_kind6_update(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  const int32_t instance = npc.sprite_instance();
  if (npc.decoration_state(slot) == kNotStarted) {
    call::npc_sprite_apply_imgfx_simple(rdram, instance, 17, 20, 0, 0, 255, 0);
    npc.decoration_state(slot) = kRunning;
  }
  if (npc.decoration_state(slot) != kRunning)
    return;
  int32_t phase = npc.decoration_timer(slot) + 7;
  if (phase >= 360)
    phase %= 360;
  npc.decoration_timer(slot) = static_cast<int16_t>(phase);
  const auto channel = [&](int32_t angle) {
    const double s = call::sine_of_int_degrees(rdram, static_cast<int16_t>(angle));
    return static_cast<uint32_t>(static_cast<int32_t>((s + 1.0) * 80.0));
  };
  for (int32_t i = 0; i < 20; ++i) {
    const int32_t at = phase + 25 * i;
    const uint32_t color = channel(at) << 24 | channel(at + 45) << 16 | channel(at + 90) << 8 | 255;
    call::npc_sprite_apply_imgfx_simple(rdram, instance, 12, i, static_cast<int32_t>(color), 0, 255, 0);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CCB0, npc_decoration_kind6_update)

// The colours stay until the NPC's image effect is next applied.
void npc_decoration_kind6_remove(guest::Rdram, NpcRecord, int32_t) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003CFA0, npc_decoration_kind6_remove)

// The slot's previous decoration is removed first, so no kind leaks its effect.
void npc_attach_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot, int32_t kind) {
  call::npc_remove_decoration_impl(rdram, npc, slot);
  npc.decoration_kind(slot) = static_cast<int8_t>(kind);
  npc.decoration_state(slot) = kNotStarted;
  npc.decoration_attached(slot) = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C3D8, npc_attach_decoration)

void npc_detach_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  call::npc_remove_decoration_impl(rdram, npc, slot);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C428, npc_detach_decoration)

void npc_update_decorations(guest::Rdram rdram, NpcRecord npc) {
  for (int32_t slot = 0; slot < kNpcDecorationSlots; ++slot) {
    if (const KindHandlers* kind = handlers_of(npc, slot))
      guest::call_pointer<Handler>(rdram, kind->update, npc, slot);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C444, npc_update_decorations)

// A kind byte outside the seven kinds calls nothing but is cleared all the same.
void npc_remove_decoration_impl(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (const KindHandlers* kind = handlers_of(npc, slot))
    guest::call_pointer<Handler>(rdram, kind->remove, npc, slot);
  npc.decoration_kind(slot) = kDecorationNone;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C53C, npc_remove_decoration_impl)

// After the sprite is made anew, a rainbow sets its image effect up again.
void npc_rearm_decoration(guest::Rdram rdram, NpcRecord npc, int32_t slot) {
  if (npc.decoration_kind(slot) == kDecorationRainbow)
    call::npc_rearm_rainbow_decoration(rdram, npc, slot);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003C61C, npc_rearm_decoration)

void npc_rearm_rainbow_decoration(guest::Rdram, NpcRecord npc, int32_t slot) {
  npc.decoration_state(slot) = kNotStarted;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CFA8, npc_rearm_rainbow_decoration)

}  // namespace game
