#pragma once

// The item entities: the items lying or floating in the world (or held up in a battle),
// each a record in one of 256 slots of the current item-entity table (the field's or the
// battle's). An entity is known by its slot; its icon frames come from its item's item
// script, moving items carry a motion record, and a collected real item runs the pickup
// sequence as spawn kind 28.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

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
inline constexpr guest::Global<uint32_t> current_item_entity_table{0x801565A0};
inline constexpr guest::addr_t kWorldItemEntityTable = 0x80155DA0;
inline constexpr guest::addr_t kBattleItemEntityTable = 0x801561A0;
inline constexpr guest::Global<int32_t> item_entities_created{0x801512F8};
inline constexpr guest::Global<int32_t> item_entity_parity{0x80155D84};
inline constexpr guest::Global<int32_t> item_render_group{0x80155D88};
inline constexpr guest::Global<int16_t> item_sparkle_offset_x{0x80155D8C};
inline constexpr guest::Global<int16_t> item_sparkle_offset_y{0x80155D8E};
inline constexpr guest::Global<int16_t> item_sparkle_offset_z{0x80155D90};
inline constexpr guest::Global<int16_t> item_grace_countdown{0x801565A6};
inline constexpr guest::Global<int32_t> item_wait_script_id{0x80155D80};
// A pickup sequence runs; a collection is pending. The pickup is busy while either is set.
inline constexpr guest::Global<int16_t> item_pickup_active{0x801565A4};
inline constexpr guest::Global<int16_t> item_pending_collect{0x801565A8};
// The toss speed a full turn of the toss angle adds (the game's data).
inline constexpr guest::Global<double> item_toss_speed_step{0x80150E18};

// The item scripts, one address per item id (the game's data), and the sparkle script.
inline constexpr guest::addr_t kItemScriptTable = 0x8008DDD4;
inline constexpr guest::addr_t kItemSparkleScript = 0x80104AC0;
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

// The table and creation.
void item_entities_init(guest::Rdram rdram);
void item_entities_reselect(guest::Rdram rdram);
// The item entity in a slot of the current table: a null view for an empty slot, and
// for an index outside 0 to 255, which names no slot.
ItemEntity item_entity_lookup(guest::Rdram rdram, int32_t index);
// item: id in bits 0 to 15, render group in 16 to 19 (5: every group). The slot, or -1
// when the item's save flag says it was collected already.
int32_t make_item_entity(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                         int32_t spawn_delay, int32_t toss_angle, int32_t pickup_flag);
int32_t item_entity_spawn(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                          int32_t pickup_flag);
int32_t item_entity_spawn_ex(guest::Rdram rdram, int32_t item, float x, float y, float z, int32_t spawn_kind,
                             int32_t spawn_delay, int32_t pickup_flag);
int32_t make_item_entity_at_player(guest::Rdram rdram, int32_t item, int32_t variant, int32_t param);
void item_entity_hide(guest::Rdram rdram, ItemEntity entity);
void item_entity_show(guest::Rdram rdram, ItemEntity entity);

// Item scripts and sparkles.
void item_entity_load(guest::Rdram rdram, ItemEntity entity);
void item_entity_update(guest::Rdram rdram, ItemEntity entity);
void item_entity_set_sparkle_script(guest::Rdram rdram, ItemEntity entity, guest::addr_t script);
int32_t sparkle_script_step(guest::Rdram rdram, ItemEntity entity);
void item_entity_update_sparkles(guest::Rdram rdram, ItemEntity entity);

// The frame update and the per-kind handlers.
void update_item_entities(guest::Rdram rdram);
void update_item_entity_touch(guest::Rdram rdram, ItemEntity entity);
void update_item_entity_static(guest::Rdram rdram, ItemEntity entity);
void draw_item_entity_touch_ui(guest::Rdram rdram, ItemEntity entity);
void draw_item_entity_static_ui(guest::Rdram rdram, ItemEntity entity);
void update_item_entity_motion(guest::Rdram rdram, ItemEntity entity);
void update_item_entity_expiry_blink(guest::Rdram rdram, ItemEntity entity);
// The pickup sequence of spawn kind 28, its windows and their content callbacks (the
// window's draw argument, then the box's screen x and y).
void update_item_entity_pickup(guest::Rdram rdram, ItemEntity entity);
void item_pickup_setup_windows(guest::Rdram rdram, ItemEntity entity);
void draw_content_pickup_item_header(guest::Rdram rdram, ItemEntity entity, int32_t x, int32_t y);
void draw_content_pickup_no_room(guest::Rdram rdram, ItemEntity entity, int32_t x, int32_t y);
void draw_content_pickup_item_desc(guest::Rdram rdram, ItemEntity entity, int32_t x, int32_t y);
// The sequence's state (one pickup runs at a time); the menu is a PopupMenuRecord.
inline constexpr guest::Global<uint32_t> item_pickup_menu{0x801565B0};
inline constexpr guest::Global<int32_t> item_pickup_hud_element{0x801568E0};
inline constexpr guest::Global<int32_t> item_pickup_timer{0x801568E4};
inline constexpr guest::Global<int32_t> item_pickup_choice{0x801568E8};
inline constexpr guest::Global<int32_t> item_pickup_dropped_item{0x801568EC};
inline constexpr guest::Global<uint32_t> item_pickup_effect{0x801568F0};
inline constexpr guest::Global<uint32_t> item_pickup_printer{0x801568F4};
inline constexpr guest::Global<int32_t> item_pickup_printer_done{0x801568F8};

// Drawing: the world hook's queueing, the render task's draw of one entity, the coin's
// sparkle and the UI hook's pass. The display lists and lights are the game's data.
inline constexpr guest::addr_t kItemStateList = 0x8014B870, kItemShadedStateList = 0x8014BBD8,
                               kItemCommonStateList = 0x8014C620, kItemQuadList = 0x8014C678,
                               kItemLargeQuadList = 0x8014C6A0, kItemSparkleLightA = 0x8014C6D0,
                               kItemSparkleLightB = 0x8014C6C8;
void queue_item_entities_world(guest::Rdram rdram);
void draw_item_entity_world(guest::Rdram rdram, ItemEntity entity);
void draw_item_entity_sparkle(guest::Rdram rdram, ItemEntity entity);
void draw_ui_item_entities(guest::Rdram rdram);
// The entities kept out of the world pass, for a camera with an orthographic projection.
void item_entities_render(guest::Rdram rdram);

// Removal, setters and collection tests.
void remove_item_entity_by_reference(guest::Rdram rdram, ItemEntity entity);
void remove_item_entity_by_index(guest::Rdram rdram, int32_t index);
void item_entity_set_item_id(guest::Rdram rdram, int32_t index, int32_t item);
void item_entity_add_flags(guest::Rdram rdram, int32_t index, uint32_t bits);
void item_entity_clear_flags(guest::Rdram rdram, int32_t index, uint32_t bits);
void item_entity_mark_collected(guest::Rdram rdram, int32_t index);
int32_t item_pickup_busy(guest::Rdram rdram);
void item_entity_move_to(guest::Rdram rdram, int32_t index, float x, float y, float z);
void item_entity_set_render_group(guest::Rdram rdram, int32_t group);
int32_t item_entity_get_render_group(guest::Rdram rdram);
int32_t item_entity_test_player_touch(guest::Rdram rdram, ItemEntity entity);
int32_t item_entity_find_near_point(guest::Rdram rdram, float x, float y, float z, float radius);

}  // namespace game
