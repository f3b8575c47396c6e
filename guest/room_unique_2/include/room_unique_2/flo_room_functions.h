#pragma once

// Small flo rooms' own script functions: an NPC that keeps to the far side of a circle
// from the player (flo_x602), effect 0x72 started and coloured (flo_x603), a falling
// sound ramp at an NPC (flo_13), an effect's colour words (flo_x613) and a function that
// does nothing (flo_x616).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFloX602Section, 602);
GUEST_SECTION(kFloX603Section, 603);
GUEST_SECTION(kFlo13Section, 609);
GUEST_SECTION(kFloX613Section, 613);
GUEST_SECTION(kFloX616Section, 616);

// The colours in effect 0x72's data record: red, green, blue, alpha words, 0 to 255.
struct Effect72Colours : guest::Record<Effect72Colours, 0x58> {
  using Record::Record;
  GUEST_ARRAY(int32_t, primitive, 0x38, 4);
  GUEST_ARRAY(int32_t, environment, 0x48, 4);
};
// The words flo_x613 sets in its effect's data record, from +0x30.
struct FloX613EffectWords : guest::Record<FloX613EffectWords, 0x4C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, words, 0x30, 7);
};

// Room data: the distance within which flo_x602's NPC stands still at its place.
GUEST_DATA(kFloX602Section, 0x80244F48, flo_x602_snap_distance, guest::Global<double>)

// Every frame for the owner NPC: to the circle's point opposite the player, round the
// circle when far from it; 0 always.
int32_t flo_x602_CircleOppositePlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t flo_x603_SpawnEffect72(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (duration): sound 661 at NPC 1 every 5 frames, its pitch falling from 500 to 0; 0 while
// running, 2 after duration + 1 calls.
int32_t flo_13_PlayNpc1SoundRamp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The same at NPC 0 over 80 frames.
int32_t flo_13_PlayNpc0SoundRamp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The effect in local variable 15 gets its colour words.
int32_t flo_x613_SetEffectWords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t flo_x616_Nop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
