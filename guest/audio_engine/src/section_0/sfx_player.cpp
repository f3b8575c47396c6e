/*
 * Turns sound requests into running channels. Callers push commands into a 16-entry ring; once a
 * frame the update empties it along with the trigger slots and the raw queue, and each command
 * starts, stops, triggers or adjusts a sound. A start looks the id up in the tables of the bound
 * data file, picks a channel by id, idleness and priority, and resets it for the tick to play.
 * Stopping never silences a voice directly: it points the channel at a stop script that the next
 * tick runs. Initialise the player and bind the tables before starting sounds by id.
 */
#include "audio_engine/sfx_player.h"

#include "audio_engine/sound_archive.h"
#include "data/audio_engine.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kSfxUpdateTime = 312500;
constexpr int32_t kSfxTickPeriod = 434782;
constexpr uint8_t kNoEffectType = 255;
constexpr uint32_t kEffectPresets[8] = {0x80078290, 0x800782F8, 0x80078320, 0x80078348,
                                        0x80078348, 0x80078348, 0x80078348, 0x80078348};
constexpr uint8_t kReverbAmounts[8] = {16, 32, 32, 32, 32, 48, 64, 80};
// Flag bits that share the command word with the sound id; the update tests the stop flag first.
constexpr uint16_t kStopFlag = 0x8000;
constexpr uint16_t kAdjustFlag = 0x1000;
constexpr uint16_t kTriggerBits = 0x0C00;
constexpr uint16_t kExtraTableBit = 0x2000;

// A zero read position is the one mark of a free channel; a channel on the stop script still
// counts as busy.
bool idle(SfxChannel c) { return c.read() == 0; }

uint16_t half_at(guest::Rdram rdram, uint32_t address) { return guest::load<uint16_t>(rdram, address); }

// The channel for a compact or extra-table sound: the one playing it, else an idle one.
SfxChannel channel_for_compact(SfxPlayer player, uint16_t id) {
  // A repeated sound restarts on its own channel instead of taking a second one.
  for (int32_t c = kSfxChannels - 1; c >= 0; --c) {
    if (player.channel(c).sound_id() == (id & kSfxIdMask))
      return player.channel(c);
  }
  for (int32_t c = kSfxChannels - 1; c >= 0; --c) {
    if (idle(player.channel(c)))
      return player.channel(c);
  }
  // Address 0 stands for no channel and tests false, and the caller then drops the sound. Priority
  // is not weighed here, so a busy channel is not taken from another sound.
  return SfxChannel(player.rdram(), 0);
}

// A single-part sound's channel: the replaced one, the fixed one, or a search.
SfxChannel channel_for_single(SfxPlayer player, SfxCommand command, uint16_t id, uint16_t parameters) {
  // Parameter layout: bits 0-2 fixed channel, bits 5-6 part count, bit 7 free search, bits 8-9
  // priority, bits 11-12 group. 0x0285 means channel 5, search allowed, priority 2.
  const uint8_t p = static_cast<uint8_t>((parameters >> 8) & 3);
  // Replacement ignores priority. When the named sound is no longer on a channel, the normal
  // choice follows.
  if (command.replace_id() != 0) {
    for (int32_t c = 0; c < kSfxChannels; ++c) {
      if (player.channel(c).sound_id() == command.replace_id())
        return player.channel(c);
    }
  }
  const SfxChannel fixed = player.channel(parameters & 7);
  // Equal priority is enough to take the fixed channel, so the newer sound wins.
  const bool fixed_ok = idle(fixed) || p >= fixed.priority();
  if (!(parameters & 0x80))
    return fixed_ok ? fixed : SfxChannel(player.rdram(), 0);
  const auto first_of = [&](auto test) {
    for (int32_t c = kSfxChannels - 1; c >= 0; --c) {
      if (test(player.channel(c)))
        return player.channel(c);
    }
    return SfxChannel(player.rdram(), 0);
  };
  // In order of preference: the channel already playing this sound, an idle one, then one of
  // strictly lower priority. All three searches run before the first hit is used, which is
  // harmless as they only read.
  for (const SfxChannel found :
       {first_of([&](SfxChannel c) { return c.sound_id() == (id & kSfxIdMask); }),
        first_of([](SfxChannel c) { return idle(c); }), first_of([&](SfxChannel c) { return c.priority() < p; })}) {
    if (found)
      return found;
  }
  // Last resort: the fixed channel may be taken at equal priority, which the search above does not
  // allow.
  return p >= fixed.priority() ? fixed : SfxChannel(player.rdram(), 0);
}

void start_parts(guest::Rdram rdram, SfxPlayer player, SfxCommand command, uint16_t id, uint32_t list,
                 uint16_t parameters) {
  // The field is 1 to 3 here, since the caller sends 0 to the single-part path, and gives 2, 4 or
  // 8 parts.
  const int32_t count = 2 << (((parameters >> 5) & 3) - 1);
  const uint8_t p = static_cast<uint8_t>((parameters >> 8) & 3);
  const uint8_t g = static_cast<uint8_t>((parameters >> 11) & 3);
  // A grouped sound silences its whole group, others only their earlier instance. Doing this first
  // matters: the stopped channels drop to priority 0 and hold the stop script, so the new parts
  // can take them.
  if (g != 0)
    au_sfxplayer_stop_group(rdram, player, g);
  else
    au_sfxplayer_stop_id(rdram, player, id);
  const uint32_t file = player.data_file();
  int32_t part = 0;
  // Each list entry is four bytes: a data offset, then the part's own parameters.
  const auto offset_of = [&](int32_t k) { return half_at(rdram, list + 4 * static_cast<uint32_t>(k)); };
  if (!(parameters & 0x80)) {
    for (int32_t i = 0; i < count; ++i) {
      if (offset_of(part) == 0)
        continue;
      const uint16_t part_parameters = half_at(rdram, list + 4 * static_cast<uint32_t>(part) + 2);
      // Without the search bit each part names its own channel and priority. A part whose channel
      // is held by a higher priority is left out, and the next part is tried.
      const SfxChannel channel = player.channel(part_parameters & 7);
      const uint8_t q = static_cast<uint8_t>((part_parameters >> 8) & 3);
      if (idle(channel) || q >= channel.priority())
        au_sfxplayer_start_channel(rdram, player, channel, file + offset_of(part), command, q, g);
      ++part;
    }
    return;
  }
  int32_t remaining = count;
  // Pass 1 reuses channels just sent to the stop script, pass 2 idle ones, pass 3 steals.
  for (int32_t pass = 0; pass < 3 && remaining > 0; ++pass) {
    for (int32_t c = kSfxChannels - 1; c >= 0 && remaining > 0;) {
      const SfxChannel channel = player.channel(c);
      if (offset_of(part) == 0) {
        --remaining;
        ++part;
        if (pass != 1)
          --c;
        continue;
      }
      // The last pass takes only channels of a lower group, so an ungrouped sound (g of 0) steals
      // nothing, and parts just started in group g are not taken back.
      const bool takes = pass == 0   ? channel.read() == data::kSfxStopScript
                         : pass == 1 ? idle(channel)
                                     : channel.group() < g && channel.priority() <= p;
      if (takes) {
        au_sfxplayer_start_channel(rdram, player, channel, file + offset_of(part), command, p, g);
        --remaining;
        ++part;
      }
      --c;
    }
  }
}

void stop_channel(SfxChannel c) {
  // The channel keeps its sound id until the stop script ends, so a new start of the same sound
  // can still find and reuse it.
  c.read() = data::kSfxStopScript;
  c.armed_branch() = 0;
  // A simple sound must become a script channel, or the tick would not read the stop script as
  // commands.
  c.flags() = kSfxScript;
  c.start_pending() = 0;
  // The tick subtracts one before testing for zero, so 1 makes the stop script run on the very
  // next tick.
  c.delay() = 1;
  // With priority and group at zero, new sounds may take the channel before the stop script has
  // finished.
  c.priority() = 0;
  c.group() = 0;
}

}  // namespace

void au_sfxplayer_init(guest::Rdram rdram, SfxPlayer player, uint8_t priority, uint8_t bus, AuGlobals globals,
                       uint8_t first_voice) {
  player.globals_ptr() = globals.address();
  player.update_time() = kSfxUpdateTime;
  player.tick_counter() = kSfxTickPeriod;
  player.tick_period() = kSfxTickPeriod;
  player.priority() = priority;
  player.bus() = bus;
  // Channel k plays on voice first_voice + k, which is why the first voice is capped.
  player.first_voice() = first_voice <= 16 ? first_voice : uint8_t{16};
  player.fade().output_scale() = 0x8000;
  // 0x8000 is unity: volumes are multiplied by it and shifted right by 15.
  player.master_volume() = 0x8000;
  player.frame_counter() = 0;
  player.random() = 0;
  for (int32_t c = 0; c < kSfxChannels; ++c) {
    const SfxChannel ch = player.channel(c);
    ch.read() = 0;
    ch.volume() = 0;
    ch.delay() = 0;
    ch.note_ticks() = 0;
    ch.transpose() = 0;
    ch.fine_tune() = 0;
    ch.group() = 0;
    for (const auto& byte : {ch.pan(), ch.reverb(), ch.instrument_index(), ch.variant_index(), ch.velocity()})
      byte = 0;
    // Bytes in the order the simple tick reads them: instrument selector, index, volume, pan,
    // reverb, pitch, pitch range. Compact sounds replace bytes 0, 1, 2 and 6 and keep the rest,
    // such as centre pan 64.
    constexpr uint8_t kBuiltIn[8] = {0, 0, 0, 64, 0, 0xB0, 0, 0};
    for (int32_t i = 0; i < 8; ++i)
      ch.simple_sound(i) = kBuiltIn[i];
  }
  for (int32_t i = 0; i < 4; ++i) {
    player.trigger_slots(i) = 0;
    player.raw_offset(i) = 0;
  }
  player.stop_all() = 0;
  au_sfxplayer_set_blocked(rdram, player, 0);
  au_sfxplayer_clear_ring(rdram, player);
  au_fade_init(rdram, player.fade(), 0, kFullScale, kFullScale);
  au_bus_set_scaled_gain(rdram, bus, static_cast<int16_t>(player.fade().level() >> 16), player.fade().output_scale());
  // Set to none first, so the call for type 0 below counts as a change and sends its preset. The
  // preset and reverb arrays must be filled before that call.
  player.effect_type() = kNoEffectType;
  for (int32_t i = 0; i < 8; ++i) {
    player.effect_presets(i) = kEffectPresets[i];
    player.reverb_amounts(i) = kReverbAmounts[i];
  }
  au_sfxplayer_set_effect_type(rdram, player, 0);
}

void au_sfxplayer_bind_tables(guest::Rdram rdram, SfxPlayer player) {
  const uint32_t file = player.globals().sfx_data();
  player.data_file() = file;
  for (int32_t i = 0; i < 8; ++i) {
    // Eight table offsets start at byte 16 of the file. Tables 0-3 serve ordinary sounds and 4-7
    // compact ones; a zero offset leaves that pointer as it was.
    const uint16_t offset = half_at(rdram, file + 16 + 2 * static_cast<uint32_t>(i));
    if (offset != 0)
      player.tables(i) = file + offset;
  }
  // The extra table is taken only when byte 14 of the file is 1 and its offset is not zero.
  if (guest::load<uint8_t>(rdram, file + 14) == 1 && half_at(rdram, file + 32) != 0)
    player.extra_table() = file + half_at(rdram, file + 32);
}

void au_sfxplayer_clear_ring(guest::Rdram, SfxPlayer player) {
  for (int32_t i = 0; i < 16; ++i) {
    const SfxCommand entry = player.ring(i);
    entry.word() = 0;
    entry.replace_id() = 0;
    entry.volume() = 0;
    entry.pitch_shift() = 0;
    entry.pan() = 0;
  }
  player.byte_162() = 0;
  // Equal read and write indices mean an empty ring.
  player.ring_read() = 0;
  player.ring_write() = 0;
  player.byte_165() = 0;
}

void au_sfxplayer_push_command(guest::Rdram, SfxPlayer player, uint32_t id, int16_t volume, int16_t pitch_shift,
                               uint8_t pan) {
  // The fill count is below 16 whatever the indices hold: the writer never refuses.
  const uint8_t write = player.ring_write();
  const SfxCommand entry = player.ring(write);
  // The id's low half becomes the command word without bit 14, and bits 16-25 name a sound to
  // replace: 0x00120034 gives word 0x0034 and replace id 0x12.
  entry.word() = static_cast<uint16_t>(id & ~0x4000u);
  entry.replace_id() = static_cast<uint16_t>((id >> 16) & 0x3FF);
  entry.volume() = volume;
  entry.pitch_shift() = pitch_shift;
  entry.pan() = pan;
  player.ring_write() = static_cast<uint8_t>((write + 1) % 16);
}

void au_sfxplayer_frame_update(guest::Rdram rdram, SfxPlayer player) {
  player.frame_counter() += 1;
  // Stopping everything comes before the queues are read, so sounds requested in the same frame
  // still start.
  if (player.stop_all() != 0) {
    au_sfxplayer_stop_all_channels(rdram, player);
    player.stop_all() = 0;
  }
  guest::Frame frame(rdram);
  // A start needs its command in guest memory, so one temporary record on the guest stack serves
  // the trigger slots and raw sounds.
  const SfxCommand built = frame.alloc<SfxCommand>();
  const auto start_built = [&](uint16_t id, int16_t volume, uint32_t raw) {
    built.word() = id;
    built.replace_id() = 0;
    built.volume() = volume;
    built.pitch_shift() = 0;
    built.pan() = 0;
    au_sfxplayer_start_sound(rdram, player, built, raw);
  };
  for (int32_t i = 0; i < 4; ++i) {
    const uint32_t slot = player.trigger_slots(i).address();
    const uint8_t kind = guest::load<uint8_t>(rdram, slot);
    if (kind == 1) {
      const uint32_t record = data::kSfxTriggerKinds + 6 * kind;
      const uint16_t id = half_at(rdram, record), required = half_at(rdram, record + 2);
      const uint8_t slot_volume = guest::load<uint8_t>(rdram, slot + 3);
      const bool with_volume = (guest::load<uint8_t>(rdram, record + 4) & 1) && slot_volume != 0;
      const int16_t volume = with_volume ? static_cast<int16_t>(slot_volume * 256 + 255) : int16_t{0};
      // With no required sound the trigger starts at once; otherwise only while some channel holds
      // the required id.
      bool wanted = required == 0;
      for (int32_t c = 0; c < kSfxChannels && !wanted; ++c)
        wanted = player.channel(c).sound_id() == required;
      // A request volume of 0 means no scaling, not silence. A slot volume of 127 gives 32767.
      if (wanted)
        start_built(id, required == 0 ? int16_t{0} : volume, 0);
    }
    player.trigger_slots(i) = 0;
  }
  for (int32_t i = 0; i < 4; ++i) {
    if (player.raw_offset(i) != 0) {
      // The queue slot itself serves as the table entry, so it has to be cleared after the start,
      // not before. Raw sounds run under id 1.
      start_built(1, 0, player.raw_offset(i).address());
      player.raw_offset(i) = 0;
    }
  }
  const uint8_t write = player.ring_write();
  // The mask handles wrap-around: write 2 and read 14 give 4 entries, 14, 15, 0 and 1.
  const int32_t n = (write - player.ring_read()) & 15;
  for (int32_t k = 0, i = player.ring_read(); k < n; ++k, i = (i + 1) & 15) {
    const SfxCommand entry = player.ring(i);
    const uint16_t w = entry.word();
    // Id 0 is skipped because ended channels hold sound id 0 and would match it.
    if ((w & kSfxIdMask) != 0) {
      if (w & kStopFlag) {
        au_sfxplayer_stop_id(rdram, player, w);
      } else if (w & (kTriggerBits | kAdjustFlag)) {
        if (w & kTriggerBits)
          au_sfxplayer_trigger_id(rdram, player, w);
        if (w & kAdjustFlag)
          au_sfxplayer_adjust_id(rdram, player, entry);
      } else {
        au_sfxplayer_start_sound(rdram, player, entry, 0);
      }
    }
    entry.word() = 0;
  }
  player.ring_read() = write;
}

uint8_t au_sfxplayer_set_effect_type(guest::Rdram rdram, SfxPlayer player, uint8_t type) {
  // 0xF0 only asks for the current type and changes nothing.
  if (type == 0xF0)
    return player.effect_type();
  if (type < 8) {
    // Choosing the current type again refreshes the reverb amount without reloading the bus
    // effect.
    if (type != player.effect_type()) {
      player.effect_type() = type;
      const AuGlobals globals = player.globals();
      globals.bus_fx_preset(1) = 6;
      globals.bus_fx_pending(1) = 1;
      data::au_fx_preset_words(rdram, 0) = player.effect_presets(type).get();
    }
    player.reverb_amount() = player.reverb_amounts(type).get();
  } else {
    player.effect_type() = kNoEffectType;
    player.reverb_amount() = 0;
  }
  return player.effect_type();
}

void au_sfxplayer_set_blocked(guest::Rdram, SfxPlayer player, int32_t value) {
  // Other values are ignored. Blocking refuses new starts, while channels already playing go on.
  if (value == 0 || value == 1)
    player.blocked() = static_cast<uint8_t>(value);
}

void au_sfxplayer_start_sound(guest::Rdram rdram, SfxPlayer player, SfxCommand command, uint32_t raw_entry) {
  const uint16_t id = command.word();
  if (id & kExtraTableBit) {
    // Ids count from 1, so id 1 is entry 0; the extra table is limited to 320 entries.
    const uint32_t index = (id - 1u) & 0x1FF;
    if (index >= 320 || player.extra_table() == 0)
      return;
    const uint32_t record = player.extra_table() + 4 * index;
    if (half_at(rdram, record) == 0)
      return;
    const SfxChannel channel = channel_for_compact(player, id);
    if (channel)
      au_sfxplayer_start_channel(rdram, player, channel, record, command, 0, 0);
    return;
  }
  const uint32_t low = (id - 1u) & 0xFF;
  // The top 64 of each 256 ids are compact sounds whose table entry is the sound data itself. Id
  // 0x1C1 gives low 192, entry 0 of its table.
  if (low >= 192) {
    const uint32_t table = player.tables(4 + ((((id & kSfxIdMask) - 1) >> 8) & 3));
    if (raw_entry == 0 && table == 0)
      return;
    const uint32_t record = raw_entry != 0 ? raw_entry : table + 4 * (low - 192);
    if (half_at(rdram, record) == 0)
      return;
    const SfxChannel channel = channel_for_compact(player, id);
    if (channel)
      au_sfxplayer_start_channel(rdram, player, channel, record, command, 0, 0);
    return;
  }
  const uint32_t table = player.tables((id >> 8) & 3);
  if (raw_entry == 0 && table == 0)
    return;
  // Ordinary entries are four bytes, an offset into the data file and the parameters; a raw entry
  // has the same form and bypasses the table.
  const uint32_t entry = raw_entry != 0 ? raw_entry : table + 4 * low;
  const uint16_t offset = half_at(rdram, entry), parameters = half_at(rdram, entry + 2);
  if (offset == 0)
    return;
  if (((parameters >> 5) & 3) != 0) {
    start_parts(rdram, player, command, id, player.data_file() + offset, parameters);
    return;
  }
  const SfxChannel channel = channel_for_single(player, command, id, parameters);
  if (channel)
    au_sfxplayer_start_channel(rdram, player, channel, player.data_file() + offset, command,
                               static_cast<uint8_t>((parameters >> 8) & 3), 0);
}

void au_sfxplayer_start_channel(guest::Rdram rdram, SfxPlayer player, SfxChannel c, uint32_t data, SfxCommand command,
                                uint8_t priority, uint8_t group) {
  // Tested before any write, so a refused start leaves the channel's present sound intact.
  if (player.blocked() != 0)
    return;
  c.read() = data;
  c.return_position() = data;
  c.pan() = 64;
  c.volume() = kFullScale;
  c.alternate_volume() = kFullScale;
  c.reverb() = 0;
  c.instrument_index() = 0;
  c.variant_index() = 0;
  c.velocity() = 127;
  c.transpose() = 0;
  c.fine_tune() = 0;
  c.loop_start() = 0;
  c.loop_count() = 0;
  c.delay() = 1;
  c.note_ticks() = 0;
  // Gives the channel a usable instrument even if its script never sets one.
  c.instrument() = player.globals().default_instrument().get();
  c.priority() = priority;
  c.group() = group;
  c.attack_override() = 0;
  for (const auto& flag : {c.pitch_changed(), c.volume_changed(), c.pan_changed(), c.reverb_changed(), c.byte_a0(),
                           c.pitch_random(), c.velocity_random(), c.pan_random()})
    flag = 0;
  c.expression() = 0x7FFFFFFF;
  c.ramp_ticks() = 0;
  c.ramp_step() = 0;
  c.ramp_target() = 0;
  c.pitch() = 0;
  c.slide_ticks() = 0;
  c.slide_step() = 0;
  c.slide_target() = 0;
  c.sound_id() = command.word() & kSfxIdMask;
  c.armed_branch() = 0;
  c.branch_mode() = 0;
  c.trigger() = 0;
  // The first data byte holds the type and the lock flags; playing begins at the byte after it.
  c.flags() = guest::load<uint8_t>(rdram, data);
  c.read() = data + 1;
  switch (c.flags() & kSfxTypeMask) {
    case kSfxSimple:
    case kSfxScript:
      c.start_pending() = 1;
      break;
    case kSfxCompact: {
      c.flags() &= static_cast<uint8_t>(~kSfxTypeMask);
      c.start_pending() = 1;
      // The top five bits carry volume and the low three the random pitch range. 0xC5 gives volume
      // 99 and range 5, which the simple tick multiplies by 8.
      const uint8_t packed = guest::load<uint8_t>(rdram, data + 3);
      c.simple_sound(0) = guest::load<uint8_t>(rdram, data + 1);
      c.simple_sound(1) = guest::load<uint8_t>(rdram, data + 2);
      c.simple_sound(2) = static_cast<uint8_t>((packed | 6) >> 1);
      c.simple_sound(6) = static_cast<uint8_t>(packed & 7);
      // The channel now reads its own expanded bytes instead of the table.
      c.read() = c.simple_sound(0).address();
      break;
    }
    default:
      break;
  }
  // Must come last: it depends on the flags just loaded and raises change marks that the reset
  // above would clear.
  au_sfxplayer_apply_request(rdram, c, command);
}

void au_sfxplayer_apply_request(guest::Rdram, SfxChannel c, SfxCommand command) {
  const uint8_t flags = c.flags();
  // A locked property drops the caller's value and leaves its change mark alone. This also serves
  // adjustments to a sound already playing.
  if (flags & kSfxLockVolume) {
    c.request_volume() = 0;
  } else {
    c.request_volume() = command.volume().get();
    c.volume_changed() = 1;
  }
  if (flags & kSfxLockPan) {
    c.request_pan() = 0;
  } else {
    c.request_pan() = command.pan().get();
    c.pan_changed() = 1;
  }
  if (flags & kSfxLockPitch) {
    c.request_pitch() = 0;
  } else {
    c.request_pitch() = command.pitch_shift().get();
    c.pitch_changed() = 1;
  }
}

void au_sfxplayer_stop_id(guest::Rdram, SfxPlayer player, uint32_t id) {
  for (int32_t c = 0; c < kSfxChannels; ++c) {
    // No early exit, because the parts of one sound share its id across several channels.
    if (player.channel(c).sound_id() == (id & kSfxIdMask))
      stop_channel(player.channel(c));
  }
}

void au_sfxplayer_stop_group(guest::Rdram, SfxPlayer player, uint8_t group) {
  for (int32_t c = 0; c < kSfxChannels; ++c) {
    if (player.channel(c).group() == group)
      stop_channel(player.channel(c));
  }
}

void au_sfxplayer_stop_all_channels(guest::Rdram, SfxPlayer player) {
  for (int32_t c = 0; c < kSfxChannels; ++c)
    stop_channel(player.channel(c));
}

void au_sfxplayer_trigger_id(guest::Rdram, SfxPlayer player, uint16_t word) {
  for (int32_t c = 0; c < kSfxChannels; ++c) {
    // Bits 10-11 become 1 to 3: 0x0400 gives 1, which takes an armed branch, and 0x0800 gives 2,
    // which selects the alternate volume.
    if (player.channel(c).sound_id() == (word & kSfxIdMask))
      player.channel(c).trigger() = static_cast<uint8_t>((word & kTriggerBits) >> 10);
  }
}

void au_sfxplayer_adjust_id(guest::Rdram rdram, SfxPlayer player, SfxCommand command) {
  for (int32_t c = 0; c < kSfxChannels; ++c) {
    if (player.channel(c).sound_id() == (command.word() & kSfxIdMask))
      au_sfxplayer_apply_request(rdram, player.channel(c), command);
  }
}

}  // namespace game
