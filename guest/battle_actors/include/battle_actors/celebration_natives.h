#pragma once

// The script functions of the victory celebration's battle scripts: the reward count and
// its three digits for the script to show, the wait for the celebration state's signal,
// the look of the entity models that show the reward, and the confetti. None reads a
// script argument; they read and write the calling script's local words.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The digit table (game data): entries 0 to 9 for the digits, entry 10 for a blank.
inline constexpr int32_t kRewardDigitEntries = 11, kRewardDigitBlank = 10;
GUEST_DATA(kBattleSection, 0x80284188, btl_reward_digit_table, guest::GlobalArray<int32_t, 11>)
// Cleared and later set to 1 by the celebration state.
GUEST_DATA(guest::kNoSection, 0x8029FB78, btl_celebration_signal, guest::Global<int32_t>)

// The local words these use: the count, the three digits, the reward models' entities.
inline constexpr int32_t kRewardCountLocal = 0, kRewardDigitLocals = 10, kRewardModelLocals = 6;
inline constexpr int32_t kRewardModels = 4;
// A reward model's flags keep bits 0 to 3 and 16 to 31, and bit 3 is set.
inline constexpr uint32_t kRewardModelKeptFlags = 0xFFFF000F, kRewardModelMark = 0x8;

int32_t GetRewardCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetRewardDigits(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WaitForCelebrationSignal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MarkRewardModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MarkRewardModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnCelebrationConfetti(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
