#pragma once

// Battle area s215's colour cycles and small script functions (section 215): the sprite
// of the enemy's part 1 painted with moving hues while a part flag is set, a preset of four
// values of an effect's data, the end of the owner's status icon, readers of the battle's
// two move counters and of the player's HP as a percentage, and the test of the owner's
// status 10 or of all three battle countdowns running. Each enemy kind of the area carries
// its own copies.

#include "battle_unique/s215_area.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// What a copy of the colour cycle has of its own: the part flag that switches it on.
struct PartColourCycleCopy {
  uint32_t part_flag;
};
// What a copy of the HP reader has of its own: where its division traps.
struct HpPercentCopy {
  guest::addr_t division;
};

// The four floats the effect preset writes into an effect's data.
struct PresetEffectData : guest::Record<PresetEffectData, 0x40> {
  using Record::Record;
  GUEST_FIELD(float, value_30, 0x30);
  GUEST_FIELD(float, value_34, 0x34);
  GUEST_FIELD(float, value_38, 0x38);
  GUEST_FIELD(float, value_3c, 0x3C);
};

// Every call: 20 colour entries on the ten sprite components of the owner's part 1, a hue
// 25 degrees apart from entry to entry that moves 10 degrees a frame while the part flag
// is set, opaque black (and the phase back at 0) while it is clear. 0 while the owner
// exists, 2 without one.
int32_t b_area_s215_CyclePartRainbow(guest::Rdram rdram, const PartColourCycleCopy& copy, ScriptInstance script,
                                     bool isInitialCall);
int32_t CycleOwnerPartColors(guest::Rdram rdram, const PartColourCycleCopy& copy, ScriptInstance script,
                             bool isInitialCall);
// (effect instance): its data's +0x30, +0x34, +0x38, +0x3C := 0.04, 1.875, 0.04, 0.05;
// nothing for an instance of 0. Returns 2.
int32_t b_area_s215_TuneEffectData(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t SetEffectDataPreset(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// Ends the owner's status icon's group D and clears its two bytes before it (nothing
// without an owner). Returns 2.
int32_t b_area_s215_EndOwnerStatusIcon(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       bool isInitialCall);
// (first, second): the battle's move counters +0x97 and +0x96. Returns 2.
int32_t b_area_s215_GetBattleBytePair(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);
int32_t GetBattleMoveCounters(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (out): the player's HP times 100 over the maximum HP. Returns 2.
int32_t b_area_s215_GetPlayerHpPercent(guest::Rdram rdram, const HpPercentCopy& copy, ScriptInstance script,
                                       bool isInitialCall);
// (out): -1 when the owner is under status 10 or none of the three countdowns is -1,
// else 0 (without an owner the countdowns alone decide). Returns 2.
int32_t b_area_s215_CheckSlotsFilled(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TestOwnerStatusOrTimers(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

inline constexpr uint32_t kRainbowPartFlag = 0x40000, kOwnerColoursPartFlag = 0x80000;

// The copies.
inline constexpr guest::CopyRow<PartColourCycleCopy> kCyclePartRainbowCopies[] = {
    {kS215AreaSection.value, 0x802181E4, {kRainbowPartFlag}},
    {kS215AreaSection.value, 0x80218F58, {kRainbowPartFlag}},
};
inline constexpr guest::CopyRow<PartColourCycleCopy> kCycleOwnerPartColorsCopies[] = {
    {kS215AreaSection.value, 0x8021A318, {kOwnerColoursPartFlag}},
    {kS215AreaSection.value, 0x8021BC60, {kOwnerColoursPartFlag}},
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTuneEffectDataCopies[] = {
    {kS215AreaSection.value, 0x80218178, {}},
    {kS215AreaSection.value, 0x8021A254, {}},
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEffectDataPresetCopies[] = {
    {kS215AreaSection.value, 0x8021B60C, {}},
    {kS215AreaSection.value, 0x8021CF54, {}},
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEndOwnerStatusIconCopies[] = {
    {kS215AreaSection.value, 0x802186A0, {}},
    {kS215AreaSection.value, 0x80219414, {}},
    {kS215AreaSection.value, 0x8021A7D4, {}},
    {kS215AreaSection.value, 0x8021C11C, {}},
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetBattleBytePairCopies[] = {
    {kS215AreaSection.value, 0x80219C74, {}},
    {kS215AreaSection.value, 0x8021B02C, {}},
};
// The division's trap is taken at the copy's own start (no finer place is known).
inline constexpr guest::CopyRow<HpPercentCopy> kGetPlayerHpPercentCopies[] = {
    {kS215AreaSection.value, 0x80219CD4, {0x80219CD4}},
    {kS215AreaSection.value, 0x8021B08C, {0x8021B08C}},
    {kS215AreaSection.value, 0x8021C9D4, {0x8021C9D4}},
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestOwnerStatusOrTimersCopies[] = {
    {kS215AreaSection.value, 0x8021A1B8, {}},
    {kS215AreaSection.value, 0x8021B570, {}},
};

}  // namespace game
