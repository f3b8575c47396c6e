#pragma once

// A running script: one 360-byte record from the game heap, held in one of the 128 slots
// of its context's script table (the field's or the battle's). The bytecode of the
// cartridge, the natives and the code of every subsystem read these fields by offset, so
// the layout is fixed.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

struct ScriptInstance : guest::Record<ScriptInstance, 0x168> {
  using Record::Record;

  // `stateBits`
  static constexpr uint8_t kLive = 0x01;
  static constexpr uint8_t kSuspended = 0x02;
  static constexpr uint8_t kWaitingForChild = 0x10;
  static constexpr uint8_t kJoinRunningPass = 0x20;  // given at start: joins a scheduler pass in progress
  static constexpr uint8_t kStartedAsBlock = 0x40;   // given with 0x20 by the block opcodes; read by nothing
  static constexpr uint8_t kHeld = 0x80;             // set on NPC script trees by the encounter code
  static constexpr uint8_t kNotRunnable = kHeld | kWaitingForChild | kSuspended;

  static constexpr uint8_t kLaunchedGroup = 0xEF;  // `groupMask` of a launched script
  static constexpr int kLabels = 16;
  static constexpr int kLocalWords = 16;
  static constexpr int kLocalFlagWords = 3;
  static constexpr int kNestingLevels = 8;  // of loops and of select blocks

  GUEST_FIELD(uint8_t, stateBits, 0x000);
  GUEST_FIELD(uint8_t, argCount, 0x001);     // argument words of the command in progress
  GUEST_FIELD(uint8_t, opcode, 0x002);       // 0: the next command is to be fetched
  GUEST_FIELD(uint8_t, runPriority, 0x003);  // lower runs earlier in a frame
  GUEST_FIELD(uint8_t, groupMask, 0x004);
  GUEST_FIELD(uint8_t, callInProgress, 0x005);  // 0 right after a fetch; 1 once a handler has begun
  GUEST_FIELD(int8_t, loopLevel, 0x006);        // -1 when no loop is open
  GUEST_FIELD(int8_t, switchLevel, 0x007);      // -1 when no select block is open
  GUEST_FIELD(uint32_t, nextCommand, 0x008);
  GUEST_FIELD(uint32_t, argPointer, 0x00C);        // first argument word of the command in progress
  GUEST_ARRAY(uint8_t, labelIds, 0x010, kLabels);  // 0xFF in an empty entry
  GUEST_ARRAY(uint32_t, labelTargets, 0x020, kLabels);
  GUEST_FIELD(uint32_t, ownedBlock, 0x060);  // heap block freed with the script, 0 when none
  GUEST_POINTER(ScriptInstance, waitingParent, 0x064);
  GUEST_POINTER(ScriptInstance, awaitedChild, 0x068);
  GUEST_POINTER(ScriptInstance, threadOwner, 0x06C);
  GUEST_ARRAY(uint32_t, scratch, 0x070, 4);  // state of commands that run over several steps
  GUEST_ARRAY(float, scratchFloats, 0x070, 4);  // the same words, for natives that keep floats there
  GUEST_FIELD(uint32_t, nativeAddress, 0x080);
  GUEST_ARRAY(int32_t, localWords, 0x084, kLocalWords);
  GUEST_ARRAY(uint32_t, localFlagWords, 0x0C4, kLocalFlagWords);
  GUEST_ARRAY(uint32_t, loopReturnPoints, 0x0D0, kNestingLevels);
  GUEST_ARRAY(int32_t, loopCounts, 0x0F0, kNestingLevels);
  GUEST_ARRAY(int8_t, switchPhase, 0x110, kNestingLevels);
  GUEST_ARRAY(int32_t, switchSubjects, 0x118, kNestingLevels);
  GUEST_FIELD(uint32_t, bufferCursor, 0x138);
  GUEST_FIELD(uint32_t, arrayAddress, 0x13C);
  GUEST_FIELD(uint32_t, flagArrayAddress, 0x140);
  GUEST_FIELD(int32_t, scriptId, 0x144);
  GUEST_FIELD(int32_t, ownerActorId, 0x148);  // -1 when none
  GUEST_FIELD(int32_t, ownerNpcId, 0x14C);    // -1 when none; a trigger's address for a script it started
  GUEST_FIELD(float, stepRate, 0x150);        // interpreter steps per frame
  GUEST_FIELD(float, stepBudget, 0x154);
  GUEST_FIELD(uint32_t, spareWord, 0x158);
  GUEST_FIELD(uint32_t, firstCommand, 0x15C);
  GUEST_FIELD(uint32_t, userWord, 0x160);
  GUEST_FIELD(uint32_t, currentCommand, 0x164);
};

// One context's scripts: the record address of each slot, 0 for a free slot.
struct ScriptSlotTable : guest::Record<ScriptSlotTable, 0x200> {
  using Record::Record;
  static constexpr int kSlots = 128;
  GUEST_ARRAY(uint32_t, slots, 0x0, kSlots);
};

// The order of one scheduler pass: a slot and the id of the script that held it when
// the entry was made.
struct ScriptRunOrder : guest::Record<ScriptRunOrder, 0x404> {
  using Record::Record;
  static constexpr int kEntries = 128;
  GUEST_ARRAY(int32_t, slots, 0x000, kEntries);
  GUEST_ARRAY(int32_t, ids, 0x200, kEntries);
  GUEST_FIELD(int32_t, count, 0x400);
};

inline constexpr guest::GlobalRecord<ScriptSlotTable> fieldScriptTable{0x802DA490};
inline constexpr guest::GlobalRecord<ScriptSlotTable> battleScriptTable{0x802DA690};
inline constexpr guest::GlobalPointer<ScriptSlotTable> currentScriptTable{0x802DA890};
GUEST_DATA(guest::kNoSection, 0x802DA480, contextFlagsPointer, guest::Global<uint32_t>)  // 3 words
GUEST_DATA(guest::kNoSection, 0x802DA484, contextWordsPointer, guest::Global<uint32_t>)  // 16 words
GUEST_DATA(guest::kSection3, 0x802D9CA0, nextScriptId, guest::Global<int32_t>)
GUEST_DATA(guest::kSection3, 0x802D9CA4, schedulerActive, guest::Global<int32_t>)
GUEST_DATA(guest::kSection3, 0x802D9CA8, defaultStepRate, guest::Global<float>)
inline constexpr guest::GlobalRecord<ScriptRunOrder> scriptRunOrder{0x802DA898};

// Each context's shared variables.
GUEST_DATA(guest::kNoSection, 0x802DBC70, kFieldContextFlags, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802DBCA8, kFieldContextWords, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802DBCE8, kBattleContextWords, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802DBD34, kBattleContextFlags, guest::addr_t)
inline constexpr int kContextWords = 16;
inline constexpr int kContextFlagWords = 3;

}  // namespace game
