/*
 * Carries out the commands of a background music song. Each handler takes its operands from the
 * player's argument bytes, which must be filled before the call, and writes to the player, the
 * track or the shared globals. Immediate settings store a value and often raise a dirty or pending
 * flag, while fades store a tick count, a target and a step per tick for gradual change. Detour
 * and branch instead redirect the track's read position and remember where to return.
 */
#include <algorithm>

#include "audio_engine/bgm_player.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/sound_interface.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "guest/arith.h"
#include "recomp/main_section.h"

namespace game {

namespace {

uint32_t arg(SongPlayer player, int32_t i) { return player.cmd_args(i); }
// High byte first: arguments 0x01 and 0x2C give 300.
uint32_t arg16(SongPlayer player, int32_t i) { return arg(player, i) << 8 | arg(player, i + 1); }
// A tick count of 0 counts as one tick.
int32_t at_least_one(uint32_t ticks) { return ticks == 0 ? 1 : static_cast<int32_t>(ticks); }
// Puts a 7-bit volume in the top byte, leaving 24 bits of fraction for fades. 127 becomes
// 0x7F000000, and the mask keeps the result from turning negative.
int32_t volume_word(uint32_t volume) { return static_cast<int32_t>((volume & 0x7F) << 24); }

// Loads a preset entry into the track.
void load_preset(guest::Rdram rdram, SongPlayer player, SongTrack t, uint32_t entry) {
  // Bytes 0 and 1 of the entry choose the instrument, and bytes 2 to 6 hold volume, pan, effect
  // send, coarse tune and fine tune.
  const auto byte = [&](uint32_t k) { return guest::load<uint8_t>(rdram, entry + k); };
  t.patch() = byte(1);
  // Filled in by au_get_instrument, so the envelopes can be copied only after that call.
  EnvelopePair pair{};
  t.instrument() = au_get_instrument(rdram, player.globals(), byte(0), byte(1), pair);
  t.envelope() = pair.attack;
  t.release_envelope() = pair.release;
  t.volume() = volume_word(byte(2));
  t.pan() = byte(3) & 0x7F;
  t.effect_send() = byte(4) & 0x7F;
  // The byte is signed and one coarse step is 100 fine steps, so 0xFF gives -100.
  t.coarse_tune() = static_cast<int16_t>(static_cast<int8_t>(byte(5)) * 100);
  t.fine_tune() = static_cast<int8_t>(byte(6));
  t.volume_dirty() = 1;
  t.pan_dirty() = 1;
  t.send_dirty() = 1;
}

void special_channel_delay(SongPlayer player, uint32_t a1, uint32_t a2) {
  // Only channels 0 to 3 exist, and a bus number of 0x80 or more means the channel has no bus to
  // delay.
  if (a1 > 3 || player.channel_bus(static_cast<int32_t>(a1)) >= 0x80)
    return;
  const AuGlobals globals = player.globals();
  // The bus is switched even when length and side turn out to be unchanged below.
  globals.delay_bus() = player.channel_bus(static_cast<int32_t>(a1)).get();
  if (a2 != 0) {
    // The low four bits are the length and bit 4 picks the side, so 0x13 means length 3 on side 2
    // and 0x03 means length 3 on side 1.
    const auto length = static_cast<uint8_t>(a2 & 0xF), side = static_cast<uint8_t>(((a2 >> 4) & 1) + 1);
    // Repeating the current setting raises no pending flag.
    if (globals.delay_length() == length && globals.delay_side() == side)
      return;
    globals.delay_length() = length;
    globals.delay_side() = side;
    globals.delay_pending() = 1;
  } else if (globals.delay_side() != 0) {
    // An argument of 0 turns the delay off, and is flagged only if it was on.
    globals.delay_side() = 0;
    globals.delay_pending() = 1;
  }
}

void special_envelope_point(guest::Rdram rdram, SongPlayer player, uint32_t a1, uint32_t a2) {
  // envelope_edit counts from 1, with 0 for no envelope being edited, so n is -1 then and the
  // point is dropped. A ninth point is dropped too, which keeps the last of the nine words at the
  // 0xFF00 written by au_bgm_clear_envelope.
  const int32_t n = player.envelope_edit() - 1;
  if (n < 0 || n >= 8 || player.envelope_points(n) >= 8)
    return;
  // Values below 40 are codes looked up in a table; from 40 up the value is the time itself.
  const uint32_t time = a1 < 40 ? guest::load<uint8_t>(rdram, data::kBgmEnvelopeTimeCodes + a1) : a1;
  // Time goes in the high byte and the second argument in the low one: 0x30 and 0x64 are stored as
  // 0x3064.
  guest::store<uint16_t>(rdram, player.custom_envelope(n) + 2 * player.envelope_points(n),
                         static_cast<uint16_t>(time << 8 | a2));
  player.envelope_points(n) += 1;
}

void special_trigger(guest::Rdram rdram, SongPlayer player, uint32_t a1) {
  if (player.sfx_player() == 0)
    return;
  const SfxPlayer sfx(rdram, player.sfx_player());
  // Takes the first of four slots whose leading byte is 0. When all four are in use the trigger is
  // dropped.
  for (int32_t k = 0; k < 4; ++k) {
    const uint32_t slot = sfx.trigger_slots(k).address();
    if (guest::load<uint8_t>(rdram, slot) != 0)
      continue;
    guest::store<uint8_t>(rdram, slot, static_cast<uint8_t>(a1));
    const AuFade fade = player.fade();
    // Multiplies the upper halves of the two fade levels and scales the product to 7 bits. With
    // both at 0x7FFF the product is 0x3FFF0001, and adding 0x7FFF before the shift gives 127.
    const uint32_t level = static_cast<uint16_t>(fade.level() >> 16) *
                           static_cast<uint32_t>(static_cast<uint16_t>(fade.song_level() >> 16));
    guest::store<uint8_t>(rdram, slot + 3, static_cast<uint8_t>((level + 0x7FFF) >> 23));
    return;
  }
}

void special_track_levels(guest::Rdram rdram, SongPlayer player, SongTrack t, uint32_t a1, uint32_t a2) {
  // A nonzero first argument only stores the track's two levels for later. Zero applies the stored
  // levels on all tracks, provided this track still has a branch level pending.
  if (a1 != 0) {
    t.level_when_full() = static_cast<uint8_t>(a1);
    t.level_otherwise() = static_cast<uint8_t>(a2);
    return;
  }
  if (t.branch_level_pending() == 0)
    return;
  // The request is used up here even if this track has no level of its own, so a later branch does
  // not start the ramp again.
  t.branch_level_pending() = 0;
  for (int32_t i = 0; i < kSongTracks; ++i) {
    const SongTrack other = player.track(i);
    // A branch level of exactly 127 selects the first stored level and anything else the second. A
    // stored 0 leaves that track and its pending flag untouched.
    const uint8_t level = player.branch_level() == 127 ? other.level_when_full() : other.level_otherwise();
    if (level != 0) {
      other.branch_level_pending() = 0;
      au_bgm_ramp_track_level(rdram, player, other, level, 72);
    }
  }
}

}  // namespace

int32_t au_bgm_tempo_from_bpm(guest::Rdram, SongPlayer player, uint32_t bpm) {
  // The fraction is dropped, the result capped at max_bpm and then raised to at least 1, so the
  // tempo is never 0 even if the cap is. At scale 1.0, 120 gives 12000.
  uint32_t t = static_cast<uint32_t>(guest::trunc_l(static_cast<float>(bpm) * player.tempo_scale()));
  t = std::min<uint32_t>(t, player.max_bpm());
  if (t == 0)
    t = 1;
  return static_cast<int32_t>(t * 100);
}

void au_bgm_ramp_track_level(guest::Rdram, SongPlayer, SongTrack t, uint32_t value, int32_t ticks) {
  // Fills the low byte so that 127 reaches 0x7FFF, while 0 stays true silence.
  const int32_t target = value != 0 ? static_cast<int32_t>(value << 8 | 0xFF) : 0;
  // The lower bound guards the division below, and the upper one keeps the count within its 16-bit
  // field.
  ticks = std::clamp(ticks, 1, 1000);
  // The target's 16.16 form is taken in 32 bits, as the guest takes it.
  const auto target_level = static_cast<int32_t>(static_cast<uint32_t>(target) << 16);
  // Already at the target, so any ramp in progress is cancelled.
  if (target_level == t.level()) {
    t.level_ticks() = 0;
    return;
  }
  t.level_ticks() = static_cast<uint16_t>(ticks);
  t.level_target() = static_cast<uint16_t>(target);
  // The difference is taken unsigned to avoid signed overflow, then divided with truncation. From
  // 0 to 0x7FFF0000 over 144 ticks the step is 14912625, which falls 112 short in total;
  // level_target keeps the exact end.
  t.level_step() =
      static_cast<int32_t>(static_cast<uint32_t>(target_level) - static_cast<uint32_t>(t.level().get())) / ticks;
}

void au_bgm_clear_envelope(guest::Rdram rdram, SongPlayer player, int32_t n) {
  player.envelope_points(n) = 0;
  // Nine words for at most eight points, so a 0xFF00 always follows the last point.
  for (uint32_t k = 0; k < 9; ++k)
    guest::store<uint16_t>(rdram, player.custom_envelope(n) + 2 * k, 0xFF00);
}

void au_bgm_cmd_tempo(guest::Rdram rdram, SongPlayer player, SongTrack) {
  const uint32_t bpm = arg16(player, 0);
  player.bpm() = static_cast<uint16_t>(bpm);
  player.tempo() = au_bgm_tempo_from_bpm(rdram, player, bpm);
  // Derived from the tempo just computed, so it has to come after it.
  player.tick_step() = player.tempo() * 10;
  // Zeroing the fade fields stops a tempo fade that would otherwise go on changing the new value.
  player.tempo_ticks() = 0;
  player.tempo_target() = 0;
  player.tempo_step() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FBBC, au_bgm_cmd_tempo)

void au_bgm_cmd_master_volume(guest::Rdram, SongPlayer player, SongTrack t) {
  player.master_volume() = volume_word(arg(player, 0));
  // Ends any master fade in progress. Since the master volume affects the whole song, all tracks
  // are marked as well as the one that carried the command.
  player.master_volume_ticks() = 0;
  player.master_volume_target() = 0;
  player.master_volume_step() = 0;
  player.all_tracks_dirty() = 1;
  t.volume_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FCB4, au_bgm_cmd_master_volume)

void au_bgm_cmd_transpose(guest::Rdram, SongPlayer player, SongTrack) {
  // Signed, in steps of 100: 0xFE transposes by -200.
  player.transpose() = static_cast<int16_t>(static_cast<int8_t>(arg(player, 0)) * 100);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FCE4, au_bgm_cmd_transpose)

void au_bgm_cmd_bus_effect(guest::Rdram, SongPlayer player, SongTrack) {
  const AuGlobals globals = player.globals();
  globals.bus_fx_preset(player.default_bus()) = static_cast<uint8_t>(arg(player, 0));
  // Raised even when the preset is the same as before, unlike in the channel effect command.
  globals.bus_fx_pending(player.default_bus()) = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FD04, au_bgm_cmd_bus_effect)

void au_bgm_cmd_channel_effect(guest::Rdram, SongPlayer player, SongTrack) {
  const uint32_t channel = arg(player, 0);
  const auto preset = static_cast<uint8_t>(arg(player, 1));
  if (channel > 3)
    return;
  const uint8_t bus = player.channel_bus(static_cast<int32_t>(channel));
  const AuGlobals globals = player.globals();
  // A bus that already has the preset is left alone, so its effect is not requested a second time.
  if (bus < 0x80 && globals.bus_fx_preset(bus) != preset) {
    globals.bus_fx_preset(bus) = preset;
    globals.bus_fx_pending(bus) = 1;
  }
  // Remembered even when the channel has no valid bus.
  player.channel_effect(static_cast<int32_t>(channel)) = preset;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FD38, au_bgm_cmd_channel_effect)

void au_bgm_cmd_tempo_fade(guest::Rdram rdram, SongPlayer player, SongTrack) {
  // Arguments 0 and 1 are the duration and 2 and 3 the tempo. A duration of 0 becomes 1, which
  // also keeps the division below valid.
  const int32_t ticks = at_least_one(arg16(player, 0));
  const int32_t target = au_bgm_tempo_from_bpm(rdram, player, arg16(player, 2));
  player.tempo_ticks() = ticks;
  player.tempo_target() = target;
  // The step is truncated: going from 12000 to 9000 over 48 ticks gives -62, which alone would end
  // at 9024, so the exact target is stored beside it.
  player.tempo_step() = (target - player.tempo()) / ticks;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FD94, au_bgm_cmd_tempo_fade)

void au_bgm_cmd_master_volume_fade(guest::Rdram, SongPlayer player, SongTrack) {
  const int32_t ticks = at_least_one(arg16(player, 0));
  const int32_t target = volume_word(arg(player, 2));
  player.master_volume_ticks() = ticks;
  player.master_volume_target() = target;
  // Starts from the current volume, so a fade that replaces another continues from where that one
  // had got to. Both values lie between 0 and 0x7F000000, so the difference cannot overflow.
  player.master_volume_step() = (target - player.master_volume()) / ticks;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FE10, au_bgm_cmd_master_volume_fade)

void au_bgm_cmd_instrument(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  // Changes only the patch, instrument and envelopes. Volume, pan and tuning stay as they are,
  // whereas a preset replaces those too.
  t.patch() = static_cast<uint16_t>(arg(player, 1));
  EnvelopePair pair{};
  t.instrument() = au_get_instrument(rdram, player.globals(), static_cast<uint8_t>(arg(player, 0)),
                                     static_cast<int32_t>(arg(player, 1)), pair);
  t.envelope() = pair.attack;
  t.release_envelope() = pair.release;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FE6C, au_bgm_cmd_instrument)

void au_bgm_cmd_track_volume(guest::Rdram, SongPlayer player, SongTrack t) {
  t.volume() = volume_word(arg(player, 0));
  t.volume_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FEB0, au_bgm_cmd_track_volume)

void au_bgm_cmd_track_volume_fade(guest::Rdram, SongPlayer player, SongTrack t) {
  const int32_t target = volume_word(arg(player, 2));
  // No fade is started towards the volume the track already has.
  if (target == t.volume())
    return;
  const int32_t ticks = at_least_one(arg16(player, 0));
  t.volume_ticks() = ticks;
  t.volume_target() = target;
  t.volume_step() = (target - t.volume()) / ticks;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FED0, au_bgm_cmd_track_volume_fade)

void au_bgm_cmd_pan(guest::Rdram, SongPlayer player, SongTrack t) {
  // A fixed pan replaces the random one set by au_bgm_cmd_random_pan.
  t.random_pan() = 0;
  t.pan() = static_cast<uint8_t>(arg(player, 0) & 0x7F);
  t.pan_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FF3C, au_bgm_cmd_pan)

void au_bgm_cmd_effect_send(guest::Rdram, SongPlayer player, SongTrack t) {
  t.effect_send() = static_cast<uint8_t>(arg(player, 0) & 0x7F);
  t.send_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FF58, au_bgm_cmd_effect_send)

void au_bgm_cmd_expression(guest::Rdram, SongPlayer player, SongTrack t) {
  t.expression() = static_cast<uint8_t>(arg(player, 0) & 0x7F);
  // Expression is reported through the volume flag.
  t.volume_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FF70, au_bgm_cmd_expression)

void au_bgm_cmd_coarse_tune(guest::Rdram, SongPlayer player, SongTrack t) {
  t.coarse_tune() = static_cast<int16_t>(static_cast<int8_t>(arg(player, 0)) * 100);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FF88, au_bgm_cmd_coarse_tune)

void au_bgm_cmd_fine_tune(guest::Rdram, SongPlayer player, SongTrack t) {
  t.fine_tune() = static_cast<int8_t>(arg(player, 0));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FFA8, au_bgm_cmd_fine_tune)

void au_bgm_cmd_pitch_bend(guest::Rdram, SongPlayer player, SongTrack t) {
  // The 16 bits are read as signed, so 0xFF and 0x38 bend by -200.
  t.pitch_bend() = static_cast<int16_t>(arg16(player, 0));
  t.pitch_dirty() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FFB4, au_bgm_cmd_pitch_bend)

void au_bgm_cmd_vibrato(guest::Rdram, SongPlayer player, SongTrack t) {
  t.vibrato_delay() = static_cast<uint16_t>(arg(player, 0));
  t.vibrato_rate() = static_cast<uint8_t>(arg(player, 1));
  t.vibrato_depth() = static_cast<uint8_t>(arg(player, 2));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FFC8, au_bgm_cmd_vibrato)

void au_bgm_cmd_vibrato_rate(guest::Rdram, SongPlayer player, SongTrack t) {
  t.vibrato_rate() = static_cast<uint8_t>(arg(player, 0));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FFE4, au_bgm_cmd_vibrato_rate)

void au_bgm_cmd_vibrato_depth(guest::Rdram, SongPlayer player, SongTrack t) {
  // Depth 0 is also what the vibrato off command writes; rate and delay survive it.
  t.vibrato_depth() = static_cast<uint8_t>(arg(player, 0));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004FFF0, au_bgm_cmd_vibrato_depth)

void au_bgm_cmd_vibrato_off(guest::Rdram, SongPlayer, SongTrack t) { t.vibrato_depth() = 0; }
GUEST_FUNCTION(guest::kMainSection, 0x8004FFFC, au_bgm_cmd_vibrato_off)

void au_bgm_cmd_random_pan(guest::Rdram, SongPlayer player, SongTrack t) {
  t.pan() = static_cast<uint8_t>(arg(player, 0) & 0x7F);
  t.random_pan() = static_cast<uint8_t>(arg(player, 1) & 0x7F);
}
GUEST_FUNCTION(guest::kMainSection, 0x80050004, au_bgm_cmd_random_pan)

void au_bgm_cmd_preset(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  const uint32_t p = arg(player, 0);
  const AuGlobals globals = player.globals();
  const uint32_t fallback = globals.address() + kDefaultPresetOffset;
  // The default entry stays in force for a song preset beyond the song's count and for numbers
  // from 0xC0 up.
  uint32_t entry = fallback;
  if (p < 0x80) {
    if (p < player.preset_count())
      entry = player.preset_table() + 8 * p;
  } else if (p < 0xC0) {
    // Numbers from 0x80 to 0xBF index the shared table: 0x85 is entry 5, 40 bytes in.
    entry = globals.preset_table() + 8 * (p - 0x80);
  }
  load_preset(rdram, player, t, entry);
}
GUEST_FUNCTION(guest::kMainSection, 0x80050020, au_bgm_cmd_preset)

void au_bgm_cmd_track_channel(guest::Rdram, SongPlayer player, SongTrack t) {
  const uint32_t channel = arg(player, 0);
  // A channel above 3, or one without a valid bus, falls back to the player's default bus.
  t.bus() = channel < 4 && player.channel_bus(static_cast<int32_t>(channel)) < 0x80
                ? player.channel_bus(static_cast<int32_t>(channel)).get()
                : player.default_bus().get();
}
GUEST_FUNCTION(guest::kMainSection, 0x80050128, au_bgm_cmd_track_channel)

void au_bgm_cmd_event(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  // Packs three bytes into 24 bits, so 1, 2, 3 is posted as 0x010203.
  const uint32_t value = arg(player, 0) << 16 | arg(player, 1) << 8 | arg(player, 2);
  au_music_event_post(rdram, player.priority(), t.index(), value);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005015C, au_bgm_cmd_event)

void au_bgm_cmd_detour(guest::Rdram, SongPlayer player, SongTrack t) {
  t.detour_bytes() = static_cast<uint16_t>(arg(player, 2));
  // The return position must be saved before read_pos is overwritten. The offset counts from the
  // start of the song file.
  t.detour_return() = t.read_pos().get();
  t.read_pos() = player.song_file() + arg16(player, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80050184, au_bgm_cmd_detour)

void au_bgm_cmd_branch(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  const uint32_t table = player.song_file() + arg16(player, 0);
  const uint32_t count = arg(player, 2);
  // Entries are 3 bytes, a big-endian file offset and a drum track byte. Variation 2 of 4 lies 6
  // bytes in, and a variation past the count takes the first entry.
  const uint32_t alternative = table + (player.branch_variation() < count ? 3u * player.branch_variation() : 0u);
  t.branch_return() = t.read_pos().get();
  t.read_pos() = player.song_file() + (uint32_t{guest::load<uint8_t>(rdram, alternative)} << 8 |
                                       guest::load<uint8_t>(rdram, alternative + 1));
  t.drum_track() = guest::load<uint8_t>(rdram, alternative + 2);
  // A one-time request to cut off the old notes. The level drops to 0 here, before the ramp below,
  // so that a pending branch level rises from silence.
  if (t.branch_release() != 0) {
    t.branch_release() = 0;
    t.level() = 0;
    const AuGlobals globals = player.globals();
    for (int32_t v = t.voice_first(); v < t.voice_end(); ++v) {
      const AuVoice voice = globals.voice(v);
      // A voice in the track's range may belong to another player, so only sounding voices owned
      // at this player's priority are released.
      if (voice.owner_priority() == player.priority() && voice.envelope_read() != 0)
        au_voice_release(rdram, voice, static_cast<uint8_t>(v));
    }
  }
  if (t.branch_level_pending() != 0) {
    t.branch_level_pending() = 0;
    au_bgm_ramp_track_level(rdram, player, t, player.branch_level(), 144);
  }
  // The branch starts with neutral tuning, bend, vibrato and envelope, whatever the previous
  // phrase left behind. Instrument, volume and pan carry over; zeroing volume_ticks stops a fade
  // at its present volume.
  t.coarse_tune() = 0;
  t.fine_tune() = 0;
  t.custom_envelope_no() = 0;
  t.pitch_bend() = 0;
  t.vibrato_depth() = 0;
  t.volume_ticks() = 0;
  t.random_pan() = 0;
  // Undoes any earlier track channel command.
  t.bus() = player.default_bus().get();
}
GUEST_FUNCTION(guest::kMainSection, 0x800501A8, au_bgm_cmd_branch)

void au_BGMCmd_FF_Special(guest::Rdram rdram, SongPlayer player, SongTrack t) {
  const uint32_t a1 = arg(player, 1), a2 = arg(player, 2);
  switch (arg(player, 0)) {
    case 1:
      special_channel_delay(player, a1, a2);
      break;
    case 2:
      // Selecting an envelope from 1 to 8 also empties it, so its points must be sent afterwards
      // with subcommand 3. Other numbers end editing, and further points are ignored.
      if (a1 >= 1 && a1 <= 8) {
        player.envelope_edit() = static_cast<uint8_t>(a1);
        au_bgm_clear_envelope(rdram, player, static_cast<int32_t>(a1) - 1);
      } else {
        player.envelope_edit() = 0;
      }
      break;
    case 3:
      special_envelope_point(rdram, player, a1, a2);
      break;
    case 4:
      // 0 selects no custom envelope, and numbers above 8 are treated the same way.
      t.custom_envelope_no() = a1 <= 8 ? static_cast<uint8_t>(a1) : uint8_t{0};
      break;
    case 5:
      special_trigger(rdram, player, a1);
      break;
    case 6:
      special_track_levels(rdram, player, t, a1, a2);
      break;
    // Unknown subcommands are ignored.
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800502F0, au_BGMCmd_FF_Special)

void au_bgm_cmd_nop(guest::Rdram, SongPlayer, SongTrack) {}
GUEST_FUNCTION(guest::kMainSection, 0x80050560, au_bgm_cmd_nop)

}  // namespace game
