// The camera field-of-view reader, one shared source of the town rooms that carry it.

#include "room_shared_4/camera_fov_reader.h"

#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "script_interpreter/native.h"

namespace game {

namespace camera_fov_reader {

// The fixed-point form of a float f is the word (f * 1024) - 230,000,000, worked out
// here in single precision and truncated, as the game does.
constexpr float kFixedPointScale = 1024.0f, kFixedPointBias = -230000000.0f;

}  // namespace camera_fov_reader

int32_t GetCameraFieldOfView(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace camera_fov_reader;
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t destination = args.next_raw();
  const float scaled = cameras(rdram, index).fov_y() * kFixedPointScale;
  const float biased = scaled + kFixedPointBias;
  call::evt_store_int(rdram, script, destination, static_cast<int32_t>(biased));
  return kScriptDoneGoOn;
}

}  // namespace game
