// The partner command machine: once a frame it copies the partner's controller into the
// action record, takes a new command from the request word and carries the command out,
// one step a frame, over as many frames as the partner's scripts take.

#include <iterator>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"

namespace game {

namespace {

constexpr int32_t kSoundPutAway = 13;
// Only the full swap plays this; command_bring_out starts the take-out script without it.
constexpr int32_t kSoundTakeOut = 14;

void copy_partner_inputs(guest::Rdram rdram) {
  const PartnerActionRecord action = partner_action(rdram);
  // The early return skips the controller only; inject_press still runs afterwards, so a press
  // asked for by the player code gets through a lock.
  if (action.lock_count() != 0) {
    action.stick_x() = 0;
    action.stick_y() = 0;
    action.held_buttons() = 0;
    action.pressed_buttons() = 0;
    action.repeat_buttons() = 0;
    return;
  }
  const GameStatusRecord status = game_status(rdram);
  // Only four controllers exist; any other number reads the player's own.
  const int32_t controller = status.partner_controller() < 4 ? status.partner_controller() : 0;
  action.stick_x() = status.stick_x(controller);
  action.stick_y() = status.stick_y(controller);
  action.held_buttons() = status.buttons_held(controller);
  action.pressed_buttons() = status.buttons_pressed(controller);
  action.repeat_buttons() = status.buttons_repeat(controller);
}

// The player code asks for a press on the partner's behalf through its flag 0x4.
void inject_press(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & 0x4) == 0)
    return;
  // Clearing 0x4 makes one request give one press; 0x40000000 is set in its place.
  player.flags2() = (player.flags2() & ~0x4u) | 0x40000000u;
  // Added to the real presses, and only after copy_partner_inputs, which would overwrite it.
  partner_action(rdram).pressed_buttons() |= 0x4004;
}

// Keeps the two records of the partner equal: the manager's own word, and the player's stats, from
// which partner_room_init restores the partner in the next room.
void set_partner_number(guest::Rdram rdram, int32_t partner) {
  data::partner_current(rdram) = partner;
  player_stats(rdram).current_partner() = static_cast<uint8_t>(partner);
}

void swap_in_requested(guest::Rdram rdram) {
  // The number must be set first, because partner_load_and_create picks the descriptor by the
  // current partner.
  set_partner_number(rdram, data::partner_requested(rdram));
  call::partner_load_and_create(rdram);
}

void place_at_saved_position(guest::Rdram rdram) {
  // A newly created NPC is at height -1000 with scale 0; this moves it into the room and makes it
  // visible.
  const NpcRecord npc(rdram, data::partner_npc(rdram));
  const Vec3f saved = partner_saved_pos(rdram);
  npc.pos().set(saved.x(), saved.y(), saved.z());
  npc.vertical_speed() = 0.0f;
  npc.scale().set(1.0f, 1.0f, 1.0f);
}

// Unlike the battle callbacks, init is called without a test for 0, so the descriptor must supply
// one.
void call_init(guest::Rdram rdram) { call_partner_slot<void>(rdram, current_partner_descriptor(rdram).init()); }

void start_update_script(guest::Rdram rdram) {
  start_partner_script(rdram, current_partner_descriptor(rdram).update_script());
}

// Done, not idle: command_done runs on the next pass, and only then is the change-pending flag
// cleared.
void finish_command(guest::Rdram rdram) { data::partner_command(rdram) = kPartnerCommandDone; }

// The commands, each one frame of its steps (the command's step word counts them).
using PartnerStep = guest::Field<int32_t>;

void command_done(guest::Rdram rdram, PartnerStep) {
  data::partner_command(rdram) = kPartnerCommandIdle;
  data::partner_change_pending(rdram) = 0;
  // The swap mode outlives the command; it is cleared when a later command other than done or
  // use-ability runs.
  if (data::partner_entry_mode(rdram) != kEntrySwap)
    data::partner_entry_mode(rdram) = 0;
}

void command_swap_quick(guest::Rdram rdram, PartnerStep step) {
  data::partner_entry_mode(rdram) = kEntrySwap;
  if (step == 0) {
    stop_partner_script(rdram);
    // The step is a guest field, so this assignment changes the stored step word and the test
    // below sees it. The first pass goes from 0 to 1 to 3, and the second starts the update
    // script.
    step = 1;
  }
  if (step == 1) {
    // The old NPC is deleted before the new one is made, as creation overwrites the stored index
    // that the deletion uses.
    call::partner_delete_npc(rdram);
    swap_in_requested(rdram);
    place_at_saved_position(rdram);
    call_init(rdram);
    step += 2;
  } else if (step == 2) {
    step = 3;
  } else if (step == 3) {
    start_update_script(rdram);
    finish_command(rdram);
  }
}

void command_swap(guest::Rdram rdram, PartnerStep step) {
  data::partner_entry_mode(rdram) = kEntrySwap;
  if (step == 0) {
    // The input lock is held through all steps of the swap and released only in step 3.
    call::player_begin_input_lock(rdram);
    call::sound_start(rdram, kSoundPutAway);
    stop_partner_script(rdram);
    start_partner_script(rdram, current_partner_descriptor(rdram).put_away_script());
    step = 1;
    call::set_time_freeze_mode(rdram, 1);
  } else if (step == 1) {
    // The old partner's script has to end before the swap goes on, since loading the new partner
    // copies its overlay over the old one.
    if (partner_script_alive(rdram))
      return;
    call::set_time_freeze_mode(rdram, 0);
    call::partner_delete_npc(rdram);
    swap_in_requested(rdram);
    call::sound_start(rdram, kSoundTakeOut);
    call_init(rdram);
    // Falls through to the test below, so the take-out script starts in the same pass as the new
    // partner's creation.
    step = 2;
  }
  if (step == 2) {
    start_partner_script(rdram, current_partner_descriptor(rdram).take_out_script());
    step += 1;
    call::set_time_freeze_mode(rdram, 1);
  } else if (step == 3 && !partner_script_alive(rdram)) {
    start_update_script(rdram);
    finish_command(rdram);
    call::player_end_input_lock(rdram);
    call::set_time_freeze_mode(rdram, 0);
  }
}

void command_put_away(guest::Rdram rdram, PartnerStep step) {
  if (step == 0) {
    call::player_begin_input_lock(rdram);
    call::sound_start(rdram, kSoundPutAway);
    stop_partner_script(rdram);
    start_partner_script(rdram, current_partner_descriptor(rdram).put_away_script());
    step = 1;
  } else if (step == 1 && !partner_script_alive(rdram)) {
    call::partner_delete_npc(rdram);
    finish_command(rdram);
    // For a put-away from request_change the requested number is 0, which records that no partner
    // is out.
    set_partner_number(rdram, data::partner_requested(rdram));
    call::player_end_input_lock(rdram);
  }
}

void command_put_away_quick(guest::Rdram rdram, PartnerStep step) {
  // With no script to wait for, everything fits in one pass and no input lock is needed.
  if (step == 0) {
    stop_partner_script(rdram);
    call::partner_delete_npc(rdram);
    finish_command(rdram);
    set_partner_number(rdram, data::partner_requested(rdram));
  }
}

void command_bring_out(guest::Rdram rdram, PartnerStep step) {
  if (step == 0) {
    call::player_begin_input_lock(rdram);
    swap_in_requested(rdram);
    call_init(rdram);
    // Runs on into step 1 in the same pass; step 2 then waits for the take-out script.
    step = 1;
  }
  if (step == 1) {
    start_partner_script(rdram, current_partner_descriptor(rdram).take_out_script());
    step = 2;
  } else if (step == 2 && !partner_script_alive(rdram)) {
    start_update_script(rdram);
    finish_command(rdram);
    call::player_end_input_lock(rdram);
  }
}

void command_bring_out_quick(guest::Rdram rdram, PartnerStep step) {
  data::partner_entry_mode(rdram) = kEntryQuick;
  if (step == 0) {
    call::player_begin_input_lock(rdram);
    swap_in_requested(rdram);
    place_at_saved_position(rdram);
    call_init(rdram);
    step = 1;
  } else if (step == 1) {
    start_update_script(rdram);
    // No take-out script runs in the quick form, so the partner's land animation is set directly.
    NpcRecord(rdram, data::partner_npc(rdram)).animation() =
        partner_anim_table(rdram, data::partner_current(rdram)).land();
    finish_command(rdram);
    call::player_end_input_lock(rdram);
  }
}

void command_use_ability(guest::Rdram rdram, PartnerStep step) {
  if (step == 0) {
    // The partner has one script at a time: the update script gives way to the ability's and is
    // started afresh when that ends.
    stop_partner_script(rdram);
    start_partner_script(rdram, current_partner_descriptor(rdram).use_ability_script());
    step = 1;
  } else if (step == 1 && !partner_script_alive(rdram)) {
    start_update_script(rdram);
    finish_command(rdram);
  }
}

void command_room_entry(guest::Rdram rdram, PartnerStep step) {
  data::partner_entry_mode(rdram) = kEntryRoom;
  if (step == 0) {
    call::player_begin_input_lock(rdram);
    call_init(rdram);
    // From 0 straight to 2. partner_room_init calls the machine itself, so step 0 runs during room
    // set-up and step 2 on the next pass.
    step += 2;
  } else if (step == 1) {
    step = 2;
  } else if (step == 2) {
    // An ability carried over from the last room keeps its own script and position.
    if (partner_action(rdram).partner_ability_active() != 1) {
      const PlayerRecord player = player_record(rdram);
      // The position saved by partner_room_init is replaced with the player's position as of this
      // pass.
      partner_saved_pos(rdram).set(player.pos_x(), player.pos_y(), player.pos_z());
      start_update_script(rdram);
    }
    call::player_end_input_lock(rdram);
    finish_command(rdram);
  }
}

void command_silence(guest::Rdram rdram, PartnerStep step) {
  if (step == 0) {
    if (partner_script_alive(rdram))
      stop_partner_script(rdram);
    // The command is not finished: it stays in the command word at step 1 and does nothing until a
    // new request replaces it.
    step = 1;
  }
}

// The command of each command word; idle has none.
using PartnerCommand = void (*)(guest::Rdram, PartnerStep);
constexpr PartnerCommand kPartnerCommands[] = {
    nullptr,
    command_done,
    command_swap_quick,
    command_swap,
    command_put_away,
    command_put_away_quick,
    command_bring_out,
    command_bring_out_quick,
    command_use_ability,
    command_room_entry,
    command_silence,
};
// Checks the length only; the entries must also stand in the order of the command constants, as
// the command word is the index.
static_assert(std::size(kPartnerCommands) == kPartnerCommandSilence + 1);

// One frame of the command in progress; a word above the last command does nothing.
void run_command(guest::Rdram rdram) {
  // As unsigned, a negative word becomes large and fails the range test too.
  const auto command = static_cast<uint32_t>(data::partner_command(rdram).get());
  if (command < std::size(kPartnerCommands) && kPartnerCommands[command] != nullptr)
    kPartnerCommands[command](rdram, data::partner_command_step(rdram));
}

}  // namespace

void _use_partner_ability(guest::Rdram rdram) {
  copy_partner_inputs(rdram);
  inject_press(rdram);
  // A request replaces even a command in mid-course and starts at step 0. Clearing the word takes
  // it once; left set, it would restart the command on every pass.
  if (const int32_t request = data::partner_command_request(rdram); request != 0) {
    data::partner_command(rdram) = request;
    data::partner_command_step(rdram) = 0;
    data::partner_command_request(rdram) = 0;
  }
  // Done is left out so that command_done can still see the swap mode. The commands that use a
  // mode write it again in run_command.
  if (const int32_t command = data::partner_command(rdram); command >= 2 && command != kPartnerCommandUseAbility)
    data::partner_entry_mode(rdram) = 0;
  run_command(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA6CC, _use_partner_ability)

}  // namespace game
