#pragma once

// The town rooms' owner-NPC render callback and endless wait: a native script function
// that gives the script's owner NPC the room's render callback and a flag block, the
// callback itself, and a native script function that never completes.

#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The block hung on the NPC (its +0x20): a flag word, of which the callback reads bit 0.
struct NpcFlagBlock : guest::Record<NpcFlagBlock, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);
};
inline constexpr uint32_t kNpcFlagBlockFaceCamera = 0x1;

// What a registering copy has of its own: its room's callback.
struct OwnerNpcRenderCopy {
  guest::addr_t render_callback;
};

// The owner NPC draws with the room's callback and holds a fresh flag block, its flags
// clear. Returns 1.
int32_t SetOwnerNpcRenderCallback(guest::Rdram rdram, const OwnerNpcRenderCopy& copy, ScriptInstance script,
                                  bool isInitialCall);
// Never completes: returns 0 on every call.
int32_t IdleOwnerNpcForever(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// Called at the end of each drawing of the NPC: with bit 0 of its block's flags set it
// works out the direction facing the camera being drawn, which nothing keeps.
void npc_flag_block_render_callback(guest::Rdram rdram, const guest::NoCopyValues& copy, NpcRecord npc);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, render_callback) {section, address, {render_callback}},
inline constexpr guest::CopyRow<OwnerNpcRenderCopy> kSetOwnerNpcRenderCallbackCopies[] = {
#include "copies/SetOwnerNpcRenderCallback.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kIdleOwnerNpcForeverCopies[] = {
#include "copies/IdleOwnerNpcForever.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kNpcFlagBlockRenderCallbackCopies[] = {
#include "copies/npc_flag_block_render_callback.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSetOwnerNpcRenderCallbackCounts[] = {
#include "copies/SetOwnerNpcRenderCallback.inc"
};
inline constexpr guest::CopyCount kIdleOwnerNpcForeverCounts[] = {
#include "copies/IdleOwnerNpcForever.inc"
};
inline constexpr guest::CopyCount kNpcFlagBlockRenderCallbackCounts[] = {
#include "copies/npc_flag_block_render_callback.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSetOwnerNpcRenderCallbackSize =
#include "copies/SetOwnerNpcRenderCallback.inc"
    ;
inline constexpr uint32_t kIdleOwnerNpcForeverSize =
#include "copies/IdleOwnerNpcForever.inc"
    ;
inline constexpr uint32_t kNpcFlagBlockRenderCallbackSize =
#include "copies/npc_flag_block_render_callback.inc"
    ;
#undef COPY_SIZE

}  // namespace game
