#pragma once

// The own code of six kkj rooms: the item choice menu of kkj_x508, a player byte setter
// (kkj_x509), a function that only finishes (kkj_x511), the effect words of kkj_x512, the
// player placed on a circle and a black alpha overlay (kkj_x516), and a countdown that A
// cuts short (kkj_x517).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKkjX508Section, 508);
GUEST_SECTION(kKkjX509Section, 509);
GUEST_SECTION(kKkjX511Section, 511);
GUEST_SECTION(kKkjX512Section, 512);
GUEST_SECTION(kKkjX516Section, 516);
GUEST_SECTION(kKkjX517Section, 517);

// The item ids kkj_x508's menu may offer, one per pair of save flags.
GUEST_DATA(kKkjX508Section, 0x8024092C, kkj_x508_offer_items, guest::GlobalArray<int32_t, 5>)
// The alpha of kkj_x516's overlay, set by the room's scripts.
GUEST_DATA(kKkjX516Section, 0x80240B00, kkj_x516_overlay_alpha, guest::Global<int32_t>)

// The words of an effect's data record that kkj_x512 sets.
struct KkjX512EffectWords : guest::Record<KkjX512EffectWords, 0x3C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, words, 0x30, 3);
};

// Offers the items whose first save flag is set and second clear (mode in local variable
// 0): 1 at once with local variable 0 = 0 when there is none; 0 while the menu runs; 2
// fifteen calls after the choice, local variable 0 the item (-1 when cancelled).
int32_t kkj_x508_ChooseItemPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (value, a float): its low byte into the player's byte +0xC4 and the game status's +0x80.
int32_t kkj_x509_SetPlayerByteC4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x511_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (instance, a, b, c): the three ints into the instance's data words +0x30 to +0x38.
int32_t kkj_x512_SetEffectWords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The point (local variables 9, 10) turned by -(local variable 2, a fixed-point angle)
// about (-250, 0) becomes the player's x and z.
int32_t kkj_x516_PlacePlayerOnCircle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Display-list callback: a combine mode and a black primitive colour of the room's alpha.
void kkj_x516_build_prim_alpha(guest::Rdram rdram);
// 2 when A went down (local variable 0 := 1) or when the count in local variable 0 runs
// out; 0 otherwise.
int32_t kkj_x517_CountdownOrA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
