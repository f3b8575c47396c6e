// The omo rooms' rocking mechanism.

#include "rocking_models.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "guest/frame.h"
#include "room_unique_2/rocking_models.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_rocking {

// Rocks a room's models from side to side, one step per call. The initial call allocates a record
// per model, keeps the array's address in scratch word 0 and runs on into the shared loop, so the
// first step shows at once. Each step advances a phase, turns its sine into an angle and rebuilds
// the model's transform from it. The call stays blocked, so the script does not move past it.
constexpr float kPhaseSpeed = 3.5f, kSwing = 20.0f, kLiftDivisor = 90.0f;
constexpr float kDegreesToRadians = 3.14f;  // over 180; the rooms' own factor, not pi
constexpr int32_t kMiddleSound = 470;
constexpr uint16_t kMoved = kModelUserTransform | kModelTransformChanged;

RockerRecord entry(guest::Rdram rdram, guest::addr_t record, int32_t i) {
  return RockerRecord(rdram, record + RockerRecord::kSize * static_cast<uint32_t>(i));
}
Model model(guest::Rdram rdram, int32_t id) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}

}  // namespace omo_rocking

int32_t rock_models(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, const RockingRoom& room) {
  using namespace omo_rocking;
  if (isInitialCall) {
    const guest::addr_t record = call::game_alloc(rdram, RockerRecord::kSize * static_cast<uint32_t>(room.models));
    script.scratch(0) = record;
    for (int32_t i = 0; i < room.models; ++i) {
      const RockerRecord r = entry(rdram, record, i);
      const int32_t id = guest::load<int32_t>(rdram, room.model_ids + 4 * static_cast<uint32_t>(i));
      const Model m = model(rdram, id);
      r.pivot_x() = m.center().x();
      r.pivot_z() = m.center().z();
      r.previous_angle() = 0.0f;
      r.phase_speed() = kPhaseSpeed;
      r.phase() = 0.0f;
      r.model_id() = id;
    }
  }
  guest::Frame frame(rdram);
  const auto t1 = frame.alloc<FloatMatrix>(), rotation = frame.alloc<FloatMatrix>(), t2 = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < room.models; ++i) {
    const RockerRecord r = entry(rdram, script.scratch(0), i);
    r.phase() = call::wrap_angle_360(rdram, r.phase() + r.phase_speed());
    const float s = room.sine_of_radians ? call::sine_radians(rdram, r.phase() * kDegreesToRadians / 180.0f)
                                         : call::sine_degrees(rdram, r.phase());
    const float a = kSwing * s;
    // Squaring gives the same lift for either tilt: 0 when upright, 400 / 90 or about 4.44 at 20
    // degrees.
    const float lift = a * a / kLiftDivisor;
    if (i == 0) {
      // Only model 0 sounds, once per change of sign. An angle of 0 counts as positive, so the
      // first step from 0 to about 1.2 is silent.
      if ((r.previous_angle() < 0.0f) != (a < 0.0f))
        call::sound_play_positional(rdram, kMiddleSound, 0, room.sound_x, room.sound_y, room.sound_z);
      r.previous_angle() = a;
    }
    const Model m = model(rdram, r.model_id());
    m.flags() = m.flags() | kMoved;
    // The pivot goes to the origin first, so the turn about z is around the model's own centre;
    // the second translation puts it back, raised by the lift.
    call::mtx_f_translate(rdram, t1, -r.pivot_x(), 0.0f, -r.pivot_z());
    call::mtx_f_rotate_axis(rdram, rotation, a, 0.0f, 0.0f, 1.0f);
    call::mtx_f_multiply(rdram, t1, rotation, m.transform());
    call::mtx_f_translate(rdram, t2, r.pivot_x(), lift, r.pivot_z());
    call::mtx_f_multiply(rdram, m.transform(), t2, m.transform());
  }
  return kScriptBlocked;
}

}  // namespace game
