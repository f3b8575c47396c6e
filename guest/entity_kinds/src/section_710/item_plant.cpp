// The item plant's effect and coins.

#include "entity_kinds/item_plant.h"

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/effect_spawn.h"
#include "messages_items/messages.h"

namespace game {

namespace {

// Gives the plant its breath effect and two ways of making a coin. A throw always plays the effect
// first, then may send a coin from the same mouth point, counting it in the plant's data. A drop
// ignores that count and places its coin above the plant itself.
constexpr float kMouthHeight = 62.0f, kEffectDistance = 54.0f, kDropHeight = 30.0f;
constexpr int32_t kEffectCount = 2, kThrowSpawn = 3, kDropSpawn = 0x13;

struct Mouth {
  float x, y, z;
};

// 62 up and offset along the plant's facing.
Mouth mouth_of(guest::Rdram rdram, Entity plant) {
  const float theta = degrees_to_radians(call::wrap_angle_360(rdram, plant.rotation().y()));
  // The offset is 26 units on x and 6 on z at most: yaw 0 gives x - 26, and yaw 90 gives z + 6.
  const float dx = static_cast<float>(static_cast<double>(call::cosine_radians(rdram, theta)) * -26.0);
  const float dz = static_cast<float>(static_cast<double>(call::sine_radians(rdram, theta)) * 6.0);
  return {plant.pos().x() + dx, plant.pos().y() + kMouthHeight, plant.pos().z() + dz};
}

}  // namespace

void entity_ItemPlant_play_effect(guest::Rdram rdram, Entity plant) {
  const float direction = call::wrap_angle_360(
      rdram, static_cast<float>(static_cast<double>(plant.rotation().y()) - data::item_plant_effect_turn(rdram)));
  const Mouth m = mouth_of(rdram, plant);
  effects::spawn_effect_21(rdram, 0, m.x, m.y, m.z, direction, kEffectDistance, kEffectCount);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BBD78, entity_ItemPlant_play_effect)

// Each call breathes; a roll above 16 of 0 to 32 throws one of the plant's three coins.
void entity_ItemPlant_throw_coin(guest::Rdram rdram, Entity plant) {
  call::entity_ItemPlant_play_effect(rdram, plant);
  const auto data = kinds::data_of<ItemPlantData>(plant);
  if (data.coins_thrown() >= kItemPlantMostCoins)
    return;
  const Mouth m = mouth_of(rdram, plant);
  // Rolls 17 to 32 throw, 16 of the 33 outcomes. The roll comes after the limit check, so a plant
  // with no coins left draws no random number.
  if (call::random_number(rdram, 32) <= 16)
    return;
  const int32_t n = data.coins_thrown();
  data.coins_thrown() = n + 1;
  // Coins fan out 30 degrees apart by the count before this throw: with yaw 90 the angles are -20,
  // 10 and 40.
  const int32_t angle = guest::trunc_w(static_cast<double>(plant.rotation().y()) - 110.0 + 30.0 * (n % 3));
  call::make_item_entity(rdram, kItemPlantCoin, m.x, m.y, m.z, kThrowSpawn, 0, angle, 0);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BBE8C, entity_ItemPlant_throw_coin)

void entity_ItemPlant_drop_coin(guest::Rdram rdram, Entity plant) {
  call::item_entity_spawn(rdram, kItemPlantCoin, plant.pos().x(), plant.pos().y() + kDropHeight, plant.pos().z(),
                          kDropSpawn, 0);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC00C, entity_ItemPlant_drop_coin)

}  // namespace game
