// Model shear, shared by the rooms of one area that bend their map models sideways.

#include "room_shared_9/model_shear.h"

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "script_interpreter/native.h"
#include "system_library/matrix.h"

namespace game {

// Bends a map model sideways by an amount taken from the script. The builder makes an identity
// matrix with one extra term, the amount times a constant read from its own copy's data, and
// ShearModel applies the result to the model's transform. It calls the builder through the address
// in its copy values, so each room uses its own.
void mtx_shear_x_by_y(guest::Rdram rdram, const ShearBuilderCopy& copy, FloatMatrix out, float amount) {
  call::mtx_f_identity(rdram, out);
  out.m(1, 2) = 0.0f;
  out.m(1, 1) = 1.0f;
  out.m(1, 0) = static_cast<float>(static_cast<double>(amount) * guest::load<double>(rdram, copy.k));
}

int32_t ShearModel(guest::Rdram rdram, const RoomShearCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = call::model_index_for_id(rdram, args.next_int());
  const float amount = args.next_float();
  const Model model = call::model_lookup(rdram, index);
  const FloatMatrix transform = model.transform();
  // A model that already has a transform keeps it, with the shear multiplied in; otherwise the
  // shear is written directly as the transform and the flags are set to announce it.
  if ((model.flags() & kModelUserTransform) != 0) {
    guest::Frame frame(rdram);
    const FloatMatrix shear = frame.alloc<FloatMatrix>();
    guest::call_copy<&mtx_shear_x_by_y>(rdram, copy.shear_builder, shear, amount);
    call::mtx_f_multiply(rdram, shear, transform, transform);
  } else {
    guest::call_copy<&mtx_shear_x_by_y>(rdram, copy.shear_builder, transform, amount);
    model.flags() = static_cast<uint16_t>(model.flags() | kModelUserTransform | kModelTransformChanged);
  }
  return kScriptDoneGoOn;
}

}  // namespace game
