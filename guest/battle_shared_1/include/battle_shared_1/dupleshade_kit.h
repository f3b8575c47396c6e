#pragma once

// The dupleshade kit: the code that the battle areas of the enemies which copy the
// player's partners share. An arc jump to the movement goal; the driver of the kit's
// effect record, which keeps an effect 0x73 instance on the actor, bobbing with it; and
// small script functions: movers to a stop and to the floor, the record's switches and
// stop, an effect 0x6c instance's spawn, hide and end, and two queries.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The kit's effect record, made by the driver's first call; the own actor keeps its
// address in one of its words.
struct DupleshadeFxRecord : guest::Record<DupleshadeFxRecord, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, active, 0x00);       // 0: the driver returns 2
  GUEST_FIELD(int32_t, bob_enabled, 0x04);  // the bob angle advances while non-zero
  GUEST_FIELD(int32_t, bob_angle, 0x08);    // whole degrees, 0 to 359
  GUEST_FIELD(int32_t, shown, 0x0C);        // 0: both instances are ended
  GUEST_FIELD(int32_t, variant, 0x10);      // 0: the kind-0 instance, 1: the kind-1 one
  GUEST_FIELD(uint32_t, kind0_effect, 0x14);  // effect 0x73 instances, 0 for none
  GUEST_FIELD(uint32_t, kind1_effect, 0x18);
  GUEST_FIELD(int32_t, status_seen, 0x1C);  // the actor's status key at the last call
};

// The overlay's table of doubles that the arc jump reads (entry i at + 8 * i).
struct ArcJumpCopy {
  guest::addr_t double_table;
};
// The actor word (its offset) that holds the record, and the overlay's double that
// raises the effect while the actor's status key is 10.
struct DupleshadeFxCopy {
  uint32_t record_word;
  guest::addr_t raised_height;
};
// The actor word (its offset) that holds the record.
struct DupleshadeFxWordCopy {
  uint32_t record_word;
};

// (frames, mode): the own actor jumps to its movement goal; 0 while under way, 1 at the
// end, 2 when the frame count works out to 0.
int32_t ArcJumpToGoal(guest::Rdram rdram, const ArcJumpCopy& copy, ScriptInstance script, bool isInitialCall);
// Keeps the record's effect on the own actor: 0 every frame until the record's active
// word is cleared, then 2.
int32_t RunDupleshadeFx(guest::Rdram rdram, const DupleshadeFxCopy& copy, ScriptInstance script, bool isInitialCall);
// The own actor slides along its heading, its speed divided by 1.5 a frame: 0, then 2
// once the speed is below 1.
int32_t SkidToStop(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// The own actor flies its ballistic arc: 0, then 1 in the frame it goes below y 0.
int32_t ArcJumpToFloor(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                       bool isInitialCall);
// (value): the record's bob, shown or variant word. Return 2.
int32_t SetDupleshadeFxBob(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t SetDupleshadeFxShown(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetDupleshadeFxVariant(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script,
                               bool isInitialCall);
// Clears the record's active word and ends both instances. Returns 2.
int32_t StopDupleshadeFx(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script,
                         bool isInitialCall);
// (variable): an effect 0x6c instance that lasts until ended. Returns 2.
int32_t SpawnEffect6C(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (instance): moves it out of sight. Returns 2.
int32_t HideEffect6C(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (instance): puts it back and asks it to end. Returns 2.
int32_t EndEffect6C(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Local word 1 (a y) moves by three quarters of the target's height, up or (hanging)
// down; local word 3 becomes the target's larger size plus 126. Returns 2.
int32_t AdjustForTargetHeight(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// (variable, variable): the current partner and its level. Returns 2.
int32_t GetPartnerIdAndLevel(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kArcJumpToFloorCopies[] = {
#include "copies/ArcJumpToFloor.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAdjustForTargetHeightCopies[] = {
#include "copies/AdjustForTargetHeight.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect6CCopies[] = {
#include "copies/SpawnEffect6C.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHideEffect6CCopies[] = {
#include "copies/HideEffect6C.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEndEffect6CCopies[] = {
#include "copies/EndEffect6C.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSkidToStopCopies[] = {
#include "copies/SkidToStop.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPartnerIdAndLevelCopies[] = {
#include "copies/GetPartnerIdAndLevel.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, double_table) {section, address, {double_table}},
inline constexpr guest::CopyRow<ArcJumpCopy> kArcJumpToGoalCopies[] = {
#include "copies/ArcJumpToGoal.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, record_word, raised_height) {section, address, {record_word, raised_height}},
inline constexpr guest::CopyRow<DupleshadeFxCopy> kRunDupleshadeFxCopies[] = {
#include "copies/RunDupleshadeFx.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, record_word) {section, address, {record_word}},
inline constexpr guest::CopyRow<DupleshadeFxWordCopy> kStopDupleshadeFxCopies[] = {
#include "copies/StopDupleshadeFx.inc"
};
inline constexpr guest::CopyRow<DupleshadeFxWordCopy> kSetDupleshadeFxBobCopies[] = {
#include "copies/SetDupleshadeFxBob.inc"
};
inline constexpr guest::CopyRow<DupleshadeFxWordCopy> kSetDupleshadeFxShownCopies[] = {
#include "copies/SetDupleshadeFxShown.inc"
};
inline constexpr guest::CopyRow<DupleshadeFxWordCopy> kSetDupleshadeFxVariantCopies[] = {
#include "copies/SetDupleshadeFxVariant.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kArcJumpToGoalCounts[] = {
#include "copies/ArcJumpToGoal.inc"
};
inline constexpr guest::CopyCount kRunDupleshadeFxCounts[] = {
#include "copies/RunDupleshadeFx.inc"
};
inline constexpr guest::CopyCount kArcJumpToFloorCounts[] = {
#include "copies/ArcJumpToFloor.inc"
};
inline constexpr guest::CopyCount kAdjustForTargetHeightCounts[] = {
#include "copies/AdjustForTargetHeight.inc"
};
inline constexpr guest::CopyCount kSpawnEffect6CCounts[] = {
#include "copies/SpawnEffect6C.inc"
};
inline constexpr guest::CopyCount kHideEffect6CCounts[] = {
#include "copies/HideEffect6C.inc"
};
inline constexpr guest::CopyCount kEndEffect6CCounts[] = {
#include "copies/EndEffect6C.inc"
};
inline constexpr guest::CopyCount kSkidToStopCounts[] = {
#include "copies/SkidToStop.inc"
};
inline constexpr guest::CopyCount kStopDupleshadeFxCounts[] = {
#include "copies/StopDupleshadeFx.inc"
};
inline constexpr guest::CopyCount kSetDupleshadeFxBobCounts[] = {
#include "copies/SetDupleshadeFxBob.inc"
};
inline constexpr guest::CopyCount kSetDupleshadeFxShownCounts[] = {
#include "copies/SetDupleshadeFxShown.inc"
};
inline constexpr guest::CopyCount kSetDupleshadeFxVariantCounts[] = {
#include "copies/SetDupleshadeFxVariant.inc"
};
inline constexpr guest::CopyCount kGetPartnerIdAndLevelCounts[] = {
#include "copies/GetPartnerIdAndLevel.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kArcJumpToGoalSize =
#include "copies/ArcJumpToGoal.inc"
    ;
inline constexpr uint32_t kRunDupleshadeFxSize =
#include "copies/RunDupleshadeFx.inc"
    ;
inline constexpr uint32_t kArcJumpToFloorSize =
#include "copies/ArcJumpToFloor.inc"
    ;
inline constexpr uint32_t kAdjustForTargetHeightSize =
#include "copies/AdjustForTargetHeight.inc"
    ;
inline constexpr uint32_t kSpawnEffect6CSize =
#include "copies/SpawnEffect6C.inc"
    ;
inline constexpr uint32_t kHideEffect6CSize =
#include "copies/HideEffect6C.inc"
    ;
inline constexpr uint32_t kEndEffect6CSize =
#include "copies/EndEffect6C.inc"
    ;
inline constexpr uint32_t kSkidToStopSize =
#include "copies/SkidToStop.inc"
    ;
inline constexpr uint32_t kStopDupleshadeFxSize =
#include "copies/StopDupleshadeFx.inc"
    ;
inline constexpr uint32_t kSetDupleshadeFxBobSize =
#include "copies/SetDupleshadeFxBob.inc"
    ;
inline constexpr uint32_t kSetDupleshadeFxShownSize =
#include "copies/SetDupleshadeFxShown.inc"
    ;
inline constexpr uint32_t kSetDupleshadeFxVariantSize =
#include "copies/SetDupleshadeFxVariant.inc"
    ;
inline constexpr uint32_t kGetPartnerIdAndLevelSize =
#include "copies/GetPartnerIdAndLevel.inc"
    ;
#undef COPY_SIZE

}  // namespace game
