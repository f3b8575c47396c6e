#pragma once

// The battle areas' small flag functions: native script functions that read a save
// byte, the battle's countdown slots or a game-status bit into a script variable, set the
// script actor's blueprint byte or the area's record of its actor, or do nothing.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// What a copy of RegisterOwnActorInAreaRecord has of its own: its area's record.
struct RegisterOwnActorInAreaRecordCopy {
  guest::addr_t area_record;
};

// The area's record of its actor (in the area's own data).
struct AreaActorRecord : guest::Record<AreaActorRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, registered, 0x0C);
  GUEST_FIELD(int32_t, actor_id, 0x10);
};

// Local word 0 := 1 when save byte 123 is 8 or more (signed), else 0. Returns 2.
int32_t IsSaveByte123AtLeast8(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// (integer): the script actor's blueprint byte +0x1D := 0 when it is not 0, else 4.
// Returns 2.
int32_t SetOwnBlueprintByte1D(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// (variable): -1 when none of the battle's three countdown slots is free, else 0.
// Returns 2.
int32_t GetThreeSlotsTaken(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// Does nothing; returns 2.
int32_t IgnoreArguments(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Local word 0 := bit 0 of the game status's battle flags. Returns 2.
int32_t GetStatusByteAABit0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// The area record's words: +0xC := 1, +0x10 := the script's own actor id. Returns 2.
int32_t RegisterOwnActorInAreaRecord(guest::Rdram rdram, const RegisterOwnActorInAreaRecordCopy& copy,
                                     ScriptInstance script, bool isInitialCall);

// The copies, from the game's data (guest/common/data/copies); the game's counts take in
// none of them.
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsSaveByte123AtLeast8Copies[] = {
#include "copies/IsSaveByte123AtLeast8.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetOwnBlueprintByte1DCopies[] = {
#include "copies/SetOwnBlueprintByte1D.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetThreeSlotsTakenCopies[] = {
#include "copies/GetThreeSlotsTaken.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIgnoreArgumentsCopies[] = {
#include "copies/IgnoreArguments.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetStatusByteAABit0Copies[] = {
#include "copies/GetStatusByteAABit0.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, area_record) {section, address, {area_record}},
inline constexpr guest::CopyRow<RegisterOwnActorInAreaRecordCopy> kRegisterOwnActorInAreaRecordCopies[] = {
#include "copies/RegisterOwnActorInAreaRecord.inc"
};
#undef COPY_ROW

}  // namespace game
