// The bombable and the stompable rock: their triggers and their fragments.

#include "entity_kinds/shattering_rocks.h"

#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Both rocks follow one path: init records the base height and sets up the fragments, the idle
// function waits for the trigger, and the update and draw functions pass the rock's own layout to
// shared fragment helpers. The stompable rock needs a player on top in an impact action, the
// bombable one a hit request. Either trigger marks the entity and runs its command list.
constexpr uint8_t kBombableHeadings[kBombableRockFragments] = {0xC0, 0x60, 0x20, 0xA0, 0xE0};
// Matched by index with the headings, one entry per fragment, so the first fragment has speed 0.
// If the fragment count grew, the missing entries in both tables would be zero.
constexpr uint8_t kBombableSpeeds[kBombableRockFragments] = {0, 20, 20, 20, 20};

void take_base_height(Entity rock, const kinds::FragmentLayout& layout) {
  // Written through the layout's offset, since the place of this field comes from each rock's
  // layout and not from a common type.
  guest::store<float>(rock.rdram(), rock.data_buffer() + layout.base_height, rock.pos().y());
}

}  // namespace

void entity_StompableRock_idle(guest::Rdram rdram, Entity rock) {
  const int8_t action = player_record(rdram).action_state();
  // Standing on the rock is not enough, nor is the impact action elsewhere; both must hold on the
  // same call.
  if (kinds::player_stands_on(rock) && (action == kActionSpinJumpImpact || action == kActionTornadoJumpImpact)) {
    call::entity_mark_if_bound(rdram, rock);
    call::run_entity_commandlist(rdram, rock);
  }
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC148, entity_StompableRock_idle)

void entity_StompableRock_init(guest::Rdram rdram, Entity rock) {
  // The height is stored first, so it is already in the data buffer when the fragment set-up runs.
  take_base_height(rock, kStompableRockLayout);
  call::entity_StompableRock_init_fragments(rdram, rock, kStompableRockLists, kStompableRockMatrices);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB870, entity_StompableRock_init)

void entity_StompableRock_init_fragments(guest::Rdram rdram, Entity rock, uint32_t lists, uint32_t matrices) {
  // No heading or speed tables are given for this rock, unlike the bombable one, which passes both
  // and false for the first option. The draw function is handed over as a guest address and later
  // receives an entity slot.
  kinds::setup_fragments(rdram, rock, kStompableRockLayout, {true, nullptr, nullptr}, lists, matrices,
                         call::entity_StompableRock_draw_fragments.address);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB710, entity_StompableRock_init_fragments)

void entity_StompableRock_update_fragments(guest::Rdram rdram, Entity rock) {
  kinds::update_fragments(rdram, rock, kStompableRockLayout);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BB8A4, entity_StompableRock_update_fragments)

void entity_StompableRock_draw_fragments(guest::Rdram rdram, int32_t slot) {
  kinds::draw_fragments(rdram, call::entity_lookup(rdram, slot), kStompableRockLayout);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BBE3C, entity_StompableRock_draw_fragments)

void entity_StompableRock_raise_fragments(guest::Rdram rdram, Entity rock) {
  for (int32_t i = 0; i < kStompableRockFragments; ++i) {
    // A view into the rock's data buffer, so the assignment changes the stored fragment although
    // the object is const.
    const kinds::Fragment f(rdram, rock.data_buffer(), kStompableRockLayout, i);
    // The raise is relative: calling the function twice lifts the fragments by 2.
    f.y() = f.y() + 1.0f;
  }
  // The model is switched after the loop, once all the fragments have been raised.
  call::entity_set_model_commandlist(rdram, rock, data::kStompableRockRaisedModel);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC1A8, entity_StompableRock_raise_fragments)

void entity_BombableRock_idle(guest::Rdram rdram, Entity rock) {
  if ((rock.contact_set() & kEntityContactHitRequest) == 0)
    return;
  call::entity_mark_if_bound(rdram, rock);
  call::run_entity_commandlist(rdram, rock);
  // The position is read after the command list has run, so a move made by the list would carry
  // the effect with it. The effect appears 25 units above the rock's origin.
  effects::spawn_effect_01(rdram, rock.pos().x(), rock.pos().y() + 25.0f, rock.pos().z());
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BCC80, entity_BombableRock_idle)

void entity_BombableRock_init(guest::Rdram rdram, Entity rock) {
  take_base_height(rock, kBombableRockLayout);
  call::entity_BombableRock_init_fragments(rdram, rock, kBombableRockLists, kBombableRockMatrices);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC3A8, entity_BombableRock_init)

void entity_BombableRock_init_fragments(guest::Rdram rdram, Entity rock, uint32_t lists, uint32_t matrices) {
  // The two tables are passed as pointers without a length, so they must cover as many fragments
  // as the layout describes.
  kinds::setup_fragments(rdram, rock, kBombableRockLayout, {false, kBombableHeadings, kBombableSpeeds}, lists, matrices,
                         call::entity_BombableRock_draw_fragments.address);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC200, entity_BombableRock_init_fragments)

void entity_BombableRock_update_fragments(guest::Rdram rdram, Entity rock) {
  kinds::update_fragments(rdram, rock, kBombableRockLayout);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC3DC, entity_BombableRock_update_fragments)

void entity_BombableRock_draw_fragments(guest::Rdram rdram, int32_t slot) {
  kinds::draw_fragments(rdram, call::entity_lookup(rdram, slot), kBombableRockLayout);
}
GUEST_FUNCTION(kEntityKindOverlay709, 0x802BC974, entity_BombableRock_draw_fragments)

}  // namespace game
