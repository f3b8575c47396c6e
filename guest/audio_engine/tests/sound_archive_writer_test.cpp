// The tests' sound archive writer, read back through the engine's own code: the
// engine's start-up reads the index, the start-up file, the resident banks and the extra
// files; the song loads with its bank and plays its note; the sound effect starts on a
// channel with its instrument. Malformed descriptions are refused with a message.

#include "guest/testing/sound_archive_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "audio_engine/bgm_player.h"
#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine_fixture.h"
#include "audio_engine_testing/engine_game_data.h"
#include "audio_engine_testing/square_wave_archive.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace sound_archive_writer_test {
namespace {

using guest::testing::Bytes;
using guest::testing::SoundArchive;

class SoundArchiveWriterTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    testing::install_test_cartridge(rdram);
    testing::install_audio_engine_game_data(rdram);
  }

  // The archive on the cartridge and the engine's start-up reads of it.
  void start_engine(const SoundArchive& archive) {
    testing::put_cartridge_bytes(guest::testing::kSoundArchiveRom, guest::testing::sound_archive(archive));
    start_synthesizer();
    au_engine_globals_init(rdram, 32000);
  }

  static Bytes cartridge_bytes(uint32_t at, size_t size) {
    Bytes out;
    for (size_t i = 0; i < size; ++i)
      out.push_back(testing::test_cartridge()[at + static_cast<uint32_t>(i)]);
    return out;
  }
  Bytes guest_bytes(uint32_t at, size_t size) const {
    Bytes out;
    for (size_t i = 0; i < size; ++i)
      out.push_back(guest::load<uint8_t>(rdram, at + static_cast<uint32_t>(i)));
    return out;
  }

  // An instrument as the engine found it, against its description: the samples in the
  // cartridge at its sample address, its loop, key and tuning (its rate over the output
  // rate) and the envelope scripts of variant `variant`.
  void expect_instrument(uint32_t address, const EnvelopePair& pair, const guest::testing::SoundInstrument& described,
                         size_t variant) {
    ASSERT_NE(address, 0u);
    const Instrument ins(rdram, address);
    EXPECT_EQ(ins.medium(), 1);
    EXPECT_EQ(ins.length(), described.samples.size());
    EXPECT_EQ(cartridge_bytes(ins.sample(), described.samples.size()), described.samples);
    EXPECT_EQ(ins.wave_type(), described.wave_type);
    EXPECT_EQ(ins.loop_start(), described.loop_start);
    EXPECT_EQ(ins.loop_end(), described.loop_end);
    EXPECT_EQ(ins.loop_count(), described.loop_count);
    EXPECT_EQ(ins.key_base(), described.key_base);
    EXPECT_EQ(ins.tuning(), static_cast<float>(described.sample_rate) / 32000.0f);
    const guest::testing::SoundEnvelope& envelope = described.envelopes[variant];
    EXPECT_EQ(guest_bytes(pair.attack, envelope.attack.size()), envelope.attack);
    EXPECT_EQ(guest_bytes(pair.release, envelope.release.size()), envelope.release);
  }
};

TEST_F(SoundArchiveWriterTest, TheEnginesStartUpFindsEveryFileAndTheResidentBank) {
  const SoundArchive archive = testing::square_wave_archive();
  const guest::testing::SoundArchiveIndex index = guest::testing::sound_archive_index(archive);
  start_engine(archive);
  const AuGlobals globals = au_globals(rdram);
  EXPECT_EQ(globals.archive_count(), 7u);  // the start-up file, two banks, a song, effects, drums, presets
  EXPECT_EQ(globals.song_count(), testing::kSquareSongId + 1u);
  ArchiveEntry entry{};
  struct Kind {
    uint16_t file;
    uint8_t kind;
  };
  for (const Kind& k : {Kind{index.banks[0], kArchiveBank}, Kind{index.banks[1], kArchiveBank},
                        Kind{index.songs[0], kArchiveSong}, Kind{*index.effects, kArchiveSfxData},
                        Kind{*index.drums, kArchiveTable}, Kind{*index.presets, kArchiveTable}}) {
    EXPECT_EQ(au_fetch_archive_entry(rdram, k.file, k.kind, entry), kAuOk) << k.file;
    EXPECT_GE(entry.address, guest::testing::kSoundArchiveRom) << k.file;
  }
  // The resident bank went into bank set 3's first bank, the effect's instrument group.
  const auto& effect_wave = *archive.banks[1].instruments[testing::kEffectInstrument];
  for (const uint8_t variant : {0, 1}) {
    EnvelopePair pair{};
    const uint32_t ins =
        au_get_instrument(rdram, globals, testing::kEffectSelector | variant, testing::kEffectInstrument, pair);
    SCOPED_TRACE(variant);
    expect_instrument(ins, pair, effect_wave, variant);
  }
  EnvelopePair pair{};
  EXPECT_EQ(au_get_instrument(rdram, globals, testing::kEffectSelector, 0, pair), globals.default_instrument().get());

  // The drum table keeps its one whole group; the preset table its four entries, the
  // rest defaults.
  EXPECT_EQ(guest_bytes(globals.drum_table(), testing::kDrumEntries * 12), *archive.drum_table);
  EXPECT_EQ(guest::load<uint8_t>(rdram, globals.drum_table() + 12 * testing::kDrumEntries + 4), 127);
  EXPECT_EQ(guest_bytes(globals.preset_table(), testing::kPresetEntries * 8), *archive.preset_table);
  EXPECT_EQ(guest::load<uint8_t>(rdram, globals.preset_table() + 8 * testing::kPresetEntries + 2), 127);
}

TEST_F(SoundArchiveWriterTest, TheSongLoadsWithItsBankAndPlaysItsNoteAtTheInstrumentsRate) {
  const SoundArchive archive = testing::square_wave_archive();
  start_engine(archive);
  const AuGlobals globals = au_globals(rdram);
  EXPECT_EQ(bgm_load_song(rdram, testing::kSquareSongId - 1, 0), static_cast<uint32_t>(kAuArchiveWrongKind));
  ASSERT_EQ(bgm_load_song(rdram, testing::kSquareSongId, 0), testing::kSquareSongName);
  EnvelopePair pair{};
  const uint32_t ins = au_get_instrument(rdram, globals, 0x00, 0, pair);
  expect_instrument(ins, pair, *archive.banks[0].instruments[0], 0);

  ASSERT_EQ(bgm_start_song(rdram, testing::kSquareSongName, 0), 0);
  const SongPlayer player = bgm_player_0(rdram);
  const AuVoice voice = globals.voice(0);
  int32_t updates = 0;
  while ((voice.request_flags() & kVoiceStartNote) == 0 && updates < 100) {
    au_update_players(rdram);
    ++updates;
  }
  ASSERT_NE(voice.request_flags() & kVoiceStartNote, 0)
      << "no note within 100 updates, player state " << int{player.state()};
  EXPECT_EQ(voice.instrument(), ins);
  EXPECT_EQ(voice.pitch(), 1.0f);  // the note at the instrument's key, at the output rate
  EXPECT_EQ(voice.bus(), 0);
  EXPECT_EQ(player.song_name(), testing::kSquareSongName);
}

TEST_F(SoundArchiveWriterTest, TheSoundEffectStartsOnAChannelWithItsInstrument) {
  const SoundArchive archive = testing::square_wave_archive();
  start_engine(archive);
  const SfxPlayer player = sfx_player(rdram);
  ASSERT_NE(player.tables(0), 0u);
  snd_start_effect_with_params(rdram, testing::kEffectId, 0, 0);
  au_sfxplayer_frame_update(rdram, player);
  au_sfxplayer_tick(rdram, player);
  EnvelopePair pair{};
  const uint32_t ins =
      au_get_instrument(rdram, au_globals(rdram), testing::kEffectSelector, testing::kEffectInstrument, pair);
  int32_t found = -1;
  for (int32_t c = 0; c < 8; ++c) {
    if (player.channel(c).sound_id() == testing::kEffectId)
      found = c;
  }
  ASSERT_GE(found, 0);
  EXPECT_EQ(player.channel(found).instrument(), ins);
  const AuVoice voice = au_globals(rdram).voice(16 + found);
  EXPECT_EQ(voice.instrument(), ins);
  EXPECT_EQ(voice.pitch(), 1.0f);
}

TEST(SoundArchiveWriter, MalformedDescriptionsAreRefusedWithTheirReason) {
  using guest::testing::SoundArchive;
  struct Case {
    const char* what;
    void (*spoil)(SoundArchive&);
  };
  const Case cases[] = {
      {"a song bank past the archive's banks", [](SoundArchive& a) { a.songs[0].banks[1] = 5; }},
      {"a resident bank past the archive's banks", [](SoundArchive& a) { a.resident[0].bank = 2; }},
      {"a section of more than 16 tracks",
       [](SoundArchive& a) { a.songs[0].song.sections[0].tracks.resize(17, a.songs[0].song.sections[0].tracks[0]); }},
      {"a song without sections", [](SoundArchive& a) { a.songs[0].song.sections.clear(); }},
      {"a sound effect outside tables 0 to 3", [](SoundArchive& a) { a.effects[0].table = 4; }},
      {"two sound effects in one table entry", [](SoundArchive& a) { a.effects.push_back(a.effects[0]); }},
      {"two songs with one song id", [](SoundArchive& a) { a.songs.push_back(a.songs[0]); }},
      {"a song bank whose loaded part passes its buffer",
       [](SoundArchive& a) { a.banks[0].instruments[0]->codebook = Bytes(2048, 1); }},
  };
  for (const Case& c : cases) {
    SoundArchive archive = testing::square_wave_archive();
    c.spoil(archive);
    try {
      guest::testing::sound_archive(archive);
      ADD_FAILURE() << c.what << " was not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace sound_archive_writer_test
}  // namespace game
