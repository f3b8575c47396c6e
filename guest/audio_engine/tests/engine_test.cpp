// The engine's services around the synthesizer: the heap, ramps, the sample DMA cache,
// the reset fade, the voice requests, the fades, and the sound archive read from a
// synthetic cartridge.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio_engine/driver.h"
#include "audio_engine/engine.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/sound_interface.h"
#include "audio_engine/synth.h"
#include "audio_engine_fixture.h"
#include "audio_engine_testing/heap_guards.h"
#include "calls/vivezuzor.h"
#include "data/audio_engine.h"
#include "guest/frame.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace engine_test {
namespace {

using game::testing::put_cartridge_bytes;
using game::testing::put_cartridge_word;

class EngineTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    game::testing::install_test_cartridge(rdram);
    start_synthesizer();
    start_engine_records();
  }
};

// The tests' guest stack lies where nothing of the game's lives: a frame of 16 KiB,
// deeper than the audio code's, leaves the audio heap, up to its last byte, and the
// bands around it as they were.
TEST_F(EngineTest, TheTestsGuestStackLeavesTheAudioHeapAlone) {
  game::testing::place_heap_guards(rdram);
  {
    guest::Frame frame(rdram);
    const guest::addr_t bytes = frame.bytes(0x4000);
    game::testing::fill_words(rdram, bytes, bytes + 0x4000, 0xCCCCCCCC);
  }
  EXPECT_TRUE(game::testing::heap_guards_intact(rdram));
  for (uint32_t a = game::testing::kAudioHeapEnd - 0x4000; a < game::testing::kAudioHeapEnd; a += 4)
    ASSERT_EQ(guest::load<uint32_t>(rdram, a), 0u) << std::hex << a;
}

TEST_F(EngineTest, HeapAlignsItsBaseAndRefusesWhatDoesNotFit) {
  const AuHeap heap(rdram, 0x80400000);
  au_heap_init(rdram, heap, 0x80500004, 0x100);
  EXPECT_EQ(heap.base(), 0x80500010u);
  EXPECT_EQ(heap.length(), 0x100u);
  EXPECT_EQ(au_heap_alloc(rdram, heap, 3, 5), 0x80500010u);
  EXPECT_EQ(heap.next_free(), 0x80500020u);
  EXPECT_EQ(au_heap_alloc(rdram, heap, 1, 0xF1), 0u);  // one byte more than is left
  EXPECT_EQ(heap.next_free(), 0x80500020u);
  EXPECT_EQ(au_heap_alloc(rdram, heap, 1, 0xF0), 0x80500020u);  // ends at base + length
  EXPECT_EQ(heap.next_free(), 0x80500110u);
}

TEST_F(EngineTest, RampRatesSplitTheStepPerEightSamples) {
  struct Case {
    double start, target;
    int32_t samples;
    int16_t integer;
    double fraction;  // of 1
  };
  const Case cases[] = {{1000, 3000, 184, 86, 0.956521},
                        {3000, 1000, 184, -87, 0.043478},
                        {1000, 3000, 0, 0x7FFF, -1},
                        {3000, 1000, 0, 0, 0}};
  for (const Case& c : cases) {
    const RampRate r = au_ramp_rate(rdram, c.start, c.target, c.samples);
    EXPECT_EQ(r.integer, c.integer) << c.start << " " << c.target;
    if (c.fraction < 0)
      EXPECT_EQ(r.fraction, 0xFFFF);
    else
      EXPECT_NEAR(r.fraction / 65536.0, c.fraction, 1.0 / 65536.0);
  }
  EXPECT_EQ(au_ramp_value(500, 7, 86, 0x8000), 500);
  EXPECT_EQ(au_ramp_value(500, 16, 86, 0x8000), 500 + 2 * 86 + 1);
}

TEST_F(EngineTest, SampleDmaCacheServesWholeRequestsAndFreesBuffersTwoFramesOn) {
  call::osCreateMessageQueue_recomp(rdram, data::kSampleDmaQueue, data::kSampleDmaMessages, kSampleDmaBuffers);
  std::vector<uint8_t> rom(0x3000);
  for (size_t i = 0; i < rom.size(); ++i)
    rom[i] = static_cast<uint8_t>(i * 7 + 3);
  put_cartridge_bytes(0x100000, rom);
  // Buffers as the start-up chains them (synthesizer start-up already made the state).
  for (int32_t i = 0; i + 1 < kSampleDmaBuffers; ++i)
    au_list_link(rdram, au_sample_dma_buffers(rdram, i + 1), au_sample_dma_buffers(rdram, i));
  for (int32_t i = 0; i < kSampleDmaBuffers; ++i)
    au_sample_dma_buffers(rdram, i).data() = au_heap_alloc(rdram, au_heap(rdram), 1, kSampleDmaBytes);
  const SampleDmaState state = au_sample_dma_state(rdram);
  const auto byte_at = [&](uint32_t physical) { return guest::load<uint8_t>(rdram, 0x80000000u | physical); };

  EXPECT_EQ(au_sample_dma(rdram, 0x80123456, 8, 0, 0), 0x00123456u);  // already in RAM
  const uint32_t odd = au_sample_dma(rdram, 0x100001, 1, 0, 1);
  EXPECT_EQ(byte_at(odd), rom[1]);
  EXPECT_EQ(data::au_sample_dma_count(rdram), 1);
  const SampleDmaBuffer first(rdram, state.in_use());
  EXPECT_EQ(first.start(), 0x100000u);
  EXPECT_EQ(au_sample_dma(rdram, 0x100100, 0x400, 0, 1), odd - 1 + 0x100);  // inside: no transfer
  EXPECT_EQ(data::au_sample_dma_count(rdram), 1);
  const uint32_t straddle = au_sample_dma(rdram, 0x1004F0, 0x20, 0, 1);  // past its end
  EXPECT_EQ(data::au_sample_dma_count(rdram), 2);
  EXPECT_EQ(byte_at(straddle + 0x1F), rom[0x50F]);
  EXPECT_EQ(SampleDmaBuffer(rdram, first.next()).start(), 0x1004F0u);  // sorted after the first

  au_sample_dma_release(rdram);  // frame 0 -> 1: both were used in frame 0
  EXPECT_EQ(state.in_use(), first.address());
  au_sample_dma_release(rdram);  // 1 -> 2: still kept
  EXPECT_EQ(state.in_use(), first.address());
  au_sample_dma_release(rdram);  // 2 -> 3: last used in 0, freed
  EXPECT_EQ(state.in_use(), 0u);
  EXPECT_EQ(data::au_frame_counter(rdram), 3u);
  // The transfers' completions reach the queue (which nothing reads) before the next test
  // clears it.
  call::osReceiveMessage_recomp(rdram, data::kSampleDmaQueue, 0, 0);
}

TEST_F(EngineTest, ResetFadeRampsTheMasterVolumeToSilenceOverTwentyFrames) {
  data::au_output_enabled(rdram) = 1;
  au_reset_fade(rdram, 2, 0);
  EXPECT_EQ(data::au_master_volume_enabled(rdram), 1);
  std::vector<int16_t> volumes;
  for (int32_t frame = 1; frame <= 20; ++frame) {
    au_reset_fade(rdram, 1, frame);
    volumes.push_back(data::au_master_volume(rdram));
  }
  EXPECT_EQ(volumes[0], 29571);
  EXPECT_EQ(volumes[1], 26541);
  EXPECT_EQ(volumes[2], 23675);
  EXPECT_EQ(volumes[18], 82);
  EXPECT_EQ(volumes[19], 0);
  EXPECT_EQ(data::au_output_enabled(rdram), 0);
}

TEST_F(EngineTest, FadesCountUpdatesFromMilliseconds) {
  const AuFade fade(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, AuFade::kSize));
  au_fade_init(rdram, fade, 250, 0, 0x7FFF);
  EXPECT_EQ(fade.remaining(), 43);
  EXPECT_EQ(fade.step(), 49939956);
  for (int32_t u = 0; u < 43; ++u)
    au_fade_update(rdram, fade);
  EXPECT_EQ(fade.level(), 0x7FFF << 16);
  EXPECT_EQ(fade.remaining(), 0);
  au_fade_init(rdram, fade, 5, 0x100, 0x200);  // less than one update: as time 0
  EXPECT_EQ(fade.remaining(), 1);
  EXPECT_EQ(fade.step(), 0);
  au_song_level_set(rdram, fade, 0x4000);
  au_song_level_ramp(rdram, fade, 200, 0);
  EXPECT_EQ(fade.song_level_remaining(), 0);
  au_song_level_ramp(rdram, fade, 1000, 0);
  EXPECT_EQ(fade.song_level_remaining(), 1000 * 1000 / 5750);
}

TEST_F(EngineTest, VoiceRequestsReachTheSynthesizerAtTheNextUpdate) {
  const Instrument ins(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
  ins.sample() = 0x80300000;
  ins.length() = 0x1000;
  ins.wave_type() = kWaveRaw16;
  const AuGlobals globals = au_globals(rdram);
  const AuVoice request = globals.voice(5);
  // An attack of one segment: to level 127 at once.
  for (const uint32_t script : {0x80320000u, 0x80320010u}) {
    guest::store<uint8_t>(rdram, script, 0);
    guest::store<uint8_t>(rdram, script + 1, 127);
    guest::store<uint8_t>(rdram, script + 2, 0xFF);
  }
  request.attack_script() = 0x80320000;
  request.release_script() = 0x80320010;
  request.voice_volume() = 0x4000;
  request.instrument() = ins.address();
  request.pitch() = 0.75f;
  request.target_volume() = 0x4000;
  request.pan() = 10;
  request.fx_amount() = 0;
  request.bus() = 2;
  request.start_priority() = 4;
  request.request_flags() = kVoiceStartNote | kVoicePitchChanged;
  au_apply_engine_requests(rdram, globals);
  const SynthVoice v = au_synth_driver(rdram).voice(5);
  EXPECT_EQ(v.play_state(), 1u);
  EXPECT_EQ(v.bus(), 2);
  EXPECT_EQ(v.pitch(), 0.75f);
  EXPECT_EQ(request.target_volume(), (0x4000 * 127 * 128) >> 14);  // from the envelope
  EXPECT_EQ(v.volume(), (0x3F80 * 0x3F80) >> 15);
  EXPECT_EQ(request.owner_priority(), 4);
  EXPECT_EQ(request.request_flags(), 0);

  request.pitch() = 1.5f;
  request.target_volume() = 0x2000;
  request.ramp_samples() = 368;
  request.request_flags() = kVoicePitchChanged | kVoiceVolumeChanged;
  au_apply_engine_requests(rdram, globals);
  EXPECT_EQ(v.pitch(), 1.5f);
  EXPECT_EQ(v.volume(), (0x2000 * 0x2000) >> 15);
  EXPECT_EQ(v.ramp_length(), 368);

  request.pan() = 100;
  request.request_flags() = kVoicePanFxChanged;
  au_apply_engine_requests(rdram, globals);
  EXPECT_EQ(v.pan_byte(), 100);

  au_voice_release(rdram, request, 5);
  au_apply_engine_requests(rdram, globals);
  EXPECT_EQ(v.play_state(), 0u);
  EXPECT_EQ(request.owner_priority(), 0);
  EXPECT_EQ(request.stop_request(), 0);
}

TEST_F(EngineTest, MusicEventsKeepTheFirstSixteenUntilAResetAtTheNextFrame) {
  const AuGlobals globals = au_globals(rdram);
  globals.music_events() = au_heap_alloc(rdram, au_heap(rdram), 1, 64);
  au_music_events_reset(rdram);
  for (uint32_t i = 0; i < 17; ++i)
    au_music_event_post(rdram, 3, 0x15, 0x123456 + i);  // the sub-kind keeps its low 4 bits
  guest::Frame frame(rdram);
  const uint32_t out = frame.bytes(8);
  snd_get_music_events(rdram, out, out + 4);
  const uint32_t list = guest::load<uint32_t>(rdram, out);
  EXPECT_EQ(list, globals.music_events());
  EXPECT_EQ(guest::load<int32_t>(rdram, out + 4), 16);
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 4 * i), 0x35123456u + i) << i;
  EXPECT_EQ(globals.music_event_write(), list + 64);

  snd_reset_music_events(rdram);
  EXPECT_EQ(globals.music_event_count(), 16);  // until the next audio frame
  au_update_frame(rdram);
  EXPECT_EQ(globals.music_event_count(), 0);
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 4 * i), 0u) << i;
  au_music_event_post(rdram, 1, 0, 7);
  EXPECT_EQ(guest::load<uint32_t>(rdram, list), 0x10000007u);
  EXPECT_EQ(globals.music_event_count(), 1);
}

// A sound archive: a header, an index of five files, a start-up file with a song table,
// an extra-file table and a resident-bank list, a "CR" bank with two instruments, a
// "DR" bank, a song file and a drum table.
class ArchiveTest : public EngineTest {
 protected:
  static constexpr uint32_t kArchive = kSoundArchiveRom;

  static void put_half(uint32_t at, uint16_t value) {
    put_cartridge_bytes(at, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
  }

  void SetUp() override {
    EngineTest::SetUp();
    const AuGlobals globals = au_globals(rdram);
    globals.output_rate() = 32000.0f;
    globals.default_instrument() = au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize);
    globals.drum_table() = au_heap_alloc(rdram, au_heap(rdram), 1, kDrumTableBytes);
    for (int32_t i = 0; i < 3; ++i)
      globals.song_bank_buffers(i) = au_heap_alloc(rdram, au_heap(rdram), 1, kSongBankBytes);
    au_init_default_drum(rdram, globals.address() + kDefaultDrumOffset);

    put_cartridge_word(kArchive + 0x10, 0x40);   // index
    put_cartridge_word(kArchive + 0x14, 6);      // entries
    put_cartridge_word(kArchive + 0x24, 0x100);  // start-up file
    const uint32_t files[6][2] = {{0x100, 0x40000020}, {0x200, 0x30000000 | 0x70},       {0x300, 0x30000040},
                                  {0x400, 0x10000013}, {0x500, 0x40000000 | (16 + 150)}, {0x700, 0x40000074}};
    for (uint32_t i = 0; i < 6; ++i) {
      put_cartridge_word(kArchive + 0x40 + 8 * i, files[i][0]);
      put_cartridge_word(kArchive + 0x44 + 8 * i, files[i][1]);
    }
    // Start-up file: resident banks at +0x20 (8 bytes), songs at +0x40 (3 entries), extras at +0x60.
    put_half(kArchive + 0x108, 0x20);
    put_half(kArchive + 0x10A, 8);
    put_half(kArchive + 0x10C, 0x40);
    put_half(kArchive + 0x10E, 24);
    put_half(kArchive + 0x110, 0x60);
    put_half(kArchive + 0x112, 6);
    put_cartridge_bytes(kArchive + 0x120, {0, 1, 2, 3, 0xFF, 0xFF, 0, 0});  // bank 1 as bank 2 of set 3
    put_cartridge_bytes(kArchive + 0x140, {0, 3, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
    put_cartridge_bytes(kArchive + 0x160, {0, 0, 0, 4, 0, 5});
    put_bank(kArchive + 0x200, 0x4352);
    put_bank(kArchive + 0x300, 0x4452);
    for (uint32_t i = 0; i < 150; ++i)
      put_cartridge_bytes(kArchive + 0x510 + i, {static_cast<uint8_t>(i + 1)});
    put_cartridge_word(kArchive + 0x504, 16 + 150);
  }

  // A bank with instruments 0 and 3: the header, two 48-byte instruments, an envelope table.
  static void put_bank(uint32_t at, uint16_t kind) {
    put_half(at, 0x424B);
    put_cartridge_word(at + 4, 0x70);
    put_half(at + 0x0C, kind);
    put_half(at + 0x12, 0x40);      // instrument 0
    put_half(at + 0x12 + 6, 0x70);  // instrument 3
    put_half(at + 0x32, 0x60);      // part sizes: two instruments, then the table
    put_half(at + 0x36, 0x10);
    for (const uint32_t ins : {at + 0x40, at + 0x70}) {
      put_cartridge_word(ins + 0x00, 0x1000);  // sample offset
      put_cartridge_word(ins + 0x04, 900);
      put_cartridge_word(ins + 0x18, 0xA0);  // codebook: after the instruments
      put_cartridge_word(ins + 0x20, 16000);
      put_cartridge_word(ins + 0x2C, 0xA0);  // envelope table
    }
    put_cartridge_bytes(at + 0xA0, {2, 0, 0, 0, 0, 0x0C, 0, 0x0E, 0, 0x10, 0, 0x12});
  }
};

TEST_F(ArchiveTest, IndexEntriesAreFoundByKindAndEachResultCodeIsGiven) {
  const AuGlobals globals = au_globals(rdram);
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(globals.archive_count(), 6u);
  EXPECT_EQ(globals.song_count(), 2u);
  ArchiveEntry entry{7, 7};
  EXPECT_EQ(au_fetch_archive_entry(rdram, 3, kArchiveSong, entry), kAuOk);
  EXPECT_EQ(entry.address, kArchive + 0x400);
  EXPECT_EQ(entry.size & 0xFFFFFF, 0x20u);  // rounded up to 16
  ArchiveEntry untouched{7, 7};
  EXPECT_EQ(au_fetch_archive_entry(rdram, 3, kArchiveBank, untouched), kAuArchiveWrongKind);
  EXPECT_EQ(untouched.address, 7u);
  EXPECT_EQ(au_fetch_archive_entry(rdram, 6, kArchiveBank, untouched), kAuArchiveIndexOutOfRange);
  EXPECT_EQ(au_load_song_files(rdram, 0, 0x80340000), kAuOk);
  EXPECT_EQ(au_load_song_files(rdram, 1, 0x80340000), kAuArchiveIndexOutOfRange);  // song file 9
  // A song whose bank entry is a song file: the song loads, the status says so.
  put_cartridge_bytes(kArchive + 0x140, {0, 3, 0, 3});
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(au_load_song_files(rdram, 0, 0x80340000), kAuArchiveWrongKind);
}

TEST_F(ArchiveTest, DataLargerThanItsBufferOrTheHeapIsNotRead) {
  const AuGlobals globals = au_globals(rdram);
  put_cartridge_word(kArchive + 0x14, 0x20000000);  // an index of 4 GiB
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(globals.archive_count(), 0u);
  ArchiveEntry entry{};
  EXPECT_EQ(au_fetch_archive_entry(rdram, 0, kArchiveTable, entry), kAuArchiveIndexOutOfRange);

  put_cartridge_word(kArchive + 0x14, 6);
  put_cartridge_word(kArchive + 0x5C, 0x10002010);  // song file 3: past song buffer 1
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  globals.song_buffer_0() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x5000);
  globals.song_buffer_1() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x2000);
  guest::store<uint32_t>(rdram, globals.song_buffer_1(), 0x12345678);
  EXPECT_EQ(au_load_song_files(rdram, 0, globals.song_buffer_1()), kAuArchiveWrongKind);
  EXPECT_EQ(guest::load<uint32_t>(rdram, globals.song_buffer_1()), 0x12345678u);
  EXPECT_EQ(au_load_song_files(rdram, 0, globals.song_buffer_0()), kAuOk);  // song buffer 0 holds it
  EXPECT_EQ(guest::load<uint32_t>(rdram, globals.song_buffer_0() + 8), 0u);

  // A song bank whose parts pass its 2112-byte buffer leaves the bank's slots alone.
  put_half(kArchive + 0x200 + 0x3A, 0x800);
  const uint32_t slots = au_get_BK_instruments(rdram, 1, 1);
  guest::store<uint32_t>(rdram, slots, 0xABCD0000);
  EXPECT_EQ(au_load_song_bank(rdram, kArchive + 0x200, 1), kAuOk);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots), 0xABCD0000u);
}

TEST_F(ArchiveTest, CrBanksFillTheirSlotsAndRelocateOnceOtherKindsLoadNothing) {
  const AuGlobals globals = au_globals(rdram);
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  au_load_resident_banks(rdram, globals, au_heap(rdram));
  const uint32_t slots = au_get_BK_instruments(rdram, 3, 2);
  EXPECT_EQ(slots, globals.address() + 0xEC + 128);
  const uint32_t first = guest::load<uint32_t>(rdram, slots);
  ASSERT_NE(first, 0u);
  const Instrument ins(rdram, first);
  const uint32_t bank = first - 0x40;
  EXPECT_EQ(ins.sample(), kArchive + 0x200 + 0x1000);  // the cartridge is the sample base
  EXPECT_EQ(ins.codebook(), bank + 0xA0);
  EXPECT_EQ(ins.tuning(), 0.5f);
  EXPECT_EQ(ins.medium(), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots + 4), globals.default_instrument().get());  // empty slot
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots + 12), bank + 0x70);
  EXPECT_EQ(BankHeader(rdram, bank).relocated(), 1);
  au_relocate_instruments(rdram, kArchive + 0x200, bank, slots, 16, 1);  // already relocated
  EXPECT_EQ(ins.sample(), kArchive + 0x200 + 0x1000);

  EXPECT_EQ(au_load_bank(rdram, kArchive + 0x300, 0, 0, 4), 0u);  // "DR": nothing
  EXPECT_EQ(guest::load<uint32_t>(rdram, au_get_BK_instruments(rdram, 4, 0)), 0u);
  EXPECT_EQ(au_get_BK_instruments(rdram, 7, 0), 0u);

  // Selector 0x33: group 3 (bank set 3), variant 3, beyond the table's 2 entries.
  globals.instrument_groups(3) = au_get_BK_instruments(rdram, 3, 2);
  EnvelopePair pair{};
  EXPECT_EQ(au_get_instrument(rdram, globals, 0x33, 0, pair), first);
  EXPECT_EQ(pair.attack, data::kDefaultAttackScript);
  EXPECT_EQ(au_get_instrument(rdram, globals, 0x31, 3, pair), bank + 0x70);
  EXPECT_EQ(pair.attack, bank + 0xA0 + 0x10);
  EXPECT_EQ(pair.release, bank + 0xA0 + 0x12);
}

TEST_F(ArchiveTest, DrumTableKeepsWholeGroupsAndFillsTheRestWithTheDefault) {
  const AuGlobals globals = au_globals(rdram);
  au_load_drum_table(rdram, globals, kArchive + 0x500);
  const auto entry_byte = [&](uint32_t entry, uint32_t k) {
    return guest::load<uint8_t>(rdram, globals.drum_table() + 12 * entry + k);
  };
  EXPECT_EQ(entry_byte(0, 0), 1);
  EXPECT_EQ(entry_byte(11, 11), 144);
  for (const uint32_t e : {12u, 40u, 71u}) {
    EXPECT_EQ(entry_byte(e, 0), 0x20) << e;
    EXPECT_EQ(entry_byte(e, 2), 4800 >> 8) << e;
    EXPECT_EQ(entry_byte(e, 4), 127) << e;
    EXPECT_EQ(entry_byte(e, 5), 64) << e;
  }
  put_cartridge_word(kArchive + 0x504, 16 + 100);  // no whole group: every entry the default
  au_load_drum_table(rdram, globals, kArchive + 0x500);
  EXPECT_EQ(entry_byte(0, 4), 127);
}

TEST_F(ArchiveTest, ByteCopyCopiesForwardAtAnyAlignment) {
  constexpr uint32_t kBase = 0x80300000;
  struct Case {
    uint32_t source, destination;  // offsets from kBase
    int32_t count;
  };
  // Apart, unaligned; onto the next byte (a forward copy repeats the first); none.
  const Case cases[] = {{0x01, 0x42, 7}, {0x10, 0x11, 6}, {0x20, 0x60, 0}, {0x20, 0x60, -3}};
  for (const Case& c : cases) {
    std::vector<uint8_t> model(0x80);
    for (uint32_t i = 0; i < model.size(); ++i) {
      model[i] = static_cast<uint8_t>(i * 13 + 5);
      guest::store<uint8_t>(rdram, kBase + i, model[i]);
    }
    for (int32_t i = 0; i < c.count; ++i)
      model[c.destination + static_cast<uint32_t>(i)] = model[c.source + static_cast<uint32_t>(i)];
    au_byte_copy(rdram, kBase + c.source, kBase + c.destination, c.count);
    for (uint32_t i = 0; i < model.size(); ++i)
      ASSERT_EQ(guest::load<uint8_t>(rdram, kBase + i), model[i]) << c.source << " " << c.count << " at " << i;
  }
}

// A whole bank file with its samples: the header, instruments 0 and 3, an envelope table
// and 96 bytes of sample data, laid out byte by byte.
class WholeBankTest : public ArchiveTest {
 protected:
  static constexpr uint32_t kRom = kArchive + 0x800;
  static constexpr uint32_t kSize = 0x110;
  static constexpr uint32_t kSample = 0xB0;

  std::vector<uint8_t> file = std::vector<uint8_t>(kSize);

  void put16(uint32_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value >> 8);
    file[at + 1] = static_cast<uint8_t>(value);
  }
  void put32(uint32_t at, uint32_t value) {
    put16(at, static_cast<uint16_t>(value >> 16));
    put16(at + 2, static_cast<uint16_t>(value));
  }

  void SetUp() override {
    ArchiveTest::SetUp();
    lay_out();
  }

  void lay_out() {
    file.assign(kSize, 0);
    put16(0x00, kBankMagic);
    put32(0x04, kSize);
    put16(0x0C, kBankKindCr);
    put16(0x12, 0x40);
    put16(0x12 + 6, 0x70);
    for (const auto& [ins, rate] : {std::pair{0x40u, 16000u}, std::pair{0x70u, 8000u}}) {
      put32(ins + 0x00, kSample);
      put32(ins + 0x04, kSize - kSample);
      put32(ins + 0x18, 0xA0);
      put16(ins + 0x1C, 16);
      put32(ins + 0x20, rate);
      put32(ins + 0x2C, 0xA0);
    }
    put32(0x70 + 0x08, 0xA0);  // instrument 3 has loop predictor state
    const uint8_t table[] = {2, 0, 0, 0, 0, 0x0C, 0, 0x0E, 0, 0x10, 0, 0x12};
    std::copy(std::begin(table), std::end(table), file.begin() + 0xA0);
    for (uint32_t i = kSample; i < kSize; ++i)
      file[i] = static_cast<uint8_t>(i * 7 + 1);
  }

  uint32_t load(uint32_t destination, int32_t bank, int32_t bank_set) {
    put_cartridge_bytes(kRom, file);
    guest::Frame frame(rdram);
    const uint32_t word = frame.bytes(4);
    guest::store<uint32_t>(rdram, word, kRom);
    return au_load_bank_whole(rdram, word, destination, bank, bank_set);
  }
};

TEST_F(WholeBankTest, LoadsTheFileWithItsSamplesAndRelocatesIntoRam) {
  const AuHeap heap = au_heap(rdram);
  const uint32_t block = heap.next_free();
  const uint32_t bank = load(0, 5, 2);
  EXPECT_EQ(bank, block);
  EXPECT_EQ(heap.next_free(), block + kSize);
  // The bytes the relocation leaves alone are the file's.
  for (const auto& [from, to] : {std::pair{0u, 0x0Eu}, std::pair{0x0Fu, 0x40u}, std::pair{0xA0u, kSize}})
    for (uint32_t i = from; i < to; ++i)
      ASSERT_EQ(guest::load<uint8_t>(rdram, bank + i), file[i]) << i;
  EXPECT_EQ(BankHeader(rdram, bank).relocated(), 1);
  const uint32_t slots = au_get_BK_instruments(rdram, 2, 5);
  struct Expected {
    int32_t slot;
    uint32_t record, loop_state;
    float tuning;
  };
  for (const Expected& e : {Expected{0, 0x40, 0, 0.5f}, Expected{3, 0x70, bank + 0xA0, 0.25f}}) {
    const uint32_t at = guest::load<uint32_t>(rdram, slots + 4 * static_cast<uint32_t>(e.slot));
    ASSERT_EQ(at, bank + e.record) << e.slot;
    const Instrument ins(rdram, at);
    EXPECT_EQ(ins.sample(), bank + kSample);  // the samples are in the loaded file
    EXPECT_EQ(ins.length(), kSize - kSample);
    EXPECT_EQ(ins.loop_state(), e.loop_state);
    EXPECT_EQ(ins.codebook(), bank + 0xA0);
    EXPECT_EQ(ins.codebook_size(), 16);
    EXPECT_EQ(ins.envelopes(), bank + 0xA0);
    EXPECT_EQ(ins.tuning(), e.tuning);
    EXPECT_EQ(ins.medium(), 0);
  }
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots + 4), au_globals(rdram).default_instrument().get());
  // Its samples play from RAM: the first sample bytes are the file's.
  EXPECT_EQ(guest::load<uint8_t>(rdram, Instrument(rdram, bank + 0x40).sample()), file[kSample]);

  const uint32_t given = 0x80340000;  // into a given destination, no heap block taken
  EXPECT_EQ(load(given, 1, 3), given);
  EXPECT_EQ(heap.next_free(), block + kSize);
  EXPECT_EQ(guest::load<uint32_t>(rdram, au_get_BK_instruments(rdram, 3, 1)), given + 0x40);
}

TEST_F(WholeBankTest, BadBanksLoadNothingAndLeaveTheSlotsAsTheyWere) {
  constexpr uint32_t kGiven = 0x80340000;
  constexpr uint32_t kHeld = 0x12345678;
  struct Case {
    const char* what;
    uint32_t at, value;  // one word of the file changed
    uint32_t destination;
    int32_t bank, bank_set;
    uint32_t result;
  };
  const Case cases[] = {
      {"not BK", 0x00, 0x424C0000, kGiven, 0, 2, kGiven},
      {"size 0", 0x04, 0, kGiven, 0, 2, kGiven},
      {"kind DR", 0x0C, 0x44520000, 0, 0, 2, 0},
      {"shorter than its header", 0x04, 0x20, kGiven, 0, 2, kGiven},
      {"larger than the heap", 0x04, 0x00100000, kGiven, 0, 2, kGiven},
      {"no instruments", 0x10, 0, kGiven, 0, 2, kGiven},  // offsets 0 and ...
      {"instrument past the file", 0x14, 0x00F00000, kGiven, 0, 2, kGiven},
      {"bank past its set", 0x00, 0x424B0000, kGiven, 4, 1, kGiven},
  };
  for (const Case& c : cases) {
    lay_out();
    put32(c.at, c.value);
    if (std::string(c.what) == "no instruments")
      put32(0x18, 0);  // ... 3 cleared
    const uint32_t slots = au_get_BK_instruments(rdram, c.bank_set, c.bank);
    for (uint32_t i = 0; i < 16; ++i)
      guest::store<uint32_t>(rdram, slots + 4 * i, kHeld);
    guest::store<uint8_t>(rdram, kGiven + 0x0E, 0);
    const uint32_t next_free = au_heap(rdram).next_free();
    EXPECT_EQ(load(c.destination, c.bank, c.bank_set), c.result) << c.what;
    for (uint32_t i = 0; i < 16; ++i)
      ASSERT_EQ(guest::load<uint32_t>(rdram, slots + 4 * i), kHeld) << c.what << " slot " << i;
    EXPECT_EQ(BankHeader(rdram, kGiven).relocated(), 0) << c.what;
    EXPECT_EQ(au_heap(rdram).next_free(), next_free) << c.what;
  }
}

TEST_F(ArchiveTest, SongBanksLoadForTheFirstSongOfAFile) {
  const AuGlobals globals = au_globals(rdram);
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  const uint32_t slots = au_get_BK_instruments(rdram, 1, 0);
  EXPECT_EQ(au_load_song_banks(rdram, 4), kAuOk);  // no song uses file 4
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots), 0u);

  EXPECT_EQ(au_load_song_banks(rdram, 3), kAuOk);  // song 0: archive file 1 as bank 0
  const uint32_t buffer = globals.song_bank_buffers(0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots), buffer + 0x40);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slots + 12), buffer + 0x70);
  const Instrument ins(rdram, buffer + 0x40);
  EXPECT_EQ(ins.sample(), kArchive + 0x200 + 0x1000);
  EXPECT_EQ(ins.medium(), 1);
  for (uint32_t i = 0; i < 0x40; ++i) {
    const uint8_t expected = i == 0x0E ? 1 : game::testing::test_cartridge()[kArchive + 0x200 + i];
    ASSERT_EQ(guest::load<uint8_t>(rdram, buffer + i), expected) << i;
  }

  // A listed bank of another kind: the others still load, the status says so.
  put_cartridge_bytes(kArchive + 0x140, {0, 3, 0, 3, 0, 1});
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(au_load_song_banks(rdram, 3), kAuArchiveWrongKind);
  EXPECT_EQ(guest::load<uint32_t>(rdram, au_get_BK_instruments(rdram, 1, 1)), globals.song_bank_buffers(1) + 0x40);
}

TEST_F(ArchiveTest, SongBankScanEndsAtTheTerminatorOrTheTableEnd) {
  const AuGlobals globals = au_globals(rdram);
  // A song of file 4 after the terminator is not found.
  put_half(kArchive + 0x10E, 32);
  put_cartridge_bytes(kArchive + 0x158, {0, 4, 0, 1});
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(au_load_song_banks(rdram, 4), kAuOk);
  EXPECT_EQ(guest::load<uint32_t>(rdram, au_get_BK_instruments(rdram, 1, 0)), 0u);
  // A table without a terminator: the extra-file table that follows it in the heap
  // ({0, 4, 5}: file 0 with two banks of kind 0x40) is not read as a song.
  put_half(kArchive + 0x10E, 16);
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  ASSERT_EQ(globals.extra_files(), globals.song_table() + 16);
  EXPECT_EQ(au_load_song_banks(rdram, 0), kAuOk);
  // A table shorter than one entry holds no song: every song index is out of range.
  put_half(kArchive + 0x10E, 4);
  au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
  EXPECT_EQ(globals.song_count(), 0u);
  EXPECT_EQ(au_load_song_for_player(rdram, 5, 0x80340000, bgm_player_0(rdram)),
            static_cast<uint32_t>(kAuSongIndexOutOfRange));
}

}  // namespace
}  // namespace engine_test
}  // namespace game
