// Room omo_x674's revolving platform wheel.

#include "room_unique_2/platform_wheel.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_x674_wheel {

// Turns a wheel of platforms about a hub, keeps each platform upright and carries along the player
// and partner standing on it. The first call allocates a table, kept in scratch word 0, with each
// platform's hub offset and starting matrix; scratch word 1 holds the angle in degrees. Each call
// rebuilds the platform matrices from that table, updates the colliders, passes the movement on to
// the riders and turns the hubs. Last, it lowers the angle by one degree unless the player is
// holding the wheel. It returns kScriptBlocked every time, so the command doesn't end by itself.
constexpr int32_t kPartnerNpc = -4;
// Hub models and colliders pair up by index: 74 with 50, 63 with 39. Platform offsets are measured
// from the first hub only.
constexpr int32_t kHubModels[2] = {74, 63};
constexpr int16_t kHubColliders[2] = {50, 39};
constexpr int32_t kWheelSound = static_cast<int32_t>(0x80000016u);
constexpr uint16_t kMoved = kModelUserTransform | kModelTransformChanged;
constexpr uint32_t kPlayerCameraFollows = 0x1000;
// Player action states that stop the wheel while the player is on one of its platforms.
constexpr int8_t kHoldingStates[2] = {14, 16};

Model model(guest::Rdram rdram, int32_t id) { return call::model_lookup(rdram, call::model_index_for_id(rdram, id)); }
void copy_matrix(FloatMatrix from, FloatMatrix to) {
  for (int i = 0; i < 16; ++i)
    to.entry(i) = from.entry(i).get();
}

}  // namespace omo_x674_wheel

namespace omo_x674_wheel {

// The wheel's start: its sound, and each platform's offset from the hub and its matrix
// as the room laid it.
void start_wheel(guest::Rdram rdram, ScriptInstance script, Model hub) {
  call::sound_play_positional(rdram, kWheelSound, 0, 315.0f, 125.0f, -100.0f);
  const guest::addr_t record = call::game_alloc(rdram, kWheelPlatforms * WheelPlatform::kSize);
  // Later calls skip this setup and find the table through this word.
  script.scratch(0) = record;
  script.scratch(1) = 0;
  // At angle 0 the rebuilt matrix equals the saved one, so the first movement measured from zero
  // is just that matrix's own translation.
  for (int32_t k = 0; k < kWheelPlatforms; ++k)
    wheel_platform(rdram, record, k).previous_pos().set(0.0f, 0.0f, 0.0f);
  // Platforms come in pairs. Both members get the offset of the first, so they travel as one, but
  // each keeps its own starting matrix.
  for (int32_t j = 0; j < kWheelPlatforms; j += 2) {
    const Model first = model(rdram, data::omo_x674_platform_models(rdram, j));
    const float dx = first.center().x() - hub.center().x(), dy = first.center().y() - hub.center().y(),
                dz = first.center().z() - hub.center().z();
    const WheelPlatform a = wheel_platform(rdram, record, j), b = wheel_platform(rdram, record, j + 1);
    a.offset().set(dx, dy, dz);
    copy_matrix(first.transform(), a.saved_matrix());
    const Model second = model(rdram, data::omo_x674_platform_models(rdram, j + 1));
    b.offset().set(dx, dy, dz);
    copy_matrix(second.transform(), b.saved_matrix());
  }
}

}  // namespace omo_x674_wheel

int32_t omo_x674_TurnPlatformWheel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace omo_x674_wheel;
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpc);
  const Model hub = model(rdram, kHubModels[0]);
  const Model hub2 = model(rdram, kHubModels[1]);
  if (isInitialCall)
    start_wheel(rdram, script, hub);
  const guest::addr_t record = script.scratch(0);
  // The angle counts down from 0 and is stored unsigned; the cast turns 0xFFFFFFFF back into -1.
  const int32_t degrees = static_cast<int32_t>(script.scratch(1).get());
  const float angle = static_cast<float>(degrees);
  const PlayerRecord player = player_record_ptr(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  guest::Frame frame(rdram);
  const auto t1 = frame.alloc<FloatMatrix>(), r1 = frame.alloc<FloatMatrix>(), t2 = frame.alloc<FloatMatrix>(),
             r2 = frame.alloc<FloatMatrix>();
  const auto p = frame.alloc<Vec3f>();
  for (int32_t k = 0; k < kWheelPlatforms; ++k) {
    const WheelPlatform e = wheel_platform(rdram, record, k);
    const Model m = model(rdram, data::omo_x674_platform_models(rdram, k));
    // The angle is absolute, so each call has to start from the saved matrix. Turning last call's
    // matrix again would add up the angles and the rounding errors.
    copy_matrix(e.saved_matrix(), m.transform());
    m.flags() = m.flags() | kMoved;
    const float dx = e.offset().x(), dy = e.offset().y(), dz = e.offset().z();
    // The two opposite rotations cancel for the platform itself and leave only a shift from its
    // old place on the wheel to its new one. With an offset of (100, 0), half a turn leads to
    // (-100, 0), a shift of -200 in x.
    call::mtx_f_translate(rdram, t1, dx, dy, dz);
    call::mtx_f_rotate_axis(rdram, r1, angle, 0.0f, 0.0f, 1.0f);
    call::mtx_f_translate(rdram, t2, -dx, -dy, -dz);
    call::mtx_f_rotate_axis(rdram, r2, static_cast<float>(-degrees), 0.0f, 0.0f, 1.0f);
    // Out to the platform's place on the wheel and turned back upright.
    call::mtx_f_multiply(rdram, t1, r1, r1);
    // The products overwrite their inputs, so r1 and t2 no longer hold the plain rotation and
    // translation, and the order of these calls matters.
    call::mtx_f_multiply(rdram, r1, t2, t2);
    call::mtx_f_multiply(rdram, r2, t2, t2);
    call::mtx_f_multiply(rdram, m.transform(), t2, m.transform());
    const auto collider = static_cast<int16_t>(data::omo_x674_platform_colliders(rdram, k));
    // The collider is updated from the model, so the model's matrix must be finished first.
    call::update_collider_from_model(rdram, collider);
    // Sending the origin through the new matrix gives a point that moves with the platform; its
    // difference from last call's point is what the riders must move by.
    call::mtx_f_transform_point(rdram, m.transform(), 0.0f, 0.0f, 0.0f, p.address(), p.address() + 4, p.address() + 8);
    const float mx = p.x() - e.previous_pos().x(), my = p.y() - e.previous_pos().y(), mz = p.z() - e.previous_pos().z();
    if (collider == contact.floor_collider() || collider == contact.takeoff_collider()) {
      player.push_x() = mx;
      player.push_y() = my;
      player.push_z() = mz;
    }
    if (collider == partner.floor_collider())
      partner.pos().set(partner.pos().x() + mx, partner.pos().y() + my, partner.pos().z() + mz);
    // Saved only after the difference has been used, since otherwise it would come out as zero.
    e.previous_pos().set(p);
  }
  const Model hubs[2] = {hub, hub2};
  for (int i = 0; i < 2; ++i) {
    // Unlike the platforms, a hub has its matrix replaced outright by the rotation.
    call::mtx_f_rotate_axis(rdram, hubs[i].transform(), angle, 0.0f, 0.0f, 1.0f);
    hubs[i].flags() = hubs[i].flags() | kMoved;
    call::update_collider_from_model(rdram, kHubColliders[i]);
  }
  bool holds = false;
  for (int32_t k = 0; k < kWheelPlatforms; ++k) {
    if (data::omo_x674_platform_colliders(rdram, k) != contact.floor_collider())
      continue;
    if ((player.flags() & kPlayerCameraFollows) != 0)
      cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
    if (player.action_state() == kHoldingStates[0] || player.action_state() == kHoldingStates[1])
      holds = true;
  }
  // While held, the angle stays put, so the next call rebuilds the same matrices and the riders
  // get no movement.
  if (!holds)
    script.scratch(1) = static_cast<uint32_t>(degrees - 1);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kOmoX674Section, 0x802401A0, omo_x674_TurnPlatformWheel)

}  // namespace game
