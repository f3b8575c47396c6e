#include "frontend/options/audio_choices.h"

#include <gtest/gtest.h>

namespace frontend::options {
namespace {

TEST(AudioChoices, EntryShownForStoredValues) {
  struct Case {
    int32_t volume;
    uint32_t rate;
    uint16_t buffer;
    AudioSelection shown;
  };
  const Case cases[] = {
      {50, 48000, 256, {2, 1, 1, false}},   {0, 44100, 128, {0, 0, 0, false}},  {200, 96000, 2048, {4, 2, 4, false}},
      {100, 48000, 1024, {3, 1, 3, false}}, {70, 22050, 300, {2, 1, 1, false}}, {-5, 0xFFFFFFFFu, 0, {2, 1, 1, false}},
      {25, 44100, 512, {1, 0, 2, false}},
  };
  for (const Case& c : cases) {
    const AudioSelection shown = shown_audio({c.volume, false, c.rate, c.buffer});
    EXPECT_EQ(shown.volume, c.shown.volume) << c.volume;
    EXPECT_EQ(shown.rate, c.shown.rate) << c.rate;
    EXPECT_EQ(shown.buffer, c.shown.buffer) << c.buffer;
  }
  EXPECT_TRUE(shown_audio({50, true, 48000, 256}).muted);
}

TEST(AudioChoices, AppliedValuesAndInvalidSelectionsKeepTheField) {
  const AudioSettings current{70, false, 22050, 300};
  struct Case {
    AudioSelection selection;
    AudioSettings applied;
  };
  const Case cases[] = {
      {{4, 2, 4, true}, {200, true, 96000, 2048}},  {{0, 0, 0, false}, {0, false, 44100, 128}},
      {{-1, -1, -1, true}, {70, true, 22050, 300}}, {{5, 3, 5, false}, {70, false, 22050, 300}},
      {{3, 1, 2, false}, {100, false, 48000, 512}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(applied_audio(current, c.selection), c.applied);
  for (const Choice& entry : volume_choices())
    EXPECT_EQ(std::string(entry.text), std::to_string(entry.value) + "%");
  EXPECT_STREQ(output_rate_choices()[0].text, "44,100 Hz");
  EXPECT_STREQ(buffer_size_choices()[3].text, "1024 samples");
}

TEST(AudioChoices, OnlyRateOrBufferChangesReopenTheDevice) {
  const AudioSettings before{50, false, 48000, 256};
  EXPECT_FALSE(audio_device_changed(before, {200, true, 48000, 256}));
  EXPECT_TRUE(audio_device_changed(before, {50, false, 48000, 512}));
  EXPECT_TRUE(audio_device_changed(before, {50, false, 44100, 256}));
}

}  // namespace
}  // namespace frontend::options
