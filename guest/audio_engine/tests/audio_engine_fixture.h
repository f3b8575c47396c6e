#pragma once

// A test fixture over guest memory with the audio engine's game data laid out.

#include "audio_engine_testing/engine_setup.h"
#include "guest/testing/guest_test.h"

namespace game::testing {

class AudioEngineTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    install_audio_game_data(rdram);
  }
  void start_synthesizer() { testing::start_synthesizer(rdram); }
  void start_engine_records() { testing::start_engine_records(rdram); }
};

}  // namespace game::testing
