#pragma once

// Room utility functions and effect and room-record setters: a float glided toward a
// target by capped steps, a room list filled with 128 to 218, an effect coloured or moved
// or retuned through its data block, and a record of the room's own drawing given a
// vector. The script functions return 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Moves the float at `out` from `current` toward `target` by at most `step`, the
// direction given by start and target; a value already past the target lands on it.
void step_toward_target_capped(guest::Rdram rdram, const guest::NoCopyValues& copy, float start, float target,
                               float current, float step, guest::addr_t out);

// What a copy of the list filler has of its own: its room's list of 92 words.
struct RoomListCopy {
  guest::addr_t list;
};
int32_t FillRoomListWith128To218(guest::Rdram rdram, const RoomListCopy& copy, ScriptInstance script,
                                 bool isInitialCall);
// The effect in local word 15 takes two fixed colours.
int32_t SetLocalEffectColors(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Arguments: an effect object, then its values (integers for positions, turned to
// floats).
int32_t SetEffectDataPosition04(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetEffectDataPosition38(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetEffectDataWord18(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t SetEffectDataWord38(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t SetEffectDataFloat10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

// What a copy of SetRoomRecordVector has of its own: the three floats of its room's record.
struct RoomRecordVectorCopy {
  guest::addr_t x, y, z;
};
// Arguments: floats a, b, c; the record takes a and b as whole numbers and c as it is.
int32_t SetRoomRecordVector(guest::Rdram rdram, const RoomRecordVectorCopy& copy, ScriptInstance script,
                            bool isInitialCall);

// What a lifted-position setter's copy has of its own: its room's record, the offsets of
// the record's position (x, y, z in a row) and scale S, and the room's double constant K.
struct RoomRecordLiftCopy {
  guest::addr_t record;
  uint32_t position;
  uint32_t scale;
  guest::addr_t lift_constant;
};
// Arguments: floats x, y, z; the record takes them as whole numbers, y lifted by S x K / 2.
int32_t SetRoomRecordPositionLifted(guest::Rdram rdram, const RoomRecordLiftCopy& copy, ScriptInstance script,
                                    bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kStepTowardTargetCappedCopies[] = {
#include "copies/step_toward_target_capped.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLocalEffectColorsCopies[] = {
#include "copies/SetLocalEffectColors.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataPosition04Copies[] = {
#include "copies/SetEffectDataPosition04.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataPosition38Copies[] = {
#include "copies/SetEffectDataPosition38.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataWord18Copies[] = {
#include "copies/SetEffectDataWord18.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataWord38Copies[] = {
#include "copies/SetEffectDataWord38.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataFloat10Copies[] = {
#include "copies/SetEffectDataFloat10.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, list) {section, address, {list}},
inline constexpr guest::CopyRow<RoomListCopy> kFillRoomListWith128To218Copies[] = {
#include "copies/FillRoomListWith128To218.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, x, y, z) {section, address, {x, y, z}},
inline constexpr guest::CopyRow<RoomRecordVectorCopy> kSetRoomRecordVectorCopies[] = {
#include "copies/SetRoomRecordVector.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, record, position, scale, k) {section, address, {record, position, scale, k}},
inline constexpr guest::CopyRow<RoomRecordLiftCopy> kSetRoomRecordPositionLiftedCopies[] = {
#include "copies/SetRoomRecordPositionLifted.inc"
};
#undef COPY_ROW

}  // namespace game
