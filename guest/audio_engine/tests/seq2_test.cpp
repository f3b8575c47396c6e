// The second sequence player: its events tick by tick against a model of what each event
// does to the engine's voice requests, its loops, delays, voice taking, fades, pause and
// resume through the sound-interface operations, the sequence files loaded from a
// synthetic cartridge, and the game-side control that changes the sequence on slot 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine_fixture.h"
#include "boot_core_testing/game_data.h"
#include "data/audio_engine.h"
#include "game_data/game_status.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace seq2_test {
namespace {

using game::testing::put_cartridge_bytes;
using game::testing::put_cartridge_word;

constexpr uint32_t kFile = 0x80300000;
// The stream starts right after the 0x20-byte header that `put_file` clears and fills. The file
// tests store the same 0x20 as the event offset in their cartridge files.
constexpr uint32_t kEventsOffset = 0x20;
constexpr uint32_t kInstrumentA = 0x80310000;  // melodic, with an envelope table
constexpr uint32_t kInstrumentB = 0x80310040;  // the drum's, without one
constexpr uint32_t kEnvelopeTable = 0x80310100;
// Instrument group 0 of the fixture: two pointers, slot 0 to instrument A and slot 1 to instrument
// B. Program events and the drum entry reach the instruments through these slots.
constexpr uint32_t kGroupSlots = 0x80310200;
constexpr uint32_t kMarker = 0x53455132;
// The player's own priority. A voice it takes must show this value as its owner, a voice owned
// below it may be taken over, and 0 marks a free voice.
constexpr uint8_t kPriority = 6;

// An event as the sequence format describes it, placed at a tick.
struct Event {
  int32_t tick;
  uint8_t kind;  // high nibble of the status byte
  uint8_t channel;
  // For kind 0xA, `a` carries two meanings: below 0x80 it is a volume, and with bit 7 set the low
  // seven bits are a pan. `b` is ignored for kinds with one argument.
  uint8_t a, b;
};

// The bytes of a stream: each event's status and arguments, the delays between them in
// one byte below 0x78 and two bytes up to 0x877, and the end byte.
std::vector<uint8_t> encode(const std::vector<Event>& events) {
  // Argument counts indexed by kind. Kinds 0 to 7 are not events, since a byte below 0x80 is a
  // delay or the end. A wrong count here would shift every later byte of the stream.
  static constexpr int32_t kArgs[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2, 2, 1, 2, 1};
  std::vector<uint8_t> out;
  int32_t now = 0;
  for (const Event& e : events) {
    // Events must come sorted by tick; an earlier tick gives a negative gap, which writes no
    // delay. A gap above 0x877 is split into several delays, and events on the same tick follow
    // each other directly.
    for (int32_t gap = e.tick - now; gap > 0;) {
      const int32_t d = std::min(gap, 0x877);
      if (d < 0x78) {
        out.push_back(static_cast<uint8_t>(d));
      } else {
        // The two-byte form stores d - 0x78 in eleven bits, the top three in the first byte. A gap
        // of 124 leaves 4 and becomes 0x78 0x04; the longest, 0x877, leaves 0x7FF and becomes 0x7F
        // 0xFF.
        out.push_back(static_cast<uint8_t>(0x78 | ((d - 0x78) >> 8)));
        out.push_back(static_cast<uint8_t>((d - 0x78) & 0xFF));
      }
      gap -= d;
    }
    now = e.tick;
    out.push_back(static_cast<uint8_t>(e.kind << 4 | e.channel));
    if (kArgs[e.kind] >= 1)
      out.push_back(e.a);
    if (kArgs[e.kind] == 2)
      out.push_back(e.b);
  }
  out.push_back(0x00);
  return out;
}

// A frequency ratio from cents, 1200 to the octave: 1200 gives 2.0, -1200 gives 0.5 and 0 gives
// 1.0.
float cents_ratio(int32_t cents) { return static_cast<float>(std::pow(2.0, cents / 1200.0)); }

// Builds an engine with a player, pitch tables, two instruments and one drum, but no loaded
// sequence. A test calls `load` or `put_file`, starts a slot with `snd_seq2_play`, then alternates
// `tick` with `take_requests`. Voices stay owned between ticks until the test frees them, because
// no engine update runs here to end them.
class Seq2Test : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    game::testing::install_test_cartridge(rdram);
    start_synthesizer();
    start_engine_records();
    globals = au_globals(rdram);
    player = au_seq2_player(rdram);
    globals.output_rate() = 32000.0f;
    au_init_default_instrument(rdram, Instrument(rdram, globals.default_instrument()));
    // The fine tables step by one cent and the coarse ones by 128, so the product of one entry
    // from each covers a whole number of cents. For example, 200 cents is coarse entry 1 times
    // fine entry 72.
    for (int32_t i = 0; i < 128; ++i) {
      data::au_cents_fine_up(rdram, i) = cents_ratio(i);
      data::au_cents_fine_down(rdram, i) = cents_ratio(-i);
      data::au_cents_coarse_down(rdram, i) = cents_ratio(-128 * i);
    }
    for (int32_t i = 0; i < 32; ++i)
      data::au_cents_coarse_up(rdram, i) = cents_ratio(128 * i);
    // The key base is in cents, so note 60 on A is 6000 - 6000 = 0 cents and plays at its tuning,
    // 0.75. The same note on B lies 1200 cents above its base and plays at 2 * 1.25 = 2.5.
    for (const auto& [address, key, tuning, envelopes] :
         {std::tuple{kInstrumentA, 6000, 0.75f, kEnvelopeTable}, std::tuple{kInstrumentB, 4800, 1.25f, 0u}}) {
      const Instrument ins(rdram, address);
      ins.key_base() = static_cast<uint16_t>(key);
      ins.tuning() = tuning;
      ins.envelopes() = envelopes;
    }
    guest::store<uint8_t>(rdram, kEnvelopeTable, 1);
    // Offsets of the attack and release scripts from the start of the table. The model expects a
    // note on instrument A to get `kEnvelopeTable` + 0x10 and + 0x14.
    guest::store<uint16_t>(rdram, kEnvelopeTable + 4, 0x10);
    guest::store<uint16_t>(rdram, kEnvelopeTable + 6, 0x14);
    guest::store<uint32_t>(rdram, kGroupSlots, kInstrumentA);
    guest::store<uint32_t>(rdram, kGroupSlots + 4, kInstrumentB);
    globals.instrument_groups(0) = kGroupSlots;
    globals.drum_table() = au_heap_alloc(rdram, au_heap(rdram), 1, kDrumTableBytes);
    // Drum entries are 12 bytes, indexed by note. This one holds the instrument slot in its second
    // byte, then the pitch in cents, a velocity scale out of 128, the pan and the effect send;
    // `note_on` in the model reads the same offsets.
    const uint32_t drum = globals.drum_table() + 12 * 36;  // note 36: instrument B
    guest::store<uint16_t>(rdram, drum, 0x0001);
    guest::store<uint16_t>(rdram, drum + 2, 6000);
    guest::store<uint8_t>(rdram, drum + 4, 100);
    guest::store<uint8_t>(rdram, drum + 5, 20);
    guest::store<uint8_t>(rdram, drum + 6, 5);
    // The stop sequence is a lone end byte. A slot whose read position is moved here therefore
    // ends at its next tick, which is what the stop tests look for.
    guest::store<uint8_t>(rdram, data::kSeq2StopSequence, 0x00);
  }

  // A sequence file for `slot` with its stream and presets, made the slot's file.
  void put_file(uint32_t at, const std::vector<uint8_t>& stream, uint8_t first_voice,
                const std::vector<std::array<int16_t, 5>>& presets = {}) {
    // Clears the header first, so fields left over from a file put at the same address by an
    // earlier case cannot leak into this one.
    for (uint32_t i = 0; i < 0x20; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
    guest::store<uint32_t>(rdram, at + 8, kMarker);
    guest::store<uint8_t>(rdram, at + 0x0C, first_voice);
    guest::store<uint8_t>(rdram, at + 0x0D, static_cast<uint8_t>(presets.size()));
    // The presets start at the next 16-byte boundary after the stream. A 6-byte stream rounds up
    // to 16, which puts them at 0x20 + 0x10 = 0x30.
    const uint32_t preset_at = kEventsOffset + static_cast<uint32_t>(stream.size() + 15) / 16 * 16;
    guest::store<uint16_t>(rdram, at + 0x0E, presets.empty() ? 0 : static_cast<uint16_t>(preset_at));
    guest::store<uint16_t>(rdram, at + 0x10, kEventsOffset);
    for (size_t i = 0; i < stream.size(); ++i)
      guest::store<uint8_t>(rdram, at + kEventsOffset + static_cast<uint32_t>(i), stream[i]);
    // A preset takes 8 bytes: the channel and the kind as bytes, then ticks, total change and end
    // value as halfwords at offsets 2, 4 and 6. The loop index f from 2 to 4 gives those offsets
    // as 2 * (f - 1).
    for (size_t p = 0; p < presets.size(); ++p) {
      const uint32_t entry = at + preset_at + 8 * static_cast<uint32_t>(p);
      guest::store<uint8_t>(rdram, entry, static_cast<uint8_t>(presets[p][0]));
      guest::store<uint8_t>(rdram, entry + 1, static_cast<uint8_t>(presets[p][1]));
      for (int32_t f = 2; f < 5; ++f)
        guest::store<int16_t>(rdram, entry + 2 * static_cast<uint32_t>(f - 1), presets[p][f]);
    }
  }
  // Puts the file in slot 0 and makes it the one slot in use. It does not stop a slot that is
  // still playing, so tests that load again first clear `playing`, or the next play would be
  // refused.
  void load(const std::vector<uint8_t>& stream, uint8_t first_voice,
            const std::vector<std::array<int16_t, 5>>& presets = {}) {
    put_file(kFile, stream, first_voice, presets);
    player.files(0) = kFile;
    player.slot_count() = 1;
  }

  // The engine's share between ticks: the requests taken, as the next update takes them.
  void take_requests() {
    // Clears the flags but leaves `owner_priority`, so the voices remain taken. Without this call
    // between ticks, a start flag from an earlier tick would be counted or compared again.
    for (int32_t v = 0; v < kVoiceCount; ++v) {
      globals.voice(v).request_flags() = 0;
      globals.voice(v).envelope_flags() = 0;
      globals.voice(v).stop_request() = 0;
    }
  }
  // Voices whose note the engine has ended: free again.
  void free_voices() {
    for (int32_t v = 0; v < kVoiceCount; ++v)
      globals.voice(v).owner_priority() = 0;
  }
  // Counts the start requests that are pending now, not the voices that sound. It equals the notes
  // struck in the last tick if `take_requests` ran before that tick.
  int32_t started_voices() const {
    int32_t n = 0;
    for (int32_t v = 0; v < kVoiceCount; ++v)
      n += (globals.voice(v).request_flags() & kVoiceStartNote) != 0;
    return n;
  }
  // Ticks the player directly, past the scheduler, so one call is one sequence tick.
  void tick() { au_seq2_tick(rdram, player); }

  // Empty views until `SetUp` points them at the engine's records; they must not be read before
  // that.
  AuGlobals globals{nullptr, 0};
  Seq2Player player{nullptr, 0};
};

// An independent model of what each event does, on voice requests kept apart from the guest's.
class SequenceModel {
 public:
  // `used` is set by a note-on and never cleared, so the model's voices do not come free again.
  // `released` keeps a second note-off from matching the same voice, and `cents` is kept so that a
  // later pitch event can recompute the pitch from the note.
  struct Voice {
    bool used = false, released = false;
    int32_t channel = 0, velocity = 0, cents = 0;
    uint32_t instrument = 0, attack = 0, release = 0;
    int16_t volume = 0;
    float pitch = 0;
    uint8_t pan = 0, fx = 0, request = 0, envelope = 0, stop = 0, note = 0;
  };
  // Defaults of a channel that no event has touched yet: full volume, centre pan, no pitch offset,
  // and the default instrument with the default scripts. Channel 2 in the event test plays its
  // note on exactly these.
  struct Channel {
    int32_t volume = 0x7FFF, pitch = 0;
    uint8_t pan = 64, send = 0;
    bool sustain = false;
    uint32_t instrument, attack = data::kDefaultAttackScript, release = data::kDefaultReleaseScript;
  };

  SequenceModel(guest::Rdram rdram, uint32_t default_instrument, int32_t first) : rdram_(rdram), first_(first) {
    for (Channel& c : channels_)
      c.instrument = default_instrument;
  }

  std::array<Voice, 24> voices;

  // The marks last for one tick. They record voices that were struck or already flagged for a
  // volume change in this tick, so the model must be told when a new one begins, before its events
  // are applied.
  void begin_tick() { marked_.fill(false); }

  void apply(const Event& e) {
    Channel& ch = channels_[e.channel];
    switch (e.kind) {
      case 0x8:
        // A note-off releases every unreleased voice with that channel and note. The voice stays
        // `used`, so later channel events still reach it while it dies away.
        for (Voice& v : voices)
          if (v.used && !v.released && v.channel == e.channel && v.note == e.a) {
            v.released = true;
            v.envelope |= 0x10;
          }
        break;
      case 0x9:
        note_on(e.channel, e.a, e.b);
        break;
      case 0xA:
        if (e.a < 0x80) {
          // The seven-bit value goes to the high byte with the low byte filled, so 127 gives
          // 0x7FFF, full scale, and 0x40 gives 0x40FF. Zero is special, since filling it would
          // give 0x00FF instead of silence.
          ch.volume = e.a == 0 ? 0 : (e.a << 8) | 0xFF;
          for_channel(e.channel, [&](Voice& v, int32_t n) {
            v.volume = volume_of(v);
            // A voice struck in this tick already starts with its volume, so it takes the new
            // level without a volume request. At tick 5 note 64 is struck and channel 0's volume
            // then changes: its voice gets no 0x20, while the older voice of note 60 does.
            if (!marked_[n]) {
              v.envelope |= 0x20;
              marked_[n] = true;
            }
          });
        } else {
          ch.pan = e.a & 0x7F;
          // Drum notes take their pan from the drum entry, so a pan event on channel 9 is stored
          // but must leave its sounding voices alone. The events at tick 3 include this case.
          if (e.channel != 9)
            for_channel(e.channel, [&](Voice& v, int32_t) {
              v.pan = ch.pan;
              v.request |= 0x10;
            });
        }
        break;
      case 0xB:
        // The send level is copied into a voice when its note starts, so a change reaches later
        // notes and not those already sounding.
        if (e.a == 104)
          ch.send = e.b;
        if (e.a == 105 && e.b == 1)
          ch.sustain = true;
        break;
      case 0xC:
        // The drum channel ignores program events, as each drum entry names its own instrument.
        // Elsewhere the scripts follow the instrument: A has an envelope table, and B has none and
        // falls back to the default scripts.
        if (e.channel != 9) {
          ch.instrument = guest::load<uint32_t>(rdram_, kGroupSlots + 4 * e.b);
          const bool table = ch.instrument == kInstrumentA;
          ch.attack = table ? kEnvelopeTable + 0x10 : data::kDefaultAttackScript;
          ch.release = table ? kEnvelopeTable + 0x14 : data::kDefaultReleaseScript;
        }
        break;
      case 0xE:
        // The two bytes form a signed 16-bit offset in cents: 0x00 0x32 is +50 and 0xFF 0x9C is
        // -100. Without the narrowing cast, the second would read as 65436.
        ch.pitch = static_cast<int16_t>(e.a << 8 | e.b);
        if (e.channel != 9)
          for_channel(e.channel, [&](Voice& v, int32_t) {
            v.pitch = pitch_of(v, true);
            v.request |= 0x08;
          });
        break;
      default:
        break;
    }
  }

  // The end asks every voice of the sequence to stop and drops whatever else was requested of it,
  // so no start or pitch change survives into the stop.
  void end_sequence() {
    for (Voice& v : voices)
      if (v.used) {
        v.stop = 1;
        v.request = 0;
      }
  }

  void take_requests() {
    for (Voice& v : voices)
      v.request = v.envelope = v.stop = 0;
  }

 private:
  int16_t volume_of(const Voice& v) const {
    // The factor 127 is the slot's full volume, which the event test does not change. Velocity 100
    // on a full channel gives (100 * 0x7FFF * 127) >> 14 = 25399, and the largest product still
    // fits in 32 bits.
    return static_cast<int16_t>((v.velocity * channels_[v.channel].volume * 127) >> 14);
  }
  // Drum notes are computed without the channel's pitch, melodic ones with it. For note 60 on
  // instrument A and a channel pitch of 50, this is the ratio of 50 cents times 0.75, about 0.772.
  float pitch_of(const Voice& v, bool with_channel) const {
    const int32_t cents = v.cents + (with_channel ? channels_[v.channel].pitch : 0);
    return cents_ratio(cents) * Instrument(rdram_, v.instrument).tuning();
  }
  template <class F>
  void for_channel(int32_t channel, F&& f) {
    for (int32_t n = 0; n < 24; ++n)
      if (voices[n].used && voices[n].channel == channel)
        f(voices[n], n);
  }

  void note_on(int32_t channel, uint8_t note, uint8_t velocity) {
    int32_t n = first_;
    // Takes the first unused voice from `first_` upwards, with no limit and no taking over. The
    // events given to the model must fit in the remaining voices; the event test needs five, from
    // voice 4 to voice 8.
    while (voices[n].used)
      ++n;
    Voice& v = voices[n];
    const Channel& ch = channels_[channel];
    v = Voice{};
    v.used = true;
    v.channel = channel;
    v.note = note;
    // Marks the voice as fresh, so a volume event later in the same tick sets its level without a
    // separate request.
    marked_[n] = true;
    if (channel == 9) {
      const uint32_t entry = au_globals(rdram_).drum_table() + 12 * note;
      v.instrument = guest::load<uint32_t>(rdram_, kGroupSlots + 4 * guest::load<uint8_t>(rdram_, entry + 1));
      v.attack = data::kDefaultAttackScript;
      v.release = data::kDefaultReleaseScript;
      // The drum's pitch comes from its entry and not from the note number: 6000 - 4800 = 1200
      // cents, so it plays an octave up at 2 * 1.25 = 2.5.
      v.cents = guest::load<uint16_t>(rdram_, entry + 2) - Instrument(rdram_, v.instrument).key_base();
      // The entry scales the velocity in whole numbers: 127 * 100 / 128 gives 99.
      v.velocity = velocity * guest::load<uint8_t>(rdram_, entry + 4) / 128;
      v.pan = guest::load<uint8_t>(rdram_, entry + 5);
      v.fx = guest::load<uint8_t>(rdram_, entry + 6);
      v.pitch = pitch_of(v, false);
    } else {
      v.instrument = ch.instrument;
      v.attack = ch.attack;
      v.release = ch.release;
      v.cents = note * 100 - Instrument(rdram_, v.instrument).key_base();
      v.velocity = velocity;
      v.pan = ch.pan;
      v.fx = ch.send;
      v.pitch = pitch_of(v, true);
    }
    v.volume = volume_of(v);
    v.request = 0x02;
  }

  guest::Rdram rdram_;
  int32_t first_;
  std::array<Channel, 10> channels_;
  std::array<bool, 24> marked_{};
};

TEST_F(Seq2Test, EventsMatchAModelOfTheSequenceTickByTick) {
  constexpr int32_t kFirst = 4;
  // One event at 130 and the next 0x877 ticks later, so the stream contains a two-byte delay of
  // 124 ticks and then the longest delay that fits in one.
  const int32_t late = 130 + 0x877;
  const std::vector<Event> events = {
      {0, 0xC, 0, 0x00, 0},        {0, 0xA, 0, 0x80 | 30, 0}, {0, 0xB, 0, 104, 33},       {0, 0x9, 0, 60, 100},
      {0, 0xB, 0, 105, 1},         {0, 0x9, 9, 36, 127},      {0, 0xC, 1, 0x00, 1},       {2, 0x9, 1, 72, 90},
      {3, 0xA, 0, 0x40, 0},        {3, 0xE, 0, 0x00, 0x32},   {3, 0xA, 9, 0x8A, 0},       {3, 0xA, 9, 0x20, 0},
      {3, 0xD, 0, 0x11, 0},        {5, 0x8, 0, 60, 0},        {5, 0x9, 0, 64, 80},        {5, 0xA, 0, 0x10, 0},
      {5, 0xE, 1, 0xFF, 0x9C},     {6, 0xF, 3, 0x22, 0},      {130, 0x8, 1, 72, 0},       {late, 0x9, 2, 48, 127},
      {late + 1, 0x9, 12, 50, 50}, {late + 1, 0x8, 2, 48, 0}, {late + 1, 0xB, 2, 104, 9}, {late + 4, 0x0, 0, 0, 0}};
  // The last row only places the end byte, three ticks after the last event.
  const std::vector<Event> body(events.begin(), events.end() - 1);
  // `encode` puts the end byte directly after the last event, so it is replaced by a delay of 3
  // and a new end byte. That separates the end from the note-off at late + 1 and puts it at late +
  // 4.
  std::vector<uint8_t> stream = encode(body);
  stream.pop_back();
  stream.push_back(3);
  stream.push_back(0);
  load(stream, kFirst);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);

  SequenceModel model(rdram, globals.default_instrument(), kFirst);
  size_t next = 0;
  for (int32_t t = 0; t <= late + 4; ++t) {
    model.begin_tick();
    // Applies all events of tick t to the model before the player runs that tick. Events on
    // channels 10 and up are skipped in the model but stay in the stream, so the player must
    // consume their arguments and do nothing else.
    for (; next < body.size() && body[next].tick == t; ++next)
      if (body[next].channel < 10)
        model.apply(body[next]);
    if (t == late + 4)
      model.end_sequence();
    tick();
    for (int32_t n = 0; n < kVoiceCount; ++n) {
      const AuVoice v = globals.voice(n);
      const SequenceModel::Voice& m = model.voices[n];
      SCOPED_TRACE(::testing::Message() << "tick " << t << " voice " << n);
      ASSERT_EQ(v.request_flags(), m.request);
      ASSERT_EQ(v.envelope_flags(), m.envelope);
      ASSERT_EQ(v.stop_request(), m.stop);
      ASSERT_EQ(v.owner_priority(), m.used ? kPriority : 0);
      // An unused voice must have no request and no owner; its other fields may hold anything, so
      // they are not compared.
      if (!m.used)
        continue;
      ASSERT_EQ(v.instrument(), m.instrument);
      ASSERT_EQ(v.attack_script(), m.attack);
      ASSERT_EQ(v.release_script(), m.release);
      ASSERT_EQ(v.voice_volume(), m.volume);
      ASSERT_NEAR(v.pitch(), m.pitch, m.pitch * 1e-5);
      ASSERT_EQ(v.pan(), m.pan);
      ASSERT_EQ(v.fx_amount(), m.fx);
      ASSERT_EQ(v.bus(), 1);
      ASSERT_EQ(v.start_priority(), kPriority);
    }
    // Both sides drop their requests after the comparison, so each tick is judged on its own flags
    // and a late or repeated request shows up at the tick where it happens.
    take_requests();
    model.take_requests();
  }
  const Seq2Slot slot = player.slot(0);
  EXPECT_EQ(slot.read_pos(), 0u);
  EXPECT_EQ(slot.playing(), 0u);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
  for (int32_t k = 0; k < kSeq2RangeVoices; ++k)
    EXPECT_EQ(player.note(k).key(), 0u) << k;
  // Only the note on channel 0 struck after the sustain controller is sustained; it is
  // gone with the end, but the records' sustain bytes stay.
  EXPECT_EQ(player.note(3).sustained(), 1);
  // Note records fill in the order the notes were struck, so record 0 is note 60, struck just
  // before the sustain controller, and record 3 is note 64, struck at tick 5.
  EXPECT_EQ(player.note(0).sustained(), 0);
}

TEST_F(Seq2Test, LoopsRepeatTheirSectionAndTwoByteDelaysWaitTheirTicks) {
  // In these cases the low bits of `back` name the loop point and the bits from 2 up give the
  // repeats. So 0x09 is point 1 with two repeats, three plays in all, while a count of zero loops
  // without end. At one play every 4 ticks, 200 ticks hold 50 plays.
  struct Case {
    uint8_t point, back;
    int32_t plays;  // in 200 ticks
    bool ended;
  };
  const Case cases[] = {
      {0, 0x08, 3, true}, {1, 0x09, 3, true}, {0, 0x04, 2, true}, {0, 0x00, 50, false}, {1, 0x01, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop back " << int{c.back});
    // The endless cases leave the slot playing. It is marked idle and its voices freed, or the
    // next start would be refused and its notes would meet taken voices.
    player.slot(0).playing() = 0;
    free_voices();
    load({0xB0, 102, c.point, 0x90, 60, 100, 0x04, 0x80, 60, 0xB0, 103, c.back, 0x00}, 0);
    ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
    int32_t plays = 0;
    for (int32_t t = 0; t < 200; ++t) {
      tick();
      plays += started_voices();
      take_requests();
    }
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(player.slot(0).read_pos() == 0, c.ended);
  }
  for (const auto& [bytes, ticks] :
       {std::pair{std::vector<uint8_t>{0x7F, 0xFF}, 0x877}, std::pair{std::vector<uint8_t>{0x78, 0x00}, 0x78},
        std::pair{std::vector<uint8_t>{0x77}, 0x77}}) {
    player.slot(0).playing() = 0;
    std::vector<uint8_t> stream = bytes;
    stream.push_back(0x00);
    load(stream, 0);
    ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
    int32_t t = 0;
    // A finished sequence has read position 0. The limit of 5000 ticks, above the longest delay
    // tested, turns a delay that does not end into a failure instead of a hang.
    while (player.slot(0).read_pos() != 0 && t < 5000) {
      tick();
      ++t;
    }
    EXPECT_EQ(t, ticks + 1) << ticks;  // read at the first tick, ended `ticks` later
  }
}

TEST_F(Seq2Test, AnInstrumentFromAnEmptySlotIsTheDefaultOne) {
  globals.instrument_groups(2) = globals.address() + kInstrumentGroup2Offset;  // no loader fills it
  // The program event's arguments, 0x20 and 3, point at slot 3 of group 2. As that slot is empty,
  // the channel must fall back to the default instrument, and the note struck after it must play
  // on that one with the default attack script.
  load({0xC0, 0x20, 3, 0x90, 60, 100, 0x7F, 0xFF, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  EXPECT_EQ(player.slot(0).channel(0).instrument(), globals.default_instrument());
  EXPECT_EQ(globals.voice(0).instrument(), globals.default_instrument());
  EXPECT_EQ(globals.voice(0).attack_script(), data::kDefaultAttackScript);
}

TEST_F(Seq2Test, ALoopWithoutADelayEndsTheSequenceInsteadOfSpinning) {
  // A loop start followed at once by an endless jump back to it. No delay lies between them, so
  // following it would keep the player inside one tick; the slot is expected to be ended within
  // that tick.
  load({0xB0, 102, 0, 0xB0, 103, 0x00, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  EXPECT_EQ(player.slot(0).read_pos(), 0u);
  EXPECT_EQ(player.slot(0).playing(), 0u);
}

TEST_F(Seq2Test, AMutedSlotTakesNoVoiceButReadsItsEventsInStep) {
  load({0x90, 60, 100, 0x02, 0x90, 62, 100, 0x10, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  ASSERT_EQ(snd_seq2_mute(rdram, 0), kAuOk);
  tick();
  EXPECT_EQ(player.slot(0).mute(), kSeq2Muted);
  EXPECT_EQ(started_voices(), 0);
  // Unmuting comes after the first note has passed. That note must not be struck late: the next
  // tick is still silent, and the note after it lands on its own tick.
  ASSERT_EQ(snd_seq2_unmute(rdram, 0), kAuOk);
  tick();
  EXPECT_EQ(started_voices(), 0);
  tick();  // the second note, two ticks after the first
  EXPECT_EQ(started_voices(), 1);
  // The key holds the note number from bit 8 and the slot in the top byte, here 0. Record 0 is
  // still free for this note, so the muted one left no record behind.
  EXPECT_EQ(player.note(0).key(), 62u << 8);
}

TEST_F(Seq2Test, AReleasedNotesRecordIsFreedOnceItsVoiceHasEnded) {
  load({0x90, 60, 100, 0x90, 62, 100, 0x01, 0x80, 60, 0x7F, 0xFF, 0x00}, 4);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  tick();  // the note-off of the first note
  // Bit 0 of the key marks a released note. The record is kept while its voice has an owner, and
  // freed at a tick that finds the released note's voice without one.
  EXPECT_EQ(player.note(0).key(), 60u << 8 | 1);
  EXPECT_EQ(globals.voice(4).envelope_flags() & kEnvReleaseRequested, kEnvReleaseRequested);
  tick();  // its voice still sounds: kept
  EXPECT_EQ(player.note(0).key(), 60u << 8 | 1);
  globals.voice(4).owner_priority() = 0;  // the envelope has ended it
  globals.voice(5).owner_priority() = 0;  // a held note's voice taken away: not its record's end
  tick();
  EXPECT_EQ(player.note(0).key(), 0u);
  EXPECT_EQ(player.note(1).key(), 62u << 8);
}

TEST_F(Seq2Test, ANoteOnTakesAFreeVoiceThenItsOwnThenALowerPrioritysOrNone) {
  struct Case {
    std::array<uint8_t, 16> owners;
    int32_t taken;  // -1: the note is dropped
    bool released;  // the taken voice was stopped for it
  };
  // Each case sets the owners of the 16 voices the player may use. With all at 7 the note is
  // dropped; a 4 at index 3 is taken over; a free voice at 5 wins over that 4; and a voice of the
  // player's own priority at 0 wins over a 4 at 2.
  std::array<uint8_t, 16> higher{}, lower_at_3{}, free_at_5{}, own{};
  higher.fill(7);
  lower_at_3 = higher;
  lower_at_3[3] = 4;
  free_at_5 = lower_at_3;
  free_at_5[5] = 0;
  own.fill(kPriority);
  own[2] = 4;
  const Case cases[] = {{higher, -1, false}, {lower_at_3, 3, true}, {free_at_5, 5, false}, {own, 0, true}};
  constexpr int32_t kFirst = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "taken " << c.taken);
    player.slot(0).playing() = 0;
    load({0x90, 60, 100, 0x10, 0x00}, kFirst);
    ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
    // Clears the release asked for at the start, so that the note-on is what changes the voices
    // prepared below.
    player.slot(0).release_at_start() = 0;
    take_requests();
    for (int32_t k = 0; k < 16; ++k)
      globals.voice(kFirst + k).owner_priority() = c.owners[k];
    for (int32_t k = 0; k < 16; ++k)
      player.note(k).key() = 0x01000000;  // notes of another slot: not this one's to release
    tick();
    for (int32_t k = 0; k < 16; ++k) {
      const AuVoice v = globals.voice(kFirst + k);
      EXPECT_EQ(v.request_flags(), k == c.taken ? kVoiceStartNote : 0) << k;
      // A free voice is taken without a stop; a voice with an owner must be stopped as well as
      // started. All other voices keep their owner and receive no request.
      EXPECT_EQ(v.stop_request(), k == c.taken && c.released ? 1 : 0) << k;
      EXPECT_EQ(v.owner_priority(), k == c.taken ? kPriority : c.owners[k]) << k;
    }
  }
}

TEST_F(Seq2Test, FadesCountTicksOfElevenAndAHalfMillisecondsWithinTheirLimits) {
  struct Case {
    int32_t ms;
    uint16_t ticks;  // 0: the request is dropped
  };
  // The time is divided by 11.5 ms and rounded down: 250 gives 21, 1000 gives 86 and 10000 gives
  // 869. Both limits, 250 and 10000 ms, are still accepted, and one millisecond beyond either
  // drops the request.
  const Case cases[] = {{250, 21}, {249, 0}, {10000, 869}, {10001, 0}, {1000, 86}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    player.slot(0).playing() = 0;
    free_voices();
    load({0x90, 60, 100, 0x7F, 0xFF, 0x00}, 0);
    ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
    const Seq2Slot slot = player.slot(0);
    tick();  // the note sounds at full volume
    ASSERT_EQ(snd_seq2_set_volume(rdram, 0, c.ms, 40), kAuOk);
    tick();
    // The tick that picks up the request also makes the first step, so one tick fewer remains.
    EXPECT_EQ(slot.fade_ticks(), c.ticks == 0 ? 0 : c.ticks - 1);
    if (c.ticks == 0) {
      EXPECT_EQ(slot.volume(), 0x7F000000);
      continue;
    }
    // The volume keeps its whole part in the top byte, and the step is rounded towards zero. For
    // 21 ticks it is -69505609, so 21 steps would stop 3 units above 40 << 24; the last tick must
    // set the end value itself for the check after the loop to hold.
    const int32_t step = ((40 - 127) * (1 << 24)) / c.ticks;
    EXPECT_EQ(slot.volume_step(), step);
    for (int32_t n = 1; n < c.ticks; ++n) {
      const int32_t level = (127 << 24) + step * n;
      EXPECT_EQ(slot.volume(), level);
      // Voices hear just the whole part of the slot volume. After the first of 21 steps the level
      // is a little under 123, so 122 is used.
      EXPECT_EQ(globals.voice(0).voice_volume(), (100 * 0x7FFF * (level >> 24)) >> 14);
      EXPECT_EQ(globals.voice(0).envelope_flags() & kEnvVolumeRequested, kEnvVolumeRequested);
      take_requests();
      tick();
    }
    EXPECT_EQ(slot.volume(), 40 << 24);  // exactly the end volume
    EXPECT_EQ(slot.fade_ticks(), 0);
  }
}

TEST_F(Seq2Test, OperationsCheckTheSlotAndStartOnlyWhatIsLoadedAndIdle) {
  EXPECT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2BadSlot);  // nothing loaded: no slot
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), kSeq2BadSlot);
  EXPECT_EQ(snd_seq2_stop(rdram, 0), kSeq2BadSlot);
  EXPECT_EQ(snd_seq2_mute(rdram, 0), kSeq2BadSlot);
  load({0x01, 0x00}, 0);
  EXPECT_EQ(snd_seq2_play(rdram, 1, 0), kSeq2BadSlot);
  EXPECT_EQ(snd_seq2_trigger_ramps(rdram, 1, 1), kSeq2BadSlot);
  // The slot number is valid here but has no file, which gives a different result from a slot
  // number out of range.
  player.files(0) = 0;
  EXPECT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2NothingLoaded);
  player.files(0) = kFile;
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
  EXPECT_EQ(snd_seq2_play(rdram, 0, 300), kSeq2Started);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1);
  EXPECT_EQ(player.slot(0).fade_ticks(), 26);  // faded in from 0
  EXPECT_EQ(player.slot(0).volume(), 0);
  EXPECT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2StillPlaying);
  // The first tick reads the delay of 1 and the second reads the end byte, after which the slot
  // can be started again.
  tick();
  tick();  // its end event
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
  EXPECT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
}

TEST_F(Seq2Test, StopsEndThroughTheStopSequenceOrAtOnceWhenPaused) {
  load({0x90, 60, 100, 0x7F, 0xFF, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  ASSERT_EQ(snd_seq2_stop(rdram, 0), kAuOk);
  EXPECT_EQ(player.slot(0).read_pos(), data::kSeq2StopSequence);
  tick();
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
  EXPECT_EQ(globals.voice(0).stop_request(), 1);  // its note released with the end
  EXPECT_EQ(player.note(0).key(), 0u);

  take_requests();
  free_voices();
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  ASSERT_EQ(snd_seq2_stop_with_fade(rdram, 0, 0), kAuOk);  // 250 ms
  // 250 ms is 21 ticks. The slot still counts as playing before each of them, and the last one
  // both finishes the fade and ends the sequence.
  for (int32_t t = 0; t < 21; ++t) {
    EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1) << t;
    tick();
  }
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);  // the stop sequence was read at the fade's end

  free_voices();
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  ASSERT_EQ(snd_seq2_pause(rdram, 0, 0), kAuOk);
  tick();
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 2);
  // A paused slot reads no events, so it would not get to the stop sequence. The stop therefore
  // has to end it on the spot, without a tick, and put its run state back for the next start.
  ASSERT_EQ(snd_seq2_stop(rdram, 0), kAuOk);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
  EXPECT_EQ(player.slot(0).playing(), 0u);
  EXPECT_EQ(player.slot(0).run_state(), kSeq2Playing);
}

TEST_F(Seq2Test, APauseRemembersFourSustainedNotesAndTheResumeStrikesThemAgain) {
  // Sustain is switched on for channel 0 alone. Of the six notes, 70 on channel 1 is not sustained
  // and 64 is the fifth sustained one, so neither is among the four remembered.
  load({0xB0, 105, 1,  0x90, 60, 100, 0x90, 61, 90, 0x91, 70,   100,
        0x90, 62,  80, 0x90, 63, 70,  0x90, 64, 60, 0x78, 0x10, 0x00},
       2);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  ASSERT_EQ(started_voices(), 6);
  take_requests();
  ASSERT_EQ(snd_seq2_pause(rdram, 0, 0), kAuOk);
  tick();
  EXPECT_EQ(player.slot(0).run_state(), kSeq2Paused);
  const uint8_t remembered[4][3] = {{0, 60, 100}, {0, 61, 90}, {0, 62, 80}, {0, 63, 70}};
  for (int32_t i = 0; i < 4; ++i) {
    const Seq2SavedNote saved = player.slot(0).saved_note(i);
    EXPECT_EQ(saved.channel(), remembered[i][0]);
    EXPECT_EQ(saved.note(), remembered[i][1]);
    EXPECT_EQ(saved.velocity(), remembered[i][2]);
  }
  for (int32_t v = 2; v < 8; ++v)
    EXPECT_EQ(globals.voice(v).stop_request(), 1) << v;
  const int32_t delay = player.slot(0).delay();
  // Stands in for the engine carrying out the stops, so that the resume finds the same voices free
  // and strikes its notes on them.
  take_requests();
  free_voices();
  for (int32_t t = 0; t < 10; ++t)
    tick();  // paused: nothing moves
  EXPECT_EQ(player.slot(0).delay(), delay);
  EXPECT_EQ(started_voices(), 0);

  ASSERT_EQ(snd_seq2_resume(rdram, 0, 0), kAuOk);
  // The resume is a request: the state stays paused until the next tick acts on it.
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 2);
  tick();
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1);
  EXPECT_EQ(player.slot(0).volume(), 0);  // fading in over 250 ms
  EXPECT_EQ(player.slot(0).fade_ticks(), 21);
  for (int32_t i = 0; i < 4; ++i) {
    const AuVoice v = globals.voice(2 + i);
    EXPECT_EQ(v.request_flags(), kVoiceStartNote) << i;
    EXPECT_EQ(player.note(i).key(), static_cast<uint32_t>(remembered[i][1]) << 8) << i;
    EXPECT_EQ(player.note(i).velocity(), remembered[i][2]);
    EXPECT_EQ(v.voice_volume(), 0);
    // The notes play on the default instrument, with key base 4800 and tuning 0.5. Note 60 is 1200
    // cents up, so its pitch is 2 * 0.5 = 1.0.
    EXPECT_NEAR(v.pitch(), cents_ratio(remembered[i][1] * 100 - 4800) * 0.5f, 1e-5);
    // The saved notes are emptied once struck, so a later resume does not bring them back.
    EXPECT_EQ(player.slot(0).saved_note(i).note(), 0);
  }
  EXPECT_EQ(player.slot(0).delay(), delay);  // no slot tick at the resume
  take_requests();
  tick();
  EXPECT_EQ(player.slot(0).delay(), delay - 1);
  EXPECT_EQ(globals.voice(2).envelope_flags() & kEnvVolumeRequested, kEnvVolumeRequested);
}

TEST_F(Seq2Test, PauseFadesOutFirstAndTimesOutsideTheLimitsDoNothing) {
  load({0x90, 60, 100, 0x7F, 0xFF, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  // 100 ms is below the shortest fade, so the pause is dropped although the call reports success:
  // the slot keeps playing at full volume.
  ASSERT_EQ(snd_seq2_pause(rdram, 0, 100), kAuOk);
  tick();
  EXPECT_EQ(player.slot(0).run_state(), kSeq2Playing);
  EXPECT_EQ(player.slot(0).volume(), 0x7F000000);
  ASSERT_EQ(snd_seq2_pause(rdram, 0, 300), kAuOk);  // 26 ticks
  for (int32_t t = 0; t < 26; ++t) {
    EXPECT_EQ(player.slot(0).run_state(), kSeq2Playing) << t;
    tick();
  }
  // The fade's last tick changes the state to a requested pause, and the tick after it carries the
  // pause out. A faded pause therefore takes 27 ticks for 300 ms.
  EXPECT_EQ(player.slot(0).run_state(), kSeq2PauseRequested);
  EXPECT_EQ(player.slot(0).volume(), 0);
  tick();
  EXPECT_EQ(player.slot(0).run_state(), kSeq2Paused);
  // A resume of a playing slot restarts its volume from 0.
  ASSERT_EQ(snd_seq2_resume(rdram, 0, 500), kAuOk);
  tick();
  ASSERT_EQ(snd_seq2_resume(rdram, 0, 500), kAuOk);
  tick();
  EXPECT_EQ(player.slot(0).volume(), 0);
  // 500 ms is 43 ticks, all of them still left: the tick that handles a resume sets the fade up
  // without stepping it.
  EXPECT_EQ(player.slot(0).fade_ticks(), 43);
}

TEST_F(Seq2Test, RampPresetsMoveChannelPitchAndVolumeAfterTheTrigger) {
  // Channel 0: pitch up 200 cents over 3 ticks; channel 0 volume to 0x1000 over 2 ticks.
  load({0x90, 60, 100, 0x7F, 0xFF, 0x00}, 0, {{{0, 0, 3, 200, 200}}, {{0, 1, 2, -0x7000, 0x1000}}, {{0, 7, 3, 1, 1}}});
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  take_requests();
  // The presets wait for the trigger and are read at the next tick, which resets it. The third
  // preset, of kind 7, must leave the pitch and volume ramps as the first two set them.
  ASSERT_EQ(snd_seq2_trigger_ramps(rdram, 0, 1), kAuOk);
  const Seq2Channel ch = player.slot(0).channel(0);
  tick();  // the presets, then their first step
  EXPECT_EQ(player.ramp_trigger(), 0);
  EXPECT_EQ(ch.pitch_ticks(), 2);
  // Pitch and volume are kept with 16 fraction bits. A third of 200 << 16 is 4369066, whose whole
  // part is the 66 cents expected in the voice's pitch below.
  EXPECT_EQ(ch.pitch(), (200 << 16) / 3);
  EXPECT_EQ(ch.volume(), 0x7FFFFFFF + (-0x7000 << 16) / 2);
  EXPECT_EQ(globals.voice(0).request_flags() & kVoicePitchChanged, kVoicePitchChanged);
  EXPECT_EQ(globals.voice(0).envelope_flags() & kEnvVolumeRequested, kEnvVolumeRequested);
  const float tuning = 0.5f;
  EXPECT_NEAR(globals.voice(0).pitch(), cents_ratio(6000 - 4800 + 66) * tuning, 1e-4);
  for (int32_t t = 0; t < 2; ++t)
    tick();
  // Three rounded steps would give 13107198, two short of 200 << 16, so the last step has to store
  // the preset's end value.
  EXPECT_EQ(ch.pitch(), 200 << 16);  // exactly the end value
  EXPECT_EQ(ch.volume(), 0x1000 << 16);
  EXPECT_EQ(globals.voice(0).voice_volume(), (100 * 0x1000 * 127) >> 14);
  EXPECT_NEAR(globals.voice(0).pitch(), cents_ratio(6000 - 4800 + 200) * tuning, 1e-4);
}

TEST_F(Seq2Test, TheSchedulerTicksThePlayerEverySecondUpdate) {
  load({0x7F, 0xFF, 0x00}, 0);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  std::vector<int32_t> delays;
  for (int32_t u = 0; u < 6; ++u) {
    au_update_players(rdram);
    delays.push_back(player.slot(0).delay());
  }
  // A new slot has a delay of 1. The first update does not tick, the second reads the long delay,
  // and from then on the count drops by one at every other update.
  EXPECT_EQ(delays, (std::vector<int32_t>{1, 0x877, 0x877, 0x876, 0x876, 0x875}));
}

TEST_F(Seq2Test, VariationsPlayFourSlotsOfWhichOneIsHeard) {
  for (uint32_t k = 0; k < 4; ++k) {
    put_file(kFile + 0x100 * k, {0x90, static_cast<uint8_t>(60 + k), 100, 0x7F, 0xFF, 0x00}, 0);
    player.files(static_cast<int32_t>(k)) = kFile + 0x100 * k;
  }
  player.slot_count() = 4;
  EXPECT_EQ(snd_seq2_play_variations(rdram, 2), kAuOk);
  EXPECT_EQ(data::seq2_selected_variation(rdram), 2);
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(player.slot(k).mute(), k == 2 ? 0 : kSeq2MuteRequested) << k;
  tick();
  // All four files name voice 0 as their first, yet one voice starts: the muted slots read their
  // notes without taking any. The key's top byte shows that it belongs to slot 2.
  EXPECT_EQ(started_voices(), 1);
  EXPECT_EQ(player.note(0).key(), 2u << 24 | 62u << 8);
  // 9 is a value no mute state uses here, so finding it unchanged shows that selecting the current
  // variation again writes nothing.
  player.slot(0).mute() = 9;
  EXPECT_EQ(snd_seq2_select_variation(rdram, 2), kAuOk);  // already selected: untouched
  EXPECT_EQ(player.slot(0).mute(), 9);
  EXPECT_EQ(snd_seq2_stop_variations(rdram, 500), kAuOk);
  // The heard slot gets the fade, while the three silent ones go straight to the stop sequence, as
  // there is nothing to fade.
  for (int32_t k = 0; k < 4; ++k) {
    const Seq2Slot slot = player.slot(k);
    EXPECT_EQ(slot.read_pos() == data::kSeq2StopSequence, k != 2) << k;
    EXPECT_EQ(slot.fade_request_ms(), k == 2 ? 500 : 0) << k;
  }
  player.slot_count() = 2;
  EXPECT_EQ(snd_seq2_select_variation(rdram, 0), kSeq2BadSlot);
  EXPECT_EQ(data::seq2_selected_variation(rdram), 2);  // not stored
  player.slot_count() = 4;
  // No tick has run since the stop, so the slots still count as playing and the variations cannot
  // be started again.
  EXPECT_EQ(snd_seq2_play_variations(rdram, 1), kSeq2StillPlaying);
}

// The sequence files in a sound archive: an index, a start-up file whose extra-file table
// names them, one single sequence, a set of four and the set's bank.
class Seq2FilesTest : public Seq2Test {
 protected:
  static constexpr uint32_t kArchive = kSoundArchiveRom;
  // Cartridge halfwords are big-endian, high byte first.
  static void put_half(uint32_t at, uint16_t value) {
    put_cartridge_bytes(at, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
  }
  // Archive files: 0 start-up file, 1 the single sequence, 2..5 the set, 6 the bank, 7 a
  // sequence too large for its buffer.
  static constexpr uint32_t kFiles[8][2] = {{0x100, 0x40000040}, {0x400, 0x40000030}, {0x500, 0x40000040},
                                            {0x600, 0x40000050}, {0x700, 0x40000030}, {0x800, 0x40000020},
                                            {0x900, 0x300000B0}, {0x2000, 0x40001010}};

  // Writes the archive to the cartridge first and loads its index last, since the index is read
  // from those bytes. A load then goes from the sequence table to an extra file, from there to an
  // archive file, and on to one of the buffers allocated here, whose sizes decide what is too
  // large.
  void SetUp() override {
    Seq2Test::SetUp();
    globals.single_sequence_buffer() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x1000);
    globals.sequence_set_buffer() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x2000);
    for (int32_t i = 0; i < 3; ++i)
      globals.song_bank_buffers(i) = au_heap_alloc(rdram, au_heap(rdram), 1, kSongBankBytes);
    put_cartridge_word(kArchive + 0x10, 0x40);
    put_cartridge_word(kArchive + 0x14, 8);
    put_cartridge_word(kArchive + 0x24, 0x100);
    for (uint32_t i = 0; i < 8; ++i) {
      // Each index entry is an offset from the archive start and a word with the kind in its top
      // byte and the size in the lower 24 bits. File 7 is 0x1010 bytes, just over the 0x1000 of
      // the single-sequence buffer.
      put_cartridge_word(kArchive + 0x40 + 8 * i, kFiles[i][0]);
      put_cartridge_word(kArchive + 0x44 + 8 * i, kFiles[i][1]);
    }
    put_half(kArchive + 0x10C, 0x20);  // song table: only its terminator
    put_half(kArchive + 0x10E, 8);
    put_half(kArchive + 0x110, 0x30);  // extra files
    put_half(kArchive + 0x112, 20);
    put_cartridge_bytes(kArchive + 0x120, {0xFF, 0xFF});
    // Extra files 0..9: 3 → the single sequence, 4..7 → the set, 8 → the bank, 9 → the bank
    // again (a wrong kind for a sequence), 2 → the oversized sequence.
    put_cartridge_bytes(kArchive + 0x130, {0, 0, 0, 0, 0, 7, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 6});
    // Index 3 is the good single sequence, 5 leads to the bank and 6 to the oversized file.
    // Indexes 16 to 19 are the set and 20 its bank, so a load of 16 takes five table entries.
    for (const auto& [index, entry] : {std::pair{3, 3}, std::pair{5, 9}, std::pair{6, 2}})
      data::au_seq2_file_table(rdram, index) = static_cast<uint8_t>(entry);
    for (int32_t k = 0; k < 4; ++k)
      data::au_seq2_file_table(rdram, 16 + k) = static_cast<uint8_t>(4 + k);
    data::au_seq2_file_table(rdram, 20) = 8;
    for (const uint32_t i : {1u, 2u, 3u, 4u, 5u, 7u}) {
      const uint32_t size = kFiles[i][1] & 0xFFFFFF;
      // The bytes depend on the file number as well as the position, so a copy taken from the
      // wrong file or offset does not match.
      for (uint32_t b = 0; b < size; ++b)
        put_cartridge_bytes(kArchive + kFiles[i][0] + b, {static_cast<uint8_t>(b * 3 + i)});
    }
    // The set's bank: "CR" with one instrument.
    const uint32_t bank = kArchive + 0x900;
    put_half(bank, 0x424B);
    put_cartridge_word(bank + 4, 0xB0);
    put_half(bank + 0x0C, 0x4352);
    put_cartridge_bytes(bank + 0x0E, {0});
    put_half(bank + 0x12, 0x40);
    put_half(bank + 0x32, 0x30);  // one instrument, no other part
    au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  }
  // Compares the whole file with the cartridge. A mismatch leaves this helper at the first wrong
  // byte, but the calling test goes on.
  void expect_copy(uint32_t ram, int32_t file) {
    const uint32_t size = kFiles[file][1] & 0xFFFFFF;
    for (uint32_t b = 0; b < size; ++b)
      ASSERT_EQ(guest::load<uint8_t>(rdram, ram + b), game::testing::test_cartridge()[kArchive + kFiles[file][0] + b])
          << file << " +" << b;
  }
};

TEST_F(Seq2FilesTest, ASingleSequenceLoadsForSlotZeroWhenItIsIdle) {
  EXPECT_EQ(au_seq2_load_files(rdram, 3), kAuOk);
  EXPECT_EQ(player.slot_count(), 1);
  EXPECT_EQ(player.files(0), globals.single_sequence_buffer());
  for (int32_t k = 1; k < 4; ++k)
    EXPECT_EQ(player.files(k), 0u);
  expect_copy(globals.single_sequence_buffer(), 1);

  for (const int32_t refused : {5, 6, 17, -1}) {  // wrong kind, too large, no such index
    // A refused load also returns `kAuOk`, so the marker value left in the slot's file pointer is
    // what shows that nothing was loaded. Index 17 is refused because it lies inside the set and
    // does not start one.
    player.files(0) = 0x1234;
    EXPECT_EQ(au_seq2_load_files(rdram, refused), kAuOk);
    EXPECT_EQ(player.files(0), 0x1234u) << refused;
  }
  player.slot(0).playing() = 1;  // slot 0 busy: nothing
  EXPECT_EQ(snd_seq2_load(rdram, 3), kAuOk);
  EXPECT_EQ(player.files(0), 0x1234u);
}

TEST_F(Seq2FilesTest, TheSetOfFourLoadsWithItsGapsAndItsBankUnlessSlotsPlay) {
  player.slot(2).playing() = 1;
  EXPECT_EQ(au_seq2_load_files(rdram, 16), kAuOk);
  EXPECT_EQ(player.slot_count(), 0);
  EXPECT_EQ(player.files(0), 0u);
  player.slot(2).playing() = 0;
  player.slot(3).playing() = 1;  // the fourth slot is not looked at
  EXPECT_EQ(au_seq2_load_files(rdram, 16), kAuOk);
  EXPECT_EQ(player.slot_count(), 4);
  // The files lie one after another in the set buffer with 64 bytes between them. With sizes 0x40,
  // 0x50 and 0x30 they start at 0, 0x80, 0x110 and 0x180.
  uint32_t at = globals.sequence_set_buffer();
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(player.files(k), at) << k;
    expect_copy(at, 2 + k);
    at += (kFiles[2 + k][1] & 0xFFFFFF) + 64;
  }
  const uint32_t slot = guest::load<uint32_t>(rdram, au_get_BK_instruments(rdram, 1, 2));
  EXPECT_EQ(slot, globals.song_bank_buffers(2) + 0x40);  // song bank 2
}

TEST_F(Seq2FilesTest, ALoadedSequencePlaysFromItsBuffer) {
  const std::vector<uint8_t> stream = {0x90, 60, 100, 0x01, 0x00};
  // Writes a real header and stream over the fill pattern, before the load copies the file. The
  // header names voice 5 as the first, no presets, and events at 0x20.
  put_cartridge_word(kArchive + 0x408, kMarker);
  put_cartridge_bytes(kArchive + 0x40C, {5, 0, 0, 0, 0, 0x20});
  put_cartridge_bytes(kArchive + 0x420, stream);
  au_seq2_load_files(rdram, 3);
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  tick();
  EXPECT_EQ(globals.voice(5).request_flags(), kVoiceStartNote);
  EXPECT_EQ(player.note(0).key(), 60u << 8);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1);
  tick();  // its end
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
}

TEST_F(Seq2FilesTest, TheEngineStartUpSetsThePlayerUpOnItsOwnBuffers) {
  au_engine_globals_init(rdram, 32000);
  // The start-up sets the engine up anew, so its records are looked up again instead of using the
  // fixture's views.
  const AuGlobals started = au_globals(rdram);
  const Seq2Player p = au_seq2_player(rdram);
  EXPECT_EQ(p.globals_ptr(), started.address());
  EXPECT_EQ(p.priority(), kPriority);
  EXPECT_EQ(p.bus(), 1);
  EXPECT_EQ(p.tick_step(), 1);
  EXPECT_EQ(p.tick_period(), 2);
  EXPECT_EQ(p.tick_counter(), 2);
  EXPECT_EQ(p.slot_count(), 0);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(p.slot(k).index(), k);
    EXPECT_EQ(p.slot(k).delay(), 1);
    EXPECT_EQ(p.slot(k).volume(), 0x7F000000);
  }
  EXPECT_EQ(au_seq2_load_files(rdram, 16), kAuOk);
  EXPECT_EQ(p.files(0), started.song_buffer_1());  // the set shares BGM player 1's song buffer
  EXPECT_EQ(au_seq2_load_files(rdram, 3), kAuOk);
  EXPECT_EQ(p.files(0), started.song_buffer_0() + 0x7000);
}

// The game-side control over the archive's single sequence.
class Seq2ControlTest : public Seq2FilesTest {
 protected:
  // The sequence gets a note and a long delay, so it keeps playing until a test stops it. The
  // request template must be stored before `sound_seq2_init`; its word at offset 8 is -1, the "no
  // sequence" value the first test then reads.
  void SetUp() override {
    Seq2FilesTest::SetUp();
    status = test_data::install_game_status(rdram);
    status.music_enabled() = 1;
    put_cartridge_word(kArchive + 0x408, kMarker);
    put_cartridge_bytes(kArchive + 0x40C, {0, 0, 0, 0, 0, 0x20});
    put_cartridge_bytes(kArchive + 0x420, {0x90, 60, 100, 0x7F, 0xFF, 0x00});
    for (uint32_t i = 0; i < 16; i += 4)
      guest::store<uint32_t>(rdram, data::kSeq2RequestTemplate + i, i == 8 ? 0xFFFFFFFF : 0);
    sound_seq2_init(rdram);
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(Seq2ControlTest, ARequestStopsWhatPlaysWaitsAndStartsTheNewSequence) {
  const Seq2Request r = seq2_request(rdram);
  EXPECT_EQ(r.sequence(), -1);
  EXPECT_EQ(r.state(), kSeq2RequestIdle);
  // A new request returns 1, and asking again for the sequence already requested returns 2.
  EXPECT_EQ(sound_seq2_request(rdram, 3, 250), 1);
  EXPECT_EQ(sound_seq2_request(rdram, 3, 250), 2);
  sound_seq2_update(rdram);
  EXPECT_EQ(r.state(), kSeq2RequestStart);  // nothing of its own to stop
  sound_seq2_update(rdram);
  EXPECT_EQ(r.state(), kSeq2RequestIdle);
  EXPECT_EQ(r.flags() & Seq2Request::kOwnsSlot0, Seq2Request::kOwnsSlot0);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1);

  // -1 asks for silence: what plays is stopped and no sequence follows, so the control gives slot
  // 0 back.
  EXPECT_EQ(sound_seq2_request(rdram, -1, 300), 1);
  sound_seq2_update(rdram);  // the stop fades over 300 ms
  EXPECT_EQ(r.state(), kSeq2RequestStart);
  int32_t frames = 0;
  // The control runs before the tick in each frame, so it notices the end one frame after the tick
  // that reached it. The limit of 100 frames keeps a request that does not finish from hanging the
  // test.
  while (r.state() != kSeq2RequestIdle && frames < 100) {
    sound_seq2_update(rdram);
    tick();
    ++frames;
  }
  EXPECT_EQ(frames, 27);  // the fade's 26 ticks (the last reads the stop sequence), then the frame that sees it
  EXPECT_EQ(r.flags() & Seq2Request::kOwnsSlot0, 0);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 0);
}

TEST_F(Seq2ControlTest, AShortFadeStopsAtOnceAndMusicOffStopsWithoutARequest) {
  sound_seq2_request(rdram, 3, 0);
  sound_seq2_update(rdram);
  sound_seq2_update(rdram);
  ASSERT_EQ(snd_seq2_get_state(rdram, 0), 1);
  // 100 ms is too short for a fade, which would be dropped and leave the sequence playing. The
  // control has to use the immediate stop instead, seen in the read position.
  sound_seq2_request(rdram, -1, 100);
  sound_seq2_update(rdram);
  EXPECT_EQ(player.slot(0).read_pos(), data::kSeq2StopSequence);
  tick();
  sound_seq2_update(rdram);
  EXPECT_EQ(seq2_request(rdram).state(), kSeq2RequestIdle);

  sound_seq2_request(rdram, 3, 0);
  sound_seq2_update(rdram);
  sound_seq2_update(rdram);
  ASSERT_EQ(snd_seq2_get_state(rdram, 0), 1);
  // With music off the request itself stops the slot, with no update needed, and gives up its
  // ownership. Sequence 4 is not stored, so 3 remains in the request.
  status.music_enabled() = 0;
  EXPECT_EQ(sound_seq2_request(rdram, 4, 250), 1);
  EXPECT_EQ(seq2_request(rdram).sequence(), 3);  // not stored
  EXPECT_EQ(seq2_request(rdram).flags() & Seq2Request::kOwnsSlot0, 0);
  EXPECT_EQ(player.slot(0).read_pos(), data::kSeq2StopSequence);
}

TEST_F(Seq2ControlTest, TheDemoLeavesTheRequestAlone) {
  // In the demo the call still returns 1, so the unchanged state and sequence are what show that
  // the request was ignored.
  status.demo_state() = 1;
  EXPECT_EQ(sound_seq2_request(rdram, 3, 250), 1);
  EXPECT_EQ(seq2_request(rdram).state(), kSeq2RequestIdle);
  EXPECT_EQ(seq2_request(rdram).sequence(), -1);
}

}  // namespace
}  // namespace seq2_test
}  // namespace game
