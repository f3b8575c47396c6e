#pragma once

// The spirit arrival of the area-end rooms: native script functions that stage a carrier
// effect travelling to a point and pausing there, the spirit effect appearing at that
// point over a shadow, spinning, slowing down, rising while it turns on to four full
// turns, and bobbing in place until the player comes near; or the bob alone, for a spirit
// that is already in place. They share one record, whose address the calling script keeps
// in its local word 0. A script whose record could not be made (local word 0 holds 0)
// finds its waits over and its motion still.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

struct StarSpiritEffectRecord : guest::Record<StarSpiritEffectRecord, 0x58> {
  using Record::Record;
  GUEST_FIELD(float, pos_x, 0x00);  // the carrier's point while it travels, then the spirit's
  GUEST_FIELD(float, pos_y, 0x04);
  GUEST_FIELD(float, pos_z, 0x08);
  GUEST_FIELD(float, start_x, 0x0C);
  GUEST_FIELD(float, start_y, 0x10);
  GUEST_FIELD(float, start_z, 0x14);
  GUEST_FIELD(float, target_x, 0x18);
  GUEST_FIELD(float, target_y, 0x1C);
  GUEST_FIELD(float, target_z, 0x20);
  GUEST_FIELD(float, hover_y, 0x24);  // where the rise ends and the bob rests
  GUEST_FIELD(float, shadow_y, 0x28);
  GUEST_FIELD(float, spin_angle, 0x2C);  // the spirit's heading in degrees
  GUEST_FIELD(float, spin_speed, 0x30);  // degrees a call in the free spin
  GUEST_FIELD(float, spin_from, 0x34);   // the heading at the end of the free spin
  GUEST_FIELD(int32_t, image_index, 0x38);
  GUEST_FIELD(int32_t, travel_frames, 0x3C);
  GUEST_FIELD(int32_t, shadow_id, 0x40);
  GUEST_FIELD(int16_t, phase, 0x44);  // kSpiritTravel to kSpiritSettled
  GUEST_FIELD(int16_t, phase_timer, 0x46);
  GUEST_FIELD(int16_t, spin_mode, 0x48);        // 0 none, 1 free spin, 2 turned by the rise
  GUEST_FIELD(int16_t, hover_mode, 0x4A);       // 0 none, 1 rising, 2 bobbing
  GUEST_FIELD(int16_t, hover_counter, 0x4C);    // calls of the rise; the bob's angle in degrees
  GUEST_FIELD(int16_t, signal, 0x4E);           // kSpiritSignal... values
  GUEST_FIELD(uint32_t, carrier_effect, 0x50);  // effect 0x83
  GUEST_FIELD(uint32_t, spirit_effect, 0x54);   // effect 0x7b
};

// The phases of the arrival.
inline constexpr int16_t kSpiritTravel = 0, kSpiritFirstPause = 1, kSpiritSecondPause = 2, kSpiritSlowDown = 3,
                         kSpiritSettled = 4;
// The progress a script waits for: set up, the rise begun, the bob begun, the player near.
inline constexpr int16_t kSpiritSignalStarted = 0, kSpiritSignalRising = 1, kSpiritSignalBobbing = 2,
                         kSpiritSignalPlayerNear = 3;
inline constexpr int16_t kSpiritNoSpin = 0, kSpiritFreeSpin = 1, kSpiritRiseTurn = 2;
inline constexpr int16_t kSpiritNoHover = 0, kSpiritRising = 1, kSpiritBobbing = 2;

// What a copy of StarSpiritEffectFunc3 has of its own: its room's jump table over the
// phase (the body dispatches by itself and keeps the address for the record only).
struct StarSpiritArrivalCopy {
  guest::addr_t phase_jump_table;
};

// On the initial call: a new record (in local word 0 and the shared variable 1 of the
// context words), the ten arguments (image index, travel calls, start point, target
// point, hover height, shadow height) and the carrier at the start point. Returns 2.
int32_t StarSpiritEffectBeginArrival(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
// On the initial call: a new record (in local word 0), the five arguments (image index,
// x, hover height, z, shadow height), the spirit at its hover point and its shadow.
// Returns 2.
int32_t StarSpiritEffectBeginHover(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// Moves the looping sound of the spirit to the record's point; 2 once the arrival has
// reached its second pause, else 0.
int32_t StarSpiritEffectSyncSound(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// Argument: a signal value; 2 once the record's signal equals it, else 0.
int32_t StarSpiritEffectWaitSignal(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// One call of the whole arrival; returns 0, for as long as the script lives.
int32_t StarSpiritEffectFunc3(guest::Rdram rdram, const StarSpiritArrivalCopy& copy, ScriptInstance script,
                              bool isInitialCall);
// One call of the bob alone; returns 0, for as long as the script lives.
int32_t StarSpiritEffectHover(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kStarSpiritEffectBeginArrivalCopies[] = {
#include "copies/StarSpiritEffectBeginArrival.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStarSpiritEffectBeginHoverCopies[] = {
#include "copies/StarSpiritEffectBeginHover.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStarSpiritEffectSyncSoundCopies[] = {
#include "copies/StarSpiritEffectSyncSound.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStarSpiritEffectWaitSignalCopies[] = {
#include "copies/StarSpiritEffectWaitSignal.inc"
};
inline constexpr guest::CopyRow<StarSpiritArrivalCopy> kStarSpiritEffectFunc3Copies[] = {
#include "copies/StarSpiritEffectFunc3.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStarSpiritEffectHoverCopies[] = {
#include "copies/StarSpiritEffectHover.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kStarSpiritEffectBeginArrivalCounts[] = {
#include "copies/StarSpiritEffectBeginArrival.inc"
};
inline constexpr guest::CopyCount kStarSpiritEffectBeginHoverCounts[] = {
#include "copies/StarSpiritEffectBeginHover.inc"
};
inline constexpr guest::CopyCount kStarSpiritEffectSyncSoundCounts[] = {
#include "copies/StarSpiritEffectSyncSound.inc"
};
inline constexpr guest::CopyCount kStarSpiritEffectWaitSignalCounts[] = {
#include "copies/StarSpiritEffectWaitSignal.inc"
};
inline constexpr guest::CopyCount kStarSpiritEffectFunc3Counts[] = {
#include "copies/StarSpiritEffectFunc3.inc"
};
inline constexpr guest::CopyCount kStarSpiritEffectHoverCounts[] = {
#include "copies/StarSpiritEffectHover.inc"
};
#undef COPY_COUNT

}  // namespace game
