/*
 * Script natives that change how models are placed and drawn, and that use a model's bounds for
 * coordinates or sound. Scripts name a model by id; natives that edit the record turn the id into
 * a list index and then into the record, while others pass the id on to a call. The transform
 * natives build on one another: the first fills the model's own matrix and sets its flag, later
 * ones multiply into it, and ClearModelOwnTransform makes the next one start afresh. They all
 * finish in one call.
 */
#include "script_api/model_natives.h"

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/models.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The record of the model a script names by id (an unknown id names list slot 0).
Model script_model(guest::Rdram rdram, int32_t id) {
  // The result for an unknown id looks the same as that for the first model, so callers must pass
  // ids that are in the list.
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}

// The model is a handle: though passed by value, writes through it land in the guest record. With
// flags 0x0007 and bits 0x0002, setting leaves 0x0007 and clearing leaves 0x0005.
void set_model_flags(Model model, uint16_t bits, bool set) {
  if (set)
    model.flags() |= bits;
  else
    model.flags() &= static_cast<uint16_t>(~bits);
}

// The transform step: while the model's own transform is set, the new matrix is
// multiplied in front of it; otherwise it replaces it and marks it set and changed. The
// id is turned into a list index before the float arguments are read.
template <int Floats, class Build>
int32_t apply_model_transform(guest::Rdram rdram, ScriptInstance script, Build build) {
  ScriptArgs args(script);
  const int32_t index = call::model_index_for_id(rdram, args.next_int());
  // The count is fixed by the template argument: three floats for translation and scaling, four
  // for rotation. The loop reads them in script order.
  float v[Floats];
  for (float& value : v)
    value = args.next_float();
  const Model model = call::model_lookup(rdram, index);
  if ((model.flags() & kModelUserTransform) != 0) {
    guest::Frame frame(rdram);
    // The step matrix is built in a temporary guest frame because the model's matrix is still
    // needed as the other operand.
    const FloatMatrix step = frame.alloc<FloatMatrix>();
    build(step, v);
    // The model's matrix is both the right operand and the destination, so steps accumulate in
    // place. A translation T followed by a rotation R leaves R x T.
    call::mtx_f_multiply(rdram, step, model.transform(), model.transform());
  } else {
    // Building straight into the model's matrix discards its old contents, including any left from
    // before the flag was cleared.
    build(model.transform(), v);
    model.flags() |= kModelUserTransform | kModelTransformChanged;
  }
  return kScriptDoneGoOn;
}

}  // namespace

int32_t ApplyModelTranslation(guest::Rdram rdram, ScriptInstance script, bool) {
  return apply_model_transform<3>(
      rdram, script, [rdram](FloatMatrix out, const float* v) { call::mtx_f_translate(rdram, out, v[0], v[1], v[2]); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8B60, ApplyModelTranslation)

int32_t ApplyModelRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  return apply_model_transform<4>(rdram, script, [rdram](FloatMatrix out, const float* v) {
    // All four floats are handed on in the order the script gives them.
    call::mtx_f_rotate_axis(rdram, out, v[0], v[1], v[2], v[3]);
  });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8C64, ApplyModelRotation)

int32_t ApplyModelScaling(guest::Rdram rdram, ScriptInstance script, bool) {
  // Scaling is relative once the model has its own transform: applying 2, 2, 2 twice gives a
  // factor of 4, not 2.
  return apply_model_transform<3>(
      rdram, script, [rdram](FloatMatrix out, const float* v) { call::mtx_f_scale(rdram, out, v[0], v[1], v[2]); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8D88, ApplyModelScaling)

int32_t FetchModelListIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  // An answer of 0 may mean the first model or an unknown id.
  args.next_var().set_int(call::model_index_for_id(rdram, id));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8E8C, FetchModelListIndex)

int32_t ClearModelOwnTransform(guest::Rdram rdram, ScriptInstance script, bool) {
  // Only the flag is dropped and the matrix stays in the record. The next transform native then
  // takes its replacing branch.
  set_model_flags(script_model(rdram, ScriptArgs(script).next_int()), kModelUserTransform, false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8EE4, ClearModelOwnTransform)

int32_t DuplicateModel(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t source = args.next_int();
  const int32_t copy = args.next_int();
  // Both ids are cut to 16 bits; the source comes first and the copy's id second.
  call::clone_model(rdram, static_cast<uint16_t>(source), static_cast<uint16_t>(copy));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8F28, DuplicateModel)

int32_t StoreModelCentreInLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t id = ScriptArgs(script).next_int();
  guest::Frame frame(rdram);
  // The call fills six floats, so the size needs room too, although only the centre is used.
  const Vec3f centre = frame.alloc<Vec3f>(), size = frame.alloc<Vec3f>();
  call::model_bounds_center_size(rdram, static_cast<uint16_t>(id), centre.x().address(), centre.y().address(),
                                 centre.z().address(), size.x().address(), size.y().address(), size.z().address());
  // Fractions are cut toward zero: 12.9 becomes 12 and -12.9 becomes -12. Local words 0 to 2 are
  // overwritten.
  script.localWords(0) = guest::trunc_w(centre.x().get());
  script.localWords(1) = guest::trunc_w(centre.y().get());
  script.localWords(2) = guest::trunc_w(centre.z().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C8F80, StoreModelCentreInLocals)

int32_t AttachModelToPanUnit(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  call::model_set_tex_pan_unit(rdram, model, static_cast<uint8_t>(args.next_int()));
  // Attaching also turns panning on, so no separate SetModelPanningEnabled call is needed.
  model.flags() |= kModelTexturePan;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9000, AttachModelToPanUnit)

int32_t SetModelPanningEnabled(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  // Changes the flag only; the unit chosen by AttachModelToPanUnit is not touched here.
  set_model_flags(model, kModelTexturePan, args.next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9208, SetModelPanningEnabled)

int32_t SetModelExtrasEnabled(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  set_model_flags(model, kModelCustomGfx, args.next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C907C, SetModelExtrasEnabled)

int32_t ChooseModelSelectors(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  const int32_t low = args.next_int();
  const int32_t high = args.next_int();
  call::model_set_tint_modes(rdram, model, low, high);
  // A low selector of -1 leaves the flag as it was rather than clearing it; SetModelExtrasEnabled
  // can clear it.
  if (low != -1)
    model.flags() |= kModelCustomGfx;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C90FC, ChooseModelSelectors)

int32_t SetModelTextureVariation(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  // Stored as a signed byte, so 200 would read back as -56.
  model.texture_variant() = static_cast<int8_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C91A4, SetModelTextureVariation)

int32_t SetModelRenderMode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  model.render_mode() = static_cast<int8_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA4F4, SetModelRenderMode)

int32_t SetModelVisible(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  // The flag means hidden while the argument means visible, hence the negation.
  set_model_flags(model, kModelHidden, !args.next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9288, SetModelVisible)

int32_t ChangeModelFlagBits(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Model model = script_model(rdram, args.next_int());
  // The mask is the argument word itself, not a variable to resolve, and only its low half is
  // kept: 0x12345 acts as 0x2345.
  const auto mask = static_cast<uint16_t>(args.next_raw());
  set_model_flags(model, mask, args.next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9518, ChangeModelFlagBits)

int32_t SetModelGroupHidden(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t tree = args.next_int();
  const int32_t mode = args.next_int();
  // The mode is passed through as an integer, not turned into a boolean as in SetModelVisible; the
  // call decides what it does with the flag.
  call::model_group_set_flags(rdram, tree & 0xFFFF, kModelHidden, mode);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9308, SetModelGroupHidden)

int32_t SetPanUnitOffsets(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t unit = args.next_int();
  const bool second = args.next_bool();
  const int32_t u = args.next_int();
  const int32_t v = args.next_int();
  // Both offsets are read before the branch, so the argument order is the same for either pair.
  // The pair not chosen keeps its offsets.
  if (second) {
    call::tex_pan_unit_set_u1(rdram, unit, u);
    call::tex_pan_unit_set_v1(rdram, unit, v);
  } else {
    call::tex_pan_unit_set_u0(rdram, unit, u);
    call::tex_pan_unit_set_v0(rdram, unit, v);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9364, SetPanUnitOffsets)

int32_t SetModelDisplayListPair(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t entry = args.next_int();
  const guest::addr_t first = args.next_address();
  const guest::addr_t second = args.next_address();
  // The entry number comes first, then the two guest addresses, which are passed on without being
  // read here.
  call::custom_gfx_set(rdram, entry, first, second);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9428, SetModelDisplayListPair)

int32_t SetModelBuilderPair(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t entry = args.next_int();
  const guest::addr_t first = args.next_address();
  const guest::addr_t second = args.next_address();
  // Takes the same argument layout as SetModelDisplayListPair, but registers the two addresses as
  // builders.
  call::set_custom_gfx_builders(rdram, entry, first, second);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C94A0, SetModelBuilderPair)

int32_t MakeModelVertexCopy(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t slot = args.next_int();
  const int32_t id = args.next_int();
  const int32_t kind = args.next_int();
  // Only the id is masked to 16 bits, so 0x10003 names model 3; slot and kind go through whole.
  call::model_vertex_copy_make(rdram, slot, id & 0xFFFF, kind);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9C70, MakeModelVertexCopy)

int32_t EmitSoundFromModel(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t sound = args.next_int();
  const auto flags = static_cast<uint32_t>(args.next_int());
  // The bounds call writes through guest addresses, so its six results live in a temporary frame.
  guest::Frame frame(rdram);
  const Vec3f centre = frame.alloc<Vec3f>(), size = frame.alloc<Vec3f>();
  call::model_bounds_center_size(rdram, static_cast<uint16_t>(id), centre.x().address(), centre.y().address(),
                                 centre.z().address(), size.x().address(), size.y().address(), size.z().address());
  // The centre is passed as plain coordinates taken now, so a model that moves later does not
  // carry the sound with it through this call.
  call::sound_play_positional(rdram, sound, flags, centre.x().get(), centre.y().get(), centre.z().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA558, EmitSoundFromModel)

}  // namespace game
