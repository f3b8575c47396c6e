#pragma once

// Render hooks: 16 slots of records that game code installs to update and draw
// objects of its own, drawn in the world render or on the frame's back or front layer.

#include "data/entities_models.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct DrawHook : guest::Record<DrawHook, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);
  GUEST_FIELD(uint32_t, update, 0x4);  // guest routines, called through the lookup
  GUEST_FIELD(uint32_t, draw, 0x8);
};
inline constexpr uint32_t kDrawHookSkip = 0x2;  // every draw pass passes it over until the next update
inline constexpr uint32_t kDrawHookFront = 0x4;
inline constexpr uint32_t kDrawHookBack = 0x8;
inline constexpr uint32_t kDrawHookSlots = 16;
inline constexpr uint32_t kDrawHookWorld = 0x3;  // in use, not yet updated
inline constexpr int32_t kBattleDrawHookBit = 0x800;
// The address of the current table of 16 record addresses (0 = a free slot).
GUEST_DATA(guest::kNoSection, 0x80154420, draw_hook_table, guest::Global<uint32_t>)
// The field's and the battle's tables.
GUEST_DATA(guest::kNoSection, 0x801543A0, kFieldDrawHooks, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801543E0, kBattleDrawHooks, guest::addr_t)

void render_hooks_update_all(guest::Rdram rdram);
// Hooks in the first free slot of the current table, drawn in the world pass, the
// front-UI pass or the back-UI pass (and the world pass); a missing function is the
// empty one. The id is the slot, with 0x800 in battle; a full table stops the thread.
int32_t render_hook_add_world(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw);
int32_t render_hook_add_front_ui(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw);
int32_t render_hook_add_back_ui(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw);
// Frees the hook of an id; in battle only ids with 0x800.
void render_hook_remove(guest::Rdram rdram, int32_t id);
void render_hooks_draw_world(guest::Rdram rdram);
void render_hooks_draw_back_ui(guest::Rdram rdram);
void render_hooks_draw_front_ui(guest::Rdram rdram);
void render_hook_list_init(guest::Rdram rdram);
void render_hook_list_select(guest::Rdram rdram);
// The hook of slot id & ~0x800 of the current list, or a null view.
DrawHook render_hook_lookup(guest::Rdram rdram, int32_t id);
// Does nothing; a hook routine for hooks with nothing to do.
void render_noop(guest::Rdram rdram);

}  // namespace game
