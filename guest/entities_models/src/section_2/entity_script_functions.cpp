// Script functions that place entities and configure the one a script placed last.
// The configuring functions leave everything alone when that slot holds no entity, and
// write nothing into a data buffer the entity's kind does not have.

#include "entities_models/entity_script_functions.h"

#include <iterator>

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "entities_models/entities.h"
#include "guest/resident_sections.h"
#include "script_interpreter/save_vars.h"

namespace game {

namespace {

constexpr uint32_t kEndOfSpawnArguments = 0x80000000;
// Where the kinds keep the linked save flag and the linked variable's slot in their
// data buffer.
constexpr uint32_t kLinkedSaveFlagOffset = 0x20, kLinkedVariableOffset = 0x0A;
// The flags of visibility groups 0, 1 and 2, and of any other group.
constexpr uint32_t kVisibilityGroupFlags[] = {kEntityVisibilityGroup1, kEntityVisibilityGroup2,
                                              kEntityVisibilityGroup1 | kEntityVisibilityGroup2};
constexpr uint32_t kOtherVisibilityGroupFlags = kEntityVisibilityGroup1 | kEntityVisibilityGroup2 | kEntityNeverCulled;

// A failed spawn leaves -1, which names no slot.
Entity script_entity(guest::Rdram rdram) {
  const int32_t slot = data::current_script_entity(rdram);
  return slot >= 0 && slot < kEntitySlots ? call::entity_lookup(rdram, slot) : Entity(rdram, 0);
}

void store_linked_halfword(guest::Rdram rdram, Entity entity, uint32_t offset, int32_t value) {
  if (entity.data_buffer() != 0)
    guest::store<int16_t>(rdram, entity.data_buffer() + offset, static_cast<int16_t>(value));
}

}  // namespace

// The extra values end at the first that resolves to 0x80000000, or at the end of the
// command's arguments.
int32_t SpawnEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (!isInitialCall)
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const auto blueprint = static_cast<guest::addr_t>(args.next_int());
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int(), rotation_y = args.next_int();
  uint32_t extra[3] = {0, 0, 0};
  for (int32_t i = 2; i >= 0; --i)
    data::entity_creation_arguments(rdram, i) = 0;
  for (int32_t n = 0, left = script.argCount() - 5; left > 0; --left) {
    const auto value = static_cast<uint32_t>(args.next_int());
    if (value == kEndOfSpawnArguments)
      break;
    if (n < 3) {
      extra[n] = value;
      data::entity_creation_arguments(rdram, n) = value;
      ++n;
    }
  }
  const int32_t slot =
      call::create_entity(rdram, blueprint, x, y, z, rotation_y, extra[0], extra[1], extra[2], kEndOfSpawnArguments);
  data::current_script_entity(rdram) = slot;
  script.localWords(0) = slot;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80111D38, SpawnEntity)

int32_t SetEntityVisibilityGroup(guest::Rdram rdram, ScriptInstance script, bool) {
  const Entity entity = script_entity(rdram);
  const auto group = static_cast<uint32_t>(ScriptArgs(script).next_int());
  if (!entity.is_null())
    entity.flags() |=
        group < std::size(kVisibilityGroupFlags) ? kVisibilityGroupFlags[group] : kOtherVisibilityGroupFlags;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80111E9C, SetEntityVisibilityGroup)

int32_t LinkEntitySaveFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (!isInitialCall)
    return kScriptDone;
  const int32_t flag = ScriptArgs(script).next_int();
  const Entity entity = script_entity(rdram);
  if (entity.is_null())
    return kScriptDoneGoOn;
  store_linked_halfword(rdram, entity, kLinkedSaveFlagOffset, flag);
  if (call::save_flag_b_test(rdram, flag) != 0)
    entity.flags() |= kEntityDestroy;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80111FF8, LinkEntitySaveFlag)

int32_t LinkEntityVariable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (!isInitialCall)
    return kScriptDone;
  const int32_t slot = call::evt_var_slot(rdram, script, ScriptArgs(script).next_raw());
  const Entity entity = script_entity(rdram);
  if (!entity.is_null())
    store_linked_halfword(rdram, entity, kLinkedVariableOffset, slot);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x8011206C, LinkEntityVariable)

}  // namespace game
