#include "script_api/model_trees.h"

#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "entities_models/models.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The transform group a node id names, a null record when it names none.
ModelAssembly script_group(guest::Rdram rdram, int32_t id) {
  const int32_t slot = call::model_assembly_index_for_id(rdram, id);
  return slot < 0 ? ModelAssembly(rdram, 0) : call::model_assembly_lookup(rdram, slot);
}

// The group's transform step: multiplied in front while its own transform is set,
// otherwise replacing it and marking it set and changed.
template <int Floats, class Build>
void apply_group_transform(guest::Rdram rdram, ScriptArgs& args, ModelAssembly group, Build build) {
  float v[Floats];
  for (float& value : v)
    value = args.next_float();
  if ((group.flags() & kAssemblyUserTransform) != 0) {
    guest::Frame frame(rdram);
    const FloatMatrix step = frame.alloc<FloatMatrix>();
    build(step, v);
    call::mtx_f_multiply(rdram, step, group.transform(), group.transform());
  } else {
    build(group.transform(), v);
    group.flags() |= kAssemblyUserTransform | kAssemblyTransformChanged;
  }
}

// A group takes the step on its matrix; any other node has each of its models take the
// single-model native, which reads all the arguments itself.
template <int Floats, class Build>
int32_t group_or_tree(guest::Rdram rdram, ScriptInstance script, guest::addr_t per_model, Build build) {
  ScriptArgs args(script);
  const ModelAssembly group = script_group(rdram, args.next_int());
  if (group)
    apply_group_transform<Floats>(rdram, args, group, build);
  else
    call::for_each_model_in_tree(rdram, per_model, script);
  return kScriptDoneGoOn;
}

}  // namespace

// The subtree of a group node g is the ids g-1, g-2, ... down to the first whose depth is
// not greater than g's (or down to id 0); the models run from the list index of its
// lowest id to that of its highest.
void for_each_model_in_tree(guest::Rdram rdram, guest::addr_t native, ScriptInstance script) {
  const guest::addr_t arguments = script.argPointer();
  const int32_t word = guest::load<int32_t>(rdram, arguments);
  const int32_t id = call::evt_resolve_int(rdram, script, word);
  if (id < 0 || id >= kModelSlots)
    return;  // outside the id map: no models
  int32_t low = -1, high = -1;
  const ModelIdMapEntry node = model_id_map_entry(rdram, id);
  if (node.model_index() != kNoModel) {
    low = high = node.model_index();
  } else {
    for (int32_t d = id - 1; d >= 0; --d) {
      const ModelIdMapEntry descendant = model_id_map_entry(rdram, d);
      if (descendant.depth() <= node.depth())
        break;
      if (descendant.model_index() == kNoModel)
        continue;
      if (high < 0)
        high = descendant.model_index();
      low = descendant.model_index();
    }
  }
  guest::Frame frame(rdram);
  const ScriptInstance copy = frame.alloc<ScriptInstance>();
  for (uint32_t i = 0; i < ScriptInstance::kSize; i += 4)
    guest::store<uint32_t>(rdram, copy.address() + i, guest::load<uint32_t>(rdram, script.address() + i));
  if (low >= 0) {
    for (int32_t i = low; i <= high; ++i) {
      copy.argPointer() = arguments;
      guest::store<int32_t>(rdram, arguments, call::model_lookup(rdram, i).id());
      guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, copy, true);
    }
  }
  guest::store<int32_t>(rdram, arguments, word);
}
GUEST_FUNCTION(guest::kSection3, 0x802C95A0, for_each_model_in_tree)

int32_t ApplyGroupTranslation(guest::Rdram rdram, ScriptInstance script, bool) {
  return group_or_tree<3>(rdram, script, call::ApplyModelTranslation.address, [rdram](FloatMatrix out, const float* v) {
    call::mtx_f_translate(rdram, out, v[0], v[1], v[2]);
  });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C97B4, ApplyGroupTranslation)

int32_t ApplyGroupRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  return group_or_tree<4>(rdram, script, call::ApplyModelRotation.address, [rdram](FloatMatrix out, const float* v) {
    call::mtx_f_rotate_axis(rdram, out, v[0], v[1], v[2], v[3]);
  });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C98D8, ApplyGroupRotation)

int32_t ApplyGroupScaling(guest::Rdram rdram, ScriptInstance script, bool) {
  return group_or_tree<3>(rdram, script, call::ApplyModelScaling.address, [rdram](FloatMatrix out, const float* v) {
    call::mtx_f_scale(rdram, out, v[0], v[1], v[2]);
  });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9A1C, ApplyGroupScaling)

int32_t SetModelTreeVisible(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ModelAssembly group = script_group(rdram, args.next_int());
  if (!group) {
    call::for_each_model_in_tree(rdram, call::SetModelVisible.address, script);
    return kScriptDoneGoOn;
  }
  const bool visible = args.next_bool();
  for (int32_t i = group.first_model(); i <= group.last_model(); ++i) {
    const Model model = call::model_lookup(rdram, i);
    if (visible)
      model.flags() &= static_cast<uint16_t>(~kModelHidden);
    else
      model.flags() |= kModelHidden;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9B98, SetModelTreeVisible)

int32_t FetchTransformGroupIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  args.next_var().set_int(call::model_assembly_index_for_id(rdram, id));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9B40, FetchTransformGroupIndex)

int32_t CreateTransformGroup(guest::Rdram rdram, ScriptInstance script, bool) {
  call::model_assembly_make(rdram, ScriptArgs(script).next_int() & 0xFFFF);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C971C, CreateTransformGroup)

int32_t SetTransformGroupEnabled(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int() & 0xFFFF;
  if (args.next_bool())
    call::model_assembly_enable(rdram, id);
  else
    call::model_assembly_disable(rdram, id);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802C9748, SetTransformGroupEnabled)

}  // namespace game
