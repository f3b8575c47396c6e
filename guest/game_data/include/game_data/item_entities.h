#pragma once

// The item entities: the items lying or floating in the world (or held up in a battle),
// each a record in one of 256 slots of the current item-entity table (the field's or the
// battle's). An entity is known by its slot; its icon frames come from its item's item
// script, moving items carry a motion record, and a collected real item runs the pickup
// sequence as spawn kind 28.
//
// This header holds the records, constants and globals; the functions are declared in
// `messages_items/item_entities.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

inline constexpr int32_t kItemEntitySlots = 256;

struct ItemEntity : guest::Record<ItemEntity, 0x5C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0: inactive
  GUEST_FIELD(int16_t, pickup_flag_index, 0x04);
  GUEST_FIELD(uint16_t, spawn_param, 0x06);
  GUEST_FIELD(float, position_x, 0x08);
  GUEST_FIELD(float, position_y, 0x0C);  // its height in world units
  GUEST_FIELD(float, position_z, 0x10);
  GUEST_FIELD(uint32_t, physics, 0x14);  // its ItemPhysics, 0 before it moves
  GUEST_FIELD(int16_t, item_id, 0x18);
  GUEST_FIELD(uint8_t, pickup_state, 0x1A);
  GUEST_FIELD(int8_t, spawn_kind, 0x1B);
  GUEST_FIELD(uint8_t, spawn_delay, 0x1C);
  GUEST_FIELD(int8_t, render_group, 0x1D);  // -1: every group
  GUEST_FIELD(int16_t, toss_angle, 0x1E);
  GUEST_FIELD(int16_t, shadow_index, 0x20);
  GUEST_FIELD(uint32_t, script_pos, 0x24);
  GUEST_FIELD(uint32_t, script_loop_start, 0x28);
  GUEST_FIELD(uint8_t, raster_index, 0x2C);
  GUEST_FIELD(uint8_t, palette_index, 0x2D);
  GUEST_FIELD(uint8_t, script_timer, 0x2E);
  GUEST_FIELD(uint8_t, alpha, 0x2F);
  GUEST_FIELD(float, scale, 0x30);
  GUEST_FIELD(int16_t, last_pos_x, 0x34);
  GUEST_FIELD(int16_t, last_pos_y, 0x36);
  GUEST_FIELD(int16_t, last_pos_z, 0x38);
  GUEST_FIELD(int32_t, sparkle_timer, 0x3C);
  GUEST_FIELD(uint32_t, sparkle_script_pos, 0x40);
  GUEST_FIELD(int32_t, sparkle_frame, 0x44);
  GUEST_FIELD(uint32_t, sparkle_loop_start, 0x48);
  GUEST_FIELD(uint32_t, sparkle_raster, 0x4C);
  GUEST_FIELD(uint32_t, sparkle_palette, 0x50);
  GUEST_FIELD(int32_t, sparkle_width, 0x54);
  GUEST_FIELD(int32_t, sparkle_height, 0x58);
};

// The motion record of a moving item.
struct ItemPhysics : guest::Record<ItemPhysics, 0x24> {
  using Record::Record;
  GUEST_FIELD(float, velocity_y, 0x00);  // up positive
  GUEST_FIELD(float, gravity, 0x04);
  GUEST_FIELD(float, collision_diameter, 0x08);
  GUEST_FIELD(float, collision_height, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_z, 0x14);
  GUEST_FIELD(float, heading, 0x18);  // degrees
  GUEST_FIELD(int32_t, frames_left, 0x1C);
  GUEST_FIELD(int32_t, collectable, 0x20);
};

inline constexpr uint32_t kItemEntityCameras = 0x00000007;   // drawn by cameras 0 to 2
inline constexpr uint32_t kItemEntityGrounded = 0x00000010;  // set at creation; a hidden panel lifts only such an item
inline constexpr uint32_t kItemEntityHidden = 0x00000040;
inline constexpr uint32_t kItemEntityGrace = 0x00000080;
inline constexpr uint32_t kItemEntityForceCollect = 0x00000100;
inline constexpr uint32_t kItemEntityNoExpire = 0x00000200;
inline constexpr uint32_t kItemEntitySaveOnCollect = 0x00000400;
inline constexpr uint32_t kItemEntitySaveOnToss = 0x00000800;
inline constexpr uint32_t kItemEntityFrozen = 0x00002000;
inline constexpr uint32_t kItemEntityScaled = 0x00004000;
inline constexpr uint32_t kItemEntityTossHigh = 0x00010000;
inline constexpr uint32_t kItemEntityOdd = 0x00020000;
inline constexpr uint32_t kItemEntityLargeIcon = 0x00040000;
inline constexpr uint32_t kItemEntityTranslucent = 0x00080000;
inline constexpr uint32_t kItemEntityNoWorldDraw = 0x00100000;
inline constexpr uint32_t kItemEntityPendingCollect = 0x00200000;
inline constexpr uint32_t kItemEntityLongFade = 0x00400000;
inline constexpr uint32_t kItemEntityTossHighest = 0x01000000;
inline constexpr uint32_t kItemEntityAtPlayer = 0x02000000;
inline constexpr uint32_t kItemEntityGiven = 0x04000000;
inline constexpr uint32_t kItemEntityBlendFade = 0x08000000;
inline constexpr uint32_t kItemEntityNoCollision = 0x10000000;
inline constexpr uint32_t kItemEntityResting = 0x20000000;
inline constexpr uint32_t kItemEntitySlowToss = 0x40000000;
inline constexpr uint32_t kItemEntitySaveOnPickup = 0x80000000;

// The normalised spawn kinds.
inline constexpr int8_t kItemKindCollectOnTouch = 0, kItemKindStatic = 1, kItemKindStaticNoWorldDraw = 2,
                        kItemKindPhysics3 = 3, kItemKindPhysics12 = 12, kItemKindPhysics16 = 16,
                        kItemKindPhysics20 = 20, kItemKindPhysics23 = 23, kItemKindPickup = 28;
// The kinds that own a shadow, and the moving ones.
constexpr bool item_kind_has_shadow(int32_t kind) {
  return kind == 0 || kind == 3 || kind == 12 || kind == 16 || kind == 20 || kind == 28;
}
constexpr bool item_kind_moves(int32_t kind) {
  return kind == 3 || kind == 12 || kind == 16 || kind == 20 || kind == 23;
}

// The motion states of the moving kinds (`pickup_state`).
inline constexpr uint8_t kItemMotionInit = 0, kItemMotionMoving = 1, kItemMotionVanish = 2, kItemMotionCollected = 3,
                         kItemMotionWaitScript = 4, kItemMotionToPickup = 10;

// Items with their own handling.
inline constexpr int32_t kItemHeart = 342, kItemCoin = 343, kItemStarPoint = 345, kItemHeartFlower = 346,
                         kItemFlower = 347, kItemPickupCounter = 348;

// The address of the current table of 256 item-entity words (0 = an empty slot), and the two tables.
GUEST_DATA(guest::kNoSection, 0x801565A0, current_item_entity_table, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80155DA0, kWorldItemEntityTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801561A0, kBattleItemEntityTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801512F8, item_entities_created, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80155D84, item_entity_parity, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80155D88, item_render_group, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80155D8C, item_sparkle_offset_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x80155D8E, item_sparkle_offset_y, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x80155D90, item_sparkle_offset_z, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x801565A6, item_grace_countdown, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x80155D80, item_wait_script_id, guest::Global<int32_t>)
// A pickup sequence runs; a collection is pending. The pickup is busy while either is set.
GUEST_DATA(guest::kNoSection, 0x801565A4, item_pickup_active, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x801565A8, item_pending_collect, guest::Global<int16_t>)
// The toss speed a full turn of the toss angle adds (the game's data).
GUEST_DATA(guest::kSection2, 0x80150E18, item_toss_speed_step, guest::Global<double>)

// The item scripts, one address per item id (the game's data), and the sparkle script.
GUEST_DATA(guest::kMainSection, 0x8008DDD4, kItemScriptTable, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80104AC0, kItemSparkleScript, guest::addr_t)
inline constexpr uint32_t kItemScriptEnd = 0, kItemScriptFrame = 1, kItemScriptRestart = 2, kItemScriptLoopStart = 3,
                          kItemScriptRandomRestart = 4;
inline constexpr uint32_t kSparkleScriptEnd = 0, kSparkleScriptFrame = 1, kSparkleScriptRestart = 2,
                          kSparkleScriptLoopStart = 3, kSparkleScriptSkip = 4, kSparkleScriptImage = 7;
// Icon bytes: a small and a large raster, a palette.
inline constexpr uint32_t kItemIconRasterBytes = 0x120, kItemIconLargeRasterBytes = 0x200, kItemIconPaletteBytes = 0x20;
// The item table's type bit of an item drawn with the large icon.
inline constexpr uint16_t kItemTypeLargeIcon = 0x1000;

// The game-flag bits the item code reads and writes.
inline constexpr uint32_t kGameFlagItemCollecting = 0x40;
inline constexpr uint32_t kGameFlagsStopItemLifetimes = 0x300;
inline constexpr uint32_t kGameFlagsStopItemUpdate = 0xC00;
inline constexpr uint32_t kGameFlagsStopItemUi = 0xC000;
inline constexpr uint32_t kGameFlagNoItemCollection = 0x200000;

// The sequence's state (one pickup runs at a time); the menu is a PopupMenuRecord.
GUEST_DATA(guest::kNoSection, 0x801565B0, item_pickup_menu, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801568E0, item_pickup_hud_element, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x801568E4, item_pickup_timer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x801568E8, item_pickup_choice, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x801568EC, item_pickup_dropped_item, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x801568F0, item_pickup_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801568F4, item_pickup_printer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801568F8, item_pickup_printer_done, guest::Global<int32_t>)

// Drawing: the world hook's queueing, the render task's draw of one entity, the coin's
// sparkle and the UI hook's pass. The display lists and lights are the game's data.
// The first is also the set-up list of the models of render mode 13 without fog.
GUEST_DATA(guest::kSection2, 0x8014B870, kRenderStateList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014BBD8, kItemShadedStateList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C620, kItemCommonStateList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C678, kItemQuadList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C6A0, kItemLargeQuadList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C6D0, kItemSparkleLightA, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C6C8, kItemSparkleLightB, guest::addr_t)
}  // namespace game
