#pragma once

// The hos rooms' own functions: hos_02 and hos_03 animate models by rewriting their
// vertex copies every frame (colours that shimmer with two sine waves per vertex, one
// model turning to and fro, and a travelling wave of heights); hos_s445 turns and places
// its NPCs and darkens a layer with the player's x; hos_s446 and hos_02 tune effects.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kHosS445Section, 445);
GUEST_SECTION(kHosS446Section, 446);
GUEST_SECTION(kHos02Section, 447);
GUEST_SECTION(kHos03Section, 448);

// Phase halfwords the drawing callbacks advance (0x10000 a full turn), and hos_02's
// colour constants.
GUEST_DATA(kHos03Section, 0x80243BCC, hos_03_sway_phase, guest::Global<uint16_t>)
GUEST_DATA(kHos03Section, 0x80243BCE, hos_03_shimmer_phase, guest::Global<uint16_t>)
GUEST_DATA(kHos03Section, 0x80243BD2, hos_03_wave_phase, guest::Global<uint16_t>)
GUEST_DATA(kHos02Section, 0x802433B0, hos_02_shimmer_phases, guest::GlobalArray<uint16_t, 3>)
GUEST_DATA(kHos02Section, 0x80244DE8, hos_02_shimmer_1_red, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244DF0, hos_02_shimmer_1_green, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244DF8, hos_02_shimmer_1_blue, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244E00, hos_02_shimmer_2_red, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244E08, hos_02_shimmer_2_blue, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244E10, hos_02_shimmer_3_green, guest::Global<double>)
GUEST_DATA(kHos02Section, 0x80244E18, hos_02_shimmer_3_blue, guest::Global<double>)
// hos_s445: where NPC 0 stood at the last turn.
GUEST_DATA(kHosS445Section, 0x80242B9C, hos_s445_npc0_last_x, guest::Global<float>)
GUEST_DATA(kHosS445Section, 0x80242BA0, hos_s445_npc0_last_z, guest::Global<float>)

// Drawing callbacks, once a frame: the copy recoloured (or its heights waved) and drawn.
void hos_03_draw_swaying_shimmer(guest::Rdram rdram);
void hos_03_draw_vertex_wave(guest::Rdram rdram);
void hos_02_draw_shimmer_1(guest::Rdram rdram);
void hos_02_draw_shimmer_2(guest::Rdram rdram);
void hos_02_draw_shimmer_3(guest::Rdram rdram);
// The layer after it darkens from alpha 0 at player x 200 to 216 at 700.
void hos_s445_draw_darkening_by_player_x(guest::Rdram rdram);

// Script functions, all 2. (a, angle, out): out = a sin(angle).
int32_t hos_s445_ScaledSine(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The partner and the player face NPC 0, and NPC 0 faces the way it moved.
int32_t hos_s445_TurnTowardNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local words 0 to 2: a point beside NPC 1, which turns away from local words 6 and 8.
int32_t hos_s445_PointBesideNpc1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local words 0 to 3: two points 100 units either side of local words 0 and 2.
int32_t hos_s445_PointsAroundLocalPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (effect): its data's sizes and speed (and, in hos_02, its word +0x38 255).
int32_t hos_s446_TuneEffectA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_s446_TuneEffectB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_02_TuneEffectA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_02_TuneEffectB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_03_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
