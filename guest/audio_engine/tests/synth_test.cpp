// The synthesizer's command lists, worked out word by word from the frame's layout, and
// the samples they make through the project's audio-list interpreter, compared with an
// independent model of the same note.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio_engine/driver.h"
#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/synth.h"
#include "audio_engine_fixture.h"
#include "rsp/alist.h"
#include "rsp/audio_commands.h"
#include "rsp/memory_image.h"

namespace game {
namespace synth_test {
namespace {

using Words = std::vector<uint32_t>;
using testing::pan_law;

constexpr uint32_t kSamples = 0x80300000;  // raw 16-bit sample data in RAM
constexpr uint32_t kSampleCount = 2000;
constexpr uint32_t kList = 0x80280000;
constexpr uint32_t kCount = 0x8027FFF0;
constexpr uint32_t kOutput = 0x80290000;
// A word the frame builder leaves alone still reads as this marker, so the expected lists can name
// it where a command's second word is not written.
constexpr uint32_t kUnchanged = 0xDEADBEEF;  // what the list held before

// Keeps the low 29 bits, turning a cached address such as 0x80300000 into the physical 0x00300000
// that the commands carry.
uint32_t phys(uint32_t address) { return address & 0x1FFFFFFF; }

class SynthTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    // Marks 0x4000 bytes, room for 2048 two-word commands. This stops well short of kOutput, which
    // lies 0x10000 above the list.
    for (uint32_t i = 0; i < 0x4000; i += 4)
      guest::store<uint32_t>(rdram, kList + i, kUnchanged);
  }

  // A raw instrument over a 440 Hz tone.
  Instrument raw_instrument() {
    const Instrument ins(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
    for (uint32_t i = 0; i < kSampleCount; ++i)
      guest::store<int16_t>(rdram, kSamples + 2 * i, tone(i));
    ins.sample() = kSamples;
    ins.length() = kSampleCount * 2;
    ins.wave_type() = kWaveRaw16;
    ins.medium() = 0;
    return ins;
  }

  static int16_t tone(uint32_t i) {
    // At 32000 samples a second one period is about 72.7 samples, and the peak of 12000 leaves
    // headroom in 16 bits.
    return static_cast<int16_t>(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / 32000.0)));
  }

  Words list_words(uint32_t end) const {
    Words words;
    for (uint32_t a = kList; a < end; a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }

  // The first update's envelope commands of a voice that starts at its final levels.
  static void append(Words& w, std::initializer_list<uint32_t> more) { w.insert(w.end(), more); }

  // The frame's fixed commands around one bus's voices (the first and only bus).
  Words bus_and_output(const Words& voice, uint32_t update) const {
    // The accumulators' addresses are read back from the driver, so the expected words follow
    // wherever it placed them.
    const AuSynthDriver driver = au_synth_driver(rdram);
    const uint32_t fx = phys(driver.fx_accumulator()), main = phys(driver.main_accumulator());
    // Clears 0x5C0 bytes from 0x4E0: four buffers of 0x170 bytes, each holding 184 16-bit samples.
    // The dry pair starts at 0x4E0 and 0x650, the effect pair at 0x7C0 and 0x930.
    Words w = {0x020004E0, 0x000005C0};
    w.insert(w.end(), voice.begin(), voice.end());
    // As the first bus, it clears the work area at 0, mixes the effect pair in at gain 0x7FFF and
    // saves 0x2E0 bytes, both channels, to the effect accumulator. The next line does the same
    // with the dry pair and the main accumulator.
    append(w, {0x02000000, 0x000002E0, 0x0C007FFF, 0x07C00000, 0x0C007FFF, 0x09300170, 0x062E0000, fx});
    append(w, {0x02000000, 0x000002E0, 0x0C007FFF, 0x04E00000, 0x0C007FFF, 0x06500170, 0x062E0000, main});
    // The output stage: the main sum, still at 0, moves to 0x4E0, the effect sum is loaded at
    // 0x7C0, and each effect channel is mixed onto its dry one.
    append(w, {0x0A000000, 0x04E002E0, 0x042E07C0, fx, 0x0C007FFF, 0x07C004E0, 0x0C007FFF, 0x09300650});
    // Interleaving uses only its first word, so the second keeps the marker. Each update then
    // saves 184 stereo samples, 0x2E0 bytes, right after the previous update's.
    append(w, {0x0D000000, kUnchanged, 0x062E0000, phys(kOutput) + 0x2E0 * update});
    return w;
  }

  // Runs the list through the audio-list interpreter as the audio task would.
  void run_list(uint32_t end) {
    // The state is new for each run, while the two static memories persist between runs; only the
    // two task words below are rewritten.
    auto state = std::make_unique<rsp::AlistState>();
    alignas(16) static uint8_t task_dmem[4096], imem[4096];
    state->dram = rdram;
    state->task_dmem = task_dmem;
    state->imem = imem;
    // The task header sits at the end of the data memory, with the list's address at 0xFF0 and its
    // length in bytes at 0xFF4.
    rsp::set_image_u32(task_dmem, 0xFF0, kList);
    rsp::set_image_u32(task_dmem, 0xFF4, end - kList);
    rsp::alist_run_abi1(*state);
  }
};

TEST_F(SynthTest, OneRawVoiceOnBusZeroMakesTheFramesCommandsWordByWord) {
  const Instrument ins = raw_instrument();
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, 30, 20, 0);
  // 552 samples are three updates of 184, which is why the loop below builds three groups of
  // commands.
  const uint32_t end = au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 552);

  const SynthVoice v = au_synth_driver(rdram).voice(0);
  // The volume is squared in 15-bit fixed point, so 0x7FFF becomes 32766. The right side takes the
  // pan law at 127 - 30 = 97.
  const uint32_t volume = (0x7FFF * 0x7FFF) >> 15;
  const uint32_t left = (pan_law(30) * volume) >> 15, right = (pan_law(97) * volume) >> 15;
  Words expected;
  for (uint32_t u = 0; u < 3; ++u) {
    // An update at pitch 1 uses 368 bytes but loads 376. The length goes to the next multiple of 8
    // above it, even when it is already a multiple: 20 gives 24 and 108 gives 112 in the tests
    // below.
    Words voice = {0x04000000 | (376 << 12) | 0x170, phys(kSamples) + 368 * u, 0x05000000 | phys(v.resampler_state()),
                   (u == 0 ? 1u << 30 : 0) | 0x8000u << 14 | 0x170 << 2};
    // Only the first update sets the levels and starts the envelope and resampler afresh. Later
    // ones carry on from the saved state, so a single envelope command is enough.
    if (u == 0) {
      append(voice, {0x09000000 | left, 0x7FFFFFFF, 0x09060000 | left, pan_law(20) << 16 | pan_law(107),
                     0x09040000 | right, 0x7FFFFFFF, 0x03010000 | right, phys(v.envelope_state())});
    } else {
      append(voice, {0x03000000, phys(v.envelope_state())});
    }
    const Words update = bus_and_output(voice, u);
    expected.insert(expected.end(), update.begin(), update.end());
  }
  EXPECT_EQ(list_words(end), expected);
  // The count is in commands of two words each, not in words.
  EXPECT_EQ(guest::load<int32_t>(rdram, kCount), static_cast<int32_t>(expected.size() / 2));
  EXPECT_EQ(au_synth_driver(rdram).sample_clock(), 552u);
  EXPECT_EQ(v.position(), 552u);
}

TEST_F(SynthTest, TheFramesSamplesMatchAnIndependentMixOfTheTone) {
  const Instrument ins = raw_instrument();
  constexpr uint8_t kPan = 30, kFx = 20;
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7000, kPan, kFx, 0);
  run_list(au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 552));

  // The resampler at ratio 1 is its table's first row over the input, four samples late;
  // the envelope holds the voice's levels; dry and wet sends add on the way out.
  const int16_t* taps = rsp::resample_row(0);
  // Squaring makes 0x7000 into 25088, a gain of about 0.77 rather than 0.875.
  const double volume = (0x7000 * 0x7000 >> 15) / 32768.0;
  const double sends = (pan_law(kFx) + pan_law(127 - kFx)) / 32768.0;
  // The mixer's gain of 0x7FFF falls just short of one. Applying it twice lowers a full-scale
  // sample by about 2, well within the tolerance below.
  const double unity = 32767.0 / 32768.0;
  const double gains[2] = {(pan_law(kPan) * volume) / 32768.0, (pan_law(127 - kPan) * volume) / 32768.0};
  double worst = 0.0;
  int32_t peak[2] = {0, 0};
  for (int32_t j = 0; j < 552; ++j) {
    // Output j draws on inputs j - 4 to j - 1, and inputs before the start count as zero. Output 0
    // is therefore silent, and output 1 sees only input 0, through the last tap.
    double resampled = 0.0;
    for (int32_t k = 0; k < 4; ++k)
      resampled += j + k - 4 >= 0 ? taps[k] / 32768.0 * tone(static_cast<uint32_t>(j + k - 4)) : 0.0;
    for (int32_t side = 0; side < 2; ++side) {
      const double model = resampled * gains[side] * sends * unity * unity;
      // A stereo sample takes four bytes, left first.
      const int16_t got = guest::load<int16_t>(rdram, kOutput + 4 * static_cast<uint32_t>(j) + 2 * side);
      worst = std::max(worst, std::fabs(got - model));
      peak[side] = std::max(peak[side], std::abs(int32_t{got}));
    }
  }
  // The list works in 16-bit fixed point and rounds at several stages, so the model in doubles is
  // matched within a few units, not exactly.
  EXPECT_LT(worst, 6.0);
  EXPECT_GT(peak[0], 9000);  // about 10400 on the left, 3700 on the right
  EXPECT_GT(peak[1], 3000);
}

// An ADPCM note: random frames over a two-entry codebook, decoded here by the classic
// second-order rule, resampled and mixed as the tone above.
TEST_F(SynthTest, AnAdpcmNotesSamplesMatchAnIndependentDecodeAndMix) {
  constexpr uint32_t kCodebook = 0x80310000;
  constexpr uint32_t kFrames = 60;
  // Entry 0 predicts nothing; entry 1 halves the previous sample (and the one before
  // that counts a quarter), spread over the eight outputs of a half frame.
  int16_t book[2][16] = {};
  // Weights are in units of 1/2048. For the first output, 1024 is half of the last sample and -256
  // is minus an eighth of the one before it; both fade by half with each further output.
  for (int32_t k = 0; k < 8; ++k) {
    book[1][8 + k] = static_cast<int16_t>(1024 >> k);
    book[1][k] = static_cast<int16_t>(-(256 >> k));
  }
  for (int32_t e = 0; e < 2; ++e)
    for (int32_t k = 0; k < 16; ++k)
      guest::store<int16_t>(rdram, kCodebook + 32 * static_cast<uint32_t>(e) + 2 * static_cast<uint32_t>(k),
                            book[e][k]);
  uint32_t seed = 12345;
  const auto random = [&seed] {
    // A fixed seed gives the same frames on every run. The value is taken from bits 16 to 23
    // because the low bits of such a generator repeat quickly.
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) & 0xFF;
  };
  std::vector<int16_t> decoded;
  int32_t prev2 = 0, prev1 = 0;
  for (uint32_t f = 0; f < kFrames; ++f) {
    // The scale is 6, 7 or 8, so a residual runs from -8 * 256 = -2048 to 7 * 256 = 1792. The
    // header byte holds the scale in its high half and the codebook entry in its low half.
    const uint32_t scale = 6 + random() % 3, entry = random() & 1;
    const uint32_t at = kSamples + 9 * f;
    guest::store<uint8_t>(rdram, at, static_cast<uint8_t>(scale << 4 | entry));
    int32_t r[16];
    for (uint32_t b = 0; b < 8; ++b) {
      const uint32_t byte = random();
      guest::store<uint8_t>(rdram, at + 1 + b, static_cast<uint8_t>(byte));
      // Each nibble is placed in the top of a signed byte so that the division by 16 keeps its
      // sign. With scale 6, byte 0x9C gives -7 * 64 = -448 and then -4 * 64 = -256.
      r[2 * b] = static_cast<int8_t>(byte & 0xF0) / 16 * (1 << scale);
      r[2 * b + 1] = static_cast<int8_t>((byte << 4) & 0xF0) / 16 * (1 << scale);
    }
    for (int32_t half = 0; half < 2; ++half) {
      int32_t out[8];
      for (int32_t k = 0; k < 8; ++k) {
        // The first eight weights apply to the older sample and the last eight to the newer one.
        // The residual is multiplied by 2048, which is one in this fixed point.
        int64_t acc = int64_t{book[entry][k]} * prev2 + int64_t{book[entry][8 + k]} * prev1 + 2048 * r[8 * half + k];
        // Earlier residuals of the same half frame also feed in, the nearest with the largest
        // weight: output 2 takes residual 1 through weight 8 and residual 0 through weight 9.
        for (int32_t m = 0; m < k; ++m)
          acc += int64_t{book[entry][8 + k - 1 - m]} * r[8 * half + m];
        out[k] = std::clamp<int32_t>(static_cast<int32_t>(acc >> 11), -32768, 32767);
      }
      for (const int32_t v : out)
        decoded.push_back(static_cast<int16_t>(v));
      // The clamped last two outputs seed the next half frame, across frame boundaries too, so
      // prev2 and prev1 are never reset inside the loop.
      prev2 = out[6];
      prev1 = out[7];
    }
  }
  const Instrument ins(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
  ins.sample() = kSamples;
  // 60 frames of 9 bytes decode to 960 samples, more than the 552 the frame uses.
  ins.length() = 9 * kFrames;
  ins.codebook() = kCodebook;
  ins.codebook_size() = 64;
  ins.wave_type() = kWaveAdpcm;
  ins.medium() = 0;
  constexpr uint8_t kPan = 100, kFx = 0;
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, kPan, kFx, 0);
  run_list(au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 552));

  const int16_t* taps = rsp::resample_row(0);
  const double volume = ((0x7FFF * 0x7FFF) >> 15) / 32768.0;
  const double sends = (pan_law(kFx) + pan_law(127 - kFx)) / 32768.0;
  const double unity = 32767.0 / 32768.0;
  const double gains[2] = {(pan_law(kPan) * volume) / 32768.0, (pan_law(127 - kPan) * volume) / 32768.0};
  double worst = 0.0, energy = 0.0;
  for (int32_t j = 0; j < 552; ++j) {
    double resampled = 0.0;
    for (int32_t k = 0; k < 4; ++k)
      resampled += j + k - 4 >= 0 ? taps[k] / 32768.0 * decoded[static_cast<size_t>(j + k - 4)] : 0.0;
    for (int32_t side = 0; side < 2; ++side) {
      const double model = resampled * gains[side] * sends * unity * unity;
      const int16_t got = guest::load<int16_t>(rdram, kOutput + 4 * static_cast<uint32_t>(j) + 2 * side);
      worst = std::max(worst, std::fabs(got - model));
      energy += model * model;
    }
  }
  EXPECT_LT(worst, 6.0);
  EXPECT_GT(energy / 1104, 200.0 * 200.0);  // a signal of about 500 r.m.s., not silence
}

TEST_F(SynthTest, MasterVolumeAddsItsStageAndZeroIsSilence) {
  const Instrument ins = raw_instrument();
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  au_enable_master_volume(rdram);
  au_set_master_volume(rdram, 0);
  const uint32_t end = au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 368);
  const Words words = list_words(end);
  // With the master volume on, the mixed output moves to 0, its old place is cleared, and both
  // channels are mixed back with the volume as gain, here 0, before interleaving.
  const Words master = {0x0A0004E0, 0x000002E0, 0x020004E0, 0x000002E0, 0x0C000000,
                        0x000004E0, 0x0C000000, 0x01700650, 0x0D000000, kUnchanged};
  ASSERT_GE(words.size(), 12u);
  // The last two words are the save command, so the ten words before them are the stage under
  // test.
  EXPECT_EQ(Words(words.end() - 12, words.end() - 2), master);
  // A nonzero fill proves that the zeros read back were written by the list and were not there
  // already.
  for (uint32_t i = 0; i < 368 * 2; ++i)
    guest::store<int16_t>(rdram, kOutput + 2 * i, 99);
  run_list(end);
  for (uint32_t i = 0; i < 368 * 2; ++i)
    ASSERT_EQ(guest::load<int16_t>(rdram, kOutput + 2 * i), 0) << i;
}

// Which voices and buses reach the list, and the start of a second bus.
TEST_F(SynthTest, OnlyVoicesOnValidBusesAreFiledAndASecondBusLoadsTheAccumulators) {
  const Instrument ins = raw_instrument();
  for (const uint8_t bus : {uint8_t{4}, uint8_t{0xFF}}) {
    au_synth_voice_start(rdram, 0, bus, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
    // The other voices are taken off the buses so that only voice 0's bus decides what is filed.
    for (int32_t n = 1; n < kVoiceCount; ++n)
      au_synth_voice_set_bus(rdram, static_cast<uint8_t>(n), 0xFF);
    const uint32_t end = au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 184);
    // Six commands: a move, a load, two mixes, the interleave and the save, 48 bytes in all.
    EXPECT_EQ(guest::load<int32_t>(rdram, kCount), 6) << int{bus};  // the output stage only
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0x0A000000u);
    EXPECT_EQ(end, kList + 48);
  }
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  au_synth_voice_start(rdram, 1, 2, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  const uint32_t end = au_build_audio_frame(rdram, kList, kCount, phys(kOutput), 184);
  const Words words = list_words(end);
  const uint32_t fx = phys(au_synth_driver(rdram).fx_accumulator());
  // Bus 2's effect sum loads what bus 0 left: its clear, its voice, then a load.
  size_t second_clear = 0;
  // Starts past the first bus's clear and steps by whole commands, so an operand is never taken
  // for a command. Index 0 can then stand for not found.
  for (size_t i = 2; i + 1 < words.size(); i += 2) {
    if (words[i] == 0x020004E0) {
      second_clear = i;
      break;
    }
  }
  ASSERT_NE(second_clear, 0u);
  const size_t after_voice = second_clear + 2 + 2 + 2 + 8;  // load, resample, 4 envelope commands
  EXPECT_EQ(Words(words.begin() + static_cast<long>(after_voice), words.begin() + static_cast<long>(after_voice) + 2),
            (Words{0x042E0000, fx}));
}

TEST_F(SynthTest, ARawVoiceThatRunsOutClearsTheRestAndIsFreed) {
  const Instrument ins = raw_instrument();
  ins.length() = 10 * 2;
  // A nonzero priority is set first, so that the 0 checked below shows the voice was released.
  au_globals(rdram).voice(0).owner_priority() = 3;
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  const SynthVoice v = au_synth_driver(rdram).voice(0);
  const uint32_t end = au_pull_voice(rdram, v, kList);
  const Words words = list_words(end);
  ASSERT_GE(words.size(), 4u);
  // The ten samples are 20 bytes, loaded as 24. The clear starts right after them and covers the
  // remaining 368 - 20 = 348 bytes, which also wipes the extra bytes loaded.
  EXPECT_EQ(Words(words.begin(), words.begin() + 4),
            (Words{0x04000000 | (24 << 12) | 0x170, phys(kSamples), 0x02000000 | (0x170 + 20), 348}));
  EXPECT_EQ(v.play_state(), 0u);
  EXPECT_EQ(v.read_address(), kSamples);
  EXPECT_EQ(v.position(), 0u);
  EXPECT_EQ(au_globals(rdram).voice(0).owner_priority(), 0);
  EXPECT_EQ(au_pull_voice(rdram, v, kList), kList);  // a stopped voice adds nothing
}

// The input count of an update from the pitch, the carry and the clamp.
TEST_F(SynthTest, PitchGivesTheInputSampleCountAndIsClamped) {
  const Instrument ins = raw_instrument();
  struct Case {
    float pitch;
    uint32_t first, second;  // samples taken by two updates
    float stored;
  };
  // Pitch 3 is held at 65534/32768, just under 2. An update then needs 367.989 samples: the first
  // takes 367 and carries 0.989, and the second has 368.978 and takes 368.
  const Case cases[] = {{1.0f, 184, 184, 1.0f}, {0.5f, 92, 92, 0.5f}, {3.0f, 367, 368, 65534.0f / 32768.0f}};
  for (const Case& c : cases) {
    au_synth_voice_start(rdram, 0, 0, ins.address(), c.pitch, 0x7FFF, 64, 0, 0);
    const SynthVoice v = au_synth_driver(rdram).voice(0);
    // Each case starts without a leftover fraction, which could add a sample to the first count.
    v.carry() = 0.0f;
    au_pull_voice(rdram, v, kList);
    EXPECT_EQ(v.position(), c.first) << c.pitch;
    au_pull_voice(rdram, v, kList);
    EXPECT_EQ(v.position(), c.first + c.second) << c.pitch;
    EXPECT_EQ(v.pitch(), c.stored) << c.pitch;
    au_synth_voice_stop(rdram, 0);
  }
}

TEST_F(SynthTest, AnAdpcmVoiceDecodesTwelveFramesAndSkipsTheFirst32Bytes) {
  const Instrument ins(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
  ins.sample() = kSamples;
  ins.length() = 1000;
  ins.codebook() = 0x80310000;
  ins.codebook_size() = 32;
  ins.wave_type() = kWaveAdpcm;
  au_synth_voice_start(rdram, 0, 0, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  // Starting the voice trims the length in the instrument itself to whole 9-byte frames: 1000
  // becomes 111 * 9 = 999.
  EXPECT_EQ(ins.length(), 999u);
  const SynthVoice v = au_synth_driver(rdram).voice(0);
  const Words words = list_words(au_pull_voice(rdram, v, kList));
  ASSERT_GE(words.size(), 10u);
  // The codebook comes first, then 12 frames of 9 bytes, 108 loaded as 112. They decode to 384
  // bytes, 192 samples, enough for the 184 needed. The decoder writes from 0x170 and the resampler
  // reads from 0x190, past the 32 bytes the decoder puts ahead of the new samples.
  const Words expected = {0x0B000020,
                          0x00310000,
                          0x04000000 | (112 << 12),
                          phys(kSamples),
                          0x01000000 | (v.decoder_state() & 0xFFFFFF),
                          1u << 28 | (384 << 16) | 0x170,
                          0x05000000 | phys(v.resampler_state()),
                          1u << 30 | 0x8000u << 14 | (0x190 << 2)};
  EXPECT_EQ(Words(words.begin(), words.begin() + 8), expected);
  EXPECT_EQ(v.read_address(), kSamples + 108);
  // 184 samples are 11 whole frames and 8 samples of the twelfth, so the phase is 8 although the
  // read address has passed all twelve.
  EXPECT_EQ(v.frame_phase(), 184u & 15);
}

}  // namespace
}  // namespace synth_test
}  // namespace game
