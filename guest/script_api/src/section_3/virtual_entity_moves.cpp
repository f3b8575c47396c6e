/*
 * Lets scripts set, read and animate the transform of virtual entities and change their model's
 * flags, command list and render mode. The direct setters write one value and finish, while the
 * slide, hop and drop natives are called again each time they return blocked. Between those calls
 * script scratch word 0 holds the phase and word 1 the slot index; goal, heading, speeds and
 * remaining frames live in the slot's record. Two movers running on the same slot therefore share
 * and disturb each other's state. Speed and gravity set by their own natives feed the movers, so
 * they belong before the move starts.
 */
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "occupied_virtual_entity.h"
#include "script_api/virtual_entities.h"

namespace game {

namespace {

// Kept in scratch word 0. Set-up falls through to the first step, so both happen in the same call.
enum MoverPhase : uint32_t { kMoverSetUp = 0, kMoverRunning = 1 };
constexpr float kTwoPi = 6.28318f;

// (index, x, y, z as floats) into one of the record's vectors.
template <class Pick>
int32_t set_entity_vector(guest::Rdram rdram, ScriptInstance script, Pick pick) {
  // The arguments are consumed in order by these reads, and all of them are read before the record
  // is tested.
  ScriptArgs args(script);
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, args.next_int());
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  if (record)
    pick(record).set(x, y, z);
  return kScriptDoneGoOn;
}

// The movers' common set-up from (index, x, y, z, frames): the goal, the heading and
// distance to it, and either the speed from the frames or the frames from the speed.
VirtualEntityRecord set_up_move(guest::Rdram rdram, ScriptInstance script, ScriptArgs& args) {
  const int32_t index = args.next_int();
  // Unlike set_entity_vector, the movers take whole numbers for the goal and the frame count.
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  const auto frames = static_cast<float>(args.next_int());
  // Later calls find the record again through this index, since only the scratch words survive
  // from one call to the next.
  script.scratch(1) = index;
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index);
  if (!record)
    return record;
  const Vec3f p = record.position();
  record.goal().set(x, y, z);
  // Heading and distance use x and z only. The height in the goal matters to the hop alone, which
  // reads it for its launch speed.
  record.travelHeading() = call::angle_to_point(rdram, p.x(), p.z(), x, z);
  const float distance = call::planar_distance(rdram, p.x(), p.z(), x, z);
  record.travelDistance() = distance;
  record.framesLeft() = frames;
  // A distance of 100 in 20 frames sets a speed of 5. With 0 frames the speed already in the
  // record decides: distance 10 at speed 4 gives 2.5 frames, which the countdown ends on the third
  // step.
  if (frames != 0.0f)
    record.travelSpeed() = distance / frames;
  else
    record.framesLeft() = distance / record.travelSpeed();
  return record;
}

// The position moves by the old speed before gravity lowers it, so the first step of a hop uses
// the full launch speed. Positive fallAccel pulls down.
void fall_step(VirtualEntityRecord record) {
  record.position().y() = record.position().y() + record.verticalSpeed();
  record.verticalSpeed() = record.verticalSpeed() - record.fallAccel();
}

// Reuses the heading fixed at set-up and does not aim again, so a position changed from outside in
// mid-move shifts the rest of the path.
void travel_step(guest::Rdram rdram, VirtualEntityRecord record) {
  call::virtual_entity_move_along_heading(rdram, record, record.travelSpeed(), record.travelHeading());
}

}  // namespace

// The heading is in degrees, with 0 toward negative z and 90 toward positive x: distance 10 at
// heading 90 adds 10 to x and leaves z all but unchanged. The height is not touched.
void virtual_entity_move_along_heading(guest::Rdram rdram, VirtualEntityRecord record, float distance, float heading) {
  const float radians = kTwoPi * heading / 360.0f;
  record.position().x() = record.position().x() + distance * call::sine_radians(rdram, radians);
  record.position().z() = record.position().z() - distance * call::cosine_radians(rdram, radians);
}
GUEST_FUNCTION(guest::kSection3, 0x802D2F34, virtual_entity_move_along_heading)

void virtual_entity_place_int(guest::Rdram rdram, int32_t index, int32_t x, int32_t y, int32_t z) {
  // An index out of range is ignored. An empty slot still has a record and accepts the values, but
  // they are lost when the slot is filled, because making an entity resets its transform.
  if (const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index))
    record.position().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
GUEST_FUNCTION(guest::kSection3, 0x802D4364, virtual_entity_place_int)

void virtual_entity_orient(guest::Rdram rdram, int32_t index, float x, float y, float z) {
  if (const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index))
    record.angles().set(x, y, z);
}
GUEST_FUNCTION(guest::kSection3, 0x802D43D0, virtual_entity_orient)

void virtual_entity_resize(guest::Rdram rdram, int32_t index, float x, float y, float z) {
  if (const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index))
    record.scaling().set(x, y, z);
}
GUEST_FUNCTION(guest::kSection3, 0x802D43AC, virtual_entity_resize)

int32_t PlaceVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  // Differs from virtual_entity_place_int in taking floats, so fractions of a unit are kept.
  return set_entity_vector(rdram, script, [](VirtualEntityRecord r) { return r.position(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D36E0, PlaceVirtualEntity)

int32_t OrientVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_entity_vector(rdram, script, [](VirtualEntityRecord r) { return r.angles(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3840, OrientVirtualEntity)

int32_t ResizeVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  return set_entity_vector(rdram, script, [](VirtualEntityRecord r) { return r.scaling(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D38EC, ResizeVirtualEntity)

int32_t ReadVirtualEntityPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, args.next_int());
  // For an index out of range the three output variables are neither read nor written and keep
  // their old values.
  if (!record)
    return kScriptDoneGoOn;
  // Fractions are cut toward zero: 3.7 reads as 3 and -3.7 as -3.
  args.next_var().set_int(guest::trunc_w(record.position().x()));
  args.next_var().set_int(guest::trunc_w(record.position().y()));
  args.next_var().set_int(guest::trunc_w(record.position().z()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D378C, ReadVirtualEntityPosition)

int32_t ChangeVirtualEntitySpeed(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, args.next_int());
  const float speed = args.next_float();
  // During a slide or hop the next step already uses the new speed, but the remaining frames are
  // not recomputed: the move ends at the same time and then snaps to its goal.
  if (record)
    record.travelSpeed() = speed;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3998, ChangeVirtualEntitySpeed)

int32_t ChangeVirtualEntityGravity(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, args.next_int());
  const float gravity = args.next_float();
  // A hop derives its launch speed from this value at set-up. Changing it in mid-hop bends the
  // curve, though the last step still puts the entity on the goal.
  if (record)
    record.fallAccel() = gravity;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D39FC, ChangeVirtualEntityGravity)

int32_t SetVirtualEntityCommandList(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // An occupied slot is required here, and in the flag and render mode natives below, because the
  // model id is passed on.
  const VirtualEntityRecord record = occupied_virtual_entity(rdram, args.next_int());
  const guest::addr_t commands = args.next_address();
  if (record)
    call::entity_model_set_commandlist(rdram, record.modelId(), commands);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3674, SetVirtualEntityCommandList)

int32_t ReplaceVirtualEntityFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = occupied_virtual_entity(rdram, args.next_int());
  const auto flags = static_cast<uint32_t>(args.next_raw());
  // The whole word is replaced, so bits that are not given are cleared. This includes the back-UI
  // flag, which decides the pass that draws the model.
  if (record)
    if (const EntityModel model = call::entity_model_lookup(rdram, record.modelId()))
      model.flags() = flags;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3F74, ReplaceVirtualEntityFlags)

int32_t ToggleVirtualEntityFlagBits(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = occupied_virtual_entity(rdram, args.next_int());
  const auto bits = static_cast<uint32_t>(args.next_raw());
  const bool enable = args.next_bool();
  if (!record)
    return kScriptDoneGoOn;
  // Only the given bits change, in contrast to ReplaceVirtualEntityFlags.
  if (enable)
    call::entity_model_add_flags(rdram, record.modelId(), bits);
  else
    call::entity_model_remove_flags(rdram, record.modelId(), bits);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3FC8, ToggleVirtualEntityFlagBits)

namespace {

// One row for each mode a script may ask for: the byte written to the model and the number of
// extra arguments that follow the mode.
struct RenderModeRow {
  int32_t mode;
  int32_t byte;  // -1: unchanged
  uint32_t further_words;
};
// Mode 2, for example, writes 13 and takes three more arguments, while mode 1 writes nothing and
// takes none. Modes are unique, so at most one row applies; a mode without a row changes nothing.
constexpr RenderModeRow kRenderModes[] = {
    {-1, 1, 0}, {0, 1, 3}, {1, -1, 0}, {2, 13, 3}, {3, 22, 1}, {4, 22, 4},
};

}  // namespace

// The further words are read (resolved) and their values not used.
int32_t SetVirtualEntityRenderMode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const VirtualEntityRecord record = occupied_virtual_entity(rdram, args.next_int());
  const int32_t mode = args.next_int();
  for (const RenderModeRow& row : kRenderModes) {
    if (row.mode != mode)
      continue;
    // Done before the record is tested, so the arguments are consumed for an empty slot as well.
    for (uint32_t i = 0; i < row.further_words; ++i)
      args.next_int();
    // The sign test must come before the cast, which would turn -1 into 255.
    if (row.byte >= 0 && record)
      if (const EntityModel model = call::entity_model_lookup(rdram, record.modelId()))
        model.render_mode() = static_cast<uint8_t>(row.byte);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4050, SetVirtualEntityRenderMode)

// (index, x, y, z, frames): the height stays; x and z snap to the goal on the last call.
int32_t SlideVirtualEntityTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Scratch words may hold leftovers from an earlier native, so the phase is reset on the first
  // call.
  if (isInitialCall)
    script.scratch(0) = kMoverSetUp;
  if (script.scratch(0) == kMoverSetUp) {
    ScriptArgs args(script);
    // With an index out of range there is nothing to move, and the native ends at once instead of
    // blocking the script.
    if (!set_up_move(rdram, script, args))
      return kScriptDone;
    script.scratch(0) = kMoverRunning;
  }
  // This lookup fails only for a bad index. Emptying the slot in mid-move does not stop the mover,
  // which goes on changing the record.
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, script.scratch(1));
  if (!record)
    return kScriptDone;
  travel_step(rdram, record);
  // Set-up and first step share a call, so 20 frames take exactly 20 calls: the count drops to 19
  // on the first and to 0 on the last.
  record.framesLeft() = record.framesLeft() - 1.0f;
  if (!(record.framesLeft() <= 0.0f))  // a count that is not a number never ends
    return kScriptBlocked;
  // Replaces the summed steps by the exact goal, which removes rounding and any overshoot from a
  // fractional frame count.
  record.position().x() = record.goal().x();
  record.position().z() = record.goal().z();
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3A60, SlideVirtualEntityTo)

// (index, x, y, z, frames): a parabola under the gravity that lands on the goal.
int32_t HopVirtualEntityTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kMoverSetUp;
  if (script.scratch(0) == kMoverSetUp) {
    ScriptArgs args(script);
    const VirtualEntityRecord record = set_up_move(rdram, script, args);
    if (!record)
      return kScriptDone;
    // Read back from the record and not from the arguments, because with 0 frames the set-up has
    // worked out the count from the speed.
    const float frames = record.framesLeft();
    const float rise = record.goal().y() - record.position().y();
    // The first term brings a continuous fall back to its starting height after the given frames,
    // the second spreads the climb over them. For 20 frames, gravity 0.5 and a rise of 10 this is
    // 5 + 0.5 = 5.5.
    record.verticalSpeed() = frames * record.fallAccel() * 0.5f + rise / frames;
    script.scratch(0) = kMoverRunning;
  }
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, script.scratch(1));
  if (!record)
    return kScriptDone;
  fall_step(record);
  travel_step(rdram, record);
  record.framesLeft() = record.framesLeft() - 1.0f;
  if (!(record.framesLeft() <= 0.0f))  // a count that is not a number never ends
    return kScriptBlocked;
  // Needed for the height as well: the stepwise fall ends frames * fallAccel / 2 above the goal,
  // which is 5 in the example of the launch speed.
  record.position().set(record.goal());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3C58, HopVirtualEntityTo)

// (index): the current fall and travel go on until the entity is below height 0.
int32_t DropVirtualEntityToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kMoverSetUp;
  if (script.scratch(0) == kMoverSetUp) {
    // Only the index is taken. Both speeds, the heading and the gravity are whatever the record
    // holds, for example from an earlier hop.
    script.scratch(1) = ScriptArgs(script).next_int();
    script.scratch(0) = kMoverRunning;
  }
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, script.scratch(1));
  if (!record)
    return kScriptDone;
  fall_step(record);
  travel_step(rdram, record);
  // A height of exactly 0 goes on for another step; -0.5 ends the drop and is raised to 0 below.
  if (!(record.position().y() < 0.0f))
    return kScriptBlocked;
  // Only the height is corrected. The vertical speed is not cleared, so another drop on this slot
  // would start with it.
  record.position().y() = 0.0f;
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3EB8, DropVirtualEntityToGround)

}  // namespace game
