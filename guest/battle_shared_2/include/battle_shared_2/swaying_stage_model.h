#pragma once

// A stage model of two battle areas rocked about the z axis by up to 20 degrees either
// way, and lifted a little as it tilts, once a frame for as long as its script runs.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its area's model id word and the word after it.
struct SwayStageModelCopy {
  guest::addr_t model_id;
  guest::addr_t second_word;
};

// The sway's record, made on the first call; its address is the script's scratch word 0.
struct SwayModelState : guest::Record<SwayModelState, 0x18> {
  using Record::Record;
  GUEST_FIELD(float, pivot_x, 0x00);
  GUEST_FIELD(float, pivot_z, 0x04);
  GUEST_FIELD(float, angle_step, 0x08);  // degrees a frame
  GUEST_FIELD(float, angle, 0x0C);       // degrees, kept in [0, 360)
  GUEST_FIELD(int32_t, model_id, 0x10);
  GUEST_FIELD(int32_t, second_word, 0x14);
};

// No arguments: never done (0). Each call advances the swing by its step and rebuilds
// the model's own transform; with no record (the allocation failed) or no model it does
// nothing.
int32_t SwayStageModel(guest::Rdram rdram, const SwayStageModelCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, model_id, second_word) {section, address, {model_id, second_word}},
inline constexpr guest::CopyRow<SwayStageModelCopy> kSwayStageModelCopies[] = {
#include "copies/SwayStageModel.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSwayStageModelCounts[] = {
#include "copies/SwayStageModel.inc"
};
#undef COPY_COUNT

}  // namespace game
