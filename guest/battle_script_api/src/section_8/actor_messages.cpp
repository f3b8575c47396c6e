/*
 * Shows battle messages over a speaking actor and holds the script until the message pauses or
 * ends. The first call of ShowMessageAtActor or ContinueMessageAtActor stores the speaker in
 * shared battle data, and this and every later call then run one common step that moves the box,
 * picks the animation and tests for the end. Because the printer is kept in that shared data, a
 * message must have been opened before it can be continued or given a choice. The status bar is
 * suspended at the start and resumed when the step finishes.
 */
#include "battle_script_api/actor_messages.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/message_printer.h"
#include "guest/frame.h"

namespace game {

namespace actor_messages {

constexpr int32_t kBattleCamera = 1;

// Moves the open message's box to the screen point over the speaking actor.
void follow_actor(guest::Rdram rdram) {
  // The address comes from shared data and is not tested here; the callers return before this
  // point when it is zero.
  const BattleActor actor(rdram, data::btl_message_actor(rdram));
  // Half the height is a shift of the integer size, so a height of 25 gives 12 and not 12.5.
  const float height =
      static_cast<float>((actor.flags() & BattleActor::kHalfHeightAnchors) != 0 ? actor.size_y() >> 1 : actor.size_y());
  const float x = actor.position().x() + static_cast<float>(actor.draw_offset(0));
  const float y = (actor.position().y() + static_cast<float>(actor.draw_offset(1))) + height;
  const float z = actor.position().z() + static_cast<float>(actor.draw_offset(2));
  // The projection writes its results through guest addresses, so it needs guest memory for three
  // words. Only the first two, screen x and y, are used afterwards.
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, kBattleCamera, x, y, z, screen, screen + 4, screen + 8);
  call::msg_printer_set_origin(rdram, data::btl_message_printer(rdram), guest::load<int32_t>(rdram, screen),
                               guest::load<int32_t>(rdram, screen + 4));
}

// Takes four arguments in order: actor, part, talking animation, idle animation. The addresses are
// stored even when they are zero, which replaces the previous speaker; the callers test the actor
// afterwards.
void remember_speaker(guest::Rdram rdram, BattleScriptArgs& args, BattleActor& actor) {
  actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  data::btl_message_talk_anim(rdram) = args.next_int();
  data::btl_message_idle_anim(rdram) = args.next_int();
  data::btl_message_actor(rdram) = actor.address();
  data::btl_message_part(rdram) = part.address();
}

void animate_speaker(guest::Rdram rdram, int32_t anim) {
  const ActorPartRecord part(rdram, data::btl_message_part(rdram));
  // A negative animation id leaves the part as it is, so a script can pass -1 to suppress a
  // change.
  if (anim >= 0 && part)
    call::change_part_anim(rdram, data::btl_message_actor(rdram), part, anim);
}

// The frame's step of a message at an actor, shared by its opening and its continuation.
int32_t step(guest::Rdram rdram, ScriptInstance script) {
  // A non-zero word holds the script before the box moves or any end is tested. Both openers set
  // it to 0.
  if (script.scratch(0) != 0)
    return kScriptBlocked;
  follow_actor(rdram);
  const MessagePrinter printer(rdram, data::btl_message_printer(rdram));
  // A held message ends the call but not the message: the printer and kActorMessageOpen stay as
  // they are, so ContinueMessageAtActor can go on from here.
  if ((printer.flags() & MessagePrinter::kHeld) != 0) {
    call::status_bar_resume(rdram);
    return kScriptDone;
  }
  animate_speaker(rdram, (printer.flags() & MessagePrinter::kTyping) != 0 ? data::btl_message_talk_anim(rdram)
                                                                          : data::btl_message_idle_anim(rdram));
  // The printer was given the address of this word when it was opened. Only this ending clears
  // kActorMessageOpen.
  if (data::btl_message_done(rdram) == 1) {
    call::status_bar_resume(rdram);
    data::game_flags(rdram) = data::game_flags(rdram) & ~kActorMessageOpen;
    return kScriptDone;
  }
  return kScriptBlocked;
}

}  // namespace actor_messages

// A message naming no actor has nowhere to stand: the call is ignored.
int32_t ShowMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    BattleScriptArgs args(script);
    const int32_t message = args.next_int();
    BattleActor actor(rdram, 0);
    actor_messages::remember_speaker(rdram, args, actor);
    if (!actor)
      return kScriptDone;
    // Must be cleared before the printer opens, or a 1 left by the previous message would end this
    // one in its first step.
    data::btl_message_done(rdram) = 0;
    data::btl_message_printer(rdram) = call::msg_open_printer(rdram, message, data::btl_message_done.address);
    actor_messages::follow_actor(rdram);
    script.scratch(0) = 0;
    data::game_flags(rdram) = data::game_flags(rdram) | kActorMessageOpen;
    actor_messages::animate_speaker(rdram, data::btl_message_talk_anim(rdram));
    call::status_bar_suspend(rdram);
  } else if (data::btl_message_actor(rdram) == 0) {
    return kScriptDone;
  }
  return actor_messages::step(rdram, script);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80252F30, ShowMessageAtActor)

int32_t ContinueMessageAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    BattleScriptArgs args(script);
    BattleActor actor(rdram, 0);
    actor_messages::remember_speaker(rdram, args, actor);
    if (!actor)
      return kScriptDone;
    // Reuses the printer opened earlier. The done word and kActorMessageOpen are left alone, since
    // the same message is still running.
    call::msg_printer_clear_flag_40(rdram, data::btl_message_printer(rdram));
    script.scratch(0) = 0;
    call::status_bar_suspend(rdram);
  } else if (data::btl_message_actor(rdram) == 0) {
    return kScriptDone;
  }
  return actor_messages::step(rdram, script);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802532D0, ContinueMessageAtActor)

int32_t AskChoiceInMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t message = args.next_int();
    // This scratch word is the choice's own done word, separate from btl_message_done, so
    // finishing the choice does not end the message it belongs to.
    script.scratch(1) = 0;
    data::btl_choice_printer(rdram) = call::msg_open_printer(rdram, message, script.scratch(1).address());
  }
  if (script.scratch(1) != 1)
    return kScriptBlocked;
  const uint8_t option = MessagePrinter(rdram, data::btl_choice_printer(rdram)).selected_option();
  // The choice is copied to the speaker's message printer as well as to the script's local word 0,
  // so both see the same option.
  MessagePrinter(rdram, data::btl_message_printer(rdram)).selected_option() = option;
  script.localWords(0) = option;
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80253538, AskChoiceInMessage)

int32_t SetStatusBarUpdating(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_int() == 0)
    call::status_bar_suspend(rdram);
  else
    call::status_bar_resume(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802535B4, SetStatusBarUpdating)

}  // namespace game
