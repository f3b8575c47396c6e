// The creation of item entities: by spawn kind at a point, and held over the player.

#include <cstdio>
#include <iterator>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The kind a passed spawn kind becomes, the flags it adds and its scale.
struct SpawnKindRow {
  // Replaces the passed kind in the record, so several passed kinds end as one behaviour. Passed
  // 13, for example, is stored as 12 with flags 0x00800600.
  int8_t stored;
  uint32_t flags;
  bool small;        // scale 0.8
  bool flag_tested;  // the save flag is tested before creating it
};

// Indexed directly by the passed spawn kind, so a row's place is its meaning. Passed 22 reads {3,
// 0x01800600, false, true}: stored as 3, full scale, save flag tested first.
constexpr SpawnKindRow kSpawnKinds[] = {
    {0, 0x80000000, false, true},   {1, 0x00800000, false, false},  {2, 0x00100000, false, false},
    {3, 0x00800000, false, false},  {3, 0x00810000, false, false},  {3, 0x00800600, false, true},
    {3, 0x00800400, false, true},   {3, 0x00800800, false, true},   {3, 0x00800A00, false, true},
    {3, 0x00800200, false, false},  {3, 0x40800400, false, true},   {3, 0x40800600, false, true},
    {12, 0x00800000, false, false}, {12, 0x00800600, false, true},  {12, 0x00800400, false, true},
    {12, 0x00800800, false, true},  {16, 0x10802000, false, false}, {16, 0x10802600, false, true},
    {16, 0x10802400, false, true},  {16, 0x10802200, false, false}, {20, 0x00808200, false, false},
    {20, 0x00808600, false, true},  {3, 0x01800600, false, true},   {23, 0x00805000, true, false},
    {23, 0x00815000, true, false},  {23, 0x00C05000, true, false},  {3, 0x00804000, true, false},
    {20, 0x0080C000, true, false},
};
// A row inserted in the middle would renumber the kinds after it. A kind outside 0 to 27 has no
// row: it keeps its own number, gains no flags and stays at scale 1.
static_assert(std::size(kSpawnKinds) == 28);

// Subtracted from a flag argument at or below the limit: -129999990 becomes save flag 10. Values
// above the limit, such as 0 or 10, are taken as they are.
constexpr int32_t kScriptSaveFlagBase = -130000000;
constexpr int32_t kScriptSaveFlagLimit = -120000000;
// A group of this value in bits 16 to 19 of the item argument is stored as -1 in the entity.
constexpr int32_t kRenderGroupEvery = 5;
// The starting last position. The first update then finds a difference, unless all three truncated
// coordinates equal this value, and places the shadow again.
constexpr int16_t kNoLastPosition = -9999;
constexpr int16_t kGraceFrames = 30;
constexpr uint32_t kCreationFlags = kItemEntityCameras | kItemEntityGrounded | kItemEntityGrace;
// Differs from kCreationFlags in carrying the at-player bit in place of the grace bit.
constexpr uint32_t kAtPlayerFlags = kItemEntityCameras | kItemEntityGrounded | kItemEntityAtPlayer;

// The first free slot, given a fresh record; the game stops when none is free.
ItemEntity allocate_entity(guest::Rdram rdram, int32_t& slot) {
  // The table holds one 32-bit guest address per slot, and zero marks a free slot. The slot number
  // goes back through the reference because both makers return it.
  const guest::addr_t table = data::current_item_entity_table(rdram);
  for (slot = 0; slot < kItemEntitySlots; ++slot)
    if (guest::load<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(slot)) == 0)
      break;
  // item_entity_fatal must not come back here, since the store below would then write one word
  // past the table.
  if (slot == kItemEntitySlots)
    item_entity_fatal(rdram, "The item entity table is full");
  const guest::addr_t block = call::game_alloc(rdram, ItemEntity::kSize);
  if (block == 0)
    item_entity_fatal(rdram, "No memory for an item entity");
  // The slot is taken before the record is filled. This function writes no fields, so each maker
  // has to set those that the later steps read.
  guest::store<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(slot), block);
  data::item_entities_created(rdram) += 1;
  return ItemEntity(rdram, block);
}

// The large-icon rule and the alternating parity bit.
void apply_icon_size_and_parity(guest::Rdram rdram, ItemEntity e) {
  // Works on flags that are already set, so each maker assigns e.flags() first. A large icon loses
  // the scaled bit, making the two bits exclusive here.
  if ((item_type_flags(rdram, e.item_id()) & kItemTypeLargeIcon) != 0) {
    e.flags() &= ~kItemEntityScaled;
    e.flags() |= kItemEntityLargeIcon;
  }
  // The parity word flips between 0 and 1 with each creation, so every second entity gets the odd
  // bit. Both makers share the word.
  if (data::item_entity_parity(rdram) != 0)
    e.flags() |= kItemEntityOdd;
  data::item_entity_parity(rdram) = 1 - data::item_entity_parity(rdram);
}

// A shadow under the entity, placed on the floor below it.
void create_shadow(guest::Rdram rdram, ItemEntity e, bool hidden) {
  const int32_t id = call::create_shadow_type(rdram, 0, e.position_x(), e.position_y(), e.position_z());
  // Must be stored before place_item_shadow, which finds the shadow again through this index.
  e.shadow_index() = static_cast<int16_t>(id);
  if (hidden)
    call::shadow_lookup(rdram, id).flags() |= kShadowHidden;
  place_item_shadow(rdram, e);
}

}  // namespace

void place_item_shadow(guest::Rdram rdram, ItemEntity e) {
  guest::Frame frame(rdram);
  // Four floats side by side in the guest frame. The floor test gets their addresses, and the same
  // cells are read again after it for the shadow's place and height.
  const guest::addr_t x = frame.bytes(16), y = x + 4, z = x + 8, length = x + 12;
  guest::store<float>(rdram, x, e.position_x());
  // The ray starts 12 units above the entity, so a floor level with it is not missed at the very
  // start of the ray.
  guest::store<float>(rdram, y, e.position_y() + 12.0f);
  guest::store<float>(rdram, z, e.position_z());
  guest::store<float>(rdram, length, 1000.0f);
  call::test_floor_two_rays(rdram, kItemCollisionMask, x, y, z, length);
  const Shadow shadow = call::shadow_lookup(rdram, e.shadow_index());
  shadow.pos().set(guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z));
  const GameStatusRecord status = game_status(rdram);
  // The floor's tilt is read from the game status after the floor test, so the test has to come
  // first.
  shadow.rotation().x() = status.floor_angle_x();
  shadow.rotation().y() = 0.0f;
  shadow.rotation().z() = status.floor_angle_z();
  // Half the length cell sets the shadow's size. A cell still holding 1000 gives 500.
  call::shadow_scale_by_height(rdram, shadow, guest::load<float>(rdram, length) * 0.5f);
}

// Prints the reason and pauses the calling thread. allocate_entity relies on control not returning
// to it.
void item_entity_fatal(guest::Rdram rdram, const char* what) {
  std::fprintf(stderr, "[WARN] %s\n", what);
  sdk::pause_self(rdram);
}

uint16_t item_type_flags(guest::Rdram rdram, int32_t item) {
  // The id indexes fixed-size records without a range check. Callers pass the id from the entity,
  // already cut to 16 bits, so the group bits of a raw item argument do not reach this sum.
  return guest::load<uint16_t>(rdram,
                               data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags);
}

int32_t make_item_entity(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                         int32_t spawn_delay, int32_t toss_angle, int32_t pickup_flag) {
  // Brings a flag given in the script's offset form down to a plain index before it is tested and
  // stored.
  if (pickup_flag <= kScriptSaveFlagLimit)
    pickup_flag -= kScriptSaveFlagBase;
  // As an unsigned number a negative kind becomes huge, so one comparison rejects both ends of the
  // range.
  const uint32_t kind_word = static_cast<uint32_t>(spawn_kind);
  // Tested before anything is allocated, so a skipped item takes no slot, leaves the parity as it
  // was and does not restart the grace countdown. Kind 5 is tested, kind 3 is not.
  if (pickup_flag > 0 && kind_word < std::size(kSpawnKinds) && kSpawnKinds[kind_word].flag_tested &&
      call::save_flag_test(rdram, pickup_flag) != 0)
    return -1;
  int32_t slot = 0;
  const ItemEntity e = allocate_entity(rdram, slot);
  // The argument packs the group above the 16-bit id: 0x00020057 gives group 2 and item 0x57.
  const int32_t group = (item >> 16) & 0xF;
  e.render_group() = static_cast<int8_t>(group == kRenderGroupEvery ? -1 : group);
  e.item_id() = static_cast<int16_t>(item);
  e.spawn_kind() = static_cast<int8_t>(spawn_kind);
  e.pickup_state() = 0;
  e.flags() = kCreationFlags | kItemEntityScaled;
  e.spawn_param() = 0;
  e.pickup_flag_index() = static_cast<int16_t>(pickup_flag);
  e.physics() = 0;
  e.position_x() = x;
  e.position_y() = y;
  e.position_z() = z;
  e.scale() = 1.0f;
  e.spawn_delay() = static_cast<uint8_t>(spawn_delay);
  e.toss_angle() = static_cast<int16_t>(toss_angle);
  e.shadow_index() = -1;
  e.script_timer() = 1;
  e.last_pos_x() = e.last_pos_y() = e.last_pos_z() = kNoLastPosition;
  // One countdown serves all entities, so each new item starts it again at 30.
  data::item_grace_countdown(rdram) = kGraceFrames;
  apply_icon_size_and_parity(rdram, e);
  // Read back from the record, so the kind is already cut to 8 bits. Passed 24 becomes kind 23
  // with 0x00815000 added to the flags and scale 0.8.
  const int8_t passed = e.spawn_kind();
  if (passed >= 0 && passed < static_cast<int8_t>(std::size(kSpawnKinds))) {
    const SpawnKindRow& row = kSpawnKinds[passed];
    e.spawn_kind() = row.stored;
    e.flags() |= row.flags;
    if (row.small)
      e.scale() = 0.8f;
  }
  // Judged by the stored kind, not the passed one. Kinds left out keep shadow index -1, and kind
  // 20 gets its shadow hidden.
  const int8_t kind = e.spawn_kind();
  if (kind == 0 || kind == 3 || kind == 12 || kind == 16 || kind == 20)
    create_shadow(rdram, e, kind == kItemKindPhysics20);
  // A delayed item starts hidden; a delay of zero leaves it visible from the start.
  if (e.spawn_delay() != 0)
    call::item_entity_hide(rdram, e);
  call::item_entity_load(rdram, e);
  if (e.item_id() == kItemCoin) {
    // The script is chosen first so that the first sparkle update already has it.
    call::item_entity_set_sparkle_script(rdram, e, data::kItemSparkleScript);
    call::item_entity_update_sparkles(rdram, e);
  }
  // This item gives up the grace bit that every new entity received above.
  if (e.item_id() == kItemPickupCounter)
    e.flags() &= ~kItemEntityGrace;
  return slot;
}
GUEST_FUNCTION(guest::kSection2, 0x801313F4, make_item_entity)

int32_t item_entity_spawn(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                          int32_t pickup_flag) {
  // Passes no delay, so the item is not hidden, and a toss angle of -1.
  return call::make_item_entity(rdram, item, x, y, z, spawn_kind, 0, -1, pickup_flag);
}
GUEST_FUNCTION(guest::kSection2, 0x80131A94, item_entity_spawn)

int32_t item_entity_spawn_ex(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                             int32_t spawn_delay, int32_t pickup_flag) {
  // The same as item_entity_spawn except that the caller chooses the delay, and a nonzero one
  // creates the item hidden.
  return call::make_item_entity(rdram, item, x, y, z, spawn_kind, spawn_delay, -1, pickup_flag);
}
GUEST_FUNCTION(guest::kSection2, 0x80131AC8, item_entity_spawn_ex)

int32_t make_item_entity_at_player(guest::Rdram rdram, int32_t item, int32_t variant, int32_t param) {
  int32_t slot = 0;
  const ItemEntity e = allocate_entity(rdram, slot);
  e.render_group() = -1;
  // A nonzero variant adds only the given bit; the rest of the setup is the same for both.
  e.flags() = (variant != 0 ? kAtPlayerFlags | kItemEntityGiven : kAtPlayerFlags) | kItemEntityScaled;
  e.spawn_param() = static_cast<uint16_t>(param);
  // The kind is stored directly and kSpawnKinds is not consulted, so no save flag is tested and no
  // row flags are added.
  e.spawn_kind() = kItemKindPickup;
  e.pickup_state() = 0;
  e.pickup_flag_index() = 0;
  e.item_id() = static_cast<int16_t>(item);
  e.physics() = 0;
  e.spawn_delay() = 0;
  e.toss_angle() = 0;
  e.shadow_index() = -1;
  e.script_timer() = 1;
  e.scale() = 1.0f;
  e.last_pos_x() = e.last_pos_y() = e.last_pos_z() = kNoLastPosition;
  const PlayerRecord player = player_record(rdram);
  // The player's position is copied once here. It must be in the record before create_shadow,
  // which reads it.
  e.position_x() = player.pos_x();
  e.position_y() = player.pos_y();
  e.position_z() = player.pos_z();
  apply_icon_size_and_parity(rdram, e);
  create_shadow(rdram, e, true);
  call::item_entity_load(rdram, e);
  if (e.item_id() == kItemCoin) {
    call::item_entity_set_sparkle_script(rdram, e, data::kItemSparkleScript);
    call::item_entity_update_sparkles(rdram, e);
  }
  return slot;
}
GUEST_FUNCTION(guest::kSection2, 0x80131B00, make_item_entity_at_player)

}  // namespace game
