/*
 * Runs the commands of the sound-effect script on one channel. The script tick reads a command
 * byte and calls its handler, which takes any arguments at the channel's read position, moving it
 * on, and leaves results in channel fields or the player's raw queue. Volume, pan, reverb and
 * expression handlers also raise a change mark, from which the tick updates the voice later in the
 * same pass. Script offsets count from the start of the player's data file. Simple sounds reuse
 * the instrument, volume, pan and reverb handlers, called in that order to read their fixed byte
 * layout.
 */
#include "audio_engine/instrument.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_archive.h"
#include "data/audio_engine.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Moves the read position past the byte it returns, so the order of calls in a handler is the
// order of the bytes in the script.
uint8_t arg_byte(guest::Rdram rdram, SfxChannel c) {
  const uint32_t at = c.read();
  c.read() = at + 1;
  return guest::load<uint8_t>(rdram, at);
}

uint16_t arg_half(guest::Rdram rdram, SfxChannel c) {
  // The high byte gets its own statement because two reads inside one expression would have no
  // fixed order. Bytes 0x01, 0x2C give 300.
  const uint16_t high = arg_byte(rdram, c);
  return static_cast<uint16_t>(high << 8 | arg_byte(rdram, c));
}

// Zero stays fully silent; other values fill the low byte, so 1 gives 0x01FF and 127 gives 0x7FFF,
// the signed 16-bit maximum.
int16_t volume_of_byte(uint8_t v) { return v != 0 ? static_cast<int16_t>(v << 8 | 0xFF) : int16_t{0}; }

// A tick count for a slide or ramp: 0 and negative halfwords count as one tick.
int32_t ramp_ticks(uint16_t ticks) { return static_cast<int16_t>(ticks) <= 0 ? 1 : ticks; }

// The command is read again after `delay` ticks.
void poll_again(SfxChannel c, uint16_t delay) {
  // A nonzero delay also ends the op loop for this tick.
  c.delay() = delay;
  // Steps back over the command byte only, so this suits commands that take no arguments.
  c.read() -= 1;
}

}  // namespace

void au_sfxcmd_set_volume(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  c.volume() = volume_of_byte(arg_byte(rdram, c));
  c.volume_changed() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004CE70, au_sfxcmd_set_volume)

void au_sfxcmd_set_pan(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  c.pan() = arg_byte(rdram, c);
  c.pan_changed() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004CEA4, au_sfxcmd_set_pan)

void au_sfxcmd_set_instrument(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint8_t selector = arg_byte(rdram, c), index = arg_byte(rdram, c);
  c.instrument_index() = index;
  EnvelopePair pair{};
  c.instrument() = au_get_instrument(rdram, player.globals(), selector, index, pair);
  // The scripts are only stored here; the next note start copies them to the voice.
  c.attack_script() = pair.attack;
  c.release_script() = pair.release;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004CEC4, au_sfxcmd_set_instrument)

void au_sfxcmd_set_reverb(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint8_t r = arg_byte(rdram, c);
  // The argument is consumed even when the player's own amount replaces it, or the tick would run
  // it as the next command.
  c.reverb() = (c.flags() & kSfxPlayerReverb) ? player.reverb_amount().get() : r;
  c.reverb_changed() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004CF0C, au_sfxcmd_set_reverb)

void au_sfxcmd_use_envelope_variant(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  const uint8_t index = arg_byte(rdram, c) & 0x7F;
  c.variant_index() = index;
  // The instrument is copied into a record owned by the channel, and the channel is then pointed
  // at the copy: the first seven words here, the remaining fields by name.
  const Instrument from(rdram, c.instrument()), to(rdram, c.private_instrument());
  for (uint32_t k = 0; k < 7; ++k)
    guest::store<uint32_t>(rdram, to.address() + 4 * k, guest::load<uint32_t>(rdram, from.address() + 4 * k));
  to.codebook_size() = from.codebook_size().get();
  to.key_base() = from.key_base().get();
  to.sample_rate() = from.sample_rate().get();
  to.wave_type() = from.wave_type().get();
  to.medium() = from.medium().get();
  const uint32_t variant = guest::load<uint32_t>(rdram, data::kSfxEnvelopeVariants + 4 * index);
  c.envelope_variant() = variant;
  c.instrument() = to.address();
  // A null variant, or one whose first byte is zero, keeps the attack and release scripts already
  // set.
  if (variant != 0 && guest::load<uint8_t>(rdram, variant) != 0) {
    // Both script offsets count from the start of the variant, not of the data file.
    c.attack_script() = variant + guest::load<uint16_t>(rdram, variant + 4);
    c.release_script() = variant + guest::load<uint16_t>(rdram, variant + 6);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8004CF3C, au_sfxcmd_use_envelope_variant)

void au_sfxcmd_set_transpose(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  // A signed count of semitones becomes cents: 0xFF is -1 and gives -100. No change mark is
  // raised, so it takes effect at the next pitch update, such as a new note.
  c.transpose() = static_cast<int16_t>(static_cast<int8_t>(arg_byte(rdram, c)) * 100);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D00C, au_sfxcmd_set_transpose)

void au_sfxcmd_set_fine_tune(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  c.fine_tune() = static_cast<int8_t>(arg_byte(rdram, c));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D038, au_sfxcmd_set_fine_tune)

void au_sfxcmd_wait_voice(guest::Rdram, SfxPlayer player, SfxChannel c) {
  // While the player still owns the voice the script stays on this command, looking again every
  // second tick.
  if (player.current_voice().owner_priority() == player.priority())
    poll_again(c, 2);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D050, au_sfxcmd_wait_voice)

void au_sfxcmd_pitch_slide(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  const int32_t ticks = ramp_ticks(arg_half(rdram, c));
  const int32_t target = (arg_byte(rdram, c) & 0x7F) * 100;
  c.slide_ticks() = static_cast<uint16_t>(ticks);
  c.slide_target() = static_cast<int16_t>(target);
  // Pitch is cents in 16.16 form. From 6000 to 7200 cents in 12 ticks the step is 100 cents; the
  // last tick writes the target itself, so rounding in the division does not remain.
  c.slide_step() = ((target << 16) - c.pitch()) / ticks;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D07C, au_sfxcmd_pitch_slide)

void au_sfxcmd_loop_start(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  const uint8_t n = arg_byte(rdram, c);
  // Saved after the count is read, so each pass begins at the first command of the body. There is
  // one slot per channel, so an inner loop would overwrite an outer one.
  c.loop_start() = c.read().get();
  c.loop_count() = n;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D114, au_sfxcmd_loop_start)

void au_sfxcmd_loop_end(guest::Rdram, SfxPlayer, SfxChannel c) {
  // A count of 3 plays the body three times: two jumps back, then the count reaches 0 and the
  // script goes on. A starting count of 0 repeats without end.
  if (c.loop_count() != 0) {
    c.loop_count() -= 1;
    if (c.loop_count() == 0)
      return;
  }
  c.read() = c.loop_start().get();
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D130, au_sfxcmd_loop_end)

void au_sfxcmd_wait_note(guest::Rdram, SfxPlayer, SfxChannel c) {
  if (c.note_ticks() != 0)
    poll_again(c, 3);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D15C, au_sfxcmd_wait_note)

void au_sfxcmd_set_expression(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  const uint8_t e = arg_byte(rdram, c);
  // Built unsigned so the shift cannot overflow a signed value; 127 gives 0x7FFFFFFF, full level.
  c.expression() = e != 0 ? static_cast<int32_t>(static_cast<uint32_t>(e) << 24 | 0xFFFFFF) : 0;
  c.volume_changed() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D180, au_sfxcmd_set_expression)

void au_sfxcmd_expression_ramp(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  const int32_t ticks = ramp_ticks(arg_half(rdram, c));
  const uint8_t t = arg_byte(rdram, c);
  const int32_t target = t != 0 ? (t << 8 | 0xFF) : 0;
  c.ramp_ticks() = static_cast<uint16_t>(ticks);
  c.ramp_target() = static_cast<int16_t>(target);
  // The span is taken in 32 bits, as the guest takes it.
  const auto span = static_cast<int32_t>((static_cast<uint32_t>(target) << 16) - static_cast<uint32_t>(c.expression()));
  // From full level to 0 in 100 ticks the step is -21474836; the tick adds it 99 times and then
  // writes the target.
  c.ramp_step() = span / ticks;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D1B4, au_sfxcmd_expression_ramp)

void au_sfxcmd_set_branch(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint8_t mode = arg_byte(rdram, c);
  const uint16_t offset = arg_half(rdram, c);
  c.branch_mode() = mode;
  // Modes outside 1 to 3 disarm the branch, though their offset has still been read. The tick
  // jumps to an armed branch when trigger 1 arrives.
  c.armed_branch() = mode >= 1 && mode <= 3 ? player.data_file() + offset : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D23C, au_sfxcmd_set_branch)

void au_sfxcmd_note_off(guest::Rdram rdram, SfxPlayer player, SfxChannel) {
  const AuVoice voice = player.current_voice();
  // A voice that now belongs to another owner must not be cut off.
  if (voice.owner_priority() == player.priority())
    au_voice_release(rdram, voice, player.current_voice_index());
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D2B0, au_sfxcmd_note_off)

void au_sfxcmd_call(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint16_t offset = arg_half(rdram, c);
  // Taken after the offset is read, so the return lands on the next command. A second call before
  // the return replaces this position.
  c.return_position() = c.read().get();
  c.read() = player.data_file() + offset;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D2E4, au_sfxcmd_call)

void au_sfxcmd_return(guest::Rdram, SfxPlayer, SfxChannel c) { c.read() = c.return_position().get(); }
GUEST_FUNCTION(guest::kMainSection, 0x8004D310, au_sfxcmd_return)

void au_sfxcmd_nop(guest::Rdram, SfxPlayer, SfxChannel) {}
GUEST_FUNCTION(guest::kMainSection, 0x8004D31C, au_sfxcmd_nop)

void au_sfxcmd_set_pitch_random(guest::Rdram rdram, SfxPlayer, SfxChannel c) { c.pitch_random() = arg_byte(rdram, c); }
GUEST_FUNCTION(guest::kMainSection, 0x8004D324, au_sfxcmd_set_pitch_random)

void au_sfxcmd_set_velocity_random(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  c.velocity_random() = arg_byte(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D33C, au_sfxcmd_set_velocity_random)

void au_sfxcmd_set_pan_random(guest::Rdram rdram, SfxPlayer, SfxChannel c) { c.pan_random() = arg_byte(rdram, c); }
GUEST_FUNCTION(guest::kMainSection, 0x8004D354, au_sfxcmd_set_pan_random)

void au_sfxcmd_set_envelope(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint16_t offset = arg_half(rdram, c);
  // Offset 0 removes the override, and later notes use the instrument's attack script again.
  c.attack_override() = offset != 0 ? player.data_file() + offset : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D36C, au_sfxcmd_set_envelope)

void au_sfxcmd_queue_raw_sound(guest::Rdram rdram, SfxPlayer player, SfxChannel c) {
  const uint16_t offset = arg_half(rdram, c), parameters = arg_half(rdram, c);
  for (int32_t i = 0; i < 4; ++i) {
    // A zero offset marks a free slot. With all four taken the request is dropped;
    // au_sfxplayer_frame_update starts the queued sounds and frees the slots.
    if (player.raw_offset(i) == 0) {
      player.raw_offset(i) = offset;
      player.raw_parameters(i) = parameters;
      return;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D3A0, au_sfxcmd_queue_raw_sound)

void au_sfxcmd_set_alt_volume(guest::Rdram rdram, SfxPlayer, SfxChannel c) {
  // Held in reserve until trigger 2 makes the tick copy it to the volume.
  c.alternate_volume() = volume_of_byte(arg_byte(rdram, c));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004D3F8, au_sfxcmd_set_alt_volume)

}  // namespace game
