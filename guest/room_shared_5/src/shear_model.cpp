// ShearModelAboutHeight, the script function of the overlays that shear models.

#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "room_shared_5/shear.h"
#include "script_interpreter/native.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The model's transform already holds one set during this frame (the model system
// clears it at every frame step); a first transform sets it with kRebuildDisplay.
constexpr uint16_t kTransformThisFrame = 0x0400;
constexpr uint16_t kRebuildDisplay = 0x1000;

}  // namespace

int32_t ShearModelAboutHeight(guest::Rdram rdram, const ShearModelCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = call::model_index_for_id(rdram, args.next_int());
  const float factor = args.next_float();
  const float x = args.next_float();
  const float pivot = args.next_float();
  const float z = args.next_float();

  const Model model = call::model_lookup(rdram, index);
  const FloatMatrix transform = model.transform();
  const bool composed = (model.flags() & kTransformThisFrame) != 0;
  guest::Frame frame(rdram);
  const FloatMatrix scratch = frame.alloc<FloatMatrix>();
  if (composed) {
    call::mtx_f_translate(rdram, scratch, 0.0f, pivot, 0.0f);
    call::mtx_f_multiply(rdram, scratch, transform, transform);
  } else {
    call::mtx_f_translate(rdram, transform, 0.0f, pivot, 0.0f);
  }
  guest::call_copy<&mtx_f_shear_xz_by_y>(rdram, copy.shear_builder, scratch, factor, x, z);
  call::mtx_f_multiply(rdram, scratch, transform, transform);
  call::mtx_f_translate(rdram, scratch, 0.0f, -pivot, 0.0f);
  call::mtx_f_multiply(rdram, scratch, transform, transform);
  if (!composed)
    model.flags() = static_cast<uint16_t>(model.flags() | kTransformThisFrame | kRebuildDisplay);
  return kScriptDoneGoOn;
}

}  // namespace game
