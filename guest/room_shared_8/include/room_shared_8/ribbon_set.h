#pragma once

// The ribbon set of two rooms: four textured ribbons, strips of quads along curves
// sampled through a few control points, turned by control angles, drawn every frame by a
// render task that the set's world render hook queues.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// One ribbon; the set is four of them in one block from the game heap, whose address is
// in shared script variable 0.
struct RibbonRecord : guest::Record<RibbonRecord, 0x1E0> {
  using Record::Record;
  static constexpr int32_t kControls = 9, kSamples = 27;
  GUEST_ARRAY(float, control, 0x000, 3 * kControls);  // x, y, z each
  GUEST_ARRAY(float, control_angle, 0x06C, kControls);
  GUEST_FIELD(int32_t, control_count, 0x090);
  GUEST_FIELD(float, half_width, 0x094);
  GUEST_ARRAY(float, sample, 0x098, 3 * kSamples);
  GUEST_FIELD(int32_t, sample_count, 0x1DC);
};
inline constexpr int32_t kRibbons = 4;
// The state word: created and not started, start requested, running.
inline constexpr int32_t kRibbonsCreated = -1, kRibbonsStart = 0, kRibbonsRunning = 1;

struct RibbonSetCopy {
  guest::addr_t state_word;
  guest::addr_t queue_draw;  // the render hook's draw function in the same room
};
// Allocates the set, publishes it in shared variable 0, marks it created and adds the
// world render hook. Returns 2.
int32_t CreateRibbonSet(guest::Rdram rdram, const RibbonSetCopy& copy, ScriptInstance script, bool isInitialCall);
// (ribbon, point, x, y, z) and (ribbon, point, -, -, angle); a ribbon outside 0 to 3 or a
// point outside 0 to 8 changes nothing. Return 2.
int32_t SetRibbonPoint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetRibbonAngle(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Reads five arguments and changes nothing. Returns 2.
int32_t RibbonNoOp(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

struct RibbonDataCopy {
  guest::addr_t range_table;  // 12-byte entries: cartridge start, end, a word not used
};
// (slot, entry): the entry's cartridge range into the slot's buffer (slots 0 to 3; any
// other loads nothing). Returns 2.
int32_t LoadRibbonData(guest::Rdram rdram, const RibbonDataCopy& copy, ScriptInstance script, bool isInitialCall);

struct RibbonDrawCopy {
  guest::addr_t state_word;
  guest::addr_t angle_offset;  // f64
  guest::addr_t setup_list;
  guest::addr_t sample_path;  // the room's curve sampler, (ribbon)
};
// The render task: nothing before the start; on the first draw after it, the ribbons'
// control counts, widths and angles are set and their curves sampled; then each frame
// the ribbons' vertices and triangles are written into the frame's display list.
void draw_ribbons(guest::Rdram rdram, const RibbonDrawCopy& copy, guest::addr_t argument);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, state_word, queue_draw) {section, address, {state_word, queue_draw}},
inline constexpr guest::CopyRow<RibbonSetCopy> kCreateRibbonSetCopies[] = {
#include "copies/CreateRibbonSet.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetRibbonPointCopies[] = {
#include "copies/SetRibbonPoint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetRibbonAngleCopies[] = {
#include "copies/SetRibbonAngle.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRibbonNoOpCopies[] = {
#include "copies/RibbonNoOp.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, range_table) {section, address, {range_table}},
inline constexpr guest::CopyRow<RibbonDataCopy> kLoadRibbonDataCopies[] = {
#include "copies/LoadRibbonData.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, state_word, angle_offset, setup_list, sample_path) \
  {section, address, {state_word, angle_offset, setup_list, sample_path}},
inline constexpr guest::CopyRow<RibbonDrawCopy> kDrawRibbonsCopies[] = {
#include "copies/draw_ribbons.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCreateRibbonSetCounts[] = {
#include "copies/CreateRibbonSet.inc"
};
inline constexpr guest::CopyCount kSetRibbonPointCounts[] = {
#include "copies/SetRibbonPoint.inc"
};
inline constexpr guest::CopyCount kSetRibbonAngleCounts[] = {
#include "copies/SetRibbonAngle.inc"
};
inline constexpr guest::CopyCount kRibbonNoOpCounts[] = {
#include "copies/RibbonNoOp.inc"
};
inline constexpr guest::CopyCount kLoadRibbonDataCounts[] = {
#include "copies/LoadRibbonData.inc"
};
inline constexpr guest::CopyCount kDrawRibbonsCounts[] = {
#include "copies/draw_ribbons.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kCreateRibbonSetSize =
#include "copies/CreateRibbonSet.inc"
    ;
inline constexpr uint32_t kSetRibbonPointSize =
#include "copies/SetRibbonPoint.inc"
    ;
inline constexpr uint32_t kSetRibbonAngleSize =
#include "copies/SetRibbonAngle.inc"
    ;
inline constexpr uint32_t kRibbonNoOpSize =
#include "copies/RibbonNoOp.inc"
    ;
inline constexpr uint32_t kLoadRibbonDataSize =
#include "copies/LoadRibbonData.inc"
    ;
inline constexpr uint32_t kDrawRibbonsSize =
#include "copies/draw_ribbons.inc"
    ;
#undef COPY_SIZE

}  // namespace game
