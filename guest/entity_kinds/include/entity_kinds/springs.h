#pragma once

// Springs: drawn by a model animator, they bounce when the player lands on them; the
// launch spring changes the player's flags (and action, with a bound script) itself,
// the hold spring stops the player and leaves the launch to its list.

#include "game_data/entities.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct SpringData : guest::Record<SpringData, 0x4> {
  using Record::Record;
  GUEST_FIELD(int32_t, launch_height, 0x00);  // above the spring
};

void entity_LaunchSpring_idle_step(guest::Rdram rdram, Entity entity);
void entity_HoldSpring_idle_step(guest::Rdram rdram, Entity entity);
void entity_Spring_launch_player(guest::Rdram rdram, Entity entity);
void entity_Spring_release_player(guest::Rdram rdram, Entity entity);
void entity_Spring_no_op(guest::Rdram rdram, Entity entity);
void entity_Spring_setup(guest::Rdram rdram, Entity entity);

}  // namespace game
