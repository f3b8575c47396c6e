/*
 * Changes the music on sequence slot 0 through one request record in guest memory.
 * sound_seq2_request only notes the wanted sequence and fade; sound_seq2_update then carries the
 * record from stop to start to idle, one state per call, and stays in a state until the player
 * accepts the step. kOwnsSlot0 marks a sequence started here, so an update neither stops nor waits
 * for one that something else put on the slot.
 */
#include "audio_engine/audio_engine.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kShortestFadeMs = 250;

bool owns_slot_0(Seq2Request r) { return (r.flags() & Seq2Request::kOwnsSlot0) != 0; }
void disown_slot_0(Seq2Request r) { r.flags() &= static_cast<uint16_t>(~Seq2Request::kOwnsSlot0); }

// The sequence this control started stops; a fade the player would ignore is a stop at once.
void stop_current(guest::Rdram rdram, Seq2Request r) {
  if (!owns_slot_0(r)) {
    r.state() = kSeq2RequestStart;
    return;
  }
  const int32_t result =
      r.fade_out() < kShortestFadeMs ? snd_seq2_stop(rdram, 0) : snd_seq2_stop_with_fade(rdram, 0, r.fade_out());
  if (result == kAuOk)
    r.state() = kSeq2RequestStart;
}

// Once the old sequence has ended, the new one is loaded and started on slot 0.
void start_requested(guest::Rdram rdram, Seq2Request r) {
  if (owns_slot_0(r)) {
    // A fading stop lasts over several updates; the request waits in the start state until the
    // slot reports 0.
    if (snd_seq2_get_state(rdram, 0) != 0)
      return;
    disown_slot_0(r);
  }
  // A negative sequence asks for silence: the old one has ended and nothing is loaded.
  if (r.sequence() < 0) {
    r.state() = kSeq2RequestIdle;
    return;
  }
  call::snd_seq2_load(rdram, r.sequence());
  // On a refusal the state is left alone, so the next update loads and tries again.
  if (snd_seq2_play(rdram, 0, 0) != kSeq2Started)
    return;
  r.state() = kSeq2RequestIdle;
  r.flags() |= Seq2Request::kOwnsSlot0;
}

}  // namespace

void sound_seq2_init(guest::Rdram rdram) {
  for (uint32_t i = 0; i < Seq2Request::kSize; i += 4)
    guest::store<uint32_t>(rdram, seq2_request.address + i,
                           guest::load<uint32_t>(rdram, data::kSeq2RequestTemplate + i));
}
GUEST_FUNCTION(guest::kSection2, 0x80147230, sound_seq2_init)

int32_t sound_seq2_request(guest::Rdram rdram, int32_t sequence, int32_t fade_ms) {
  const Seq2Request r = seq2_request(rdram);
  // The demo's own sound is left alone.
  if (game_status(rdram).demo_state() != 0)
    return 1;
  if (game_status(rdram).music_enabled() == 0) {
    snd_seq2_stop(rdram, 0);
    disown_slot_0(r);
    return 1;
  }
  // Asking for the sequence already recorded does not restart it, and the new fade time is
  // dropped.
  if (r.sequence() == sequence)
    return 2;
  r.sequence() = sequence;
  r.fade_out() = fade_ms;
  r.state() = kSeq2RequestStop;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80147368, sound_seq2_request)

void sound_seq2_update(guest::Rdram rdram) {
  const Seq2Request r = seq2_request(rdram);
  if (r.state() == kSeq2RequestStop)
    stop_current(rdram, r);
  else if (r.state() == kSeq2RequestStart)
    start_requested(rdram, r);
}
GUEST_FUNCTION(guest::kSection2, 0x80147264, sound_seq2_update)

}  // namespace game
