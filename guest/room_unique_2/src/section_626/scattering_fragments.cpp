// Room sam_07's scattering fragments and its wait on the player's colliders.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_2/sam_07_scattering_fragments.h"
#include "script_interpreter/native.h"

namespace game {

namespace sam_07_fragments {

// Throws a set of model fragments outward, lets them spin and fall, and ends once all have dropped
// well below the player; a second function holds a script by the player's floor collider and
// action state. The first call allocates one record per fragment and keeps the block's address in
// scratch word 0 and the number fallen in scratch word 1. Later calls move each record, then
// rebuild its model's matrix from the transform saved at the start. The block is freed when the
// count is full.
constexpr float kGravity = 1.0f, kFallBelowPlayer = 150.0f;
constexpr int8_t kHoldingStates[] = {14, 16};

Model model_of(guest::Rdram rdram, int32_t k) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, data::sam_07_fragment_models(rdram, k)));
}
void copy_matrix(FloatMatrix from, FloatMatrix to) {
  for (int i = 0; i < 16; ++i)
    to.entry(i) = from.entry(i).get();
}
float random_float(guest::Rdram rdram, int32_t n) { return static_cast<float>(call::random_number(rdram, n)); }

void set_up(guest::Rdram rdram, ScriptInstance script) {
  // The block has to outlive this call, as the records carry the motion from one call to the next;
  // sam_07_ScatterFragments frees it.
  const guest::addr_t block = call::game_alloc(rdram, ScatterFragmentRecord::kFragments * ScatterFragmentRecord::kSize);
  script.scratch(0) = block;
  script.scratch(1) = 0;
  const ScatterFragmentRecord first(rdram, block);
  for (int32_t k = 0; k < ScatterFragmentRecord::kFragments; ++k) {
    const Model model = model_of(rdram, k);
    const ScatterFragmentRecord f = first.at(k);
    f.state() = ScatterFragmentRecord::kFlying;
    // Position and start begin equal, so the first translation holds just the first step's
    // movement.
    for (const auto& v : {f.pos(), f.start()}) {
      v.x() = model.center().x().get();
      v.y() = model.center().y().get();
      v.z() = model.center().z().get();
    }
    f.rotation().x() = 0.0f;
    f.rotation().y() = 0.0f;
    f.rotation().z() = 0.0f;
    // Taking 10 from the draw lets a fragment spin either way: a draw of 4 gives -6 and one of 16
    // gives 6.
    f.rotation_speed().x() = random_float(rdram, 20) - 10.0f;
    f.rotation_speed().y() = random_float(rdram, 20) - 10.0f;
    f.rotation_speed().z() = random_float(rdram, 20) - 10.0f;
    f.vertical_speed() = random_float(rdram, 5) + 5.0f;
    f.horizontal_speed() = random_float(rdram, 3) + 1.0f;
    f.heading() = random_float(rdram, 360);
    // Saved before the first change, because later calls overwrite the model's own matrix.
    copy_matrix(model.transform(), f.saved_transform());
  }
}

void spin(guest::Rdram rdram, guest::Field<float> angle, float speed) {
  angle = call::wrap_angle_360(rdram, angle + speed);
}

}  // namespace sam_07_fragments

int32_t sam_07_ScatterFragments(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace sam_07_fragments;
  if (isInitialCall)
    set_up(rdram, script);
  const ScatterFragmentRecord first(rdram, script.scratch(0));
  const float player_y = player_record(rdram).pos_y();
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), rx = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(),
                    rz = frame.alloc<FloatMatrix>();
  for (int32_t k = 0; k < ScatterFragmentRecord::kFragments; ++k) {
    const Model model = model_of(rdram, k);
    const ScatterFragmentRecord f = first.at(k);
    if (f.state() == ScatterFragmentRecord::kFlying) {
      call::move_point_by_heading(rdram, f.pos().x().address(), f.pos().z().address(), f.horizontal_speed(),
                                  f.heading());
      // Gravity comes off before the move: a starting speed of 7 lifts the fragment by 6, then 5,
      // then 4, to a peak 21 above its start.
      f.vertical_speed() = f.vertical_speed() - kGravity;
      f.pos().y() = f.pos().y() + f.vertical_speed();
      // A fragment still rising is not counted, even below the limit. The limit follows the
      // player: at a height of 20 it is -130.
      if (f.vertical_speed() < 0.0f && f.pos().y() < player_y - kFallBelowPlayer) {
        script.scratch(1) = script.scratch(1) + 1;
        // Leaving the flying state keeps a fragment from being counted twice. It still spins and
        // has its matrix rebuilt, but its position no longer changes.
        f.state() = ScatterFragmentRecord::kFallen;
      }
    }
    // Starting again from the saved matrix keeps the movement from piling up, since the
    // translation below is the whole distance from the start.
    copy_matrix(f.saved_transform(), model.transform());
    model.flags() = static_cast<uint16_t>(model.flags() | kModelUserTransform | kModelTransformChanged);
    call::mtx_f_translate(rdram, t, f.pos().x() - f.start().x(), f.pos().y() - f.start().y(),
                          f.pos().z() - f.start().z());
    spin(rdram, f.rotation().x(), f.rotation_speed().x());
    spin(rdram, f.rotation().y(), f.rotation_speed().y());
    spin(rdram, f.rotation().z(), f.rotation_speed().z());
    call::mtx_f_rotate_axis(rdram, rx, f.rotation().x(), 1.0f, 0.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, ry, f.rotation().y(), 0.0f, 1.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, rz, f.rotation().z(), 0.0f, 0.0f, 1.0f);
    // The product is built in the order z spin, x spin, y spin, translation, saved matrix;
    // changing it would change the path. Each result overwrites one of its own factors, so
    // mtx_f_multiply has to allow that.
    call::mtx_f_multiply(rdram, rz, rx, rx);
    call::mtx_f_multiply(rdram, rx, ry, ry);
    call::mtx_f_multiply(rdram, ry, t, t);
    call::mtx_f_multiply(rdram, t, model.transform(), model.transform());
  }
  // Reached after the loop, so the last fragment's matrix is written before its record is freed.
  if (script.scratch(1) >= static_cast<uint32_t>(ScatterFragmentRecord::kFragments)) {
    call::game_free(rdram, first.address());
    return kScriptDoneGoOn;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kSam07Section, 0x80240000, sam_07_ScatterFragments)

int32_t sam_07_HoldWhileOnColliders(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace sam_07_fragments;
  ScriptArgs args(script);
  const int32_t a = args.next_int(), b = args.next_int();
  const int32_t under = player_contact(rdram).floor_collider();
  // Standing on either collider is not enough to hold the script; the action state must also be in
  // the holding list.
  if (under != a && under != b)
    return kScriptDoneGoOn;
  const int8_t state = player_record(rdram).action_state();
  for (const int8_t holding : kHoldingStates)
    if (state == holding)
      return kScriptBlocked;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSam07Section, 0x802405B0, sam_07_HoldWhileOnColliders)

}  // namespace game
