#pragma once

// Speech bubbles on a speaking NPC or the player (talk and idle animations while the text
// prints, the two parties turned toward each other, the speaker's animation and yaw given
// back at the end), message boxes at a screen or world point, choice lists, and the
// message text variables and image table. One message printer and one choice printer are
// tracked; a later native of the family works on the most recently opened one.
//
// The speech natives keep the speaker in local word 12 (an NpcRecord, or -2 for the
// player), the talk and idle animations in local words 13 and 14 and the start yaw in
// local word 15; the natives that report a choice leave it in local word 0.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x802DB260, scriptMessagePrinter, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802DB264, scriptMessageDone, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802DB268, scriptChoicePrinter, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802DAE50, speechOffsetX, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802DAE54, speechOffsetY, guest::Global<int32_t>)

// The speaker argument that names the player.
inline constexpr int32_t kSpeakerPlayer = -2;

// `SpeechFlags`.
inline constexpr uint32_t kSpeechFacingMask = 0x000F;
inline constexpr uint32_t kSpeechRestoreYaw = 0x0010;
inline constexpr uint32_t kSpeechOffsets = 0x0100;
inline constexpr uint32_t kSpeechPlaceOnce = 0x0200;

// The modes of _show_message: open, resume, change the message, open toward an NPC.
inline constexpr int32_t kSpeechOpen = 0, kSpeechResume = 1, kSpeechChange = 2, kSpeechToNpc = 3;

int32_t _show_message(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t mode);

int32_t OpenSpeech(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResumeSpeech(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeSpeechMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OpenSpeechToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PrintMessageAtScreenPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PrintMessageAtWorldPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResumeMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReplaceOpenMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OpenChoiceList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DismissChoiceList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DismissMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// DismissMessage's work as a plain routine for the partner code; its status is 0.
int32_t dismiss_current_message(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t UseMessageImageTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetGameFlag10Cleared(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreMessageTextVar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreMessageNumberVar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
