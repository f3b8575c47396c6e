// The sound-effect player over a sound-effect data file laid out by the tests: requests
// on the ring, channel choice, the ticks that write the voice requests, stealing and
// stopping, and the script commands.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/instrument.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine_fixture.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"

namespace game {
namespace sfx_test {
namespace {

constexpr uint32_t kFile = 0x80330000;   // the sound-effect data file
constexpr uint32_t kSlots = 0x80338000;  // instrument group 0's slots
constexpr uint32_t kInstrument = 0x80338100;
constexpr uint32_t kEnvelopes = 0x80338200;
constexpr uint32_t kHandlers = 0x800783E0;

class SfxTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    for (uint32_t a = kFile; a < kFile + 0x1000; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const AuGlobals globals = au_globals(rdram);
    globals.sfx_data() = kFile;
    globals.instrument_groups(0) = kSlots;
    guest::store<uint32_t>(rdram, kSlots + 4 * 5, kInstrument);
    const Instrument ins(rdram, kInstrument);
    ins.sample() = 0x80300000;
    ins.length() = 0x2000;
    ins.wave_type() = kWaveRaw16;
    ins.key_base() = 4800;
    ins.tuning() = 1.0f;
    ins.envelopes() = kEnvelopes;
    put(kEnvelopes, {1, 0, 0, 0, 0, 8, 0, 12, 0, 127, 0xFF, 0, 1, 0, 0xFF});
    // Cents tables of ratio 1: the pitches then show as the instrument's tuning.
    for (int32_t i = 0; i < 128; ++i) {
      data::au_cents_fine_up(rdram, i) = 1.0f;
      data::au_cents_fine_down(rdram, i) = 1.0f;
      data::au_cents_coarse_down(rdram, i) = 1.0f;
    }
    for (int32_t i = 0; i < 32; ++i)
      data::au_cents_coarse_up(rdram, i) = 1.0f;
    // Table 0 at +0x40: entry 0 a simple sound on fixed channel 2 at priority 1, entry 1
    // the same sound searching at priority 3, entry 2 a script sound at +0x300.
    guest::store<uint16_t>(rdram, kFile + 16, 0x40);
    put_entry(0x40, 0, 0x200, 0x0102);
    put_entry(0x40, 1, 0x200, 0x0380);
    put_entry(0x40, 2, 0x300, 0x0185);
    // Table 4 at +0x100: compact sound 0.
    guest::store<uint16_t>(rdram, kFile + 16 + 8, 0x100);
    put(kFile + 0x100, {0x02, 0x00, 0x05, 0x4B});
    put(kFile + 0x200, {0x00, 0x00, 0x05, 100, 30, 0, 0xB0, 0x00});  // simple: note 0x30, no random
    player = sfx_player(rdram);
    au_sfxplayer_bind_tables(rdram, player);
    for (uint32_t k = 0; k < 33; ++k)
      guest::store<uint32_t>(rdram, kHandlers + 4 * k, call::au_sfxcmd_nop.address);
  }

  void put(uint32_t at, std::initializer_list<uint8_t> bytes) {
    for (const uint8_t b : bytes)
      guest::store<uint8_t>(rdram, at++, b);
  }
  void put_entry(uint32_t table, uint32_t i, uint16_t offset, uint16_t parameters) {
    guest::store<uint16_t>(rdram, kFile + table + 4 * i, offset);
    guest::store<uint16_t>(rdram, kFile + table + 4 * i + 2, parameters);
  }
  void handler(uint8_t opcode, guest::addr_t function) {
    guest::store<uint32_t>(rdram, kHandlers + 4 * (opcode - 0xD8u), function);
  }

  // One audio frame's intake and one tick.
  void frame_and_tick() {
    au_sfxplayer_frame_update(rdram, player);
    au_sfxplayer_tick(rdram, player);
  }

  SfxPlayer player{nullptr, 0};
};

TEST_F(SfxTest, RequestsBecomeRingCommandsAsTheyAreConverted) {
  struct Case {
    void (*request)(guest::Rdram);
    uint16_t word, replace;
    int16_t volume, shift;
    uint8_t pan;
  };
  const Case cases[] = {
      {[](guest::Rdram r) { snd_start_effect_shifted(r, 0x00250123, 0x40, 0x90, 3000); }, 0x0123, 0x025, 0x40FF, 2400,
       127},
      {[](guest::Rdram r) { snd_start_effect_shifted(r, 0x5, 0, 0, -3000); }, 0x5, 0, 0, -2400, 0},
      {[](guest::Rdram r) { snd_adjust_effect(r, 0x4123, 1, 5); }, 0x1123, 0, 0x01FF, 0, 5},
      {[](guest::Rdram r) { snd_cancel_effect(r, 0x0123); }, 0x8123, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const uint8_t at = player.ring_write();
    c.request(rdram);
    const SfxCommand entry = player.ring(at);
    EXPECT_EQ(entry.word(), c.word);
    EXPECT_EQ(entry.replace_id(), c.replace);
    EXPECT_EQ(entry.volume(), c.volume);
    EXPECT_EQ(entry.pitch_shift(), c.shift);
    EXPECT_EQ(entry.pan(), c.pan);
    EXPECT_EQ(player.ring_write(), (at + 1) % 16);
  }
}

TEST_F(SfxTest, ASimpleSoundStartsItsVoiceAndTheEnginePlaysIt) {
  snd_start_effect_with_params(rdram, 1, 0, 0);
  frame_and_tick();
  const SfxChannel channel = player.channel(2);
  EXPECT_EQ(channel.sound_id(), 1);
  EXPECT_EQ(channel.priority(), 1);
  const AuVoice voice = au_globals(rdram).voice(18);
  EXPECT_EQ(voice.request_flags(), kVoiceStartNote);
  EXPECT_EQ(voice.instrument(), kInstrument);
  EXPECT_EQ(voice.pan(), 30);
  EXPECT_EQ(voice.voice_volume(), ((100 << 8 | 0xFF) * 0x8000) >> 15);
  EXPECT_EQ(voice.owner_priority(), 4);
  EXPECT_EQ(voice.bus(), 1);
  EXPECT_EQ(voice.attack_script(), kEnvelopes + 8);
  EXPECT_EQ(voice.pitch(), 1.0f);
  EXPECT_EQ(channel.pitch(), 4800 << 16);
  au_apply_engine_requests(rdram, au_globals(rdram));
  EXPECT_EQ(au_synth_driver(rdram).voice(18).play_state(), 1u);
  EXPECT_EQ(au_synth_driver(rdram).voice(18).bus(), 1);

  // Another player takes the voice: the next tick frees the channel and leaves the voice.
  voice.owner_priority() = 6;
  voice.pan() = 99;
  au_sfxplayer_tick(rdram, player);
  EXPECT_EQ(channel.read(), 0u);
  EXPECT_EQ(channel.sound_id(), 0);
  EXPECT_EQ(voice.pan(), 99);
}

TEST_F(SfxTest, ChannelChoiceFollowsFixedChannelsSearchAndPriority) {
  // The fixed channel busy at a higher priority refuses; a search takes another.
  player.channel(2).read() = kFile + 0x800;
  player.channel(2).priority() = 3;
  snd_start_effect_with_params(rdram, 1, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  EXPECT_EQ(player.channel(2).sound_id(), 0);
  snd_start_effect_with_params(rdram, 2, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  EXPECT_EQ(player.channel(7).sound_id(), 2);  // the first idle from channel 7 down
  snd_start_effect_with_params(rdram, 2, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  EXPECT_EQ(player.channel(7).sound_id(), 2);  // the channel already playing it again
  EXPECT_EQ(player.channel(6).sound_id(), 0);
  // A compact sound: id 0xC1 is record 0 of table 4.
  snd_start_effect_with_params(rdram, 0xC1, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  const SfxChannel compact = player.channel(6);
  EXPECT_EQ(compact.sound_id(), 0xC1);
  EXPECT_EQ(compact.simple_sound(2), 0x27);
  EXPECT_EQ(compact.simple_sound(6), 3);
  EXPECT_EQ(compact.flags() & kSfxTypeMask, kSfxSimple);
  // The blocked player starts nothing but still stops.
  snd_disable_sfx(rdram);
  snd_start_effect_with_params(rdram, 3, 0, 0);
  snd_cancel_effect(rdram, 2);
  au_sfxplayer_frame_update(rdram, player);
  EXPECT_EQ(player.channel(5).sound_id(), 0);
  EXPECT_EQ(player.channel(7).read(), data::kSfxStopScript);
  EXPECT_EQ(player.channel(7).priority(), 0);
}

TEST_F(SfxTest, ScriptNotesDelaysAndReleasesTickByTick) {
  // A note of length 5, then a delay of 10 ticks, then the end.
  put(kFile + 0x300, {0x01, 0x80 | 0x3C, 100, 5, 10, 0});
  snd_start_effect_with_params(rdram, 3, 0, 0);
  frame_and_tick();
  const SfxChannel c = player.channel(7);  // the first idle channel of the search
  const AuVoice voice = au_globals(rdram).voice(23);
  EXPECT_TRUE(voice.request_flags() & kVoiceStartNote);
  EXPECT_EQ(c.note_ticks(), 5);
  EXPECT_EQ(c.delay(), 10);
  EXPECT_EQ(voice.voice_volume(), ((((0x7FFF * 0x8000) >> 15) * 100) >> 7) * 0x7FFF >> 15);
  int32_t ticks = 0;
  while ((voice.envelope_flags() & kEnvReleaseRequested) == 0 && ticks < 20) {
    au_sfxplayer_tick(rdram, player);
    ++ticks;
  }
  EXPECT_EQ(ticks, 5);
  for (ticks = 0; c.read() != 0 && ticks < 20; ++ticks)
    au_sfxplayer_tick(rdram, player);
  EXPECT_EQ(ticks, 5);                 // ten ticks after the note
  EXPECT_EQ(voice.stop_request(), 1);  // the end releases the voice it owns
}

TEST_F(SfxTest, LongDelaysAndLengthsAndCommandsThroughTheHandlerTable) {
  handler(0xE0, call::au_sfxcmd_set_volume.address);
  handler(0xE1, call::au_sfxcmd_set_transpose.address);
  handler(0xE2, call::au_sfxcmd_loop_start.address);
  handler(0xE3, call::au_sfxcmd_loop_end.address);
  handler(0xE4, call::au_sfxcmd_set_branch.address);
  handler(0xE5, call::au_sfxcmd_queue_raw_sound.address);
  put(kFile + 0x300,
      {0x01, 0xE0, 0x40, 0xE1, 0xFE, 0xE4, 4, 0x12, 0x34, 0xE2, 3, 0x01, 0xE3, 0xC5, 0x00, 0xC1, 0x02, 0x7A, 0x10, 0});
  snd_start_effect_with_params(rdram, 3, 0, 0);
  frame_and_tick();
  const SfxChannel c = player.channel(7);
  EXPECT_EQ(c.volume(), 0x40FF);
  EXPECT_EQ(c.transpose(), -200);
  EXPECT_EQ(c.armed_branch(), 0u);           // mode 4 arms nothing
  EXPECT_EQ(c.delay(), 1);                   // inside the loop: delay 1 per pass
  for (int32_t pass = 2; pass <= 4; ++pass)  // passes 2 and 3, then the loop is left
    au_sfxplayer_tick(rdram, player);
  EXPECT_EQ(c.loop_count(), 0);
  EXPECT_EQ(c.note_ticks(), 450);
  EXPECT_EQ(c.delay(), 648);
}

TEST_F(SfxTest, TriggersAndAdjustsReachTheChannelsPlayingTheId) {
  snd_start_effect_with_params(rdram, 2, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  snd_queue_effect_command(rdram, 0x1802, 0x1234, 55, 9);  // trigger value 2 and adjust
  au_sfxplayer_frame_update(rdram, player);
  const SfxChannel c = player.channel(7);
  EXPECT_EQ(c.trigger(), 2);
  EXPECT_EQ(c.request_volume(), 0x1234);
  EXPECT_EQ(c.request_pitch(), 55);
  EXPECT_EQ(c.request_pan(), 9);
}

TEST_F(SfxTest, EffectTypesSetTheBusPresetAndTheReverbAmount) {
  EXPECT_EQ(au_sfxplayer_set_effect_type(rdram, player, 5), 5);
  EXPECT_EQ(au_globals(rdram).bus_fx_preset(1), 6);
  EXPECT_EQ(au_globals(rdram).bus_fx_pending(1), 1);
  EXPECT_EQ(data::au_fx_preset_words(rdram, 0), 0x80078348u);
  EXPECT_EQ(player.reverb_amount(), 48);
  EXPECT_EQ(au_sfxplayer_set_effect_type(rdram, player, 0xF0), 5);
  EXPECT_EQ(au_sfxplayer_set_effect_type(rdram, player, 9), 255);
  EXPECT_EQ(player.reverb_amount(), 0);
}

TEST_F(SfxTest, RandomSourcesFollowTheirBitRules) {
  EXPECT_EQ(au_sfxplayer_random_pitch(0xFFFF, 40, 4800), 4800 - ((255 * 5 * 40) >> 8));
  EXPECT_EQ(au_sfxplayer_random_pitch(0x0004, 40, 4800), 4800 + ((0x20 * 5 * 40) >> 8));
  EXPECT_EQ(au_sfxplayer_random_velocity(0, 10, 100), (0x8000 * 100) >> 15);
  EXPECT_EQ(au_sfxplayer_random_pan(0x0008, 120, 255), 127);
}

}  // namespace
}  // namespace sfx_test
}  // namespace game
