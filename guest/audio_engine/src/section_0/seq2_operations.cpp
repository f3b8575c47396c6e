/*
 * Turns calls on a sequence slot into requests that the sequencer's tick carries out later. A slot
 * call first runs the slot check and returns its error. Past that, the control calls write only
 * the run state, fade request, mute flag or read position, so what is heard changes at a later
 * tick. The variation calls at the end run one sequence per slot side by side and keep all but the
 * selected one muted.
 */
#include <algorithm>

#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Equals no slot number, so comparing a real slot with it finds a change.
constexpr uint16_t kNoVariation = 255;
constexpr int32_t kDefaultFadeMs = 250;

Seq2Slot slot_record(guest::Rdram rdram, uint32_t slot) {
  return au_seq2_player(rdram).slot(static_cast<int32_t>(slot));
}

// A slot with a sequence that has not ended.
bool set_up(Seq2Slot slot) { return slot.file_set_up() != 0 && slot.read_pos() != 0; }

// A `from` of 255 stands for the slot's volume at the moment the fade starts. A slot holds one
// request: a second one made before the tick replaces the first.
void request_fade(Seq2Slot slot, int32_t ms, uint8_t from, uint8_t to, uint8_t then) {
  slot.fade_request_ms() = static_cast<uint16_t>(ms);
  slot.fade_request_from() = from;
  slot.fade_request_to() = to;
  slot.fade_end_action() = then;
}

// 250 ms is also the shortest fade au_seq2_start_fade accepts; a request of 100 is dropped there.
int32_t or_default(int32_t ms) { return ms == 0 ? kDefaultFadeMs : ms; }

// Runs `op` on a valid slot that is set up; the result is the slot check's.
template <class Op>
int32_t when_set_up(guest::Rdram rdram, uint32_t slot, Op&& op) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  if (check != kAuOk)
    return check;
  const Seq2Slot record = slot_record(rdram, slot);
  if (set_up(record))
    op(record);
  return kAuOk;
}

}  // namespace

int32_t snd_seq2_load(guest::Rdram rdram, int32_t sequence) { return au_seq2_load_files(rdram, sequence); }
GUEST_FUNCTION(guest::kMainSection, 0x80055448, snd_seq2_load)

int32_t snd_seq2_play(guest::Rdram rdram, uint32_t slot, int32_t fade_ms) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  return check != kAuOk ? check : au_seq2_play(rdram, slot, fade_ms);
}

// A playing slot ends through its event stream: with a delay of 1 the next tick reads the stop
// sequence. In the other states the slot is ended here, and the zero read position makes later
// ticks pass over it.
int32_t snd_seq2_stop(guest::Rdram rdram, uint32_t slot) {
  return when_set_up(rdram, slot, [](Seq2Slot s) {
    if (s.run_state() == kSeq2Playing) {
      s.read_pos() = data::kSeq2StopSequence;  // it ends the slot through its end event
      s.delay() = 1;
    } else {
      s.read_pos() = 0;
      s.playing() = 0;
      s.run_state() = kSeq2Playing;
    }
  });
}

int32_t snd_seq2_stop_with_fade(guest::Rdram rdram, uint32_t slot, int32_t ms) {
  return when_set_up(rdram, slot, [&](Seq2Slot s) { request_fade(s, or_default(ms), 255, 0, kSeq2FadeThenStop); });
}

// With 0 ms the next tick pauses the slot; otherwise the tick asks for the pause itself once the
// fade has reached 0.
int32_t snd_seq2_pause(guest::Rdram rdram, uint32_t slot, int32_t ms) {
  return when_set_up(rdram, slot, [&](Seq2Slot s) {
    if (ms == 0)
      s.run_state() = kSeq2PauseRequested;
    else
      request_fade(s, ms, 255, 0, kSeq2FadeThenPause);
  });
}

// The fade climbs from 0 to 127 whatever the volume was before the pause.
int32_t snd_seq2_resume(guest::Rdram rdram, uint32_t slot, int32_t ms) {
  return when_set_up(rdram, slot, [&](Seq2Slot s) {
    s.run_state() = kSeq2ResumeRequested;
    request_fade(s, or_default(ms), 0, 127, kSeq2FadeThenNothing);
  });
}

int32_t snd_seq2_set_volume(guest::Rdram rdram, uint32_t slot, int32_t ms, int32_t volume) {
  return when_set_up(rdram, slot, [&](Seq2Slot s) {
    // The target is held to 1 to 127: 0 becomes 1 and 200 becomes 127.
    const uint8_t to = static_cast<uint8_t>(volume <= 0 ? 1 : std::min(volume, 127));
    request_fade(s, or_default(ms), 255, to, kSeq2FadeThenNothing);
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x8005566C, snd_seq2_set_volume)

int32_t snd_seq2_get_state(guest::Rdram rdram, uint32_t slot) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  if (check != kAuOk)
    return check;
  const Seq2Slot record = slot_record(rdram, slot);
  if (!set_up(record))
    return 0;
  // A pause or resume that is requested but not yet carried out also reads as 2.
  return record.run_state() == kSeq2Playing ? 1 : 2;
}

// The trigger belongs to the player: the next tick applies the presets of each slot that has a
// read position, then clears it.
int32_t snd_seq2_trigger_ramps(guest::Rdram rdram, uint32_t slot, int32_t value) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  if (check == kAuOk)
    au_seq2_player(rdram).ramp_trigger() = static_cast<uint8_t>(value);
  return check;
}

// The tick releases the voices but goes on reading events, so a muted slot keeps time with the
// others.
int32_t snd_seq2_mute(guest::Rdram rdram, uint32_t slot) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  if (check == kAuOk)
    slot_record(rdram, slot).mute() = kSeq2MuteRequested;
  return check;
}

int32_t snd_seq2_unmute(guest::Rdram rdram, uint32_t slot) {
  const int32_t check = au_seq2_check_slot(rdram, slot);
  if (check == kAuOk)
    slot_record(rdram, slot).mute() = 0;
  return check;
}

int32_t snd_seq2_play_variations(guest::Rdram rdram, int32_t variation) {
  // Playing resets the slots along with their mute flags, so the old selection is forgotten first;
  // otherwise choosing the same variation again would return early and mute nothing.
  data::seq2_selected_variation(rdram) = kNoVariation;
  for (uint32_t slot = 0; slot < kSeq2Slots; ++slot)
    if (const int32_t result = snd_seq2_play(rdram, slot, 0); result != kAuOk)
      return result;
  return call::snd_seq2_select_variation(rdram, variation);
}
GUEST_FUNCTION(guest::kMainSection, 0x80055760, snd_seq2_play_variations)

int32_t snd_seq2_select_variation(guest::Rdram rdram, int32_t variation) {
  if (variation == data::seq2_selected_variation(rdram))
    return kAuOk;
  for (uint32_t slot = 0; slot < kSeq2Slots; ++slot) {
    const int32_t result =
        static_cast<int32_t>(slot) == variation ? snd_seq2_unmute(rdram, slot) : snd_seq2_mute(rdram, slot);
    if (result != kAuOk)
      return result;
  }
  // Stored last: after a failure the old number stays, and the same request can be made again.
  data::seq2_selected_variation(rdram) = static_cast<uint16_t>(variation);
  return kAuOk;
}
GUEST_FUNCTION(guest::kMainSection, 0x80055848, snd_seq2_select_variation)

int32_t snd_seq2_stop_variations(guest::Rdram rdram, int32_t ms) {
  for (uint32_t slot = 0; slot < kSeq2Slots; ++slot) {
    // Only the selected slot is heard, so it alone needs a fade.
    const int32_t result = static_cast<int32_t>(slot) == data::seq2_selected_variation(rdram)
                               ? snd_seq2_stop_with_fade(rdram, slot, ms)
                               : snd_seq2_stop(rdram, slot);
    if (result != kAuOk)
      return result;
  }
  return kAuOk;
}

}  // namespace game
