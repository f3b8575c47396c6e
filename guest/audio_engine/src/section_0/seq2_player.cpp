/*
 * Plays event sequences from guest memory, a few slots per player, by turning their notes into
 * requests on the engine's voices. au_seq2_play resets a slot, and au_seq2_tick then advances each
 * slot that has a read position: it settles fades, mutes, pauses and resumes, steps the ramps,
 * counts down the delay and reads events when that reaches 0. SlotRun does this work for one slot
 * during one tick. Notes are tracked in records that the slots share, so a record's key names its
 * slot, channel and note, while the voice's owner priority tells whether the player still holds
 * the voice.
 */
#include "audio_engine/seq2_player.h"

#include <algorithm>

#include "audio_engine/instrument.h"
#include "audio_engine/sound_archive.h"
#include "data/audio_engine.h"
#include "guest/arith.h"

namespace game {

namespace {

// A key holds the slot in its top byte, then the channel, then the note: slot 1, channel 3, note
// 60 gives 0x01033C00. This mask therefore compares slot and channel together.
constexpr uint32_t kChannelKeyMask = 0xFFFF0000;
constexpr uint32_t kSlotKeyMask = 0xFF000000;
constexpr int32_t kDrumEntries = 72;
constexpr int32_t kDrumEntryBytes = 12;
constexpr uint8_t kLoopPoint = 102;
constexpr uint8_t kLoopBack = 103;
constexpr uint8_t kEffectSend = 104;
constexpr uint8_t kSustainOn = 105;
// Events one read may take: a loop whose body holds no delay ends the sequence there
// instead of spinning for ever.
constexpr int32_t kEventsPerRead = 4096;

// Argument bytes of each status byte's event, by its high nibble 0x8 to 0xF.
constexpr int32_t kEventArguments[8] = {1, 2, 1, 2, 2, 1, 2, 1};
// Kinds 0xD and 0xF have no name here, but their argument bytes are still read, so the stream
// stays in step.
enum EventKind : uint8_t {
  kNoteOff = 0x8,
  kNoteOn = 0x9,
  kChannelLevel = 0xA,
  kController = 0xB,
  kInstrument = 0xC,
  kPitchOffset = 0xE,
};

uint32_t channel_key(uint32_t slot, uint32_t channel) { return slot << 24 | channel << 16; }
// The shift is done unsigned because the value may be negative, as a falling fade's difference is.
// A volume of 127 becomes 0x7F000000, leaving 24 bits of fraction for the steps.
int32_t shifted_24(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) << 24); }
int32_t shifted_16(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) << 16); }

// Ownership is known by priority alone, so two players with the same priority would take each
// other's voices for their own.
bool owned(Seq2Player player, AuVoice voice) { return voice.owner_priority() == player.priority(); }

// One slot at work: its player, its voice range and, during a slot tick, which records'
// voices already had their volume written.
class SlotRun {
 public:
  SlotRun(guest::Rdram rdram, Seq2Player player, Seq2Slot slot)
      : rdram_(rdram), player_(player), slot_(slot), globals_(player.globals()), index_(slot.index()) {}

  Seq2Slot slot() const { return slot_; }
  int32_t first() const { return slot_.first_voice(); }
  int32_t end() const { return std::min(slot_.end_voice().get(), kVoiceCount); }
  AuVoice voice(int32_t v) const { return globals_.voice(v); }
  // Records are numbered from the start of the slot's range: with a first voice of 16, voice 20
  // uses record 4.
  Seq2NoteRecord record(int32_t v) const { return player_.note(v - first()); }
  bool owned(int32_t v) const { return game::owned(player_, voice(v)); }
  bool muted() const { return slot_.mute() != 0; }
  uint32_t key_of(uint32_t channel) const { return channel_key(index_, channel); }

  // The voices of the range whose records hold a note of the slot's channel, owned by the player.
  template <class F>
  void for_channel_voices(uint32_t channel, F&& f) const {
    // The key alone is not enough: a record keeps its key after another owner has taken the voice.
    for (int32_t v = first(); v < end(); ++v)
      if ((record(v).key() & kChannelKeyMask) == key_of(channel) && owned(v))
        f(v);
  }

  // Multiplies velocity, the upper 16 bits of the channel volume and the top byte of the slot
  // volume. At full scale 127 * 32767 * 127 >> 14 is 32257, so the product fits 32 bits and the
  // result 16.
  int16_t voice_volume(Seq2NoteRecord rec) const {
    const Seq2Channel ch = slot_.channel(rec.channel());
    const int32_t product = static_cast<int8_t>(rec.velocity().get()) * static_cast<int16_t>(ch.volume() >> 16) *
                            static_cast<int8_t>(slot_.volume() >> 24);
    return static_cast<int16_t>(product >> 14);
  }
  void write_volume(int32_t v) const { voice(v).voice_volume() = voice_volume(record(v)); }
  // For a voice already sounding, the flag asks for the new volume to be taken up; a new note
  // needs only write_volume, since its start request covers it.
  void request_volume(int32_t v) const {
    write_volume(v);
    voice(v).envelope_flags() |= kEnvVolumeRequested;
  }

  // Reads the instrument from the voice and the cents from the record, so both must be written
  // before this is called. Drum notes leave out the channel's pitch.
  float voice_pitch(int32_t v, bool with_channel) const {
    const Seq2NoteRecord rec = record(v);
    int32_t cents = rec.cents();
    if (with_channel)
      cents += static_cast<int16_t>(slot_.channel(rec.channel()).pitch() >> 16);
    return au_cents_to_ratio(rdram_, cents) * Instrument(rdram_, voice(v).instrument()).tuning();
  }

  // A voice for a new note: a free one, else one of the player's own (for a note on),
  // else one a lower-priority player holds, released at once; -1 when none.
  int32_t take_voice(bool reuse_own) const {
    const auto find = [&](auto&& pred) {
      for (int32_t v = first(); v < end(); ++v)
        if (pred(voice(v).owner_priority().get()))
          return v;
      return -1;
    };
    // With a player priority of 5, owner 0 is tried first, then 5 if allowed, then 1 to 4; a voice
    // held by 6 or above is left alone. Within each pass the lowest voice number wins.
    const uint8_t priority = player_.priority();
    int32_t v = find([](uint8_t owner) { return owner == 0; });
    if (v < 0 && reuse_own)
      v = find([&](uint8_t owner) { return owner == priority; });
    if (v < 0)
      v = find([&](uint8_t owner) { return owner != 0 && owner < priority; });
    // A voice that had an owner is released before the caller writes the new note over it.
    if (v >= 0 && voice(v).owner_priority() != 0)
      au_voice_release(rdram_, voice(v), static_cast<uint8_t>(v));
    return v;
  }

  // The voice request of a started note on a melodic channel, from its record.
  void start_melodic_voice(int32_t v, Seq2Channel ch) const {
    const AuVoice request = voice(v);
    // The instrument goes first because voice_pitch reads it back from the voice. The record's
    // key, velocity and cents must be set by now too, since volume and pitch come from them.
    request.instrument() = ch.instrument().get();
    write_volume(v);
    request.pitch() = voice_pitch(v, true);
    request.pan() = ch.pan().get();
    request.fx_amount() = ch.effect_send().get();
    request.attack_script() = ch.attack_script().get();
    request.release_script() = ch.release_script().get();
  }
  // The last step of starting a note, after the other request fields are filled. The request flags
  // are assigned, not added, so changes still pending for the voice's former note are dropped.
  // From here on owned() holds for the voice.
  void claim_voice(int32_t v) const {
    const AuVoice request = voice(v);
    request.bus() = player_.bus().get();
    request.request_flags() = kVoiceStartNote;
    request.start_priority() = player_.priority().get();
    request.owner_priority() = player_.priority().get();
  }
  void set_note_record(int32_t v, uint32_t channel, uint8_t note) const {
    record(v).key() = key_of(channel) | static_cast<uint32_t>(note) << 8;
  }
  // 100 cents per note number, less the instrument's base: note 60 with a base of 4800 gives 1200.
  int16_t melodic_cents(Seq2Channel ch, uint8_t note) const {
    return static_cast<int16_t>((note & 0x7F) * 100 - Instrument(rdram_, ch.instrument()).key_base());
  }

  void note_off(uint32_t channel, uint8_t note) const;
  void note_on(uint32_t channel, uint8_t note, uint8_t velocity);
  void channel_level(uint32_t channel, uint8_t value);
  void controller(uint32_t channel, uint8_t number, uint8_t value) const;
  void instrument(uint32_t channel, uint8_t bank, uint8_t patch) const;
  void pitch_offset(uint32_t channel, uint8_t high, uint8_t low) const;
  void read_events();
  void step_ramps() const;
  void tick();
  void remember_sustained() const;
  void strike_remembered() const;
  void apply_ramp_presets() const;
  // A zero read position takes the slot out of the tick, and clearing `playing` lets au_seq2_play
  // start it again.
  void end_sequence() const {
    slot_.read_pos() = 0;
    slot_.playing() = 0;
    au_seq2_release_voices(rdram_, player_, slot_);
  }

 private:
  uint8_t next_byte() const {
    const uint32_t at = slot_.read_pos();
    slot_.read_pos() = at + 1;
    return guest::load<uint8_t>(rdram_, at);
  }
  void mark(int32_t v) { marked_[v - first()] = true; }
  bool marked(int32_t v) const { return marked_[v - first()]; }

  guest::Rdram rdram_;
  Seq2Player player_;
  Seq2Slot slot_;
  AuGlobals globals_;
  uint32_t index_;
  // Indexed from the first voice. The slot reset limits the range to kSeq2RangeVoices, which keeps
  // the index in bounds. A SlotRun made for each tick starts with no marks.
  bool marked_[kSeq2RangeVoices] = {};
};

// Goes through the whole range, since the same note may have been struck more than once. The
// record is marked released even when the voice has gone to another owner, so that au_seq2_tick
// can free it.
void SlotRun::note_off(uint32_t channel, uint8_t note) const {
  if (muted())
    return;
  const uint32_t key = key_of(channel) | static_cast<uint32_t>(note) << 8;
  for (int32_t v = first(); v < end(); ++v) {
    if (record(v).key() != key)
      continue;
    record(v).released() = 1;
    if (owned(v))
      voice(v).envelope_flags() |= kEnvReleaseRequested;
  }
}

// Picks a voice, fills its record and request, and claims it last. Notes are dropped when the slot
// is muted or no voice can be taken.
void SlotRun::note_on(uint32_t channel, uint8_t note, uint8_t velocity) {
  if (muted())
    return;
  const bool drum = channel == kSeq2DrumChannel;
  // The drum table has an entry for the first 72 notes only: higher drum notes are dropped.
  if (drum && (note & 0x7F) >= kDrumEntries)
    return;
  const int32_t v = take_voice(true);
  if (v < 0)
    return;
  const Seq2Channel ch = slot_.channel(static_cast<int32_t>(channel));
  const Seq2NoteRecord rec = record(v);
  const AuVoice request = voice(v);
  set_note_record(v, channel, note);
  // The start request carries the volume, so later volume changes in this tick need not raise the
  // volume flag for this voice.
  mark(v);
  // Marks the notes that a pause remembers and a resume strikes again.
  rec.sustained() = !drum && (ch.flags() & Seq2Channel::kSustain) ? 1 : 0;
  if (drum) {
    // Entries are 12 bytes, so note 38 is at offset 456. The entry supplies the instrument
    // selector, cents, a velocity scale, pan and effect amount.
    const uint32_t entry = globals_.drum_table() + kDrumEntryBytes * static_cast<uint32_t>(note & 0x7F);
    const uint16_t selector = guest::load<uint16_t>(rdram_, entry);
    EnvelopePair scripts{};
    request.instrument() =
        au_get_instrument(rdram_, globals_, static_cast<uint8_t>(selector >> 8), selector & 0xFF, scripts);
    request.attack_script() = scripts.attack;
    request.release_script() = scripts.release;
    // The drum's pitch comes from its table entry, not from the note number. The key base is read
    // through the instrument just stored in the request, so that store must come first.
    rec.cents() = static_cast<int16_t>(guest::load<uint16_t>(rdram_, entry + 2) -
                                       Instrument(rdram_, request.instrument()).key_base());
    // A scale of 128 would leave the velocity as it is: velocity 100 with scale 64 gives 50.
    rec.velocity() = static_cast<uint8_t>(((velocity & 0x7F) * guest::load<uint8_t>(rdram_, entry + 4)) >> 7);
    write_volume(v);
    request.pitch() = voice_pitch(v, false);
    request.pan() = guest::load<uint8_t>(rdram_, entry + 5);
    request.fx_amount() = guest::load<uint8_t>(rdram_, entry + 6);
  } else {
    rec.velocity() = velocity & 0x7F;
    rec.cents() = melodic_cents(ch, note);
    start_melodic_voice(v, ch);
  }
  claim_voice(v);
}

// One argument byte serves two uses: below 0x80 it is the channel's volume, and from 0x80 up its
// low seven bits are the pan.
void SlotRun::channel_level(uint32_t channel, uint8_t value) {
  const Seq2Channel ch = slot_.channel(static_cast<int32_t>(channel));
  if (value < 0x80) {
    // The lower bits are filled so that 127 gives the full 0x7FFFFFFF that a reset channel has; 64
    // gives 0x40FFFFFF. Zero stays exactly 0, so the channel goes silent.
    ch.volume() = value == 0 ? 0 : shifted_24(value) | 0xFFFFFF;
    for_channel_voices(channel, [&](int32_t v) {
      write_volume(v);
      // The volume is rewritten at each level event, but the flag is raised once per tick and
      // voice.
      if (!marked(v)) {
        voice(v).envelope_flags() |= kEnvVolumeRequested;
        mark(v);
      }
    });
    return;
  }
  ch.pan() = value & 0x7F;
  // Drum voices keep the pan of their own table entry.
  if (channel == kSeq2DrumChannel)
    return;
  for_channel_voices(channel, [&](int32_t v) {
    voice(v).pan() = ch.pan().get();
    voice(v).request_flags() |= kVoicePanFxChanged;
  });
}

// For loops, bit 0 of the value picks one of two loop points and bits 2 to 6 give the count: 0x0D
// means point 1, count 3.
void SlotRun::controller(uint32_t channel, uint8_t number, uint8_t value) const {
  const Seq2Channel ch = slot_.channel(static_cast<int32_t>(channel));
  const int32_t point = value & 1;
  switch (number) {
    case kLoopPoint:
      // The arguments have been read already, so the point is the event after this one.
      slot_.loop_point(point) = slot_.read_pos().get();
      break;
    case kLoopBack: {
      // The count is the number of jumps back. With 3, the counter goes 3, 2, 1 over three jumps,
      // and the fourth arrival brings it to 0 and passes on, so the body is played four times. The
      // 0 left behind lets the loop be entered afresh. A count of 0 jumps back each time.
      const uint8_t count = (value >> 2) & 0x1F;
      const guest::Field<uint8_t> counter = slot_.loop_counter(point);
      if (count == 0) {
        counter = 0;
      } else if (counter == 0) {
        counter = count;
      } else {
        counter -= 1;
        if (counter == 0)
          break;
      }
      slot_.read_pos() = slot_.loop_point(point).get();
      break;
    }
    case kEffectSend:
      ch.effect_send() = value;
      break;
    case kSustainOn:
      if (value == 1)
        ch.flags() |= Seq2Channel::kSustain;
      break;
    default:
      break;
  }
}

// Takes effect at the channel's next note; voices already sounding keep their instrument. Drum
// notes choose theirs from the drum table.
void SlotRun::instrument(uint32_t channel, uint8_t bank, uint8_t patch) const {
  if (channel == kSeq2DrumChannel)
    return;
  const Seq2Channel ch = slot_.channel(static_cast<int32_t>(channel));
  EnvelopePair scripts{};
  ch.instrument() = au_get_instrument(rdram_, globals_, bank, patch, scripts);
  ch.attack_script() = scripts.attack;
  ch.release_script() = scripts.release;
}

void SlotRun::pitch_offset(uint32_t channel, uint8_t high, uint8_t low) const {
  // The two bytes form signed cents in the upper half: 0x00, 0x64 is 100 and 0xFF, 0x9C is -100.
  // The lower half is fraction for the ramps.
  slot_.channel(static_cast<int32_t>(channel)).pitch() = shifted_24(high) | low << 16;
  if (channel == kSeq2DrumChannel)
    return;
  for_channel_voices(channel, [&](int32_t v) {
    voice(v).pitch() = voice_pitch(v, true);
    voice(v).request_flags() |= kVoicePitchChanged;
  });
}

// Handles all events up to the next delay within one tick. Each way out either sets a delay of at
// least 1 or ends the sequence, which the countdown in tick() relies on.
void SlotRun::read_events() {
  for (int32_t n = 0; n < kEventsPerRead; ++n) {
    const uint8_t status = next_byte();
    if (status == 0) {
      end_sequence();
      return;
    }
    if (status < 0x78) {
      slot_.delay() = status;
      return;
    }
    if (status < 0x80) {
      // Longer delays use three bits of the status and a second byte, and continue where the
      // one-byte form stops at 0x77: 0x78, 0x00 is 120 ticks and 0x79, 0x10 is 256 + 16 + 120 =
      // 392.
      slot_.delay() = ((status & 7) << 8) + next_byte() + 0x78;
      return;
    }
    uint8_t args[2] = {};
    // Arguments are read before the channel is checked, so that an ignored event still moves the
    // read position past itself.
    for (int32_t i = 0; i < kEventArguments[(status >> 4) - 8]; ++i)
      args[i] = next_byte();
    const uint32_t channel = status & 0x0F;
    if (channel >= kSeq2Channels)
      continue;  // no channel record: the event is read and ignored
    switch (status >> 4) {
      case kNoteOff:
        note_off(channel, args[0]);
        break;
      case kNoteOn:
        note_on(channel, args[0], args[1]);
        break;
      case kChannelLevel:
        channel_level(channel, args[0]);
        break;
      case kController:
        controller(channel, args[0], args[1]);
        break;
      case kInstrument:
        instrument(channel, args[0], args[1]);
        break;
      case kPitchOffset:
        pitch_offset(channel, args[0], args[1]);
        break;
      default:
        break;
    }
  }
  end_sequence();
}

// Moves each running ramp one step and passes the new value to the channel's voices. The last tick
// loads the end value instead of adding a step, which removes the rounding left by the division in
// apply_ramp_presets. A pitch ramp on the drum channel changes no voice, as drum pitch ignores the
// channel.
void SlotRun::step_ramps() const {
  for (int32_t c = 0; c < kSeq2Channels; ++c) {
    const Seq2Channel ch = slot_.channel(c);
    const uint32_t channel = static_cast<uint32_t>(c);
    if (ch.pitch_ticks() != 0) {
      ch.pitch_ticks() -= 1;
      if (ch.pitch_ticks() == 0)
        ch.pitch() = shifted_16(ch.pitch_end());
      else
        ch.pitch() = guest::add32(ch.pitch(), ch.pitch_step());
      if (c != kSeq2DrumChannel)
        for_channel_voices(channel, [&](int32_t v) {
          voice(v).pitch() = voice_pitch(v, true);
          voice(v).request_flags() |= kVoicePitchChanged;
        });
    }
  }
  for (int32_t c = 0; c < kSeq2Channels; ++c) {
    const Seq2Channel ch = slot_.channel(c);
    if (ch.volume_ticks() != 0) {
      ch.volume_ticks() -= 1;
      if (ch.volume_ticks() == 0)
        ch.volume() = shifted_16(ch.volume_end());
      else
        ch.volume() = guest::add32(ch.volume(), ch.volume_step());
      for_channel_voices(static_cast<uint32_t>(c), [&](int32_t v) { request_volume(v); });
    }
  }
}

// The order matters: the slot volume and ramps are brought up to date before events are read, so
// notes started in this tick already use the new values.
void SlotRun::tick() {
  // The slot reset wipes the record but leaves the earlier notes sounding; they are released here,
  // before the first event.
  if (slot_.release_at_start() == 1) {
    au_seq2_release_voices(rdram_, player_, slot_);
    slot_.release_at_start() = 0;
  }
  bool volume_changed = false;
  if (slot_.fade_ticks() != 0) {
    slot_.volume() = guest::add32(slot_.volume(), slot_.volume_step());
    slot_.fade_ticks() -= 1;
    volume_changed = true;
    if (slot_.fade_ticks() == 0) {
      // Sets the exact end value, since the steps were rounded.
      slot_.volume() = shifted_24(slot_.fade_end_volume());
      if (slot_.fade_end_action() == kSeq2FadeThenStop) {
        slot_.read_pos() = data::kSeq2StopSequence;
        // The countdown below brings this to 0, so the stop sequence is read in this same tick.
        slot_.delay() = 1;
      } else if (slot_.fade_end_action() == kSeq2FadeThenPause) {
        // Acted on at the next au_seq2_tick, as the run state for this one has already been
        // examined.
        slot_.run_state() = kSeq2PauseRequested;
      }
    }
  }
  step_ramps();
  slot_.delay() -= 1;
  if (slot_.delay() == 0)
    read_events();
  if (!volume_changed)
    return;
  // A fade changes the volume of all the slot's channels. Marked voices were given a volume after
  // the fade step and are skipped.
  for (int32_t v = first(); v < end(); ++v)
    if ((record(v).key() & kSlotKeyMask) == index_ << 24 && owned(v) && !marked(v) &&
        record(v).channel() < kSeq2Channels)
      request_volume(v);
}

// Saves up to four notes for a resume. It must run before the voices are released, because
// releasing clears the keys that hold the slot and note.
void SlotRun::remember_sustained() const {
  int32_t saved = 0;
  for (int32_t v = first(); v < end() && saved < 4; ++v) {
    const Seq2NoteRecord rec = record(v);
    // Only this slot's notes: the records are shared by the four slots.
    if (rec.sustained() == 0 || rec.slot() != index_)
      continue;
    // Note 0 means an empty entry; entries still waiting from an earlier pause are kept.
    while (saved < 4 && slot_.saved_note(saved).note() != 0)
      ++saved;
    if (saved == 4)
      break;
    const Seq2SavedNote entry = slot_.saved_note(saved++);
    entry.channel() = rec.channel().get();
    entry.note() = rec.note().get();
    entry.velocity() = rec.velocity().get();
  }
}

void SlotRun::strike_remembered() const {
  if (muted())
    return;
  for (int32_t i = 0; i < 4; ++i) {
    const Seq2SavedNote entry = slot_.saved_note(i);
    if (entry.note() == 0 || entry.channel() >= kSeq2Channels)
      continue;
    // The player's own voices are not reused here, or one restored note could cut off the one
    // struck just before it. An entry that finds no voice stays saved.
    const int32_t v = take_voice(false);
    if (v < 0)
      continue;
    const Seq2Channel ch = slot_.channel(entry.channel());
    set_note_record(v, entry.channel(), entry.note());
    record(v).cents() = melodic_cents(ch, entry.note());
    record(v).velocity() = entry.velocity() & 0x7F;
    start_melodic_voice(v, ch);
    claim_voice(v);
    entry.channel() = 0;
    entry.note() = 0;
    entry.velocity() = 0;
  }
}

void SlotRun::apply_ramp_presets() const {
  const Seq2File file(rdram_, slot_.file());
  if (file.presets() == 0)
    return;
  for (uint32_t i = 0; i < file.preset_count(); ++i) {
    // Presets are 8 bytes each, at an offset from the start of the file.
    const Seq2RampPreset preset(rdram_, file.address() + file.presets() + 8 * i);
    // A preset without a length or for a channel that has no record sets nothing.
    if (preset.ticks() <= 0 || preset.channel() >= kSeq2Channels)
      continue;
    const Seq2Channel ch = slot_.channel(preset.channel());
    // A change of -1200 over 60 ticks gives -20 per tick in the upper 16 bits. The ramp starts
    // from the channel's current value, and `end` is what it is set to at the last tick.
    const int32_t step = shifted_16(preset.change()) / preset.ticks();
    if (preset.kind() == 0) {
      ch.pitch_ticks() = static_cast<uint16_t>(preset.ticks());
      ch.pitch_step() = step;
      ch.pitch_end() = preset.end().get();
    } else if (preset.kind() == 1) {
      ch.volume_ticks() = static_cast<uint16_t>(preset.ticks());
      ch.volume_step() = step;
      ch.volume_end() = preset.end().get();
    }
  }
}

}  // namespace

// The record is zeroed first, then the fields that must not be 0 are set. The priority must not be
// 0, because that marks a free voice and the player would count free voices as its own.
void au_seq2_init(guest::Rdram rdram, Seq2Player player, uint8_t priority, uint8_t bus, AuGlobals globals) {
  au_fill_bytes(rdram, player.address(), Seq2Player::kSize, 0);
  player.tick_step() = 1;
  player.tick_period() = 2;
  player.tick_counter() = 2;
  for (int32_t i = 0; i < kSeq2Slots; ++i) {
    const Seq2Slot slot = player.slot(i);
    slot.index() = static_cast<uint8_t>(i);
    slot.delay() = 1;
    slot.volume() = 0x7F000000;
  }
  player.priority() = priority;
  player.bus() = bus;
  player.globals_ptr() = globals.address();
}

void au_seq2_tick(guest::Rdram rdram, Seq2Player player) {
  // Records whose note was released are freed once their voice has ended.
  for (int32_t k = 0; k < kSeq2RangeVoices; ++k) {
    const Seq2NoteRecord rec = player.note(k);
    if (rec.released() != 1)
      continue;
    // Turns the record number back into a voice number through the slot that used it; the mask
    // keeps the slot within the four.
    const int32_t v = player.slot(rec.slot() & 3).first_voice() + k;
    if (v >= kVoiceCount || !owned(player, player.globals().voice(v)))
      rec.key() = 0;
  }
  for (int32_t i = 0; i < kSeq2Slots; ++i) {
    const Seq2Slot slot = player.slot(i);
    // An ended or unused slot has no read position.
    if (slot.read_pos() == 0)
      continue;
    SlotRun run(rdram, player, slot);
    if (player.ramp_trigger() != 0)
      run.apply_ramp_presets();
    switch (slot.run_state()) {
      case kSeq2Playing:
        if (slot.fade_request_ms() != 0)
          au_seq2_start_fade(rdram, slot);
        if (slot.mute() == kSeq2MuteRequested) {
          au_seq2_release_voices(rdram, player, slot);
          slot.mute() = kSeq2Muted;
        }
        run.tick();
        break;
      case kSeq2PauseRequested:
        // A paused slot matches no case on later ticks, so its delay and read position stand still
        // until a resume is requested.
        slot.run_state() = kSeq2Paused;
        run.remember_sustained();
        au_seq2_release_voices(rdram, player, slot);
        break;
      case kSeq2ResumeRequested:
        slot.run_state() = kSeq2Playing;
        // The fade is started before the notes are struck, so that they begin at its starting
        // volume. Event reading goes on at the next tick.
        if (slot.fade_request_ms() != 0)
          au_seq2_start_fade(rdram, slot);
        run.strike_remembered();
        break;
      default:
        break;
    }
  }
  // Cleared after the loop so that all slots see the same trigger.
  player.ramp_trigger() = 0;
}

int32_t au_seq2_check_slot(guest::Rdram rdram, uint32_t slot) {
  // Before the engine has started there is no player and so no slot.
  if (au_seq2_player.pointer(rdram) == 0 || slot >= au_seq2_player(rdram).slot_count())
    return kSeq2BadSlot;
  return kAuOk;
}

// A slot whose sequence is still marked as playing is refused and must be stopped first.
int32_t au_seq2_play(guest::Rdram rdram, uint32_t slot, int32_t fade_ms) {
  const Seq2Player player = au_seq2_player(rdram);
  if (slot >= kSeq2Slots || player.files(static_cast<int32_t>(slot)) == 0)
    return kSeq2NothingLoaded;
  const Seq2Slot record = player.slot(static_cast<int32_t>(slot));
  if (record.playing() != 0)
    return kSeq2StillPlaying;
  au_seq2_slot_reset(rdram, player, player.files(static_cast<int32_t>(slot)), slot);
  // Started at once, not left for the tick, so the slot's volume is already 0 when the first
  // events are read.
  if (fade_ms != 0) {
    record.fade_request_ms() = static_cast<uint16_t>(fade_ms);
    record.fade_request_from() = 0;
    record.fade_request_to() = 127;
    record.fade_end_action() = kSeq2FadeThenNothing;
    au_seq2_start_fade(rdram, record);
  }
  return kSeq2Started;
}

// Zeroing the slot also drops any mute, fade request and saved notes, so the fill has to come
// before the other writes.
void au_seq2_slot_reset(guest::Rdram rdram, Seq2Player player, uint32_t file, uint32_t slot) {
  const Seq2Slot record = player.slot(static_cast<int32_t>(slot));
  const Seq2File header(rdram, file);
  au_fill_bytes(rdram, record.address(), Seq2Slot::kSize, 0);
  record.file() = file;
  record.delay() = 1;
  record.volume() = 0x7F000000;
  record.fade_end_volume() = 127;
  record.index() = static_cast<uint8_t>(slot);
  // The header gives the events as an offset from the file, while the read position is a full
  // guest address.
  record.read_pos() = file + header.events();
  record.loop_point(0) = file;
  record.loop_point(1) = file;
  record.file_set_up() = file;
  record.playing() = header.marker().get();
  record.first_voice() = header.first_voice();
  // The end is exclusive and limited both by the number of records and by the engine's voices.
  record.end_voice() = std::min(header.first_voice() + kSeq2RangeVoices, kVoiceCount);
  const uint32_t instrument = player.globals().default_instrument();
  for (int32_t c = 0; c < kSeq2Channels; ++c) {
    const Seq2Channel ch = record.channel(c);
    ch.instrument() = instrument;
    // Notes before the channel's first instrument event play the default envelopes.
    ch.attack_script() = data::kDefaultAttackScript;
    ch.release_script() = data::kDefaultReleaseScript;
    ch.volume() = 0x7FFFFFFF;
    ch.pan() = 64;
  }
  record.release_at_start() = 1;
}

void au_seq2_start_fade(guest::Rdram, Seq2Slot slot) {
  // 255 asks to start from the present volume, so a fade requested during another one carries on
  // without a jump.
  if (slot.fade_request_from() == 255)
    slot.fade_request_from() = static_cast<uint8_t>(slot.volume() >> 24);
  const uint16_t ms = slot.fade_request_ms();
  // Accepts 250 to 10000 ms with one compare: 100 - 250 wraps to 65386 and fails. Outside the
  // range no fade starts and the volume stays.
  if (static_cast<uint16_t>(ms - 250) < 9751) {
    // One tick counts as 11.5 ms: 1000 ms gives 86 ticks. The shortest accepted fade gives 21, so
    // the division below has no zero divisor.
    const uint16_t ticks = static_cast<uint16_t>(ms * 10u / 115u);
    const int32_t from = slot.fade_request_from();
    const int32_t to = slot.fade_request_to();
    slot.fade_ticks() = ticks;
    slot.fade_end_volume() = static_cast<uint8_t>(to);
    slot.volume() = shifted_24(from);
    slot.volume_step() = shifted_24(to - from) / ticks;
  }
  // Cleared even when the length was refused, or the tick would take up the same request again.
  slot.fade_request_ms() = 0;
  slot.fade_request_from() = 0;
  slot.fade_request_to() = 0;
}

// Frees this slot's records whether or not the player still holds the voice, but releases only
// voices it owns, so a note that has since taken the voice for another player goes on.
void au_seq2_release_voices(guest::Rdram rdram, Seq2Player player, Seq2Slot slot) {
  const SlotRun run(rdram, player, slot);
  for (int32_t v = run.first(); v < run.end(); ++v) {
    if (run.record(v).slot() != slot.index())
      continue;
    if (run.owned(v))
      au_voice_release(rdram, run.voice(v), static_cast<uint8_t>(v));
    run.record(v).key() = 0;
  }
}

}  // namespace game
