/*
 * Describes two rocks to shared fragment code and declares their callbacks. Each rock pairs a
 * fragment count with a layout of byte offsets and data addresses, plus the addresses of its
 * display lists and matrices. The two sets of functions run parallel, from idle and init through
 * fragment set-up and update to drawing; the stompable rock alone adds a raising step.
 */
#pragma once

// The rocks that break into fragments: the bombable rock (5 fragments) under a partner's
// interaction, the stompable rock (12) under a landing in a jump.

#include "data/entity_kinds.h"
#include "entity_kinds/fragments.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The offsets in the two layouts below are spaced for these counts, so changing a count means
// recomputing that rock's layout too.
inline constexpr int32_t kStompableRockFragments = 12, kBombableRockFragments = 5;

// The spacing leaves one element more than the count: 12 fragments give 13 bytes from 0x08 to
// 0x15, and 13 four-byte values (0x34 bytes) from 0x4C to 0x80. The step from 0x3C to 0x4C is 13
// bytes rounded up to a four-byte boundary. The four 0x802BCF.. addresses hold this rock's data
// only while its overlay is resident, since the overlays share one load address.
inline constexpr kinds::FragmentLayout kStompableRockLayout{kStompableRockFragments,
                                                            0x00,
                                                            0x04,
                                                            0x08,
                                                            0x15,
                                                            0x22,
                                                            0x2F,
                                                            0x3C,
                                                            0x4C,
                                                            0x80,
                                                            0xB4,
                                                            0xE8,
                                                            0x11C,
                                                            0x802BCFA0,
                                                            0x802BCFA8,
                                                            0x802BCFB0,
                                                            0x802BCFB8,
                                                            0.0f};
// Same order with 5 fragments: 6 bytes from 0x08 to 0x0E, 0x20 + 6 = 0x26 aligned to 0x28, then 24
// bytes for six four-byte values.
inline constexpr kinds::FragmentLayout kBombableRockLayout{kBombableRockFragments,
                                                           0x00,
                                                           0x04,
                                                           0x08,
                                                           0x0E,
                                                           0x14,
                                                           0x1A,
                                                           0x20,
                                                           0x28,
                                                           0x40,
                                                           0x58,
                                                           0x70,
                                                           0x88,
                                                           0x802BCFD8,
                                                           0x802BCFE0,
                                                           0x802BCFE8,
                                                           0x802BCFF0,
                                                           0.0f};

// Segmented addresses: the top byte picks segment 10 and the rest is an offset, so the CPU must
// resolve them before reading.
inline constexpr uint32_t kStompableRockLists = 0x0A002E18, kStompableRockMatrices = 0x0A002478;
inline constexpr uint32_t kBombableRockLists = 0x0A001660, kBombableRockMatrices = 0x0A001118;
// The entity-model command list the raised fragments get (overlay data).
GUEST_DATA(kEntityKindOverlay709, 0x802BCE1C, kStompableRockRaisedModel, guest::addr_t)

void entity_StompableRock_idle(guest::Rdram rdram, Entity rock);
void entity_StompableRock_init(guest::Rdram rdram, Entity rock);
void entity_StompableRock_init_fragments(guest::Rdram rdram, Entity rock, uint32_t lists, uint32_t matrices);
void entity_StompableRock_update_fragments(guest::Rdram rdram, Entity rock);
// Receives a slot number instead of an Entity, unlike the other stompable rock callbacks.
void entity_StompableRock_draw_fragments(guest::Rdram rdram, int32_t slot);
void entity_StompableRock_raise_fragments(guest::Rdram rdram, Entity rock);
void entity_BombableRock_idle(guest::Rdram rdram, Entity rock);
void entity_BombableRock_init(guest::Rdram rdram, Entity rock);
void entity_BombableRock_init_fragments(guest::Rdram rdram, Entity rock, uint32_t lists, uint32_t matrices);
void entity_BombableRock_update_fragments(guest::Rdram rdram, Entity rock);
void entity_BombableRock_draw_fragments(guest::Rdram rdram, int32_t slot);

}  // namespace game
