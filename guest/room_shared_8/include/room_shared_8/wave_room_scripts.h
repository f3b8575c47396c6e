#pragma once

// Script functions of the vertex-wave rooms: a float eased between two values along half
// a cosine, an NPC's position with a small bob, a point beside NPC 0, and the rooms' own
// copy of the script NPC resolver.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (counter, result, start, end, duration, clamp, phase): result := the value between
// start and end at counter / duration of half a cosine wave, shifted by phase degrees; a
// counter past the duration is first brought back to it when clamp is set. Returns 2.
int32_t CosineBlendValueDegrees(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

// -1: the script's owner NPC; below -270,000,000: an NpcRecord address; else an NPC id.
// The NPC's address, or 0.
guest::addr_t room_resolve_script_npc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      int32_t npc);

// What a copy of the position reader has of its own: its room's bob phase word and its
// room's copy of the resolver.
struct NpcBobCopy {
  guest::addr_t bob_phase;
  guest::addr_t resolve_npc;  // room_resolve_script_npc in the same room
};
// (NPC, x, y, z variables): the NPC's position, y raised by twice the sine of the bob
// phase while it plays one of the bobbing animations; the phase steps by 4 degrees on
// every call that finds the NPC. Returns 2.
int32_t GetNpcPositionWithBob(guest::Rdram rdram, const NpcBobCopy& copy, ScriptInstance script, bool isInitialCall);

struct OffsetPointCopy {
  float radius;
};
// Local words 0 to 2 := NPC 0's position moved 30 along x, raised 50, and moved the
// copy's radius along NPC 0's reversed angle. Returns 2.
int32_t GetOffsetPointNearNpc0(guest::Rdram rdram, const OffsetPointCopy& copy, ScriptInstance script,
                               bool isInitialCall);

inline constexpr uint32_t kBobbingAnimations[] = {0xB60000, 0xB60004, 0xB60008, 0xB6000C};

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCosineBlendValueDegreesCopies[] = {
#include "copies/CosineBlendValueDegrees.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRoomResolveScriptNpcCopies[] = {
#include "copies/room_resolve_script_npc.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, bob_phase, resolve_npc) {section, address, {bob_phase, resolve_npc}},
inline constexpr guest::CopyRow<NpcBobCopy> kGetNpcPositionWithBobCopies[] = {
#include "copies/GetNpcPositionWithBob.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, radius) {section, address, {radius}},
inline constexpr guest::CopyRow<OffsetPointCopy> kGetOffsetPointNearNpc0Copies[] = {
#include "copies/GetOffsetPointNearNpc0.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCosineBlendValueDegreesCounts[] = {
#include "copies/CosineBlendValueDegrees.inc"
};
inline constexpr guest::CopyCount kRoomResolveScriptNpcCounts[] = {
#include "copies/room_resolve_script_npc.inc"
};
inline constexpr guest::CopyCount kGetNpcPositionWithBobCounts[] = {
#include "copies/GetNpcPositionWithBob.inc"
};
inline constexpr guest::CopyCount kGetOffsetPointNearNpc0Counts[] = {
#include "copies/GetOffsetPointNearNpc0.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kCosineBlendValueDegreesSize =
#include "copies/CosineBlendValueDegrees.inc"
    ;
inline constexpr uint32_t kRoomResolveScriptNpcSize =
#include "copies/room_resolve_script_npc.inc"
    ;
inline constexpr uint32_t kGetNpcPositionWithBobSize =
#include "copies/GetNpcPositionWithBob.inc"
    ;
inline constexpr uint32_t kGetOffsetPointNearNpc0Size =
#include "copies/GetOffsetPointNearNpc0.inc"
    ;
#undef COPY_SIZE

}  // namespace game
