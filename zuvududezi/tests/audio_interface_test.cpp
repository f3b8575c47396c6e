// The audio-interface timing model and the services on the process-wide model.

#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/audio_interface.h"
#include "zuvududezi/callbacks.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using std::chrono::milliseconds;

TEST(AudioInterfaceModel, TwoBuffersPlayOutInTurn) {
  const SteadyTime t0 = std::chrono::steady_clock::now();
  AudioInterfaceModel model(t0);
  model.set_rate(32000, t0);
  EXPECT_EQ(model.status(t0), 0u);
  EXPECT_TRUE(model.queue_buffer(3200, t0));
  EXPECT_EQ(model.length_bytes(t0), 3200u);
  EXPECT_EQ(model.length_bytes(t0 + milliseconds(10)), 1920u);  // 320 of 800 frames played
  EXPECT_TRUE(model.queue_buffer(3200, t0 + milliseconds(10)));
  EXPECT_FALSE(model.queue_buffer(3200, t0 + milliseconds(10)));  // a third is refused
  EXPECT_EQ(model.status(t0 + milliseconds(10)), 0xC0000000u);
  EXPECT_EQ(model.status(t0 + milliseconds(26)), 0x40000000u);  // the first played out at 25 ms
  EXPECT_EQ(model.length_bytes(t0 + milliseconds(26)), 3072u);  // the rest carried into the second
  EXPECT_EQ(model.status(t0 + milliseconds(51)), 0u);
  EXPECT_EQ(model.length_bytes(t0 + milliseconds(51)), 0u);
}

TEST(AudioInterfaceModel, RateZeroPlaysAtTheDefaultAndTinyBuffersCount) {
  const SteadyTime t0 = std::chrono::steady_clock::now();
  AudioInterfaceModel model(t0);
  model.set_rate(0, t0);
  EXPECT_TRUE(model.queue_buffer(4800 * 4, t0));
  EXPECT_EQ(model.length_bytes(t0 + milliseconds(50)), 2400u * 4);  // 48000 frames a second
  EXPECT_TRUE(model.queue_buffer(1, t0 + milliseconds(50)));
  EXPECT_EQ(model.count(), 2u);
}

struct Pushed {
  const int16_t* samples;
  size_t count;
};
std::vector<Pushed> pushed;
std::vector<uint32_t> rates;

TEST(AudioInterface, BuffersReachTheFrontEndThroughTheAddressTranslation) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    AudioCallbackSet audio{[](const int16_t* samples, size_t count) {
                             pushed.push_back({samples, count});
                           },
                           [] { return 4000u; }, [](uint32_t rate) { rates.push_back(rate); }};
    register_service_callbacks({}, {}, audio, {}, {}, {}, {}, {});
    preset_audio_rate();
    EXPECT_EQ(ai_set_frequency(0), 0u);
    EXPECT_EQ(ai_set_frequency(32000), 32000u);
    EXPECT_EQ(rates, (std::vector<uint32_t>{48000, 0, 32000}));
    // The uncached window reaches the same bytes as the cached one.
    EXPECT_EQ(ai_set_next_buffer(rdram, 0xA0100000, 3200), 0);
    EXPECT_EQ(ai_set_next_buffer(rdram, 0x80100000, 1), 0);  // counted, nothing to hand over
    EXPECT_EQ(ai_set_next_buffer(rdram, 0x80100000, 3200), -1);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(pushed[0].samples), rdram + 0x100000);
    EXPECT_EQ(pushed[0].count, 1600u);
    EXPECT_EQ(ai_get_status(), 0xC0000000u);
    // 16000 bytes pending against (32000 / 60) x 1.5 x 4 = 3198.
    EXPECT_EQ(audio_bytes_beyond_target(), 16000u - 3198u);
  });
}

}  // namespace
}  // namespace zuvududezi
