// The NPCs' surface effects: the handler of the floor's surface type and its effects.

#include "game_states/npc_surface_fx.h"

#include <optional>

#include "boot_core/random.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "effects_maps/collision.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr float kBurstTurn = 35.0f;
constexpr int32_t kPartnerIgnoringSurface8 = 8;

// Gates a handler to every fifth call: true when the counter was at 4 or more (and is
// then started over).
bool walk_counter_fires(guest::Rdram rdram, guest::Global<int16_t> counter) {
  const int16_t c = counter(rdram);
  counter(rdram) = static_cast<int16_t>(c + 1);
  if (c < 4)
    return false;
  counter(rdram) = 0;
  return true;
}

// The burst angle for this burst; the next one turns 35 degrees further.
float next_burst_angle(guest::Rdram rdram, guest::Global<float> angle) {
  const float a = angle(rdram);
  angle(rdram) = call::wrap_angle_360(rdram, a + kBurstTurn);
  return a;
}

// 0, 1, 0, 1, ... as a float.
float next_toggle(guest::Rdram rdram, guest::Global<int32_t> toggle) {
  const int32_t t = toggle(rdram);
  toggle(rdram) = t == 0 ? 1 : 0;
  return static_cast<float>(t);
}

struct Direction {
  float s, c;
};

Direction direction(guest::Rdram rdram, float degrees) {
  const float a = call::wrap_angle_360(rdram, degrees) * kTwoPiBelow / 360.0f;
  return {call::sine_radians(rdram, a), call::cosine_radians(rdram, a)};
}

// Behind the NPC, the way dust drifts.
Direction back_of(guest::Rdram rdram, NpcRecord npc) { return direction(rdram, -npc.yaw()); }

// A splash of surface 7, off the NPC along `dir` with a random spread, lower the
// farther it lands.
void splash(guest::Rdram rdram, NpcRecord npc, Direction dir) {
  const float rx = static_cast<float>(call::random_number(rdram, 10) - 5);
  const float rz = static_cast<float>(call::random_number(rdram, 10) - 5);
  const float lift = -2.0f - (rx * rx + rz * rz) / 5.0f;
  const float d = npc.diameter();
  effects::spawn_effect_0b(rdram, 1, npc.pos().x() + -0.3f * d * dir.s + rx, npc.pos().y() + 15.5f + lift,
                           npc.pos().z() + -0.3f * d * dir.c + rz);
}

// Where the effects of surfaces 1, 8 and 9 start, when their walk counter fires: behind
// the NPC, a fifth of its width away.
struct GroundPoint {
  float x, z;
};
std::optional<GroundPoint> trailing_point(guest::Rdram rdram, NpcRecord npc, guest::Global<int16_t> counter) {
  if (!walk_counter_fires(rdram, counter))
    return std::nullopt;
  const Direction dir = back_of(rdram, npc);
  const float d = npc.diameter();
  return GroundPoint{npc.pos().x() + d * dir.s * 0.2f, npc.pos().z() + d * dir.c * 0.2f};
}

// A surface's effect, called through the lookup at its address.
using Handler = void(NpcRecord, int32_t);

}  // namespace

// Only an NPC that is moving, drawn and raises surface effects.
void npc_surface_spawn_fx(guest::Rdram rdram, NpcRecord npc, int32_t mode) {
  if ((npc.flags() & (kNpcSurfaceEffects | kNpcNotDrawn)) != kNpcSurfaceEffects || npc.move_speed() == 0.0f)
    return;
  const uint32_t surface = call::collider_flags_of(rdram, static_cast<uint16_t>(npc.floor_collider().get()));
  static constexpr guest::addr_t kHandlers[9] = {
      call::npc_surface_fx_1.address,       call::npc_surface_fx_default.address, call::npc_surface_fx_default.address,
      call::npc_surface_fx_default.address, call::npc_surface_fx_default.address, call::npc_surface_fx_6.address,
      call::npc_surface_fx_7.address,       call::npc_surface_fx_8.address,       call::npc_surface_fx_9.address};
  const uint32_t index = surface - 1;
  if (index >= std::size(kHandlers)) {
    call::npc_surface_fx_default(rdram, npc, mode);
    return;
  }
  const PartnerActionRecord partner = partner_action(rdram);
  if (surface == 8 && partner.partner_ability_active() != 0 &&
      static_cast<int8_t>(partner.partner_ability_id().get()) == kPartnerIgnoringSurface8)
    return;
  guest::call_pointer<Handler>(rdram, kHandlers[index], npc, mode);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D660, npc_surface_spawn_fx)

// Dust; in the room of area 5, map 2, effect 0x72 in its place.
void npc_surface_fx_default(guest::Rdram rdram, NpcRecord npc, int32_t mode) {
  const GameStatusRecord status = game_status(rdram);
  const bool special_room = status.area() == 5 && status.room() == 2;
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z(), d = npc.diameter();
  if (mode == kSurfaceFxBurst) {
    if (special_room)
      effects::spawn_effect_72(rdram, 3, x, y, z, 13.0f, 10.0f, 1.0f, 5, 30);
    else
      effects::spawn_landing_dust(rdram, 0, x, y, z, next_burst_angle(rdram, data::surface_fx_dust_angle));
    return;
  }
  if (mode == kSurfaceFxAlways || !walk_counter_fires(rdram, data::surface_fx_dust_counter))
    return;
  if (special_room) {
    const Direction dir = direction(rdram, npc.yaw());
    effects::spawn_effect_72(rdram, 3, x + d * dir.s, y + 1.5f, z + d * dir.c, 5.0f, 10.0f, 1.0f, 5, 30);
  } else {
    const Direction dir = back_of(rdram, npc);
    effects::spawn_effect_07(rdram, 0, x + d * dir.s * 0.2f, y + 1.5f, z + d * dir.c * 0.2f, dir.s, dir.c);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D788, npc_surface_fx_default)

// A burst once five calls have made it ready; otherwise an effect every second call.
void npc_surface_fx_6(guest::Rdram rdram, NpcRecord npc, int32_t mode) {
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z(), d = npc.diameter();
  if (mode == kSurfaceFxBurst && data::surface_fx_6_readiness(rdram) == 5) {
    effects::spawn_effect_08(rdram, x, y + 14.0f, z, next_burst_angle(rdram, data::surface_fx_6_angle));
    data::surface_fx_6_readiness(rdram) = 0;
    return;
  }
  if (data::surface_fx_6_readiness(rdram) < 5)
    data::surface_fx_6_readiness(rdram) += 1;
  const int16_t w = data::surface_fx_6_counter(rdram);
  data::surface_fx_6_counter(rdram) = static_cast<int16_t>(w + 1);
  if (w <= 0)
    return;
  data::surface_fx_6_counter(rdram) = 0;
  const float r = static_cast<float>(call::random_number(rdram, 10));
  const Direction dir = back_of(rdram, npc);
  effects::spawn_effect_09(rdram, 1, x + d * dir.s * -0.4f, y + 15.5f, z + d * dir.c * -0.4f, r - npc.yaw() - 5.0f,
                           next_toggle(rdram, data::surface_fx_6_toggle));
}
GUEST_FUNCTION(guest::kMainSection, 0x8003DA38, npc_surface_fx_6)

// A burst of one effect and four splashes around the NPC; otherwise one splash behind it
// on every call.
void npc_surface_fx_7(guest::Rdram rdram, NpcRecord npc, int32_t mode) {
  if (mode != kSurfaceFxBurst) {
    splash(rdram, npc, back_of(rdram, npc));
    return;
  }
  effects::spawn_effect_0a(rdram, npc.pos().x(), (npc.pos().y() + 14.0f) - 5.0f, npc.pos().z(),
                           next_burst_angle(rdram, data::surface_fx_7_angle));
  for (int32_t k = 0; k < 4; ++k)
    splash(rdram, npc, direction(rdram, static_cast<float>(90 * k) - npc.yaw()));
}
GUEST_FUNCTION(guest::kMainSection, 0x8003DC38, npc_surface_fx_7)

void npc_surface_fx_8(guest::Rdram rdram, NpcRecord npc, int32_t) {
  if (const auto at = trailing_point(rdram, npc, data::surface_fx_8_counter))
    effects::spawn_effect_0c(rdram, at->x, npc.pos().y() + 1.5f, at->z, -npc.yaw(),
                             next_toggle(rdram, data::surface_fx_8_toggle));
}
GUEST_FUNCTION(guest::kMainSection, 0x8003DFA0, npc_surface_fx_8)

// Its effect stands at the fixed height 40, not at the NPC's.
void npc_surface_fx_9(guest::Rdram rdram, NpcRecord npc, int32_t) {
  if (const auto at = trailing_point(rdram, npc, data::surface_fx_9_counter))
    effects::spawn_effect_2c(rdram, 1, at->x, 40.0f, at->z);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E0D4, npc_surface_fx_9)

void npc_surface_fx_1(guest::Rdram rdram, NpcRecord npc, int32_t) {
  if (const auto at = trailing_point(rdram, npc, data::surface_fx_1_counter))
    effects::spawn_effect_23(rdram, 0, at->x, npc.pos().y(), at->z, 0.0f);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E1D0, npc_surface_fx_1)

}  // namespace game
