#pragma once

// Room dro_02's own code: buying a paid card effect with coins, fading the whole world to
// black and back, two panned sounds, an empty function; and the card ritual, in which
// three cards fly together, are shuffled by image-effect animations, spread, turn over
// with sparkles and sounds, collapse and end in a rising card ringed by four energy
// effects. A world render hook animates the ritual and draws its cards; its state lives
// in room globals, in three card slots and in the array words of the script that
// started it.

#include "data/room_unique_1.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDro02Section, 412);

// The offers: option i's effect count and price in coins.
GUEST_DATA(kDro02Section, 0x802475DC, dro_02_offer_counts, guest::GlobalArray<uint8_t, 4>)
GUEST_DATA(kDro02Section, 0x802475E0, dro_02_offer_prices, guest::GlobalArray<uint8_t, 4>)

// One card of the ritual.
struct CardSlot : guest::Record<CardSlot, 0x24> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);  // CardState
  GUEST_FIELD(float, x, 0x04);        // in the ritual frame
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, yaw, 0x10);    // degrees, about the vertical
  GUEST_FIELD(float, pitch, 0x14);  // degrees, about x
  GUEST_FIELD(int32_t, sprite, 0x18);
  GUEST_FIELD(int32_t, raster, 0x1C);
  GUEST_FIELD(int32_t, offset, 0x20);  // the picture's horizontal offset
};
enum CardState : int32_t {
  kCardHidden,
  kCardFramedPicture,
  kCardFirstShuffle,
  kCardSecondShuffle,
  kCardFrameOnly,
  kCardPictureOnly,
};
inline constexpr int32_t kDro02Cards = 3;

GUEST_DATA(kDro02Section, 0x8024F010, dro_02_card_slots, guest::addr_t)
GUEST_DATA(kDro02Section, 0x8024EFCC, card_ritual_script, guest::Global<uint32_t>)
GUEST_DATA(kDro02Section, 0x8024EF88, card_frame_counter, guest::Global<int32_t>)
GUEST_DATA(kDro02Section, 0x8024EF80, card0_rise_speed, guest::Global<float>)
GUEST_DATA(kDro02Section, 0x8024EF84, card1_rise_speed, guest::Global<float>)
GUEST_DATA(kDro02Section, 0x8024EF90, card_energy_effects, guest::GlobalArray<uint32_t, 4>)
// The doubles of the rise: the energy parts' first factor, the shrink step (and floor),
// the parts' step, card 0's acceleration and card 1's deceleration.
GUEST_DATA(kDro02Section, 0x8024EF58, dro_02_energy_part_factor, guest::Global<double>)
GUEST_DATA(kDro02Section, 0x8024EF60, dro_02_energy_shrink, guest::Global<double>)
GUEST_DATA(kDro02Section, 0x8024EF68, dro_02_energy_part_step, guest::Global<double>)
GUEST_DATA(kDro02Section, 0x8024EF70, dro_02_card0_acceleration, guest::Global<double>)
GUEST_DATA(kDro02Section, 0x8024EF78, dro_02_card1_deceleration, guest::Global<double>)
// The card's display lists: the set-up, the frame and the picture's quad.
GUEST_DATA(kDro02Section, 0x802478C8, dro_02_card_setup_list, guest::addr_t)
GUEST_DATA(kDro02Section, 0x802479B8, dro_02_card_frame_list, guest::addr_t)
GUEST_DATA(kDro02Section, 0x80247A38, dro_02_card_picture_list, guest::addr_t)

inline CardSlot dro_02_card(guest::Rdram rdram, int32_t i) {
  return CardSlot(rdram, data::dro_02_card_slots + static_cast<uint32_t>(i) * CardSlot::kSize);
}

// The ritual script's array words.
inline constexpr int32_t kRitualImgfxWord = 0;   // 0 to 3: the four animations' instances
inline constexpr int32_t kRitualCentreWord = 4;  // 4 to 6: x, y, z of the ritual frame
inline constexpr int32_t kRitualHookWord = 7;
inline constexpr int32_t kRitualStateWord = 9;

// (option, out): 0 when paid, 1 with too few coins; returns 2.
int32_t dro_02_BuyCardEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 until the world is black (or back), then 2.
int32_t dro_02_FadeWorldToBlack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dro_02_FadeWorldFromBlack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dro_02_PlayLeftSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dro_02_PlayRightSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dro_02_DoNothing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The ritual: started (four image effects, the world hook) and ended (both released);
// both return 2.
int32_t dro_02_StartCardRitual(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dro_02_EndCardRitual(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The hook's update, once a frame: one step of the ritual's state (array word 9).
void dro_02_card_worker_update(guest::Rdram rdram, uint32_t hook);
// The point one unit in front of card i, in the ritual frame, and its yaw wrapped to
// [0, 360): (i, x out, y out, z out, yaw out).
void dro_02_get_card_front_point(guest::Rdram rdram, int32_t card, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                 guest::addr_t yaw);
// The hook's draw: the three cards in the ritual frame; it moves the ritual on from the
// shuffles when card 0's animation has ended.
void dro_02_card_worker_draw(guest::Rdram rdram, uint32_t flags);
// One card drawn through the frame: 1, or the last image render's result for the
// shuffles.
int32_t dro_02_draw_card(guest::Rdram rdram, CardSlot card, FloatMatrix frame);
// The ritual frame: turned against the current camera's yaw, scaled 5/7, centred on the
// script's array words 4 to 6.
void dro_02_build_ritual_frame(guest::Rdram rdram, FloatMatrix out);

}  // namespace game
