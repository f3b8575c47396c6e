// Room omo_02's tumbling fragments.

#include "room_unique_2/tumbling_fragments.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/script_api.h"
#include "calls/system_library.h"
#include "game_data/models.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_02_fragments {

// Throws a set of models into the air and lets them bounce until they lie still, blocking the
// script meanwhile. The first call allocates one record per fragment, saves its model's matrix and
// centre and draws random speeds. That call and the later ones move the fragments and rebuild
// their model matrices from the saved ones. A fragment goes from moving to resting to done, and
// once all are done the records are freed and the script goes on.
constexpr uint32_t kBlockSize = kFragments * FragmentRecord::kSize;
constexpr uint16_t kMoved = kModelUserTransform | kModelTransformChanged;
constexpr float kGravity = 0.8f, kBounce = -0.7f, kStopSpeed = 1.0f;
// Display-list opcodes the walk knows.
constexpr uint32_t kOpVertex = 0x01, kOpCall = 0xDE, kOpEnd = 0xDF;

Model model(guest::Rdram rdram, int32_t id) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}
void copy_matrix(FloatMatrix from, FloatMatrix to) {
  for (int i = 0; i < 16; ++i)
    to.entry(i) = from.entry(i).get();
}
// Taking off 10 lets a fragment spin either way.
float spin_speed(guest::Rdram rdram) { return static_cast<float>(call::random_number(rdram, 20) - 10); }

// One fragment's frame of flight; true when it touches the floor.
bool fly(guest::Rdram rdram, FragmentRecord f) {
  call::move_point_by_heading(rdram, f.pos().x().address(), f.pos().z().address(), f.horizontal_speed(),
                              f.heading());
  f.vertical_speed() = f.vertical_speed() - kGravity;
  const float y = f.pos().y() + f.vertical_speed();
  f.pos().y() = y;
  // While it rises it is not tested against the floor, so a fragment starting below its rest
  // height can still take off.
  if (f.vertical_speed() > 0.0f)
    return false;
  const auto rest = static_cast<float>(f.rest_height().get());
  if (!(y < rest))
    return false;
  // A fall at 5 rebounds at 3.5. At 1.2 the rebound would be 0.84, under the stop speed, so the
  // fragment rests.
  const float bounce = f.vertical_speed() * kBounce;
  f.pos().y() = rest;
  f.vertical_speed() = bounce;
  if (bounce < kStopSpeed) {
    f.state() = kFragmentResting;
    f.spin().set(0.0f, 0.0f, 0.0f);
  }
  return true;
}

}  // namespace omo_02_fragments

int32_t omo_02_ScatterFragments(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace omo_02_fragments;
  if (isInitialCall) {
    const guest::addr_t block = call::game_alloc(rdram, kBlockSize);
    // Scratch word 0 keeps the records' address between calls, and word 1 counts the fragments
    // that are done.
    script.scratch(0) = block;
    script.scratch(1) = 0;
    for (int32_t k = 0; k < kFragments; ++k) {
      const FragmentRecord f = fragment(rdram, block, k);
      f.model_id() = data::omo_02_fragment_models(rdram, k);
      f.collider_word() = data::omo_02_fragment_colliders(rdram, k);
      const Model m = model(rdram, f.model_id());
      f.state() = kFragmentMoving;
      f.pos().set(m.center());
      f.start_pos().set(m.center());
      f.rotation().set(0.0f, 0.0f, 0.0f);
      // Drawn in separate initialisers so that the random numbers go to x, y and z in a fixed
      // order, which call arguments would not ensure.
      const float sx = spin_speed(rdram), sy = spin_speed(rdram), sz = spin_speed(rdram);
      f.spin().set(sx, sy, sz);
      // Drawn in tenths: a launch speed of 10 to 14 upward, and 6 to 9 along the ground below.
      f.vertical_speed() = static_cast<float>(call::random_number(rdram, 40) + 100) / 10.0f;
      f.horizontal_speed() = static_cast<float>(call::random_number(rdram, 30) + 60) / 10.0f;
      f.heading() = call::random_number(rdram, 100) % 2 == 0 ? 90.0f : 270.0f;
      call::omo_02_find_max_vertex_radius(rdram, m.node().display_data().display_list(), f.rest_height().address());
      copy_matrix(m.transform(), f.saved_matrix());
    }
  }
  const guest::addr_t block = script.scratch(0);
  guest::Frame frame(rdram);
  const auto t = frame.alloc<FloatMatrix>(), rx = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(),
             rz = frame.alloc<FloatMatrix>();
  for (int32_t k = 0; k < kFragments; ++k) {
    const FragmentRecord f = fragment(rdram, block, k);
    const Model m = model(rdram, f.model_id());
    // Resting lasts one call. The landing call sets it before rebuilding the matrix, so the
    // collider waits for the next call, when the model has its final place. Moving on to done
    // keeps the fragment from being counted twice.
    if (f.state() == kFragmentResting) {
      call::update_collider_from_model(rdram, f.collider_id());
      script.scratch(1) = script.scratch(1) + 1;
      f.state() = kFragmentDone;
    } else if (f.state() == kFragmentMoving && fly(rdram, f) && k % 2 == 1) {
      // The flight is tested before the odd index, because the other order would skip moving the
      // even fragments. Touchdowns of odd ones play it, the last included.
      call::launch_builtin_script_3i(rdram, 0, 0, 1);  // the bounce's sound
    }
    // Starts again from the saved matrix, since offset and rotation are totals since launch; on
    // top of the last call's matrix they would add up twice.
    copy_matrix(f.saved_matrix(), m.transform());
    m.flags() = m.flags() | kMoved;
    call::mtx_f_translate(rdram, t, f.pos().x() - f.start_pos().x(), f.pos().y() - f.start_pos().y(),
                          f.pos().z() - f.start_pos().z());
    f.rotation().x() = call::wrap_angle_360(rdram, f.rotation().x() + f.spin().x());
    f.rotation().y() = call::wrap_angle_360(rdram, f.rotation().y() + f.spin().y());
    f.rotation().z() = call::wrap_angle_360(rdram, f.rotation().z() + f.spin().z());
    call::mtx_f_rotate_axis(rdram, rx, f.rotation().x(), 1.0f, 0.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, ry, f.rotation().y(), 0.0f, 1.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, rz, f.rotation().z(), 0.0f, 0.0f, 1.0f);
    // Joined in the order z, x, y, translation, and then with the saved matrix. Matrix products
    // depend on their order, so these calls cannot be swapped.
    call::mtx_f_multiply(rdram, rz, rx, rx);
    call::mtx_f_multiply(rdram, rx, ry, ry);
    call::mtx_f_multiply(rdram, ry, t, t);
    call::mtx_f_multiply(rdram, m.transform(), t, m.transform());
  }
  if (static_cast<int32_t>(script.scratch(1).get()) < kFragments)
    return kScriptBlocked;
  // Freed only in the call that ends the command, after the last use of the records.
  call::game_free(rdram, block);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo02Section, 0x8024043C, omo_02_ScatterFragments)

void omo_02_find_max_vertex_radius(guest::Rdram rdram, guest::addr_t list, guest::addr_t out) {
  using namespace omo_02_fragments;
  const guest::Field<int32_t> result(rdram, out);
  // Commands are eight bytes long, and only the end opcode stops the walk, so this list and the
  // ones it calls must each have one.
  for (guest::addr_t at = list;; at += 8) {
    const uint32_t w0 = guest::load<uint32_t>(rdram, at), w1 = guest::load<uint32_t>(rdram, at + 4);
    const uint32_t op = w0 >> 24;
    if (op == kOpCall) {
      call::omo_02_find_max_vertex_radius(rdram, w1, out);
    } else if (op == kOpVertex) {
      result = -1;
      // The vertex count sits in bits 12 to 19: 0x01020040 gives 0x20, so 32 vertices.
      const uint32_t count = (w0 >> 12) & 0xFF;
      for (uint32_t v = 0; v < count; ++v) {
        // Vertices are 16 bytes apart and start with x, y and z as signed 16-bit values.
        const guest::addr_t vertex = w1 + 16 * v;
        const auto x = static_cast<float>(guest::load<int16_t>(rdram, vertex));
        const auto y = static_cast<float>(guest::load<int16_t>(rdram, vertex + 2));
        const auto z = static_cast<float>(guest::load<int16_t>(rdram, vertex + 4));
        const float dist = std::sqrt(x * x + y * y + z * z);
        if (dist > static_cast<float>(result.get()))
          result = guest::trunc_w(dist);
      }
    }
    if (op == kOpEnd)
      return;
  }
}
GUEST_FUNCTION(kOmo02Section, 0x802402C0, omo_02_find_max_vertex_radius)

}  // namespace game
