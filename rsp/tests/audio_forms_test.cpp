// The block forms of the audio routines against their sample-by-sample forms: seeded
// random buffers, records, offsets (aligned, odd, wrapping at 4 KiB, overlapping) and
// counts; DMEM, the records and the state must come out the same, sample for sample.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "alist_fixture.h"
#include "rsp/audio_commands.h"
#include "scalar_audio_dsp.h"

namespace rsp::testing {
namespace {

namespace reference = scalar_audio;

constexpr uint32_t kRecords = 0x1000;  // guest records live below this physical address

class AudioForms : public ::testing::Test {
 protected:
  AlistFixture fast, slow;
  std::mt19937 random{0x17A};
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(random() % n); }
  int16_t sample_value() {
    static constexpr int16_t kEdges[] = {0, 1, -1, 32767, -32768, 16384, -16384};
    return pick(4) == 0 ? kEdges[pick(7)] : static_cast<int16_t>(random());
  }
  // A DMEM offset: one of the fixed buffers, a word-aligned one, or any.
  uint16_t offset() {
    static constexpr uint16_t kFixed[] = {0x4F0, 0x660, 0x9D0, 0xB40, 0xCB0, 0xE20};
    switch (pick(4)) {
      case 0:
        return kFixed[pick(6)];
      case 1:
        return static_cast<uint16_t>(pick(0x400) * 4);
      case 2:
        return static_cast<uint16_t>(0xFF0 + pick(0x20));  // across the end of DMEM
      default:
        return static_cast<uint16_t>(random());
    }
  }
  void randomise() {
    AlistState& s = *fast.state;
    for (auto& byte : s.audio_dmem)
      byte = static_cast<uint8_t>(random());
    for (uint32_t i = 0; i < 4096; i += 2)
      set_image_u16(s.audio_dmem, i, static_cast<uint16_t>(sample_value()));
    for (uint32_t i = 0; i < kRecords; i += 2)
      fast.guest_s16(i, sample_value());
    for (auto& c : s.coef_table)
      c = sample_value();
    s.dry = sample_value(), s.wet = sample_value();
    for (int side = 0; side < 2; ++side) {
      s.volume[side] = sample_value();
      s.target[side] = sample_value();
      s.rate[side] = pick(3) == 0 ? 0 : static_cast<int32_t>(random()) >> pick(20);
    }
    std::memcpy(slow.state->audio_dmem, s.audio_dmem, sizeof s.audio_dmem);
    std::memcpy(slow.rdram.data(), fast.rdram.data(), kRecords);
    std::memcpy(slow.state->coef_table, s.coef_table, sizeof s.coef_table);
    slow.state->dry = s.dry, slow.state->wet = s.wet;
    std::memcpy(slow.state->volume, s.volume, sizeof s.volume);
    std::memcpy(slow.state->target, s.target, sizeof s.target);
    std::memcpy(slow.state->rate, s.rate, sizeof s.rate);
  }
  // A record's address: anywhere below kRecords, word-aligned.
  uint32_t record(uint32_t size) { return pick((kRecords - size) / 4) * 4; }

  void expect_same(const char* what, int round) {
    for (uint32_t i = 0; i < 4096; i += 2) {
      ASSERT_EQ(image_u16(fast.state->audio_dmem, i), image_u16(slow.state->audio_dmem, i))
          << what << " round " << round << " DMEM 0x" << std::hex << i;
    }
    ASSERT_EQ(std::memcmp(fast.rdram.data(), slow.rdram.data(), kRecords), 0) << what << " round " << round;
    ASSERT_EQ(std::memcmp(fast.state->coef_table, slow.state->coef_table, sizeof fast.state->coef_table), 0);
  }
  // Runs `call` on both states `rounds` times with fresh random inputs.
  void compare(const char* what, int rounds, const std::function<void(AlistState&, bool slow_form)>& call) {
    for (int round = 0; round < rounds; ++round) {
      randomise();
      const std::mt19937 arguments = random;
      call(*fast.state, false);
      random = arguments;  // the same arguments for the other form
      call(*slow.state, true);
      expect_same(what, round);
      if (HasFatalFailure())
        return;
    }
  }
};

TEST_F(AudioForms, AdpcmDecodes) {
  compare("ADPCM", 600, [&](AlistState& s, bool slow_form) {
    const bool init = pick(4) == 0, loop = pick(3) == 0, two_bit = pick(4) == 0;
    const uint16_t out = offset(), in = offset();
    const uint32_t count = pick(5) == 0 ? 0 : (1 + pick(12)) * 32;
    // Records on words, and now and then on the halfword between (copied halfword by
    // halfword).
    const uint32_t loop_address = record(34) + (pick(4) == 0 ? 2 : 0), history = record(34) + (pick(4) == 0 ? 2 : 0);
    (slow_form ? reference::decode_adpcm : decode_adpcm)(s, init, loop, two_bit, out, in, count, s.coef_table,
                                                         loop_address, history);
  });
}

TEST_F(AudioForms, ResamplerResamples) {
  compare("resample", 600, [&](AlistState& s, bool slow_form) {
    const bool init = pick(3) == 0;
    // Often the handler's layout (output at the main buffer, input a field above it).
    const uint16_t out = pick(2) ? 0x4F0 : offset();
    const uint16_t in = pick(2) ? static_cast<uint16_t>(0x4F0 + (pick(0x1000) & ~3u)) : offset();
    const uint32_t count = pick(3) == 0 ? pick(0x400) : 0x170;
    const uint32_t pitch = pick(3) == 0 ? 0x10000 : pick(0x20000);
    (slow_form ? reference::alist_resample : alist_resample)(s, init, false, out, in, count, pitch, record(10));
  });
}

TEST_F(AudioForms, EnvelopeMixes) {
  compare("envelope", 600, [&](AlistState& s, bool slow_form) {
    const bool init = pick(2) == 0;
    const bool fixed = pick(2);
    const uint16_t buffers[5] = {fixed ? uint16_t{0x9D0} : offset(), fixed ? uint16_t{0xB40} : offset(),
                                 fixed ? uint16_t{0xCB0} : offset(), fixed ? uint16_t{0xE20} : offset(),
                                 fixed ? uint16_t{0x4F0} : offset()};
    const uint32_t count = pick(3) == 0 ? pick(0x200) : 0x170;
    const uint32_t address = record(80);
    if (!init && pick(2)) {
      // Volumes near their targets, so that ramps end inside the buffer.
      AlistFixture& f = slow_form ? slow : fast;
      f.guest_u32(address + 16, static_cast<uint32_t>(static_cast<int32_t>(random()) >> 12));
      f.guest_u32(address + 32, static_cast<uint32_t>(f.guest_u32(address + 8) << 16) + pick(0x40000) - 0x20000);
    }
    (slow_form ? reference::mix_envelope : mix_envelope)(s, init, buffers[0], buffers[1], buffers[2], buffers[3],
                                                         buffers[4], count, address);
  });
}

TEST_F(AudioForms, MixAndInterleave) {
  compare("mix", 600, [&](AlistState& s, bool slow_form) {
    const uint16_t out = offset(), in = pick(3) == 0 ? static_cast<uint16_t>(out + 2 * pick(12)) : offset();
    const uint32_t count = pick(3) == 0 ? pick(0x300) : 0x170;
    (slow_form ? reference::mix_scaled : mix_scaled)(s, out, in, count, sample_value());
  });
  compare("interleave", 600, [&](AlistState& s, bool slow_form) {
    const uint16_t out = pick(2) ? uint16_t{0x4F0} : offset();
    const uint16_t left = pick(2) ? uint16_t{0x9D0} : offset(), right = pick(2) ? uint16_t{0xB40} : offset();
    const uint32_t count = pick(3) == 0 ? pick(0x300) : 0x170;
    (slow_form ? reference::interleave_stereo : interleave_stereo)(s, out, left, right, count);
  });
}

}  // namespace
}  // namespace rsp::testing
