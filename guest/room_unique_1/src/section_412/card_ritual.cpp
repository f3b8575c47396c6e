// Room dro_02's card ritual: its start and end, the ritual frame, the point in front of a
// card, and the hook's update that steps the ritual's states.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "effect_overlays/energy_in_out.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_1/dro_02.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace dro_02_ritual {

// Plays a card trick as a state machine driven by a render hook. Starting it records the calling
// script, whose array words then hold the state, the centre, the animation handles and the hook's
// id, so nothing else here works before that. The hook's update runs one step of the current state
// per call, moving the shared card slots that the draw function reads. A frame counter times most
// states, while the two shuffles wait for the draw function to change the state word. Ending the
// ritual frees the handles and removes the hook.
constexpr float kFrameScale = 0.71428573f;  // 5/7
constexpr int32_t kShuffleAnimation = 15, kEnergyEffects = 4;
constexpr uint32_t kHoldLastKeyframe = 0x800;
constexpr int32_t kTurnSound = 0x203, kRiseEndSound = 0x206;
// The timed states depend on these: a turn of 10 frames covers 10 * 18 = 180 degrees, and a slide
// of 20 frames covers 20 * 10 = 200 units. Changing a step without its frame count leaves cards
// short of their places.
constexpr float kTurnStep = 18.0f, kSlide = 10.0f;

// Gives the script's encoded name for array word k, not its value; the two functions below resolve
// or store through it.
int32_t word(int32_t k) { return ScriptArgWord::variable(VarSpace::ArrayWords, k).word; }
ScriptInstance ritual_script(guest::Rdram rdram) { return ScriptInstance(rdram, data::card_ritual_script(rdram)); }
// Goes through the recorded ritual script, so the hook can reach the words although no script is
// passed to it.
int32_t array_word(guest::Rdram rdram, int32_t k) {
  return call::evt_resolve_int(rdram, ritual_script(rdram), word(k));
}
void set_array_word(guest::Rdram rdram, int32_t k, int32_t value) {
  call::evt_store_int(rdram, ritual_script(rdram), word(k), value);
}
// State and counter change together, so the next state's first count is 1 and a test for 10 means
// its tenth frame.
void go_to(guest::Rdram rdram, int32_t state) {
  set_array_word(rdram, kRitualStateWord, state);
  data::card_frame_counter(rdram) = 0;
}
// The frame counter, one frame on.
int32_t count(guest::Rdram rdram) { return data::card_frame_counter(rdram) = data::card_frame_counter(rdram) + 1; }

void place(CardSlot c, float x, float y, float z) {
  c.x() = x;
  c.y() = y;
  c.z() = z;
}
void lay_out(CardSlot c, float x, float y, float z, int32_t sprite, int32_t raster, int32_t offset) {
  c.state() = kCardFramedPicture;
  place(c, x, y, z);
  c.yaw() = 0.0f;
  c.pitch() = 0.0f;
  c.sprite() = sprite;
  c.raster() = raster;
  c.offset() = offset;
}

struct Point {
  float x, y, z;
};
// The called function writes through guest addresses, so the results need room on the guest stack.
// The fourth value, the yaw, is dropped.
Point front_point(guest::Rdram rdram, int32_t card) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(16);
  call::dro_02_get_card_front_point(rdram, card, out, out + 4, out + 8, out + 12);
  return {guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4), guest::load<float>(rdram, out + 8)};
}
void sparkle_at(guest::Rdram rdram, int32_t card) {
  const Point p = front_point(rdram, card);
  effects::spawn_sparkles(rdram, 0, p.x, p.y + 20.0f, p.z, 30.0f);
}

// The rise's set-up: the cards placed for it, and the four energy effects at card 1.
void start_rise(guest::Rdram rdram) {
  // Both cards start at the same spot and half turned, card 0 as the bare frame and card 1 as the
  // picture.
  const CardSlot c0 = dro_02_card(rdram, 0), c1 = dro_02_card(rdram, 1);
  c0.state() = kCardFrameOnly;
  place(c0, 0.0f, 68.0f, 0.0f);
  c0.yaw() = 180.0f;
  c1.state() = kCardPictureOnly;
  c1.sprite() = 8;
  c1.raster() = 10;
  c1.offset() = 0;
  place(c1, 0.0f, 68.0f, 0.0f);
  c1.yaw() = 180.0f;
  data::card_frame_counter(rdram) = 0;
  set_array_word(rdram, kRitualStateWord, 12);
  // Card 0 starts from rest and gathers speed upwards; card 1 starts upwards at 1 and is slowed
  // until it falls, which is what ends the rise.
  data::card0_rise_speed(rdram) = 0.0f;
  data::card1_rise_speed(rdram) = 1.0f;
  const Point p = front_point(rdram, 1);
  for (int32_t k = 0; k < kEnergyEffects; ++k) {
    const EffectObject e(rdram, effects::spawn_energy_in_out(rdram, 2, p.x, p.y + 20.0f, p.z, 8.0f, -1));
    // The addresses are kept so that the rise can move these effects and, at its end, ask them to
    // stop.
    data::card_energy_effects(rdram, k) = e.address();
    const EnergyInOutPart first(rdram, e.data());
    first.env_rgb(0) = 215;
    first.env_rgb(1) = 55;
    first.env_rgb(2) = 255;
    // Entry 0 of the effect's data is the shared part written above, so the sprites start at 1.
    for (int32_t j = 1; j < e.part_count(); ++j) {
      const EnergyInOutSprite part(rdram, e.data() + static_cast<uint32_t>(j) * EnergyInOutSprite::kSize);
      part.speed() = static_cast<float>(part.speed() * data::dro_02_energy_part_factor(rdram));
    }
  }
}

// One frame of the rise; the energy follows card 1's front point.
void rise(guest::Rdram rdram) {
  const Point p = front_point(rdram, 1);
  const double shrink = data::dro_02_energy_shrink(rdram);
  for (int32_t k = 0; k < kEnergyEffects; ++k) {
    const EffectObject e(rdram, data::card_energy_effects(rdram, k));
    const EnergyInOutPart first(rdram, e.data());
    first.x() = p.x;
    first.y() = p.y + 20.0f;
    first.z() = p.z;
    float scale = static_cast<float>(first.scale() - shrink);
    // A scale that would drop below one shrink step is put back to 0.1, which keeps it from
    // reaching zero or turning negative.
    if (scale < shrink)
      scale = 0.1f;
    first.scale() = scale;
    for (int32_t j = 1; j < e.part_count(); ++j) {
      const EnergyInOutSprite part(rdram, e.data() + static_cast<uint32_t>(j) * EnergyInOutSprite::kSize);
      part.speed() = static_cast<float>(part.speed() + data::dro_02_energy_part_step(rdram));
    }
  }
  const CardSlot c0 = dro_02_card(rdram, 0), c1 = dro_02_card(rdram, 1);
  // The cards move by the current speeds before these change, so card 1 goes from 68 to 69 on the
  // first frame.
  c0.y() = c0.y() + data::card0_rise_speed(rdram);
  c1.y() = c1.y() + data::card1_rise_speed(rdram);
  count(rdram);
  data::card0_rise_speed(rdram) =
      static_cast<float>(data::card0_rise_speed(rdram) + data::dro_02_card0_acceleration(rdram));
  data::card1_rise_speed(rdram) =
      static_cast<float>(data::card1_rise_speed(rdram) - data::dro_02_card1_deceleration(rdram));
  // The height is clamped before the sparkle is spawned because the front point is worked out from
  // the card's y. Hiding the cards does not affect that point.
  if (c1.y() < -5.0f) {
    c1.y() = -5.0f;
    data::card_frame_counter(rdram) = 0;
    set_array_word(rdram, kRitualStateWord, 13);
    c0.state() = kCardHidden;
    c1.state() = kCardHidden;
    sparkle_at(rdram, 1);
    call::sound_start(rdram, kRiseEndSound);
    for (int32_t k = 0; k < kEnergyEffects; ++k) {
      const EffectObject e(rdram, data::card_energy_effects(rdram, k));
      e.flags() |= kEffectEndRequest;
    }
  }
}

}  // namespace dro_02_ritual

void dro_02_build_ritual_frame(guest::Rdram rdram, FloatMatrix out) {
  using namespace dro_02_ritual;
  const auto x = static_cast<float>(array_word(rdram, kRitualCentreWord));
  const auto y = static_cast<float>(array_word(rdram, kRitualCentreWord + 1));
  const auto z = static_cast<float>(array_word(rdram, kRitualCentreWord + 2));
  // The negated camera yaw makes the whole layout turn with the camera, since the frame is built
  // anew for each use. The scale shrinks offsets too: a card at x = 70 stands 50 world units from
  // the centre.
  call::mtx_f_rotate_euler(rdram, out, 0.0f, -current_camera_yaw(rdram), 0.0f, kFrameScale, x, y, z);
}

int32_t dro_02_StartCardRitual(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace dro_02_ritual;
  // Must come first, since the array word stores below go through this address. The state word is
  // not written here, so it has to be 0 already for the ritual to begin with the layout.
  data::card_ritual_script(rdram) = script.address();
  // Handles 0 to 3 get animations 15 to 18. The first serves the first shuffle and the other three
  // the second.
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t index = call::imgfx_alloc(rdram, 1);
    call::imgfx_update(rdram, static_cast<uint32_t>(index), 5, kShuffleAnimation + k, 1, 1, 0, kHoldLastKeyframe);
    set_array_word(rdram, kRitualImgfxWord + k, index);
  }
  set_array_word(rdram, kRitualHookWord,
                 call::render_hook_add_world(rdram, call::dro_02_card_worker_update.address,
                                             call::dro_02_card_worker_draw.address));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x802416FC, dro_02_StartCardRitual)

int32_t dro_02_EndCardRitual(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace dro_02_ritual;
  // The handles and the hook's id are read from the script recorded at the start, not from the one
  // calling this function, so that script's array must still be there.
  for (int32_t k = 0; k < 4; ++k)
    call::imgfx_free(rdram, static_cast<uint32_t>(array_word(rdram, kRitualImgfxWord + k)));
  call::render_hook_remove(rdram, array_word(rdram, kRitualHookWord));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDro02Section, 0x80241874, dro_02_EndCardRitual)

void dro_02_get_card_front_point(guest::Rdram rdram, int32_t card, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                 guest::addr_t yaw) {
  const CardSlot c = dro_02_card(rdram, card);
  guest::Frame frame(rdram);
  const auto f = frame.alloc<FloatMatrix>(), a = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  dro_02_build_ritual_frame(rdram, f);
  // Same order as the card's drawing but without the pitch. The last step goes one unit along the
  // card's own z axis, so at yaw 0 the point lies on the +z side and at yaw 180 on the other; the
  // frame's scale makes it 5/7 of a world unit.
  call::mtx_f_translate(rdram, t, c.x(), c.y(), c.z());
  call::mtx_f_multiply(rdram, t, f, a);
  call::mtx_f_rotate_axis(rdram, t, c.yaw(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, t, a, a);
  call::mtx_f_translate(rdram, t, 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, t, a, a);
  guest::store<float>(rdram, x, a.entry(12));
  guest::store<float>(rdram, y, a.entry(13));
  guest::store<float>(rdram, z, a.entry(14));
  // This is the card's own yaw brought into one turn; the camera's part of the rotation is not in
  // it.
  guest::store<float>(rdram, yaw, call::wrap_angle_360(rdram, c.yaw()));
}
GUEST_FUNCTION(kDro02Section, 0x80242214, dro_02_get_card_front_point)

namespace dro_02_ritual {

// The three cards as the worker's states move them.
struct Cards {
  // The slots write through to the shared card records, which is why the states can move cards
  // held in a const Cards.
  guest::Rdram rdram;
  CardSlot card[3];
};

// The cards are laid out off the picture's three sides.
void ritual_lay_out(const Cards& k) {
  set_array_word(k.rdram, kRitualStateWord, 1);
  data::card_frame_counter(k.rdram) = 0;
  // The distances of 200 match the slide's 20 frames of 10 units. The z values 0, 1 and 2 keep the
  // cards in separate planes once they lie on top of each other.
  lay_out(k.card[0], -200.0f, 0.0f, 0.0f, 1, 12, 2);
  lay_out(k.card[1], 200.0f, 0.0f, 1.0f, 1, 48, 0);
  lay_out(k.card[2], 0.0f, 200.0f, 2.0f, 8, 5, 4);
}

// They slide in over 20 frames; the player steps out of the picture on the 18th.
void ritual_slide_in(const Cards& k) {
  k.card[0].x() = k.card[0].x() + kSlide;
  k.card[1].x() = k.card[1].x() - kSlide;
  k.card[2].y() = k.card[2].y() - kSlide;
  const int32_t n = count(k.rdram);
  if (n == 18)
    player_record(k.rdram).pos_y() = -1000.0f;
  if (n == 20)
    go_to(k.rdram, 2);
}

// One card shows the first shuffle until the draw hook ends it.
void ritual_first_shuffle(const Cards& k) {
  // Does not count frames and sets the same values on each call; the draw function moves the state
  // on to 3.
  k.card[0].state() = kCardFirstShuffle;
  place(k.card[0], 0.0f, 0.0f, 0.0f);
  k.card[1].state() = kCardHidden;
  k.card[2].state() = kCardHidden;
}

void ritual_spread(const Cards& k) {
  // Cards 1 and 2 were only hidden, so they reappear where the slide left them. In 10 frames card
  // 0 goes from 0 to -100 and card 1 from 0 to 100.
  for (const CardSlot& c : k.card)
    c.state() = kCardFramedPicture;
  const int32_t n = count(k.rdram);
  k.card[0].x() = k.card[0].x() - kSlide;
  k.card[1].x() = k.card[1].x() + kSlide;
  if (n == 10)
    go_to(k.rdram, 4);
}

void ritual_hold_spread(const Cards& k) {
  place(k.card[0], -100.0f, 0.0f, 0.0f);
  place(k.card[1], 100.0f, 0.0f, 1.0f);
  place(k.card[2], 0.0f, 0.0f, 2.0f);
  // The first turn's sound is started here, as that turn begins; later turns have theirs started
  // by the turn before.
  if (count(k.rdram) == 20) {
    go_to(k.rdram, 5);
    call::sound_start_ex(k.rdram, kTurnSound, 0, 24, 0);
  }
}

// The four turns: which cards turn 18 degrees a frame and which are held at 0, the card
// the sparkle plays at on the 8th frame (-1: none), and the turn sound's pan as the next
// state starts (-1: none).
struct CardTurn {
  bool turns[3];
  int32_t sparkle;
  int32_t pan;
};
constexpr int32_t kFirstTurnState = 5;
// Indexed by state - 5. Each card turns in two neighbouring states, 20 frames of 18 degrees, and
// so makes one full turn: card 0 in states 5 and 6, card 2 in 6 and 7, card 1 in 7 and 8.
constexpr CardTurn kCardTurns[] = {
    {{true, false, false}, 0, 64},
    {{true, false, true}, 2, 104},
    {{false, true, true}, 1, -1},
    {{false, true, false}, -1, -1},
};

void ritual_turn(const Cards& k, int32_t state) {
  const CardTurn& turn = kCardTurns[state - kFirstTurnState];
  // A card that has finished its turn stands at 360 and is put back to 0 here.
  for (int32_t i = 0; i < 3; ++i)
    if (!turn.turns[i])
      k.card[i].yaw() = 0.0f;
  const int32_t n = count(k.rdram);
  for (int32_t i = 0; i < 3; ++i)
    if (turn.turns[i])
      k.card[i].yaw() = k.card[i].yaw() + kTurnStep;
  // The yaw has already been stepped, so the sparkling card is at 8 * 18 = 144 degrees in its
  // first turning state.
  if (n == 8 && turn.sparkle >= 0)
    sparkle_at(k.rdram, turn.sparkle);
  if (n == 10) {
    go_to(k.rdram, state + 1);
    if (turn.pan >= 0)
      call::sound_start_ex(k.rdram, kTurnSound, 0, turn.pan, 0);
  }
}

// Back together from the left and the right.
void ritual_gather(const Cards& k) {
  // Card 1 comes out of the last turn at 360 degrees, so the yaws are cleared before the cards
  // close up over 10 frames, from 100 units either side to 0.
  k.card[0].y() = 0.0f, k.card[0].yaw() = 0.0f;
  k.card[1].y() = 0.0f, k.card[1].yaw() = 0.0f;
  k.card[2].x() = 0.0f, k.card[2].y() = 0.0f, k.card[2].yaw() = 0.0f;
  const int32_t n = count(k.rdram);
  k.card[0].x() = k.card[0].x() + kSlide;
  k.card[1].x() = k.card[1].x() - kSlide;
  if (n == 10)
    go_to(k.rdram, 10);
}

// One card shows the second shuffle until the draw hook ends it.
void ritual_second_shuffle(const Cards& k) {
  k.card[0].state() = kCardSecondShuffle;
  // The second shuffle's picture is taken from card 0's slot, so its sprite and raster are
  // replaced before the draw function reads them.
  k.card[0].sprite() = 8;
  k.card[0].raster() = 17;
  k.card[1].state() = kCardHidden;
  k.card[2].state() = kCardHidden;
}

}  // namespace dro_02_ritual

void dro_02_card_worker_update(guest::Rdram rdram, uint32_t) {
  using namespace dro_02_ritual;
  // Read as unsigned, a negative state word becomes a large number and falls to the default.
  const auto state = static_cast<uint32_t>(array_word(rdram, kRitualStateWord));
  const Cards k{rdram, {dro_02_card(rdram, 0), dro_02_card(rdram, 1), dro_02_card(rdram, 2)}};
  // States 0 and 11 run once and set the next state themselves. In state 13 the hook stays in
  // place but does nothing until the ritual is ended.
  switch (state) {
    case 0:
      return ritual_lay_out(k);
    case 1:
      return ritual_slide_in(k);
    case 2:
      return ritual_first_shuffle(k);
    case 3:
      return ritual_spread(k);
    case 4:
      return ritual_hold_spread(k);
    case 5:
    case 6:
    case 7:
    case 8:
      return ritual_turn(k, static_cast<int32_t>(state));
    case 9:
      return ritual_gather(k);
    case 10:
      return ritual_second_shuffle(k);
    case 11:
      return start_rise(rdram);
    case 12:
      return rise(rdram);
    default:  // 13 is final; others are not states
      return;
  }
}
GUEST_FUNCTION(kDro02Section, 0x8024240C, dro_02_card_worker_update)

}  // namespace game
