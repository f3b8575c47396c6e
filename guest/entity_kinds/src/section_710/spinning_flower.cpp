// The spinning flower: its catch, its spin while waiting and spinning up, its looping
// sound and its head's drawing.

#include "entity_kinds/spinning_flower.h"

#include <algorithm>
#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Spins a flower's head and hands a player who stands on it over to the spinning-flower action.
// Init chooses a target point, and the catch copies it to the shared target before changing the
// action. The idle and spin-up callbacks both try the catch first, then adjust the spin and add it
// to the head's angle. The render callback reads that angle and the two tilts to build the head's
// matrix.
constexpr float kFlowerDefaultLift = 100.0f, kStandingSpinLimit = 14.0f, kSpinUpLimit = 40.0f;
constexpr float kCallDistance = 60.0f;
constexpr int32_t kFlowerStopSound = 0x791, kFlowerLoopingSound = 0x391;
constexpr uint32_t kHeadMatrix = 0xB70, kHeadList = 0xD18;

SpinningFlowerData flower_data(Entity flower) { return kinds::data_of<SpinningFlowerData>(flower); }

void turn_head(guest::Rdram rdram, SpinningFlowerData data) {
  // Spin is the number of degrees added per call, so at the limit of 40 the head makes a full turn
  // in 9 calls. Wrapping keeps the angle from growing without end.
  data.angle() = call::wrap_angle_360(rdram, data.angle() + data.spin());
}

}  // namespace

void entity_SpinningFlower_init(guest::Rdram rdram, Entity flower) {
  const SpinningFlowerData data = flower_data(flower);
  int32_t x = static_cast<int32_t>(data::entity_creation_arguments(rdram, 0));
  int32_t y = static_cast<int32_t>(data::entity_creation_arguments(rdram, 1));
  int32_t z = static_cast<int32_t>(data::entity_creation_arguments(rdram, 2));
  // Three zeros stand for no target given, so the world origin can't be chosen. A flower at (10.5,
  // 20, -30.7) then gets (10, 120, -30), a point 100 units above it.
  if (x == 0 && y == 0 && z == 0) {
    x = guest::trunc_w(flower.pos().x());
    y = guest::trunc_w(static_cast<double>(flower.pos().y()) + kFlowerDefaultLift);
    z = guest::trunc_w(flower.pos().z());
  }
  // Targets are stored in 16 bits, so coordinates have to stay within -32768 to 32767.
  data.target_x() = static_cast<int16_t>(x);
  data.target_y() = static_cast<int16_t>(y);
  data.target_z() = static_cast<int16_t>(z);
  data.state() = 0;
  flower.render_setup() = call::entity_SpinningFlower_setup_render.address;
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB298, entity_SpinningFlower_init)

void entity_SpinningFlower_catch_player(guest::Rdram rdram, Entity flower) {
  if (!kinds::player_stands_on(flower) || call::item_pickup_busy(rdram) != 0)
    return;
  const PlayerRecord player = player_record(rdram);
  // A player using a partner ability isn't caught; only the flag is raised, and the catch is tried
  // again on the next call.
  if (player.action_state() == kActionPartnerAbility) {
    player.flags2() = player.flags2() | PlayerRecord::kFlag2_04;
    return;
  }
  // The player may still be on the flower once the action runs, and without this check each call
  // would start it again.
  if (player.action_state() == kActionSpinningFlower)
    return;
  const SpinningFlowerData data = flower_data(flower);
  const SpinningFlowerTarget target = spinning_flower_target(rdram);
  // The target is shared by all flowers, so it is filled in just before the action change and is
  // ready when the action starts.
  target.y() = data.target_y();
  target.z() = data.target_z();
  target.x() = data.target_x();
  call::player_change_action(rdram, kActionSpinningFlower);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB000, entity_SpinningFlower_catch_player)

void entity_SpinningFlower_idle(guest::Rdram rdram, Entity flower) {
  const SpinningFlowerData data = flower_data(flower);
  call::entity_SpinningFlower_catch_player(rdram, flower);
  const bool on = kinds::player_stands_on(flower);
  // This first pass clears the tilts and leaves the spin as it is; the speed changes begin on the
  // next call.
  if (data.state() == 0) {
    data.cleared_18() = 0;
    data.cleared_00() = 0;
    data.tilt_x() = 0.0f;
    data.tilt_z() = 0.0f;
    data.state() = 1;
  } else if (data.state() == 1) {
    if (!on) {
      data.spin() = static_cast<float>(data.spin() + data::flower_spin_idle(rdram));
      // With nobody on it the flower gains a little each call and loses the slowdown once it
      // passes 2, which also brings it back down after a player steps off.
      if (data.spin() > 2.0f)
        data.spin() = static_cast<float>(data.spin() - data::flower_spin_slowdown(rdram));
    } else {
      data.spin() = static_cast<float>(data.spin() + data::flower_spin_standing(rdram));
      if (data.spin() > kStandingSpinLimit)
        data.spin() = kStandingSpinLimit;
    }
  }
  turn_head(rdram, data);
  const PlayerRecord player = player_record(rdram);
  // A player who is near but not on the flower can also move its command list on: the flag must be
  // set and the distance on the ground must be under 60.
  if (!on && (player.flags2() & kPlayerNearFlowerCall) != 0 &&
      std::fabs(call::planar_distance(rdram, flower.pos().x(), flower.pos().z(), player.pos_x(), player.pos_z())) <
          kCallDistance)
    call::run_entity_commandlist(rdram, flower);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB0A0, entity_SpinningFlower_idle)

void entity_SpinningFlower_spin_up(guest::Rdram rdram, Entity flower) {
  const SpinningFlowerData data = flower_data(flower);
  call::entity_SpinningFlower_catch_player(rdram, flower);
  // Adds 2 a call up to 40: a flower left at the standing limit of 14 needs 13 calls. The catch
  // above still works meanwhile.
  data.spin() = std::min(static_cast<float>(static_cast<double>(data.spin()) + 2.0), kSpinUpLimit);
  turn_head(rdram, data);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB228, entity_SpinningFlower_spin_up)

void entity_SpinningFlower_start_loop_sound(guest::Rdram rdram, Entity flower) {
  call::sound_play_positional(rdram, static_cast<int32_t>(kFlowerLoopSound), 0, flower.pos().x(), flower.pos().y(),
                              flower.pos().z());
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB314, entity_SpinningFlower_start_loop_sound)

void entity_SpinningFlower_stop_loop_sound(guest::Rdram rdram, Entity) {
  // The loop is stopped by its sound id and not by flower, which is why the entity goes unused.
  call::sound_start(rdram, kFlowerStopSound);
  call::sound_loop_stop(rdram, kFlowerLoopingSound, 1);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB34C, entity_SpinningFlower_stop_loop_sound)

void entity_SpinningFlower_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity flower = call::entity_lookup(rdram, slot);
  const SpinningFlowerData data = flower_data(flower);
  const guest::addr_t base = flower.kind_data();
  guest::Frame frame(rdram);
  const FloatMatrix p = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, p, FixedMatrix(rdram, base + kHeadMatrix));
  call::mtx_f_rotate_axis(rdram, r, data.tilt_x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, t, data.tilt_z(), 0.0f, 0.0f, 1.0f);
  // The last argument receives the product, and the first matrix acts first. The head is tilted
  // about x, then z, then spun about y, all around its own origin, before the model's matrix puts
  // it in place.
  call::mtx_f_multiply(rdram, r, t, r);
  call::mtx_f_rotate_axis(rdram, t, data.angle(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, r, t, r);
  call::mtx_f_multiply(rdram, r, p, p);
  // The result is kept in the flower's data because the frame's matrices are gone when this
  // returns, while the draw commands still refer to this one.
  call::mtx_f_to_fixed(rdram, p, data.head_matrix());
  kinds::draw_fixed_part(rdram, data.head_matrix(), kKindMatrixMultiply, base + kHeadList);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BAE00, entity_SpinningFlower_setup_render)

}  // namespace game
