/*
 * Script natives that spawn, delete, move and restyle item entities, plus one that shows an item
 * to the player and waits for it to go. Spawning leaves the new entity's index in local word 0,
 * and the delete, move, flag and fade natives take such an index as their first argument. The
 * three spawn natives share one helper and differ in how the pickup word is read and whether a
 * flag is added. PresentItemToPlayer is the only one that blocks, so it alone keeps state in
 * scratch words.
 */
#include "script_api/item_entity_natives.h"

#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/item_entities.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The item entity's flags word and transparency byte (0 opaque, 255 invisible).
constexpr uint32_t kItemEntityFlags = 0x00, kItemEntityFade = 0x2F;

// (item, x, y, z, spawn kind, pickup): the pickup word as a variable's slot or a value.
int32_t spawn_item_entity(guest::Rdram rdram, ScriptInstance script, bool pickup_as_slot, uint32_t flags) {
  ScriptArgs args(script);
  const int32_t item = args.next_int();
  // Declarators in one declaration are evaluated left to right, so x, y and z are read in script
  // order. Moving these reads into the argument list of the spawn call would lose that guarantee.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const int32_t kind = args.next_int();
  // Taken unresolved, because the caller decides whether the word stands for a variable's slot or
  // for its value.
  const int32_t pickup_word = args.next_raw();
  const int32_t pickup = pickup_as_slot ? call::evt_var_slot(rdram, script, pickup_word)
                                        : call::evt_resolve_int(rdram, script, pickup_word);
  const int32_t index = call::item_entity_spawn(rdram, item, static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(z), kind, pickup);
  // Flags are added after the spawn, since the index they apply to is known only then.
  if (flags != 0)
    call::item_entity_add_flags(rdram, index, flags);
  // Overwrites whatever the script held in local word 0; a script that spawns several entities
  // must copy each index before the next spawn.
  script.localWords(0) = index;
  return kScriptDoneGoOn;
}

}  // namespace

int32_t SpawnItemEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  // Passes on the slot of the pickup variable, not the value it holds now.
  return spawn_item_entity(rdram, script, true, 0);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6CC0, SpawnItemEntity)

int32_t SpawnItemEntityValueFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  // The pickup word is resolved once, at the time of the spawn.
  return spawn_item_entity(rdram, script, false, 0);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6DC0, SpawnItemEntityValueFlag)

int32_t SpawnItemEntityMarked(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_item_entity(rdram, script, true, kItemEntityMarked);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6EC0, SpawnItemEntityMarked)

int32_t DeleteItemEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  call::remove_item_entity_by_index(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6FCC, DeleteItemEntity)

// (index, x, y, z) in whole units.
int32_t MoveItemEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The index has to belong to an entity that still exists, as the position is written straight to
  // the record found.
  const ItemEntity entity = call::item_entity_lookup(rdram, args.next_int());
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  entity.position_x() = static_cast<float>(x);
  entity.position_y() = static_cast<float>(y);
  entity.position_z() = static_cast<float>(z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D70D0, MoveItemEntity)

// (index, bits as the word itself, on).
int32_t ChangeItemEntityFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemEntity entity = call::item_entity_lookup(rdram, args.next_int());
  const auto bits = static_cast<uint32_t>(args.next_raw());
  const guest::addr_t flags = entity.address() + kItemEntityFlags;
  const auto value = guest::load<uint32_t>(rdram, flags);
  // The on argument comes last and is read here, after the bits. With flags 0x11 and bits 0x10, on
  // keeps 0x11 and off leaves 0x01.
  guest::store<uint32_t>(rdram, flags, args.next_bool() ? value | bits : value & ~bits);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7194, ChangeItemEntityFlags)

int32_t SetItemEntityFade(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemEntity entity = call::item_entity_lookup(rdram, args.next_int());
  // The value wraps to a byte: 255 is invisible, but 256 becomes 0 and is opaque again.
  guest::store<uint8_t>(rdram, entity.address() + kItemEntityFade, static_cast<uint8_t>(args.next_int() & 0xFF));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D721C, SetItemEntityFade)

// (item, variant, extra word): shows the item over the player and waits until its
// entity has gone. Scratch word 0 is the phase, 1 the entity's index.
int32_t PresentItemToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = 0;
  switch (script.scratch(0)) {
    case 0: {
      ScriptArgs args(script);
      const int32_t item = args.next_int(), variant = args.next_int();
      const int32_t extra = args.next_raw();
      // The index must outlive this call, so it goes to scratch; later calls do not read the
      // arguments again.
      script.scratch(1) = static_cast<uint32_t>(call::make_item_entity_at_player(rdram, item, variant, extra));
      script.scratch(0) = 1;
      return kScriptBlocked;
    }
    case 1:
      // A lookup that finds nothing means the entity has gone, which ends the wait.
      return call::item_entity_lookup(rdram, static_cast<int32_t>(script.scratch(1))) ? kScriptBlocked
                                                                                      : kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D73A4, PresentItemToPlayer)

}  // namespace game
