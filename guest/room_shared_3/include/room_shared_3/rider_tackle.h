#pragma once

// The riders of the two rooms with flying carriers: a rider waits hidden until a carrier
// claims it and picks it up, is placed once beside the carrier, jumps at the player when
// dropped, lands, makes the landing point its territory's centre and then roams, pauses
// and tackles with the base handlers and its room's tackle steps; off screen on the
// ground it vanishes for 30 frames and is free to be carried again. Rider and carrier
// talk only through two of the rider's enemy words, the carry word and the carrier's id.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The rider's enemy words shared with the carrier, and the one that picks the rule of
// its floor flags.
inline constexpr int32_t kRiderCarryWord = 10;
inline constexpr int32_t kRiderCarrierIdWord = 11;
inline constexpr int32_t kRiderHeightRuleWord = 13;

// The carry word's values.
inline constexpr int32_t kCarryFree = 0;
inline constexpr int32_t kCarryClaimed = 1;
inline constexpr int32_t kCarryPickUp = 2;
inline constexpr int32_t kCarryDrop = 3;
inline constexpr int32_t kCarryFalling = 4;
inline constexpr int32_t kCarryLanded = 5;
inline constexpr int32_t kCarryReset = 100;

// The rider's own states beside the base ones and the tackle's.
inline constexpr int32_t kRiderHidden = 100;
inline constexpr int32_t kRiderPlaced = 101;
inline constexpr int32_t kRiderFalling = 102;
inline constexpr int32_t kRiderLanding = 103;
inline constexpr int32_t kRiderVanishBegin = 110;
inline constexpr int32_t kRiderVanish = 111;
inline constexpr int32_t kRiderWaitResume = 200;

// What a room's root has of its own: the yaw that decides the rider's side of the
// carrier (a double in the overlay's data) and its room's tackle steps.
struct RiderTackleCopy {
  guest::addr_t yaw_threshold;
  guest::addr_t windup_start;
  guest::addr_t windup_step;
  guest::addr_t dash_step;
  guest::addr_t recover_step;
};

int32_t RiderTackleAI_Main(guest::Rdram rdram, const RiderTackleCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RiderTackleCopy> kRiderTackleAIMainCopies[] = {
#include "copies/RiderTackleAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRiderTackleAIMainCounts[] = {
#include "copies/RiderTackleAI_Main.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kRiderTackleAIMainSize =
#include "copies/RiderTackleAI_Main.inc"
    ;
#undef COPY_SIZE

}  // namespace game
