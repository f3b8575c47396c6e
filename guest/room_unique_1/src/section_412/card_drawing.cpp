// Room dro_02's card ritual drawn: the hook's draw function and the card drawing.

#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "room_unique_1/dro_02.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace dro_02_drawing {

// Turns the ritual's card slots into display-list commands. The hook's draw builds one ritual
// frame and hands it, with each of the three slots, to the card draw, which branches on the slot's
// state: nothing, a turned card with frame and picture, or a shuffle animation rendered by the
// imgfx calls. The shuffles reach their animations through handles kept in the ritual script's
// array words. The result for card 0 tells the hook when a shuffle is over, and the hook then
// writes the next ritual state into that same script.
constexpr uint32_t kSkipSetUp = 0x10, kSkipTextureLoad = 0x20;
constexpr gbi::Command kShuffleTileSize{0xF2400400, 0x0047C47C};

int32_t array_word(guest::Rdram rdram, int32_t k) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, data::card_ritual_script(rdram)),
                               ScriptArgWord::variable(VarSpace::ArrayWords, k).word);
}

// The draw's own stack frame: its matrices, the raster info and, at +0x98, the image
// descriptor, whose bytes the shuffles' first renders take as the stack left them.
struct CardDrawFrame {
  // card gathers the finished transform; step is scratch for one translation or rotation and is
  // overwritten by the next.
  FloatMatrix card, step;
  SpriteRasterInfo info;
  ImgFxImage image;
};
// The returned views point into the block taken from the caller's frame, so that frame must stay
// alive as long as they are used.
CardDrawFrame card_draw_frame(guest::Rdram rdram, guest::Frame& frame) {
  const guest::addr_t base = frame.bytes(0x100);
  return {FloatMatrix(rdram, base + 0x10), FloatMatrix(rdram, base + 0x50), SpriteRasterInfo(rdram, base + 0xB0),
          ImgFxImage(rdram, base + 0x98)};
}

// The card's place in the ritual frame, loaded onto the model-view stack.
void load_matrix(guest::Rdram rdram, FloatMatrix m) {
  // The display list keeps only the address of a matrix, so each load takes its own slot and must
  // not reuse one that queued commands still refer to. The caller pops what is loaded here.
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot)));
}
// The offset is applied before the ritual frame, so x, y and z are in the frame's scaled and
// turned units. The frame itself is only read, which lets the three cards share it.
void place_card(guest::Rdram rdram, CardSlot card, FloatMatrix frame, const CardDrawFrame& f) {
  call::mtx_f_translate(rdram, f.step, card.x(), card.y(), card.z());
  call::mtx_f_multiply(rdram, f.step, frame, f.card);
}

// The picture: a 16-colour palette and 4-bit texels, then its quad shifted by the
// card's offset.
void draw_picture(guest::Rdram rdram, CardSlot card, const CardDrawFrame& f) {
  call::player_sprite_get_raster_info(rdram, f.info, card.sprite(), card.raster());
  const auto w = static_cast<uint32_t>(f.info.width().get()), h = static_cast<uint32_t>(f.info.height().get());
  // Texture memory rows are counted in 64-bit words, rounded up. A width of 72 gives 36 bytes of
  // 4-bit texels, and (36 + 7) >> 3 = 5 words.
  const uint32_t line = (((w >> 1) + 7) >> 3) & 0x1FF;
  // The texels are loaded as 8-bit ones at half the width, because the hardware has no 4-bit load,
  // and the tile is then set again as 4-bit for drawing. Tile sizes are in quarter texels: for a
  // width of 64 the load ends at 2 * 63 = 126 and the drawing tile at 4 * 63 = 252.
  const gbi::Command commands[] = {
      {0xE3001001, 0x00008000},
      {0xFD100000, f.info.palette()},
      {0xE8000000, 0},
      {0xF5000100, 0x07000000},
      {0xE6000000, 0},
      {0xF0000000, 0x0703C000},
      {0xE7000000, 0},
      {0xFD480000 | (((w >> 1) - 1) & 0xFFF), f.info.image()},
      {0xF5480000 | line << 9, 0x070A0280},
      {0xE6000000, 0},
      {0xF4000000, 0x07000000 | ((2 * (w - 1)) & 0xFFF) << 12 | ((4 * (h - 1)) & 0xFFF)},
      {0xE7000000, 0},
      {0xF5400000 | line << 9, 0x000A0280},
      {0xF2000000, ((4 * (w - 1)) & 0xFFF) << 12 | ((4 * (h - 1)) & 0xFFF)},
  };
  gfx_append(rdram, commands);
  // A picture 60 wide with offset 0 is not shifted; one 72 wide moves by 0 - (36 - 30) = -6, so
  // wider pictures start further left.
  const int32_t shift = card.offset() - (f.info.width() / 2 - 30);
  call::mtx_f_translate(rdram, f.step, static_cast<float>(shift), 0.0f, 0.0f);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, f.step, FixedMatrix(rdram, slot));
  // Without kMatrixLoad the shift is multiplied onto the card's matrix. It is popped below,
  // leaving that matrix for the caller's own pop.
  gfx_append(rdram, gbi::matrix(0, gfx_physical(slot)));
  gfx_append(rdram, gbi::call_list(data::dro_02_card_picture_list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace dro_02_drawing

int32_t dro_02_draw_card(guest::Rdram rdram, CardSlot card, FloatMatrix frame) {
  using namespace dro_02_drawing;
  const int32_t state = card.state();
  // Returns before any command is queued. The 1 is also the value the hook reads as an ended
  // animation, but it acts on that only in the shuffle states.
  if (state == kCardHidden)
    return 1;
  gfx_append(rdram, gbi::call_list(data::dro_02_card_setup_list));
  guest::Frame stack(rdram);
  const CardDrawFrame f = card_draw_frame(rdram, stack);
  switch (state) {
    case kCardFramedPicture:
    case kCardFrameOnly:
    case kCardPictureOnly:
      // Each multiply puts its step ahead of what f.card already holds, so a vertex is pitched
      // first, then yawed, then moved to the card's place and into the ritual frame. Swapping the
      // two rotations would change the result whenever both angles are set.
      place_card(rdram, card, frame, f);
      call::mtx_f_rotate_axis(rdram, f.step, card.yaw(), 0.0f, 1.0f, 0.0f);
      call::mtx_f_multiply(rdram, f.step, f.card, f.card);
      call::mtx_f_rotate_axis(rdram, f.step, card.pitch(), 1.0f, 0.0f, 0.0f);
      call::mtx_f_multiply(rdram, f.step, f.card, f.card);
      load_matrix(rdram, f.card);
      if (state != kCardPictureOnly)
        gfx_append(rdram, gbi::call_list(data::dro_02_card_frame_list));
      if (state != kCardFrameOnly)
        draw_picture(rdram, card, f);
      gfx_append(rdram, gbi::pop_matrix(1));
      return 1;
    case kCardFirstShuffle: {
      gfx_append(rdram, kShuffleTileSize);
      place_card(rdram, card, frame, f);
      load_matrix(rdram, f.card);
      const int32_t r = call::imgfx_render_image(rdram, static_cast<uint32_t>(array_word(rdram, kRitualImgfxWord)),
                                                 f.image, kSkipSetUp | kSkipTextureLoad, f.card.address());
      gfx_append(rdram, gbi::pop_matrix(1));
      return r;
    }
    case kCardSecondShuffle: {
      gfx_append(rdram, kShuffleTileSize);
      place_card(rdram, card, frame, f);
      load_matrix(rdram, f.card);
      // The first two renders' results are dropped; only the picture's render, with the fourth
      // handle, decides when this shuffle ends.
      for (int32_t k = 1; k <= 2; ++k)
        call::imgfx_render_image(rdram, static_cast<uint32_t>(array_word(rdram, kRitualImgfxWord + k)), f.image,
                                 kSkipSetUp | kSkipTextureLoad, f.card.address());
      gfx_append(rdram, gbi::pop_matrix(1));
      place_card(rdram, card, frame, f);
      load_matrix(rdram, f.card);
      // The picture's own render loads it.
      call::player_sprite_get_raster_info(rdram, f.info, card.sprite(), card.raster());
      f.image.raster() = f.info.image();
      f.image.palette() = f.info.palette();
      f.image.width() = static_cast<uint16_t>(f.info.width());
      f.image.height() = static_cast<uint16_t>(f.info.height());
      // The picture is centred on the card's origin by its top left corner: 64 by 48 gives x = -32
      // and y = 24.
      f.image.x() = static_cast<int16_t>(-(f.image.width() / 2));
      f.image.y() = static_cast<int16_t>(f.image.height() / 2);
      f.image.alpha() = 255;
      const int32_t r = call::imgfx_render_image(rdram, static_cast<uint32_t>(array_word(rdram, kRitualImgfxWord + 3)),
                                                 f.image, kSkipSetUp, f.card.address());
      gfx_append(rdram, gbi::pop_matrix(1));
      return r;
    }
    default:
      return 1;
  }
}
GUEST_FUNCTION(kDro02Section, 0x8024190C, dro_02_draw_card)

void dro_02_card_worker_draw(guest::Rdram rdram, uint32_t) {
  guest::Frame stack(rdram);
  const auto frame = stack.alloc<FloatMatrix>();
  dro_02_build_ritual_frame(rdram, frame);
  const CardSlot c0 = dro_02_card(rdram, 0);
  const int32_t r = call::dro_02_draw_card(rdram, c0, frame);
  call::dro_02_draw_card(rdram, dro_02_card(rdram, 1), frame);
  call::dro_02_draw_card(rdram, dro_02_card(rdram, 2), frame);
  if (r != 1 && r != 2)
    return;
  // Card 0's animation has ended: on from the shuffle it showed.
  const ScriptInstance script(rdram, data::card_ritual_script(rdram));
  // Card 0 returns 1 in the plain states too, so the state tests below are what keep the ritual
  // from jumping. The frame counter needs no reset here: it was zeroed on entry to the shuffle,
  // which does not count, so state 3 still begins at 0.
  const int32_t state_word = ScriptArgWord::variable(VarSpace::ArrayWords, kRitualStateWord).word;
  if (c0.state() == kCardFirstShuffle)
    call::evt_store_int(rdram, script, state_word, 3);
  else if (c0.state() == kCardSecondShuffle)
    call::evt_store_int(rdram, script, state_word, 11);
}
GUEST_FUNCTION(kDro02Section, 0x80242EAC, dro_02_card_worker_draw)

}  // namespace game
