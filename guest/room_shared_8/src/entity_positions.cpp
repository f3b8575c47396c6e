// The entity and item-entity position readers and writers, one shared source of the rooms
// and battle areas that carry them.

#include "room_shared_8/entity_positions.h"

#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "game_data/entities.h"
#include "game_data/item_entities.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The three position fields of the record found for an index.
struct PositionFields {
  // These are handles onto the record in guest memory, not copied values: get() reads the record
  // and an assignment writes to it.
  guest::Field<float> x, y, z;
};

PositionFields entity_position(guest::Rdram rdram, int32_t index) {
  const Vec3f pos = call::entity_lookup(rdram, index).pos();
  return {pos.x(), pos.y(), pos.z()};
}

// Item entities expose their coordinates through separate accessors, so they are gathered into the
// same shape as an entity's and one reader and one writer serve both kinds.
PositionFields item_entity_position(guest::Rdram rdram, int32_t index) {
  const ItemEntity item = call::item_entity_lookup(rdram, index);
  return {item.position_x(), item.position_y(), item.position_z()};
}

// Each field read just before its own store.
int32_t read_position(guest::Rdram rdram, ScriptInstance script, PositionFields (*find)(guest::Rdram, int32_t)) {
  ScriptArgs args(script);
  // The index is consumed first; the next three arguments must be variables, filled in the order
  // x, y, z.
  const PositionFields pos = find(rdram, args.next_int());
  for (const guest::Field<float>& field : {pos.x, pos.y, pos.z}) {
    const ScriptVar var = args.next_var();
    // Truncation drops the fraction toward zero, so 12.7 is stored as 12 and -12.7 as -12.
    var.set_int(guest::trunc_w(field.get()));
  }
  return kScriptDoneGoOn;
}

int32_t write_position(guest::Rdram rdram, ScriptInstance script, PositionFields (*find)(guest::Rdram, int32_t)) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  // Separate declarators run left to right, which keeps the reads in argument order; passing these
  // calls as arguments of one function would not guarantee that.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const PositionFields pos = find(rdram, index);
  // The arguments were read as integers, so a position written here is a whole number.
  pos.x = static_cast<float>(x);
  pos.y = static_cast<float>(y);
  pos.z = static_cast<float>(z);
  return kScriptDoneGoOn;
}

}  // namespace

int32_t ReadEntityPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return read_position(rdram, script, entity_position);
}

int32_t ReadItemEntityPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return read_position(rdram, script, item_entity_position);
}

// Same argument layout as the reader, but the last three are values to store instead of variables
// to fill.
int32_t WriteEntityPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return write_position(rdram, script, entity_position);
}

int32_t WriteItemEntityPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return write_position(rdram, script, item_entity_position);
}

}  // namespace game
