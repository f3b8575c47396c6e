/*
 * Runs a table of script-controlled models, where a slot ties an animator id to a root position,
 * rotation, scale and matrix. anim_slots_init allocates the slots and registers the update and
 * draw passes with the render hook; the natives change slot or animator state, which those passes
 * then pick up. Draw rebuilds the root matrix from the three vectors and queues the model, while
 * update and the node position reads use the matrix as the last draw left it. An animator id below
 * 0 marks a free slot, which both passes skip. Create a model before placing it, because creation
 * resets the transform.
 */
#include "script_api/anim_slots.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "calls/system_library.h"
#include "entities_models/animators.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "root_transform.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The slot of an occupied index, a null record otherwise: requests for a free slot or
// an index outside the table are ignored rather than handed to the animator with id -1.
AnimSlot occupied_anim_slot(guest::Rdram rdram, int32_t index) {
  // The null test comes first because an id can only be read from a real slot. An id of 0 counts
  // as occupied.
  const AnimSlot slot = anim_slot(rdram, index);
  return slot && slot.animatorId() >= 0 ? slot : AnimSlot(rdram, 0);
}

// The id is looked up afresh on each call, so the slot must still hold it when this runs.
ModelAnimator slot_animator(guest::Rdram rdram, AnimSlot slot) {
  return call::animator_lookup(rdram, slot.animatorId());
}

// (slot, tree data): a new animator with no script of its own, loaded by `Load`.
template <auto& Load>
int32_t create_in_slot(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  // Takes the slot with anim_slot, since a free one, the usual target, would be refused by
  // occupied_anim_slot.
  const AnimSlot slot = anim_slot(rdram, args.next_int());
  const guest::addr_t tree = args.next_address();
  if (!slot)
    return kScriptDoneGoOn;
  // Load works on the new id, so the animator has to exist before its tree is loaded. The two
  // create natives differ only in the loader they pass as template argument.
  const int32_t id = call::create_model_animator(rdram, 0);
  Load(rdram, id, tree);
  slot.animatorId() = id;
  // A slot block is reused after a free, so without this reset a new model would inherit the
  // place, angles and size of the one before it.
  slot.rootPosition().set(0.0f, 0.0f, 0.0f);
  slot.rootRotation().set(0.0f, 0.0f, 0.0f);
  slot.rootScale().set(1.0f, 1.0f, 1.0f);
  // Zero makes SwitchAnimSlotScript start the first nonzero script it is given, even one the
  // slot's previous model was using.
  slot.animScript() = 0;
  // The update pass and the node reads can use this matrix before a draw has built one; identity
  // then leaves points untransformed.
  call::mtx_identity(rdram, slot.rootMatrix());
  return kScriptDoneGoOn;
}

// (slot, x, y, z as floats) into one of the slot's vectors; `add` adds instead.
template <class Pick>
int32_t set_slot_vector(guest::Rdram rdram, ScriptInstance script, Pick pick, bool add = false) {
  ScriptArgs args(script);
  // A free slot is accepted too, but what is written there lasts only until create_in_slot resets
  // the vectors.
  const AnimSlot slot = anim_slot(rdram, args.next_int());
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  if (!slot)
    return kScriptDoneGoOn;
  // The picked vector is a view of the slot's own memory, so setting it changes the slot. With
  // `add`, (10, 0, 5) and arguments (5, 0, -2) give (15, 0, 3).
  const Vec3f v = pick(slot);
  if (add)
    v.set(v.x() + x, v.y() + y, v.z() + z);
  else
    v.set(x, y, z);
  return kScriptDoneGoOn;
}

// (slot, tag or index, x, y, z variables): the node's position in world space through
// the root matrix of the last draw, or its rotation; each truncated toward zero. A node
// that is not found writes nothing.
template <auto& Find>
int32_t read_node(guest::Rdram rdram, ScriptInstance script, bool position) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  const int32_t key = args.next_int();
  // Initialisers in braces are evaluated left to right, which keeps out[0] to out[2] matched to
  // the x, y and z arguments in script order.
  const ScriptVar out[3] = {args.next_var(), args.next_var(), args.next_var()};
  if (!slot)
    return kScriptDoneGoOn;
  // The lookup decides what the key means: a tag for animator_get_node_for_key, an index for
  // animator_node_by_index.
  const AnimatorNode node = Find(rdram, slot_animator(rdram, slot), key);
  if (!node)
    return kScriptDoneGoOn;
  // The transform writes its results through guest addresses, so the vector must live in guest
  // memory, which the frame lends for the length of this call.
  guest::Frame frame(rdram);
  const Vec3f value = frame.alloc<Vec3f>();
  // A move made by PlaceAnimSlot shows up in a node position only after the next draw. The
  // rotation is the node's own, without the slot's root rotation.
  if (position)
    call::mtx_transform_point(rdram, slot.rootMatrix(), node.position().x(), node.position().y(), node.position().z(),
                              value.x().address(), value.y().address(), value.z().address());
  else
    value.set(node.rotation());
  // The fraction is dropped on both sides of zero: 12.9 becomes 12 and -12.9 becomes -12.
  out[0].set_int(guest::trunc_w(value.x().get()));
  out[1].set_int(guest::trunc_w(value.y().get()));
  out[2].set_int(guest::trunc_w(value.z().get()));
  return kScriptDoneGoOn;
}

}  // namespace

// The battle flag is sampled here, so entering or leaving battle does not change the table until
// this runs again.
void anim_slots_select(guest::Rdram rdram) {
  data::current_anim_slots(rdram) =
      game_status(rdram).in_battle() != 0 ? data::battle_anim_slots.address : data::field_anim_slots.address;
}
GUEST_FUNCTION(guest::kSection3, 0x802CD57C, anim_slots_select)

void anim_slots_init(guest::Rdram rdram) {
  // Must precede the loop: the blocks go into whichever table is current, and the other table is
  // left as it was.
  call::anim_slots_select(rdram);
  for (int32_t i = 0; i < kAnimSlots; ++i) {
    const guest::addr_t block = call::game_alloc(rdram, AnimSlot::kSize);
    // Table entries are 4-byte guest addresses, so slot 3 is stored 12 bytes in.
    guest::store<uint32_t>(rdram, data::current_anim_slots(rdram) + 4 * static_cast<guest::addr_t>(i), block);
    if (block == 0)
      sdk::pause_self(rdram);
    // Marks the slot free; create_in_slot gives the other fields their values.
    AnimSlot(rdram, block).animatorId() = -1;
  }
  call::render_hook_add_world(rdram, call::anim_slots_update.address, call::anim_slots_draw.address);
}
GUEST_FUNCTION(guest::kSection3, 0x802CD4B4, anim_slots_init)

void anim_slots_update(guest::Rdram rdram) {
  // A free slot comes back null and is skipped. A model that has not been drawn yet is updated
  // with the identity matrix from its creation.
  for (int32_t i = 0; i < kAnimSlots; ++i)
    if (const AnimSlot slot = occupied_anim_slot(rdram, i))
      call::animator_update_with_matrix(rdram, slot.animatorId(), slot.rootMatrix().address());
}
GUEST_FUNCTION(guest::kSection3, 0x802CCAC0, anim_slots_update)

void anim_slots_draw(guest::Rdram rdram) {
  for (int32_t i = 0; i < kAnimSlots; ++i) {
    const AnimSlot slot = occupied_anim_slot(rdram, i);
    if (!slot)
      continue;
    // Rebuilding on each draw means that edits to the vectors need no change flag. It has to
    // happen before the queueing, which is given the address of this same matrix.
    build_root_transform(rdram, slot.rootPosition(), slot.rootRotation(), slot.rootScale(), slot.rootMatrix());
    call::animators_queue_render(rdram, slot.animatorId(), slot.rootMatrix().address());
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802CCB18, anim_slots_draw)

int32_t SelectAnimSlotTable(guest::Rdram rdram, ScriptInstance, bool) {
  // Switches the table pointer only; the slot blocks come from anim_slots_init, which fills the
  // table current at that moment.
  call::anim_slots_select(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCCB0, SelectAnimSlotTable)

int32_t CreateAnimSlotModel(guest::Rdram rdram, ScriptInstance script, bool) {
  return create_in_slot<call::animator_load_static_tree>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCCEC, CreateAnimSlotModel)

int32_t CreateAnimSlotMesh(guest::Rdram rdram, ScriptInstance script, bool) {
  return create_in_slot<call::animator_load_tree>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCDAC, CreateAnimSlotMesh)

int32_t RunAnimSlotScript(guest::Rdram rdram, ScriptInstance script, bool) {
  // Restarts the animation even when the slot already has this script. Storing the address is what
  // lets SwitchAnimSlotScript recognise it later.
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  const guest::addr_t anim = args.next_address();
  if (slot) {
    slot.animScript() = anim;
    call::animator_start_script(rdram, slot.animatorId(), anim);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCE6C, RunAnimSlotScript)

int32_t RunAnimSlotScriptAhead(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  const guest::addr_t anim = args.next_address();
  // The step count is not kept in the slot, so a later SwitchAnimSlotScript with the same script
  // leaves playback alone whatever step it began from.
  const int32_t steps = args.next_int();
  if (slot) {
    slot.animScript() = anim;
    call::animator_play_from(rdram, slot.animatorId(), anim, steps);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCEDC, RunAnimSlotScriptAhead)

// The script already running is not restarted.
int32_t SwitchAnimSlotScript(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  const guest::addr_t anim = args.next_address();
  // This compares with the last address stored, not with playback, so a script that has run to its
  // end is not started again by asking for it here.
  if (slot && slot.animScript() != anim) {
    slot.animScript() = anim;
    call::animator_start_script(rdram, slot.animatorId(), anim);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCF6C, SwitchAnimSlotScript)

int32_t PlaceAnimSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_slot_vector(rdram, script, [](AnimSlot s) { return s.rootPosition(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CCFE4, PlaceAnimSlot)

int32_t ReadAnimSlotPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  // Reads the stored vector and not the matrix, so a move is visible at once, and the values keep
  // the fraction that the node reads drop.
  ScriptArgs args(script);
  const AnimSlot slot = anim_slot(rdram, args.next_int());
  if (!slot)
    return kScriptDoneGoOn;
  args.next_var().set_float(slot.rootPosition().x());
  args.next_var().set_float(slot.rootPosition().y());
  args.next_var().set_float(slot.rootPosition().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD090, ReadAnimSlotPosition)

int32_t ShiftAnimSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_slot_vector(
      rdram, script, [](AnimSlot s) { return s.rootPosition(); }, true);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD12C, ShiftAnimSlot)

int32_t OrientAnimSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  // Degrees, turned about z, then x, then y by build_root_transform. The new angles replace the
  // old ones.
  return set_slot_vector(rdram, script, [](AnimSlot s) { return s.rootRotation(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD1F0, OrientAnimSlot)

int32_t ResizeAnimSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  // Factors per axis, 1 after creation, so 2 doubles the size. They apply before the rotation and
  // therefore stretch the model along its own axes.
  return set_slot_vector(rdram, script, [](AnimSlot s) { return s.rootScale(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD29C, ResizeAnimSlot)

int32_t SetAnimSlotDrawMode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  // Arrives as a float, then is truncated and narrowed to a signed byte: 13.8 is stored as 13. The
  // whole part must fit -128 to 127.
  const float mode = args.next_float();
  if (slot)
    slot_animator(rdram, slot).render_mode() = static_cast<int8_t>(guest::trunc_w(mode));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD348, SetAnimSlotDrawMode)

int32_t FreeAnimSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  const AnimSlot slot = occupied_anim_slot(rdram, ScriptArgs(script).next_int());
  if (slot) {
    // The animator is found through the slot's id, so the id can be cleared only after the delete.
    // The block itself stays allocated for the next creation.
    call::delete_model_animator(rdram, slot_animator(rdram, slot));
    slot.animatorId() = -1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD3C0, FreeAnimSlot)

int32_t ChangeAnimSlotFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  // Bits outside the mask keep their state: with flags 0x3 and mask 0x6, setting gives 0x7 and
  // clearing gives 0x1.
  const auto mask = static_cast<uint32_t>(args.next_raw());
  const bool set = args.next_bool();
  if (!slot)
    return kScriptDoneGoOn;
  const ModelAnimator animator = slot_animator(rdram, slot);
  if (set)
    animator.flags() |= mask;
  else
    animator.flags() &= ~mask;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD418, ChangeAnimSlotFlags)

int32_t ReadAnimSlotNodePosition(guest::Rdram rdram, ScriptInstance script, bool) {
  return read_node<call::animator_get_node_for_key>(rdram, script, true);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD5C0, ReadAnimSlotNodePosition)

int32_t ReadAnimSlotNodeRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  return read_node<call::animator_get_node_for_key>(rdram, script, false);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD6E0, ReadAnimSlotNodeRotation)

int32_t ReadAnimSlotNodePositionByIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  return read_node<call::animator_node_by_index>(rdram, script, true);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD7D8, ReadAnimSlotNodePositionByIndex)

int32_t ReadAnimSlotNodeRotationByIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  return read_node<call::animator_node_by_index>(rdram, script, false);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD8F8, ReadAnimSlotNodeRotationByIndex)

int32_t ChangeAnimSlotNodeFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AnimSlot slot = occupied_anim_slot(rdram, args.next_int());
  const int32_t tag = args.next_int();
  // Node flags are 16 bits wide, so only the low half of the argument counts: 0x12345 acts as
  // 0x2345.
  const auto mask = static_cast<uint16_t>(args.next_raw());
  const bool set = args.next_bool();
  if (!slot)
    return kScriptDoneGoOn;
  // Only the one node with this tag is changed, where ChangeAnimSlotFlags edits the whole
  // animator. An unknown tag changes nothing.
  const AnimatorNode node = call::animator_get_node_for_key(rdram, slot_animator(rdram, slot), tag);
  if (!node)
    return kScriptDoneGoOn;
  if (set)
    node.flags() |= mask;
  else
    node.flags() &= static_cast<uint16_t>(~mask);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CD9F0, ChangeAnimSlotNodeFlags)

}  // namespace game
