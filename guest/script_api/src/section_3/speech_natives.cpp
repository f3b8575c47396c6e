/*
 * Script commands that show messages and choice lists, and animate, turn and follow the character
 * who speaks. An initial call reads the arguments and opens or changes a printer, and later calls
 * poll it until it pauses or finishes. The current message printer, its completion word and the
 * speech offsets are shared game data, so a later command can resume, replace or close a message
 * that an earlier one opened. What must last between calls of one command is kept in the script's
 * local and scratch words. The four speech natives differ only in the mode they pass to
 * _show_message.
 */
#include "script_api/speech_natives.h"

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/script_api.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/message_printer.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

constexpr uint32_t kGameFlag10 = 0x10;

// A position in screen coordinates, used to place message boxes.
struct ScreenPoint {
  int32_t x, y;
};

ScreenPoint project(guest::Rdram rdram, float x, float y, float z) {
  guest::Frame frame(rdram);
  // Room for three words written by the projection; the third is not used here.
  const guest::addr_t out = frame.bytes(12);
  call::project_to_screen(rdram, data::current_camera_id(rdram), x, y, z, out, out + 4, out + 8);
  return {guest::load<int32_t>(rdram, out), guest::load<int32_t>(rdram, out + 4)};
}

// Builds the handle from the stored address each time, so it follows whatever printer was opened
// last. The handle tests false when there is none.
MessagePrinter message_printer(guest::Rdram rdram) { return MessagePrinter(rdram, data::scriptMessagePrinter(rdram)); }

// Opens a printer for the message with the shared completion word and remembers it.
MessagePrinter open_message_printer(guest::Rdram rdram, int32_t message) {
  // The completion word must be zeroed before this call, as the callers do; otherwise an old 1
  // would make await_message report the new message as finished.
  data::scriptMessagePrinter(rdram) = call::msg_open_printer(rdram, message, data::scriptMessageDone.address);
  return message_printer(rdram);
}

void set_origin(guest::Rdram rdram, MessagePrinter printer, int32_t x, int32_t y) {
  // Opening can fail, so callers may pass a missing printer and nothing is placed.
  if (printer)
    call::msg_printer_set_origin(rdram, printer, x, y);
}

// The speaker's head on the screen; the speaker word is -2 for the player or an NPC.
ScreenPoint project_speaker(guest::Rdram rdram, int32_t speaker) {
  if (speaker == kSpeakerPlayer) {
    const PlayerRecord player = player_record(rdram);
    // The collision height is added to the position's y so that the point is at the top of the
    // player, not at the base.
    return project(rdram, player.pos_x(), player.pos_y() + static_cast<float>(player.collision_height().get()),
                   player.pos_z());
  }
  const NpcRecord npc(rdram, static_cast<guest::addr_t>(speaker));
  return project(rdram, npc.pos().x(), npc.pos().y() + npc.height(), npc.pos().z());
}

void set_speaker_anim(guest::Rdram rdram, int32_t speaker, int32_t animation) {
  // The player's animation word is written directly, while an NPC's animation goes through a call
  // that maps the number first.
  if (speaker == kSpeakerPlayer)
    player_record(rdram).anim_id() = static_cast<uint32_t>(animation);
  else
    call::npc_set_anim_mapped(rdram, NpcRecord(rdram, static_cast<guest::addr_t>(speaker)), animation);
}

// The yaw word a party turns: the player's heading or the NPC's yaw.
guest::Field<float> party_yaw(guest::Rdram rdram, int32_t party) {
  // Returns the field and not its value, so that callers can both read the yaw and assign to it in
  // place.
  if (party == kSpeakerPlayer)
    return player_record(rdram).facing_heading();
  return NpcRecord(rdram, static_cast<guest::addr_t>(party)).yaw();
}

// Returns x and z only, since turning takes place on the ground plane and height plays no part.
std::pair<float, float> party_ground_pos(guest::Rdram rdram, int32_t party) {
  if (party == kSpeakerPlayer) {
    const PlayerRecord player = player_record(rdram);
    return {player.pos_x(), player.pos_z()};
  }
  const NpcRecord npc(rdram, static_cast<guest::addr_t>(party));
  return {npc.pos().x(), npc.pos().z()};
}

// Turns an NPC speaker and the listener by the facing mode: A faces the listener, B the
// speaker from the listener.
enum class Face { kUnchanged, kA, kB };
// One facing mode: which of the two headings each party takes, with kUnchanged leaving its yaw
// alone.
struct FacingRow {
  Face speaker, listener;
};
// Indexed by mode. A points from speaker to listener and B the opposite way, so mode 0 turns them
// face to face, 1 has the listener look at a speaker who faces away, 2 is the reverse, 3 puts them
// back to back, and 4 turns the speaker alone.
constexpr FacingRow kFacingModes[] = {
    {Face::kA, Face::kB}, {Face::kB, Face::kB},         {Face::kA, Face::kA},
    {Face::kB, Face::kA}, {Face::kA, Face::kUnchanged},
};

void apply_facing(guest::Rdram rdram, int32_t speaker, int32_t listener, uint32_t mode) {
  // A mode past the table's end turns nobody, which gives scripts a way to ask for no turning.
  if (mode >= std::size(kFacingModes))
    return;
  const auto [sx, sz] = party_ground_pos(rdram, speaker);
  const auto [lx, lz] = party_ground_pos(rdram, listener);
  const float a = call::angle_to_point(rdram, sx, sz, lx, lz);
  // The opposite heading is wrapped back into one turn: 270 + 180 = 450 becomes 90.
  const float b = call::wrap_angle_360(rdram, a + 180.0f);
  const auto turn = [&](int32_t party, Face face) {
    if (face != Face::kUnchanged)
      party_yaw(rdram, party) = face == Face::kA ? a : b;
  };
  turn(speaker, kFacingModes[mode].speaker);
  turn(listener, kFacingModes[mode].listener);
}

// The wait shared by the message natives: 1 at once while the message pauses for the
// script, 1 once it is finished (after the caller's end work), else 0. A missing printer
// (no message, or none free) counts as finished.
template <class EndWork>
int32_t await_message(guest::Rdram rdram, EndWork end_work) {
  // The pause is tested first and skips the end work, so a speaker's animation and yaw are not put
  // back while the message is only held.
  const MessagePrinter printer = message_printer(rdram);
  if (printer && (printer.flags() & MessagePrinter::kHeld) != 0)
    return kScriptDone;
  if (printer && data::scriptMessageDone(rdram) != 1)
    return kScriptBlocked;
  // The printer may be missing here, so end work that uses it has to test it.
  end_work(printer);
  return kScriptDone;
}

int32_t await_message_keeping_option(guest::Rdram rdram, ScriptInstance script) {
  return await_message(rdram, [script](MessagePrinter printer) {
    // The chosen option is stored only when the message finishes; a pause leaves local word 0 as
    // it was.
    if (printer)
      script.localWords(0) = printer.selected_option().get();
  });
}

}  // namespace

// (speaker, talk animation, idle animation, flags, [x offset, y offset], then by mode:
// message; nothing; message; listener NPC, message).
int32_t _show_message(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t mode) {
  // State kept between calls: local word 12 is the speaker, 13 and 14 the talk and idle
  // animations, 15 the yaw; scratch 1 holds the flags and scratch 3 the animation to put back.
  if (isInitialCall) {
    data::scriptMessageDone(rdram) = 0;
    ScriptArgs args(script);
    const int32_t speaker_word = args.next_int();
    script.localWords(13) = args.next_int();
    script.localWords(14) = args.next_int();
    script.scratch(1) = static_cast<uint32_t>(args.next_int());
    data::speechOffsetX(rdram) = 0;
    data::speechOffsetY(rdram) = 0;
    // The offsets occupy argument places only when this flag is set. They have to be read before
    // the switch, or the message and listener would be taken from the wrong places.
    if ((script.scratch(1) & kSpeechOffsets) != 0) {
      data::speechOffsetX(rdram) = args.next_int();
      data::speechOffsetY(rdram) = args.next_int();
    }
    int32_t listener = kSpeakerPlayer;
    switch (mode) {
      case kSpeechResume:
        // Resuming reads no further argument and goes on with the printer that is already open.
        if (message_printer(rdram))
          call::msg_printer_clear_flag_40(rdram, message_printer(rdram));
        break;
      case kSpeechChange: {
        const int32_t message = args.next_int();
        if (message_printer(rdram))
          call::msg_printer_set_message(rdram, message, message_printer(rdram));
        break;
      }
      case kSpeechToNpc:
        // The listener comes before the message in the arguments, so it must be read first.
        listener = static_cast<int32_t>(next_script_npc(args, script).address());
        open_message_printer(rdram, args.next_int());
        break;
      default:
        open_message_printer(rdram, args.next_int());
        break;
    }
    int32_t speaker = kSpeakerPlayer;
    if (speaker_word == kSpeakerPlayer) {
      // The animation is saved before the talk animation replaces it further down.
      script.scratch(3) = player_record(rdram).anim_id();
    } else {
      const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, speaker_word));
      speaker = static_cast<int32_t>(npc.address());
      if (npc)
        script.scratch(3) = npc.animation();
    }
    // A speaker NPC that does not exist is left out of everything below: the message
    // still runs and is waited for.
    script.localWords(12) = speaker;
    if (speaker == 0)
      return await_message(rdram, [](MessagePrinter) {});
    // The yaw is saved before apply_facing changes it, and as a whole number: a yaw of 90.7 is put
    // back as 90.
    script.localWords(15) = guest::trunc_w(party_yaw(rdram, speaker).get());
    const ScreenPoint point = project_speaker(rdram, speaker);
    // The first placement happens whatever the flags say; kSpeechPlaceOnce only stops the repeated
    // placement on each call below.
    set_origin(rdram, message_printer(rdram), point.x + data::speechOffsetX(rdram),
               point.y + data::speechOffsetY(rdram));
    // Facing is applied only when an NPC speaks; a speaking player turns nobody. A listener that
    // was not found is skipped too.
    if (speaker != kSpeakerPlayer && listener != 0)
      apply_facing(rdram, speaker, listener, script.scratch(1) & kSpeechFacingMask);
  }
  // From here on the code runs on every call, the initial one included, and so takes its state
  // from the script's words.
  const int32_t speaker = script.localWords(12);
  if (speaker == 0)
    return await_message(rdram, [](MessagePrinter) {});
  const MessagePrinter printer = message_printer(rdram);
  const ScreenPoint point = project_speaker(rdram, speaker);
  const int32_t talk = script.localWords(13);
  // A talk animation of -1 leaves the speaker's animation alone. Otherwise it alternates, with
  // talk while text is being typed and idle while it is not.
  if (talk != -1 && printer)
    set_speaker_anim(rdram, speaker,
                     (printer.flags() & MessagePrinter::kTyping) != 0 ? talk : script.localWords(14).get());
  // Placing the box again on each call makes it follow the speaker and the camera.
  if ((script.scratch(1) & kSpeechPlaceOnce) == 0)
    set_origin(rdram, printer, point.x + data::speechOffsetX(rdram), point.y + data::speechOffsetY(rdram));
  return await_message(rdram, [&](MessagePrinter) {
    // Nothing was changed when talk is -1, so there is nothing to put back.
    if (talk != -1)
      set_speaker_anim(rdram, speaker, static_cast<int32_t>(script.scratch(3)));
    if ((script.scratch(1) & kSpeechRestoreYaw) != 0)
      party_yaw(rdram, speaker) = static_cast<float>(script.localWords(15).get());
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802D0320, _show_message)

int32_t OpenSpeech(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::_show_message(rdram, script, isInitialCall, kSpeechOpen);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D02B0, OpenSpeech)

int32_t ResumeSpeech(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::_show_message(rdram, script, isInitialCall, kSpeechResume);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D02CC, ResumeSpeech)

int32_t ChangeSpeechMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::_show_message(rdram, script, isInitialCall, kSpeechChange);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D02E8, ChangeSpeechMessage)

int32_t OpenSpeechToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::_show_message(rdram, script, isInitialCall, kSpeechToNpc);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0304, OpenSpeechToNpc)

// (message, x, y).
int32_t PrintMessageAtScreenPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t message = args.next_int();
    const int32_t x = args.next_int();
    const int32_t y = args.next_int();
    data::scriptMessageDone(rdram) = 0;
    // The completion word was zeroed just above, before the printer that uses it is opened.
    set_origin(rdram, open_message_printer(rdram, message), x, y);
  }
  return await_message_keeping_option(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0894, PrintMessageAtScreenPoint)

// (message, x, y, z): the box stands at the point's projection.
int32_t PrintMessageAtWorldPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t message = args.next_int();
    const auto x = static_cast<float>(args.next_int());
    const auto y = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    data::scriptMessageDone(rdram) = 0;
    const MessagePrinter printer = open_message_printer(rdram, message);
    // The point is projected only on the initial call, so the box stays put if the camera moves
    // afterwards.
    const ScreenPoint point = project(rdram, x, y, z);
    set_origin(rdram, printer, point.x, point.y);
  }
  return await_message_keeping_option(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D095C, PrintMessageAtWorldPoint)

int32_t ResumeMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The completion word is left as it stands. With no printer open the wait below ends at once.
  if (isInitialCall && message_printer(rdram))
    call::msg_printer_clear_flag_40(rdram, message_printer(rdram));
  return await_message_keeping_option(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0A98, ResumeMessage)

int32_t ReplaceOpenMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    const int32_t message = ScriptArgs(script).next_int();
    // The same printer goes on with the new message, so its place on the screen is not set again
    // here.
    if (message_printer(rdram))
      call::msg_printer_set_message(rdram, message, message_printer(rdram));
  }
  return await_message_keeping_option(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0AFC, ReplaceOpenMessage)

// (message): the choice printer's completion word is the script's scratch 1. The
// highlighted option goes to the question's printer and to local word 0 on every call.
int32_t OpenChoiceList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    // A completion word of its own keeps the choice apart from the question, whose printer uses
    // the shared word.
    script.scratch(1) = 0;
    data::scriptChoicePrinter(rdram) =
        call::msg_open_printer(rdram, ScriptArgs(script).next_int(), script.scratch(1).address());
  }
  const MessagePrinter choice(rdram, data::scriptChoicePrinter(rdram));
  // With no printer the command ends at once and local word 0 keeps its old value.
  if (!choice)
    return kScriptDone;
  const uint8_t option = choice.selected_option();
  if (message_printer(rdram))
    message_printer(rdram).selected_option() = option;
  script.localWords(0) = option;
  // The conditional applies to the whole test: the command is done when the list is held or its
  // completion word is 1, and is called again otherwise.
  return (choice.flags() & MessagePrinter::kHeld) != 0 || script.scratch(1) == 1 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0B6C, OpenChoiceList)

int32_t DismissChoiceList(guest::Rdram rdram, ScriptInstance, bool) {
  const MessagePrinter choice(rdram, data::scriptChoicePrinter(rdram));
  // Clears the flag and does not close the printer directly, nor does it wait for the list to go
  // away.
  if (choice)
    call::msg_printer_clear_flag_40(rdram, choice);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0BF8, DismissChoiceList)

int32_t DismissMessage(guest::Rdram rdram, ScriptInstance, bool) {
  if (message_printer(rdram))
    call::msg_printer_close(rdram, message_printer(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0C20, DismissMessage)

int32_t dismiss_current_message(guest::Rdram rdram, ScriptInstance, bool) {
  if (message_printer(rdram))
    call::msg_printer_close(rdram, message_printer(rdram));
  // Does the same closing as DismissMessage but reports blocked, so the calling script does not
  // move on from here.
  return kScriptBlocked;
}
GUEST_FUNCTION(guest::kSection3, 0x802D0C48, dismiss_current_message)

int32_t UseMessageImageTable(guest::Rdram rdram, ScriptInstance script, bool) {
  // The argument is an address, so it is taken as the raw word and not resolved as a number.
  call::msg_use_image_table(rdram, static_cast<guest::addr_t>(ScriptArgs(script).next_raw()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0C70, UseMessageImageTable)

int32_t SetGameFlag10Cleared(guest::Rdram rdram, ScriptInstance script, bool) {
  // The sense is inverted: a true argument clears the bit and a false one sets it.
  if (ScriptArgs(script).next_bool())
    data::game_flags(rdram) &= ~kGameFlag10;
  else
    data::game_flags(rdram) |= kGameFlag10;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0C94, SetGameFlag10Cleared)

int32_t StoreMessageTextVar(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The message is read first and the second argument inside the call, which keeps the script's
  // order.
  const int32_t message = args.next_int();
  call::msg_var_store_text(rdram, message, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0CEC, StoreMessageTextVar)

int32_t StoreMessageNumberVar(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t number = args.next_int();
  call::msg_var_store_number(rdram, number, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0D44, StoreMessageNumberVar)

}  // namespace game
