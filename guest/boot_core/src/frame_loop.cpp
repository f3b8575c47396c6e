/*
 * Runs the game's frame: steps the game systems, then builds and submits the display lists. In
 * normal running every second callback performs a step and, if the graphics queue has room, a
 * set-up list followed by a main list. After a reset request the same callback stops stepping and
 * plays a transition over the last shown picture instead. Lists are built in one of two pools
 * chosen by an index in guest memory; begin_frame and draw_frame share a pool, and the flip comes
 * at the end of drawing, so that order must hold.
 */
#include "boot_core/frame_loop.h"

#include <algorithm>

#include "boot_core/boot.h"
#include "boot_core/crash_screen.h"
#include "boot_core/frame_setup.h"
#include "boot_core/graphics.h"
#include "boot_core/random.h"
#include "boot_core/stage_fx.h"
#include "boot_core/world_render.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

// The game systems' per-step updates, in their fixed order (through the lookup: they
// belong to other systems, most of them in the code copied in at start-up).
constexpr guest::Step kSystemUpdates[] = {
    guest::step<call::models_clear_frame_transform_flags>,
    guest::step<call::npc_list_idle_pass>,
    guest::step<call::render_hooks_update_all>,
    guest::step<call::update_triggers>,
    guest::step<call::update_scripts_frame>,
    guest::step<call::update_messages>,
    guest::step<call::hud_elements_step>,
    guest::step<call::step_game_mode_slots>,
    guest::step<call::entities_step_all>,
    guest::step<call::screen_overlays_frame_update>,
    guest::step<call::bgm_update_music_control>,
    guest::step<call::sound_seq2_update>,
    guest::step<call::sound_manager_update>,
    guest::step<call::windows_start_queued_updates>,
    guest::step<call::empty_frame_hook>,
};

guest::addr_t current_pool(guest::Rdram rdram) {
  return display_list_pool_address(data::display_list_pool_index(rdram));
}

// The index alternates between 0 and 1, so the next frame does not write over the lists just
// submitted from the other pool.
void flip_pool(guest::Rdram rdram) { data::display_list_pool_index(rdram) ^= 1; }

// A display-list command is eight bytes, so 0x100 bytes count as 32 commands.
uint32_t commands_since(guest::Rdram rdram, guest::addr_t start) {
  return (data::display_list_head(rdram) - start) / 8;
}

// The game's check that a list stayed inside its area: one that did not stops the
// frame thread for good, which no further frame ever shows; the stop says so first.
void check_list_size(guest::Rdram rdram, const char* list, guest::addr_t start, uint32_t limit) {
  if (const uint32_t commands = commands_since(rdram, start); commands >= limit)
    stop_guest_thread(rdram, "frame", "the %s list holds %u commands, %u or more", list, commands, limit);
}

// Closes a list with a full sync and the end, and submits it.
void close_and_submit(guest::Rdram rdram, guest::addr_t start, uint32_t flags) {
  // Both closing commands are appended before the length is taken, so they are part of the
  // submitted task.
  gfx_append(rdram, gbi::full_sync());
  gfx_append(rdram, gbi::end_list());
  call::gfx_submit_task(rdram, start, (data::display_list_head(rdram) - start) & ~7u, 0, flags);
}

}  // namespace

void frame_callback(guest::Rdram rdram, int32_t tasks_in_flight) {
  // State 0 is normal running, 1 a requested freeze and 2 a running transition. Nothing here
  // returns it to 0.
  if (data::frame_freeze_state(rdram) != 0) {
    if (data::frame_freeze_state(rdram) == 1) {
      call::gfx_wait_idle(rdram);
      // The switch waits until no task is in flight. Until then the state stays 1 and each
      // callback returns without stepping or drawing.
      if (tasks_in_flight == 0) {
        const uint32_t shown = call::osViGetCurrentFramebuffer_recomp(rdram);
        // All three buffer entries get the picture now on screen, so cycling through the list
        // keeps returning the same buffer.
        for (uint32_t i = 0; i < 3; ++i)
          guest::store<uint32_t>(rdram, data::kFrozenFrameBufferList + 4 * i, shown);
        data::frozen_frame_buffer(rdram) = shown;
        call::gfx_set_frame_buffers(rdram, data::kFrozenFrameBufferList, 3);
        call::osViSwapBuffer_recomp(rdram, shown);
        // The next test sees this value at once, so the first transition frame is drawn in this
        // same call.
        data::frame_freeze_state(rdram) = 2;
      }
    }
    if (data::frame_freeze_state(rdram) == 2)
      call::draw_frozen_frame_transition(rdram);
    return;
  }
  // The old phase decides: 0 is changed to 1 and returns, 1 is changed back to 0 and runs the
  // step.
  const uint16_t phase = data::frame_step_phase(rdram);
  data::frame_step_phase(rdram) = phase ^ 1;
  if (phase != 1)
    return;
  // Through the lookup, so that a hook on the step sees every call.
  call::frame_step(rdram);
  // With three or more tasks in flight drawing is skipped, but the step above has already run, so
  // game time does not depend on the graphics load.
  if (tasks_in_flight < 3) {
    call::begin_frame(rdram);
    call::draw_frame(rdram);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002605C, frame_callback)

void reset_callback(guest::Rdram rdram) {
  // Just raises the request; frame_callback does the freezing on its later calls.
  data::frame_freeze_state(rdram) = 1;
  call::si_post_reset_request(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002670C, reset_callback)

void frame_step(guest::Rdram rdram) {
  call::update_controller_input(rdram);
  game_status(rdram).step_counter() += 1;
  // The time is a count the guest adds to and caps as unsigned: a start of 0x7FFFFFFE or more
  // is past the cap, never a negative number below it.
  const guest::Field<int32_t> play_time = player_stats(rdram).play_time();
  // A step happens on every second callback, and the count rises by two for it.
  const uint32_t time = static_cast<uint32_t>(play_time.get()) + 2u;
  play_time = static_cast<int32_t>(std::min(time, kPlayTimeLimit));
  call::update_input_idle_timer(rdram);

  // With reload R the systems run on every R-th step (every step for 0 or 1).
  if (const int8_t countdown = data::step_skip_countdown(rdram); countdown != 0) {
    const int8_t next = static_cast<int8_t>(countdown - 1);
    data::step_skip_countdown(rdram) = next;
    // Input, the step counter and play time have already advanced on a skipped step, but the
    // systems, the restart fade, the freeze history and the random draw below are all left out. A
    // countdown of 3 skips two steps and runs on the third.
    if (next != 0)
      return;
    data::step_skip_countdown(rdram) = data::step_skip_reload(rdram);
  }

  for (const guest::Step update : kSystemUpdates)
    update(rdram);

  if ((data::game_flags(rdram) & kFlagFadeToRestart) != 0) {
    // Phase 0 darkens by 10 a step: from 0 the level reaches 250 after 25 steps and is capped at
    // 255 on the 26th. The 27th step sees 255 and enters phase 1 with a countdown of 3.
    if (data::restart_fade_phase(rdram) == 0) {
      data::game_flags(rdram) |= 0x200;
      call::player_begin_input_lock(rdram);
      if (data::restart_fade_level(rdram) == 255) {
        data::restart_fade_phase(rdram) = 1;
        data::restart_fade_countdown(rdram) = 3;
      } else {
        const int16_t level = static_cast<int16_t>(data::restart_fade_level(rdram) + 10);
        data::restart_fade_level(rdram) = level >= 256 ? int16_t{255} : level;
      }
    } else if (data::restart_fade_phase(rdram) == 1) {
      // From here draw_frame leaves early. The third step of this phase brings the countdown to 0,
      // stops the looping sounds, switches to mode 0 and ends the fade.
      data::game_flags(rdram) |= kFlagDrawNothing;
      data::restart_fade_countdown(rdram) -= 1;
      if (data::restart_fade_countdown(rdram) == 0) {
        call::sound_loops_stop_all(rdram);
        call::switch_game_mode(rdram, 0);
        data::game_flags(rdram) &= ~kFlagFadeToRestart;
      }
    }
  } else {
    // Without a pending restart both values are held at zero, so the next fade starts from the
    // beginning.
    data::restart_fade_level(rdram) = 0;
    data::restart_fade_phase(rdram) = 0;
  }

  // The freeze bits of this step, kept for the next.
  const uint32_t flags = data::game_flags(rdram);
  // The old history is cleared before the current freeze bits are copied four places up; otherwise
  // a bit once set would stay in the history.
  data::game_flags(rdram) = (flags & ~kFlagsTimeFreezeHistory) | ((flags & kFlagsTimeFreeze) << 4);
  // The result is dropped; the call matters only for its effect on the generator.
  call::random_number(rdram, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80026740, frame_step)

void begin_frame(guest::Rdram rdram) {
  const guest::addr_t pool = current_pool(rdram);
  data::display_list_pool(rdram) = pool;
  const guest::addr_t start = pool + kPoolSetupList;
  // The head must point into this pool before anything is appended, since the append calls write
  // at the head.
  data::display_list_head(rdram) = start;
  call::gfx_append_base_lists(rdram);
  call::gfx_append_frame_setup(rdram);
  gfx_append(rdram, gbi::full_sync());
  gfx_append(rdram, gbi::end_list());
  // The check comes before the submission, so a list that outgrew its area is not handed to the
  // graphics task.
  check_list_size(rdram, "set-up", start, kSetupListLimit);
  call::gfx_submit_task(rdram, start, (data::display_list_head(rdram) - start) & ~7u, 0, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x800269EC, begin_frame)

void draw_frame(guest::Rdram rdram) {
  // One copy of the flags governs the whole frame, so a draw routine that changes them cannot make
  // a layer appear twice or drop out.
  const uint32_t flags = data::game_flags(rdram);
  data::matrix_slot_count(rdram) = 0;
  const guest::addr_t pool = current_pool(rdram);
  const guest::addr_t start = pool + kPoolMainList;
  data::display_list_head(rdram) = start;
  if ((flags & kFlagDrawNothing) != 0) {
    // The set-up list was already submitted from this pool, so the pool is flipped even though no
    // main list follows.
    flip_pool(rdram);
    return;
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad | gbi::kMatrixNoPush, data::kMainListMatrix));  // model-view
  call::sprites_frame_update(rdram);
  if ((flags & kFlagSkipWorldRender) == 0)
    call::render_cameras(rdram, 0);
  call::draw_field_icons(rdram);
  call::visit_scripts_draw(rdram);
  call::screen_overlay_draw_back(rdram);
  call::render_hooks_draw_back_ui(rdram);
  call::hud_elements_draw_back(rdram);
  call::draw_effects_ui(rdram);
  call::draw_game_mode_slots(rdram);
  if ((flags & kFlagWindowsLate) == 0)
    call::windows_draw_all(rdram);
  // The second camera pass has one more condition than the first: the game status must not be
  // frozen.
  if ((flags & kFlagSkipWorldRender) == 0 && game_status(rdram).freeze_state() == 0)
    call::render_cameras(rdram, 1);
  // The two flags choose one of three places for messages: below the front layers, above them, or
  // after the stage effects. If both are set, the equality test further down fails and the last
  // place wins.
  const uint32_t messages = flags & (kFlagMessagesLast | kFlagMessagesAfterFront);
  if (messages == 0)
    call::msg_draw_all_printers(rdram);
  call::render_hooks_draw_front_ui(rdram);
  call::hud_elements_draw_front(rdram);
  call::screen_overlay_draw_front(rdram);
  if (messages == kFlagMessagesAfterFront)
    call::msg_draw_all_printers(rdram);
  call::stage_fx_draw(rdram);
  if ((flags & kFlagMessagesLast) != 0)
    call::msg_draw_all_printers(rdram);
  if ((flags & kFlagWindowsLate) != 0)
    call::windows_draw_all(rdram);
  call::draw_game_mode_slots_ui(rdram);
  // Drawn after the other layers, so the fade covers them too.
  if ((flags & kFlagFadeToRestart) != 0 &&
      (data::restart_fade_phase(rdram) == 0 || data::restart_fade_phase(rdram) == 1))
    call::_render_transition_stencil(rdram, 7, static_cast<float>(data::restart_fade_level(rdram)), 0);
  check_list_size(rdram, "main", start, kMainListLimit);
  close_and_submit(rdram, start, kSubmitFrameEnd);
  flip_pool(rdram);
  // Keeps the crash screen aimed at the buffer of this frame, so a later fault report is written
  // over the most recent picture.
  call::crash_screen_set_frame_buffer(rdram, data::drawn_frame_buffer(rdram), 320, 240);
}
GUEST_FUNCTION(guest::kMainSection, 0x80026B08, draw_frame)

void draw_frozen_frame_transition(guest::Rdram rdram) {
  data::matrix_slot_count(rdram) = 0;
  const guest::addr_t pool = current_pool(rdram);
  const guest::addr_t start = pool + kPoolMainList;
  data::display_list_head(rdram) = start;
  // begin_frame does not run during a freeze, so this list carries the base set-up itself.
  call::gfx_append_base_lists(rdram);
  using gbi::TexelFormat;
  using gbi::TexelSize;
  // The mask is 64 x 8 8-bit intensities, loaded as such and read as 4-bit ones.
  const gbi::Command fixed[] = {
      gbi::set_depth_image(gfx_physical(data::depth_buffer(rdram))),
      frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::frozen_frame_buffer(rdram))),
      kFullScreenScissor,
      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_texture_perspective(false),
      gbi::set_texture_lut(gbi::TlutType::None),
      gbi::set_render_mode(0x0F0A4000),
      gbi::set_texture_filter(gbi::TextureFilter::Point),
      gbi::set_combine(0xFFFFFFFFFFF3F9),
      gbi::set_other_mode_l(gbi::kAlphaCompare, 1),  // against the blend colour's alpha
      gbi::set_blend_color(0x0000007F),
      gbi::set_texture_image(TexelFormat::I, TexelSize::Bits8, 64, data::kTransitionMask),
      gbi::set_tile({TexelFormat::I, TexelSize::Bits8, 8, 0, 7}),
      gbi::load_sync(),
      gbi::load_tile({7, 0, 0, 0x0FE, 0x01C}),
      gbi::pipe_sync(),
      gbi::set_tile({TexelFormat::I, TexelSize::Bits4, 8, 0, 0}),
      gbi::set_tile_size({0, 0, 0, 0x1FC, 0x01C}),
  };
  gfx_append(rdram, fixed);

  // 40 x 30 cells of 8 x 8 pixels, symmetric about the screen's centre; each is drawn
  // on 16 consecutive frames with its phase falling from 15 to 0.
  const int32_t counter = data::transition_counter(rdram);
  // Corners are converted to quarter pixels, texture coordinates to 1/32 texel and steps to
  // 1/1024, so a step of -1 becomes -1024 and reads the texture backwards.
  const auto rectangle = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, int32_t t, int32_t dsdx,
                             int32_t dtdy) {
    const auto q = [](int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v * 4) & 0xFFF); };
    const auto fixed_point = [](int32_t v, int32_t one) {
      return static_cast<int16_t>(static_cast<uint32_t>(v * one));
    };
    gfx_append(rdram, gbi::texture_rectangle(
                          {0, q(x0), q(y0), q(x1), q(y1)},
                          {fixed_point(s, 32), fixed_point(t, 32), fixed_point(dsdx, 1024), fixed_point(dtdy, 1024)}));
  };
  // The loops cover one quadrant of 20 x 15 cells; the four rectangles below mirror it to the
  // others.
  for (int32_t c = 0; c < 20; ++c) {
    for (int32_t r = 0; r < 15; ++r) {
      // The phase makes a wave from the corners to the centre. The corner cell c = 19, r = 0 is
      // drawn for counters 0 to 15, and the innermost, c = 0, r = 14, for 16 to 31. From 32 on no
      // cell is drawn.
      const int32_t k = 15 + (r - c + 19) / 2 - counter;
      if (k < 0 || k > 15)
        continue;
      rectangle(160 + 8 * c, 8 * r, 168 + 8 * c, 8 * r + 8, 8 * k, 0, 1, 1);
      rectangle(160 + 8 * c, 232 - 8 * r, 168 + 8 * c, 240 - 8 * r, 8 * k, 7, 1, -1);
      // Mirrored cells start at the far texel, 8k + 7 or row 7, and step backwards, so the pattern
      // itself is reflected and not just its position.
      rectangle(152 - 8 * c, 8 * r, 160 - 8 * c, 8 * r + 8, 8 * k + 7, 0, -1, 1);
      rectangle(152 - 8 * c, 232 - 8 * r, 160 - 8 * c, 240 - 8 * r, 8 * k + 7, 7, -1, -1);
    }
  }
  // The counter advances once per transition frame drawn, which makes it the animation's clock.
  data::transition_counter(rdram) += 1;
  close_and_submit(rdram, start, kSubmitTransition);
  flip_pool(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80026164, draw_frozen_frame_transition)

void empty_frame_hook(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8002BA78, empty_frame_hook)

}  // namespace game
