// The rise and bob of an item entity, one shared source of the room overlays with the
// item kind-flag test.

#include "room_shared_1/item_rise_bob.h"

#include <bit>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "messages_items/item_entities.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int kPhaseWord = 1, kBaseWord = 2, kCounterWord = 3;
constexpr int32_t kRising = 0, kBobbing = 1;
// A quarter turn as the game keeps it, a little short of the float nearest pi / 2.
constexpr float kQuarterTurn = std::bit_cast<float>(0x3FC90FD8u);
constexpr float kRiseSteps = 30.0f;
// Counters 0 to 30 make 31 calls, and the last one, 30 / 30, reaches the full quarter turn.
constexpr int32_t kLastRiseCall = 30;
constexpr float kRiseHeight = 20.0f;
// 17 plus or minus 3 gives the range of 14 to 20. The bob starts at cosine 1, so at 20, the height
// where the rise ends, and the item does not jump between the phases.
constexpr float kBobCentre = 17.0f;
constexpr float kBobAmplitude = 3.0f;
// 360 / 9 gives the 40 calls of one swing.
constexpr int32_t kBobStepDegrees = 9;

}  // namespace

int32_t RaiseAndBobItemEntity(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              bool isInitialCall) {
  const ItemEntity item = call::item_entity_lookup(rdram, script.localWords(0));
  if (item.is_null())
    return kScriptBlocked;
  if (isInitialCall) {
    // The word holds the float's bits, so the fraction of the height survives; a numeric
    // conversion would drop it. The base is taken once, because later calls overwrite the item's
    // height.
    script.scratch(kBaseWord) = std::bit_cast<uint32_t>(item.position_y().get());
    script.scratch(kPhaseWord) = kRising;
    script.scratch(kCounterWord) = 0;
  }
  const auto phase = static_cast<int32_t>(script.scratch(kPhaseWord).get());
  const float base = std::bit_cast<float>(script.scratch(kBaseWord).get());
  const auto counter = static_cast<int32_t>(script.scratch(kCounterWord).get());
  if (phase == kRising) {
    // At counter 15 the angle is 45 degrees, and the item stands (1 - 0.707) * 20, about 5.9
    // units, above the base.
    const float angle = static_cast<float>(counter) * kQuarterTurn / kRiseSteps;
    item.position_y() = (1.0f - call::cosine_radians(rdram, angle)) * kRiseHeight + base;
    // Tested after the height is written, so the call with counter 30 still places the item at the
    // top and the bob begins on the next call.
    if (counter == kLastRiseCall) {
      script.scratch(kPhaseWord) = kBobbing;
      script.scratch(kCounterWord) = 0;
    } else {
      script.scratch(kCounterWord) = static_cast<uint32_t>(counter + 1);
    }
  } else if (phase == kBobbing) {
    item.position_y() = (base + kBobCentre) + call::cosine_degrees(rdram, static_cast<float>(counter)) * kBobAmplitude;
    const float next = call::wrap_angle_360(rdram, static_cast<float>(counter + kBobStepDegrees));
    script.scratch(kCounterWord) = static_cast<uint32_t>(static_cast<int32_t>(next));
  }
  return kScriptBlocked;
}

}  // namespace game
