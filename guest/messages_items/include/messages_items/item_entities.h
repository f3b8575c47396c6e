#pragma once

// The functions over the records of game_data/item_entities.h.

#include "game_data/item_entities.h"

namespace game {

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
void queue_item_entities_world(guest::Rdram rdram);
void draw_item_entity_world(guest::Rdram rdram, ItemEntity entity);
void draw_item_entity_sparkle(guest::Rdram rdram, ItemEntity entity);
void draw_ui_item_entities(guest::Rdram rdram);
// The entities kept out of the world pass, for a camera with an orthographic projection.
void draw_item_entities_ortho(guest::Rdram rdram);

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
