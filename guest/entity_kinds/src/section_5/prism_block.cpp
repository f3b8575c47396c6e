// The prism block and its colour-cycling content.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entity_kinds/block_content.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/kind_drawing.h"
#include "entity_kinds/kind_spawning.h"
#include "entity_kinds/prism_block.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Keeps a turning, colour-cycling content above a block and draws it with two fading afterimages.
// Block and content know each other by slot: the block's linked slot is used to retire the
// content, and the content's parent slot is used to follow the block. The content's idle step
// writes its yaw into a ring each call, and the render callback reads that ring at three distances
// back to turn its three passes. The colour cycle is advanced by drawing, the turn and the shimmer
// by the idle step.
constexpr int8_t kPrismShimmerInterval = 50;
constexpr gbi::Command kPrismColourMode = gbi::set_render_mode(0x00553078);
constexpr gbi::Command kPrismAfterimageMode = gbi::set_render_mode(0x00504358);
// The palette into tile 7 (TMEM 0x100), 16 entries.
constexpr gbi::Command kPaletteTile = gbi::set_tile({.tmem = 0x100, .tile = 7});
// The end of the range is an entry index in 10.2 fixed point, so 15 << 2 makes entry 15 the last
// one loaded.
constexpr gbi::Command kPaletteLoad = gbi::load_tlut({.tile = 7, .lrs = 15 << 2});

struct PrismPass {
  int32_t frames_back;
  uint8_t alpha_cap;  // 0: the colour pass
};
// One frame back is the newest yaw, so at 3 degrees a call the afterimages trail the coloured pass
// by 15 and 27 degrees.
constexpr PrismPass kPrismPasses[] = {{1, 0}, {6, 120}, {10, 80}};

// The count is read as signed, so a byte of 0x80 or more ends the colour cycle just as 0 does.
int8_t colour_pair_count(guest::Rdram rdram, uint8_t index) {
  return guest::load<int8_t>(rdram, data::kPrismColourTable + index);
}

// The content's turn n frames back, as a fixed-point matrix kept in `kept` and copied
// to the frame's next matrix slot; the slot's address.
guest::addr_t prism_pass_matrix(guest::Rdram rdram, PrismContentData data, int32_t frames_back, FixedMatrix kept) {
  // The float matrix lives in a guest frame that ends with this call, so the result is kept in the
  // content's own data and copied to the slot the display list refers to.
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, turn, call::entity_PrismBlockContent_yaw_history_get(rdram, data, frames_back), 0.0f,
                          1.0f, 0.0f);
  call::mtx_f_to_fixed(rdram, turn, kept);
  const guest::addr_t slot = take_matrix_slot(rdram);
  for (uint32_t i = 0; i < FixedMatrix::kSize; i += 4)
    guest::store<uint32_t>(rdram, slot + i, guest::load<uint32_t>(rdram, kept.address() + i));
  return slot;
}

}  // namespace

float entity_PrismBlockContent_yaw_history_get(guest::Rdram rdram, PrismContentData data, int32_t n) {
  // history_index is the slot written next, so n = 1 gives the newest yaw; with the index at 0
  // that is the last slot. The ring length is added back only once, so n must not exceed the
  // number of slots.
  int32_t i = data.history_index() - n;
  if (i < 0)
    i += PrismContentData::kHistorySlots;
  return guest::load<float>(rdram, data.yaw_history(0).address() + 4u * static_cast<uint32_t>(i));
}
GUEST_FUNCTION(guest::kSection5, 0x802E5670, entity_PrismBlockContent_yaw_history_get)

void entity_PrismBlock_retire_content(guest::Rdram rdram, int32_t block) {
  const Entity entity = call::entity_lookup(rdram, block);
  if (entity.is_null())
    return;
  const int16_t content = block_data(rdram, entity).linked_slot();
  if (content < 0)
    return;
  const Entity c = call::entity_lookup(rdram, content);
  // This only leaves a mark: the content's idle step reads it on its next call and stops the
  // drawing there.
  if (!c.is_null())
    prism_content_data(rdram, c).retired() = 1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E5690, entity_PrismBlock_retire_content)

void entity_PrismBlock_idle_step(guest::Rdram rdram, Entity entity) { call::entity_block_update_sink(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E56D0, entity_PrismBlock_idle_step)

void entity_PrismBlock_spawn_content(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // Set-up leaves the flag at kNoSaveFlag, so a real flag has to be stored between set-up and this
  // call or no content appears.
  if (data.save_flag() == kNoSaveFlag || call::save_flag_test(rdram, data.save_flag()) != 0)
    return;
  const int32_t slot = create_entity_at(rdram, data::kPrismContentBlueprint, entity, 0.0f);
  // The slot is stored even when creation failed, since a negative value is what the retire
  // function takes as no content.
  data.linked_slot() = static_cast<int16_t>(slot);
  if (slot >= 0)
    prism_content_data(rdram, call::entity_lookup(rdram, slot)).parent_slot() = entity.slot();
}
GUEST_FUNCTION(guest::kSection5, 0x802E56EC, entity_PrismBlock_spawn_content)

void entity_PrismBlock_setup(guest::Rdram rdram, Entity entity) {
  call::entity_block_init_common(rdram, entity);
  entity.rotation().y() += 180.0f;
  const BlockData data = block_data(rdram, entity);
  data.save_flag() = kNoSaveFlag;
  data.linked_slot() = -1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E578C, entity_PrismBlock_setup)

void entity_PrismBlock_setup_a(guest::Rdram rdram, Entity entity) { call::entity_PrismBlock_setup(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E57E4, entity_PrismBlock_setup_a)

void entity_PrismBlock_setup_b(guest::Rdram rdram, Entity entity) { call::entity_PrismBlock_setup(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E5800, entity_PrismBlock_setup_b)

void entity_PrismBlockContent_follow_parent(guest::Rdram rdram, Entity entity) {
  const Entity parent = call::entity_lookup(rdram, prism_content_data(rdram, entity).parent_slot());
  // If the parent is gone, the content stays at its last place.
  if (!parent.is_null())
    entity.pos().set(parent.pos().x(), parent.pos().y() + kContentHeight, parent.pos().z());
}
GUEST_FUNCTION(guest::kSection5, 0x802E581C, entity_PrismBlockContent_follow_parent)

void entity_PrismBlockContent_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const PrismContentData data = prism_content_data(rdram, entity);
  // A count is stored on the draw that loads it and then runs down to 0, so a pair with count 3 is
  // shown for four draws.
  if (data.colour_countdown() != 0) {
    data.colour_countdown() = static_cast<uint8_t>(data.colour_countdown() - 1);
  } else {
    // The table holds pairs of a count and a palette number, hence the step of 2; the first count
    // not above 0 sends the index back to the start.
    data.colour_index() = static_cast<uint8_t>(data.colour_index() + 2);
    const int8_t count = colour_pair_count(rdram, data.colour_index());
    if (count > 0) {
      data.colour_countdown() = static_cast<uint8_t>(count);
    } else {
      data.colour_index() = 0;
      data.colour_countdown() = static_cast<uint8_t>(colour_pair_count(rdram, 0));
    }
  }
  const int8_t palette_number = guest::load<int8_t>(rdram, data::kPrismColourTable + data.colour_index() + 1);
  // Palette entries are four bytes wide, and their second half-word is an offset from the entity's
  // kind data.
  const guest::addr_t palette =
      entity.kind_data() + guest::load<uint16_t>(rdram, data::kPrismPaletteTable + 4 * palette_number + 2);
  const FixedMatrix kept[] = {data.pass_1(), data.pass_2(), data.pass_3()};
  const uint8_t alpha = entity.alpha();
  for (int pass = 0; pass < 3; ++pass) {
    const PrismPass& p = kPrismPasses[pass];
    // The render mode and combiner change with each pass, which needs the earlier drawing to have
    // left the pixel pipeline.
    gfx_append(rdram, gbi::pipe_sync());
    const guest::addr_t matrix = prism_pass_matrix(rdram, data, p.frames_back, kept[pass]);
    if (p.alpha_cap == 0) {
      const gbi::Command commands[] = {
          gbi::matrix(kKindMatrixMultiply, matrix),
          kPrismColourMode,
          kKindOpaqueCombine,
          gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette),
          gbi::tile_sync(),
          kPaletteTile,
          gbi::load_sync(),
          kPaletteLoad,
          gbi::pipe_sync(),
          gbi::call_list(data.display_list()),
          kKindPopMatrix};
      gfx_append(rdram, commands);
    } else {
      // The cap only ever lowers the alpha: at 255 the afterimages get 120 and 80, at 100 they get
      // 100 and 80, and below 80 they fade with the entity.
      const gbi::Command commands[] = {gbi::matrix(kKindMatrixMultiply, matrix),
                                       kPrismAfterimageMode,
                                       kKindAlphaCombine,
                                       gbi::set_prim_color(std::min(alpha, p.alpha_cap)),
                                       gbi::call_list(data.display_list()),
                                       kKindPopMatrix};
      gfx_append(rdram, commands);
    }
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E586C, entity_PrismBlockContent_setup_render)

void entity_PrismBlockContent_idle_step(guest::Rdram rdram, Entity entity) {
  call::entity_PrismBlockContent_follow_parent(rdram, entity);
  const PrismContentData data = prism_content_data(rdram, entity);
  const bool retired = data.retired() != 0;
  // A retired content goes on following, turning and recording its yaw; only its drawing and
  // shimmer stop.
  if (retired)
    entity.render_setup() = 0;
  entity.rotation().y() =
      call::wrap_angle_360(rdram, static_cast<float>(static_cast<double>(entity.rotation().y()) + 3.0));
  const uint16_t index = data.history_index();
  // The yaw is stored before the index moves on, which is why this call's yaw is found one step
  // back.
  data.yaw_history(index % PrismContentData::kHistorySlots) = entity.rotation().y().get();
  data.history_index() = static_cast<uint16_t>(index + 1 >= PrismContentData::kHistorySlots ? 0 : index + 1);
  // Returning before the countdown pauses it, so a raised game flag delays the next shimmer
  // instead of swallowing it.
  if (retired || data::game_flags(rdram) != 0)
    return;
  data.shimmer_countdown() = static_cast<int8_t>(data.shimmer_countdown() - 1);
  if (data.shimmer_countdown() <= 0) {
    data.shimmer_countdown() = kPrismShimmerInterval;
    effects::spawn_stars_shimmer(rdram, 3, entity.pos().x().get(), entity.pos().y().get(), entity.pos().z().get(),
                                 22.0f, 8.0f, 4, 20);
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E5E50, entity_PrismBlockContent_idle_step)

void entity_PrismBlockContent_setup_a(guest::Rdram rdram, Entity entity) {
  const PrismContentData data = prism_content_data(rdram, entity);
  // The two content set-ups differ only in their lists; display_list is the one that all three
  // passes call.
  data.second_list() = 0x0A000328;
  data.display_list() = 0x0A000380;
  entity.render_setup() = call::entity_PrismBlockContent_setup_render.address;
}
GUEST_FUNCTION(guest::kSection5, 0x802E5F50, entity_PrismBlockContent_setup_a)

void entity_PrismBlockContent_setup_b(guest::Rdram rdram, Entity entity) {
  const PrismContentData data = prism_content_data(rdram, entity);
  data.second_list() = 0x0A000800;
  data.display_list() = 0x0A000750;
  entity.render_setup() = call::entity_PrismBlockContent_setup_render.address;
}
GUEST_FUNCTION(guest::kSection5, 0x802E5F7C, entity_PrismBlockContent_setup_b)

}  // namespace game
