// The save point's callbacks, the block contents' hit-from-below test and the
// one-tenth shadow set-up.

#include "entity_kinds/save_point.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/blocks.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Runs a block that carries a two-part emblem, asks a yes/no question and writes the save. The
// callbacks are steps of the entity's command list, and a step that waits returns without running
// the list, so it is tried again on its next call. The prompt's state is global, not kept per
// entity: two done flags and two printer handles. The prompt has to be opened before the choice is
// handled or the saved message shown, because both use the handles stored then.
constexpr int16_t kEmblemStartAngle = 8, kEmblemTurn = 6;
constexpr uint32_t kEmblemMatrix = 0x3260, kEmblemStillPart = 0x34F0;
// A segmented address (segment 0x0A, offset 0x34E0) that goes into the display list as it is.
// kEmblemStillPart is a plain offset, to which the drawing adds the address of the kind's data.
constexpr uint32_t kEmblemSpinningPart = 0x0A0034E0;
constexpr float kEmblemLift = 12.5f;
constexpr int32_t kSoundSaved = 16;
constexpr uint32_t kEmblemShadeBlack = 0x00000080;  // black, alpha 128
constexpr gbi::Command kEmblemSpinningMode = gbi::set_render_mode(0x00504B50);
constexpr gbi::Command kEmblemStillMode = gbi::set_render_mode(0x005041D8);

// The emblem's matrix from the kind's data, lifted.
void emblem_matrix(guest::Rdram rdram, guest::addr_t base, FloatMatrix out) {
  call::mtx_fixed_to_f(rdram, out, FixedMatrix(rdram, base + kEmblemMatrix));
  // Entry 13 is the y translation, so the lift moves the emblem upward without touching its
  // rotation or scale.
  out.entry(13) += kEmblemLift;
}

// The matrix is multiplied onto the current one and popped at the end, so each part leaves the
// matrix stack as it found it.
void draw_emblem_part(guest::Rdram rdram, guest::addr_t matrix, gbi::Command mode, uint32_t part) {
  const gbi::Command commands[] = {gbi::matrix(kKindMatrixMultiply, matrix),
                                   mode,
                                   kKindAlphaCombine,
                                   gbi::set_prim_color(kEmblemShadeBlack),
                                   gbi::call_list(part),
                                   kKindPopMatrix};
  gfx_append(rdram, commands);
}

}  // namespace

void entity_save_point_init(guest::Rdram rdram, Entity entity) {
  // The common set-up goes first, so the render callback and the angle written below are the last
  // values set.
  call::entity_block_init_common(rdram, entity);
  entity.render_setup() = call::entity_save_point_setup_render.address;
  block_data(rdram, entity).emblem_angle() = kEmblemStartAngle;
}
GUEST_FUNCTION(guest::kSection5, 0x802E13B8, entity_save_point_init)

void entity_save_point_idle(guest::Rdram rdram, Entity entity) {
  const BlockData data = block_data(rdram, entity);
  // The angle is kept in whole degrees: 8 at first, then 14, 20 and so on up to 356, where 362
  // wraps to 2. A full turn takes 60 calls.
  data.emblem_angle() = static_cast<int16_t>(
      guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(data.emblem_angle() + kEmblemTurn))));
  call::entity_block_update_sink(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E10F4, entity_save_point_idle)

void entity_save_point_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const guest::addr_t base = entity.kind_data();
  guest::Frame frame(rdram);
  const FloatMatrix lifted = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>(),
                    placed = frame.alloc<FloatMatrix>();
  emblem_matrix(rdram, base, lifted);
  call::mtx_f_rotate_axis(rdram, turn, static_cast<float>(block_data(rdram, entity).emblem_angle()), 0.0f, 1.0f, 0.0f);
  // The turn is the left factor and so applies first: the part spins about its own vertical axis
  // and is then put in place. The other order would swing it around the origin.
  call::mtx_f_multiply(rdram, turn, lifted, placed);
  draw_emblem_part(rdram, kind_matrix_slot(rdram, placed), kEmblemSpinningMode, kEmblemSpinningPart);
  // The first part's primitives must be finished before the second part changes the render mode.
  gfx_append(rdram, gbi::pipe_sync());
  // The still part takes the lifted matrix alone, without the turn.
  emblem_matrix(rdram, base, lifted);
  draw_emblem_part(rdram, kind_matrix_slot(rdram, lifted), kEmblemStillMode, base + kEmblemStillPart);
}
GUEST_FUNCTION(guest::kSection5, 0x802E0DE0, entity_save_point_setup_render)

void entity_save_point_begin_pause(guest::Rdram rdram, Entity) {
  call::set_time_freeze_mode(rdram, 1);
  call::player_begin_input_lock(rdram);
  player_record(rdram).speed() = 0.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E114C, entity_save_point_begin_pause)

void entity_save_point_end_pause(guest::Rdram rdram, Entity) {
  call::set_time_freeze_mode(rdram, 0);
  call::player_end_input_lock(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E117C, entity_save_point_end_pause)

void entity_save_point_show_first_message(guest::Rdram rdram, Entity entity) {
  // On later uses no message opens and the done flag is left alone; the list is run twice instead,
  // once more than entity_save_point_await_message would run it.
  if (call::save_flag_test(rdram, kSavePointFirstUseFlag) != 0) {
    call::run_entity_commandlist(rdram, entity);
    call::run_entity_commandlist(rdram, entity);
    return;
  }
  // Cleared before its address goes to the printer, since a value left from an earlier message
  // would end the wait at once.
  data::save_point_done_a(rdram) = 0;
  call::msg_open_printer(rdram, kMessageSavePointFirstUse, data::save_point_done_a.address);
  // Set as soon as the message opens, not when it has been read.
  call::save_flag_set(rdram, kSavePointFirstUseFlag);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1204, entity_save_point_show_first_message)

void entity_save_point_await_message(guest::Rdram rdram, Entity entity) {
  if (data::save_point_done_a(rdram) != 0)
    call::run_entity_commandlist(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1270, entity_save_point_await_message)

void entity_save_point_open_prompt(guest::Rdram rdram, Entity) {
  data::save_point_done_a(rdram) = 0;
  data::save_point_done_b(rdram) = 0;
  data::save_point_question_printer(rdram) =
      call::msg_open_printer(rdram, kMessageSaveQuestion, data::save_point_done_b.address);
  data::save_point_choice_printer(rdram) =
      call::msg_open_printer(rdram, kMessageYesNo, data::save_point_done_a.address);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1298, entity_save_point_open_prompt)

void entity_save_point_await_prompt(guest::Rdram rdram, Entity entity) {
  if (data::save_point_done_b(rdram) != 0)
    call::run_entity_commandlist(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E1328, entity_save_point_await_prompt)

void entity_save_point_handle_choice(guest::Rdram rdram, Entity entity) {
  if (data::save_point_done_a(rdram) == 0)
    return;
  // Option 1 switches to the decline list, and any other option lets the current list go on. The
  // question's printer has its flag cleared in both cases.
  if (MessagePrinter(rdram, data::save_point_choice_printer(rdram)).selected_option() == 1)
    call::entity_start_commandlist(rdram, entity, data::kSavePointDeclineList);
  else
    call::run_entity_commandlist(rdram, entity);
  call::msg_printer_clear_flag_40(rdram, data::save_point_question_printer(rdram));
}
GUEST_FUNCTION(guest::kSection5, 0x802E1350, entity_save_point_handle_choice)

void entity_save_point_show_saved(guest::Rdram rdram, Entity) {
  // Puts the new text into the question's printer instead of opening another one.
  call::msg_printer_set_message(rdram, kMessageSaved, data::save_point_question_printer(rdram));
  call::sound_start(rdram, kSoundSaved);
}
GUEST_FUNCTION(guest::kSection5, 0x802E12F8, entity_save_point_show_saved)

void entity_save_point_save_game(guest::Rdram rdram, Entity) {
  const GameStatusRecord status = game_status(rdram);
  const PlayerRecord player = player_record_ptr(rdram);
  // The position is cut toward zero and kept as the low 16 bits, so -12.7 becomes -12, stored as
  // 0xFFF4. It has to be in the status record before write_game_save runs.
  status.saved_halfword(0) = static_cast<uint16_t>(guest::trunc_w(player.pos_x().get()));
  status.saved_halfword(1) = static_cast<uint16_t>(guest::trunc_w(player.pos_y().get()));
  status.saved_halfword(2) = static_cast<uint16_t>(guest::trunc_w(player.pos_z().get()));
  call::write_game_save(rdram, status.save_slot());
}
GUEST_FUNCTION(guest::kSection5, 0x802E11A0, entity_save_point_save_game)

int32_t entity_is_bumped_from_below(guest::Rdram rdram, Entity entity) {
  // The contact bit alone is not enough: the player's jumping flag must be set in the same call,
  // otherwise the result is 0.
  return (entity.contact_set() & kEntityContactShellToss) != 0 &&
                 (player_record(rdram).flags() & PlayerRecord::kJumping) != 0
             ? 1
             : 0;
}
GUEST_FUNCTION(guest::kSection5, 0x802E0DB0, entity_is_bumped_from_below)

void shadow_init_scale_tenth(guest::Rdram, Shadow shadow) { shadow.scale().set(0.1f, 0.1f, 0.1f); }
GUEST_FUNCTION(guest::kSection5, 0x802E0D90, shadow_init_scale_tenth)

}  // namespace game
