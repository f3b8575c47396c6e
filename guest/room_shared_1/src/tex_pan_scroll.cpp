// The two texture-pan scrollers, one shared source of the room overlays.

#include "room_shared_1/tex_pan_scroll.h"

#include "calls/entities_models.h"
#include "entities_models/model_colors.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kTexPanPeriod = 0x20000;
constexpr int kUnitWord = 0, kSpeedWords = 1, kIntervalWords = 5, kOffsetWords = 9;
constexpr int kChannels = 4;

// One step of channel c: the offset moves by its speed (wrapping as a 32-bit sum) and
// is corrected once into the period: a negative sum gains one period, one above it
// loses one, and the period itself stays.
void step_channel(ScriptInstance script, int c) {
  const uint32_t sum = static_cast<uint32_t>(script.localWords(kOffsetWords + c).get()) +
                       static_cast<uint32_t>(script.localWords(kSpeedWords + c).get());
  int32_t offset = static_cast<int32_t>(sum);
  if (offset < 0)
    offset += kTexPanPeriod;
  else if (offset > kTexPanPeriod)
    offset -= kTexPanPeriod;
  script.localWords(kOffsetWords + c) = offset;
}

// Writes the four offsets to the unit, first U to second V, the unit read afresh for
// each. A unit past the 16 there are is not written: its words would land in the
// model system's other data.
void write_unit(guest::Rdram rdram, ScriptInstance script) {
  static constexpr guest::addr_t kSetters[kChannels] = {
      call::tex_pan_unit_set_u0.address, call::tex_pan_unit_set_v0.address, call::tex_pan_unit_set_u1.address,
      call::tex_pan_unit_set_v1.address};
  for (int c = 0; c < kChannels; ++c) {
    const int32_t unit = script.localWords(kUnitWord);
    if (unit >= 0 && unit < kTexturePanUnits)
      guest::call_pointer<void(int32_t, int32_t)>(rdram, kSetters[c], unit, script.localWords(kOffsetWords + c));
  }
}

}  // namespace

int32_t ScrollTexPanOffsets(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    for (int c = 0; c < kChannels; ++c)
      script.scratch(c) = 0;
  }
  for (int c = 0; c < kChannels; ++c) {
    if (script.scratch(c) == 0)
      step_channel(script, c);
  }
  write_unit(rdram, script);
  for (int c = 0; c < kChannels; ++c)
    script.scratch(c) += 1;
  for (int c = 0; c < kChannels; ++c) {
    if (static_cast<int32_t>(script.scratch(c).get()) >= script.localWords(kIntervalWords + c))
      script.scratch(c) = 0;
  }
  return kScriptBlocked;
}

int32_t ScrollTexPanOffsetsEveryStep(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  for (int c = 0; c < kChannels; ++c)
    step_channel(script, c);
  write_unit(rdram, script);
  return kScriptBlocked;
}

}  // namespace game
