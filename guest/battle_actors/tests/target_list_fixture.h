#pragma once

// Formations for the target-list and move-list tests: enemies laid out from a small
// description (slot, positions, flags and parts placed in the cells of the 4 x 4 battle
// grid), the player and the partner, the size constants of their target points, and a
// stand-in at the screen-overlay query that reports the darkness the test sets.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/target_lists.h"
#include "calls/messages_items.h"
#include "data/battle_actors.h"

namespace game::battle_testing {

// Column keys and base heights that fall inside each column and row, and depths that
// fall into each depth band.
inline constexpr float kColumnX[4] = {10.0f, 40.0f, 80.0f, 120.0f};
inline constexpr float kRowY[4] = {10.0f, 60.0f, 90.0f, 130.0f};
inline constexpr float kBandZ[2] = {-50.0f, 0.0f};

struct TargetWorld {
  static inline float overlay_amount = 0.0f;
  static inline int overlay_queries = 0;
};
inline void stand_in_overlay_query(guest::Rdram rdram, int32_t which, addr_t type, addr_t amount) {
  EXPECT_EQ(which, 1);
  ++TargetWorld::overlay_queries;
  guest::store<uint8_t>(rdram, type, 1);
  guest::store<float>(rdram, amount, TargetWorld::overlay_amount);
}

// One part placed in a cell (its offsets from an actor at the origin, unscaled).
struct CellPart {
  int8_t index = 1;
  int column = 0, row = 0, band = 1;
  uint32_t flags = 0, flags2 = 0;
  uint8_t priority = 0;
};
struct Enemy {
  int slot = 0;
  uint32_t flags = 0;
  std::vector<CellPart> parts;
};

class TargetListTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    TargetWorld::overlay_amount = 0.0f;
    TargetWorld::overlay_queries = 0;
    stand_in(call::screen_overlay_query.address, guest::entry<&stand_in_overlay_query>);
    // The size constants: current x, y, home x, y of the player, then of the partner.
    const double scales[8] = {0.5, 1.25, -0.5, 2.0, 0.25, 0.75, 1.5, -1.0};
    for (uint32_t i = 0; i < 8; ++i)
      guest::store<double>(rdram, data::kPlayerTargetScales + 8 * i, scales[i]);
    acting_ = BattleActor(rdram, alloc(BattleActor::kSize));
    clear(acting_.address(), BattleActor::kSize);
  }

  // Records of the formation come from a region of their own, emptied by `new_formation`.
  static constexpr addr_t kFormation = 0x80700000, kFormationEnd = 0x80780000;
  addr_t take(uint32_t size) {
    const addr_t at = next_;
    next_ += (size + 15) & ~15u;
    EXPECT_LE(next_, kFormationEnd);
    return at;
  }
  // No enemies, no partner, and the records' region empty again (the acting actor stays).
  void new_formation() {
    for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
      battle().enemy_actors(i) = 0;
    battle().partner_actor() = 0;
    next_ = kFormation;
  }

  // An actor record with no parts, scale 1, at the origin.
  BattleActor bare_actor(int32_t id) {
    const BattleActor a(rdram, take(BattleActor::kSize));
    clear(a.address(), BattleActor::kSize);
    a.id() = static_cast<int16_t>(id);
    a.size_factor() = 1.0f;
    return a;
  }

  ActorPartRecord add_part(BattleActor actor, int8_t index) {
    const ActorPartRecord part(rdram, take(ActorPartRecord::kSize));
    clear(part.address(), ActorPartRecord::kSize);
    const PartBlueprint bp(rdram, take(PartBlueprint::kSize));
    clear(bp.address(), PartBlueprint::kSize);
    bp.index() = index;
    part.blueprint_ptr() = bp.address();
    if (actor.first_part().is_null()) {
      actor.first_part_ptr() = part.address();
    } else {
      ActorPartRecord last = actor.first_part();
      while (!last.next_part().is_null())
        last = last.next_part();
      last.next() = part.address();
    }
    actor.part_count() = static_cast<int8_t>(actor.part_count() + 1);
    return part;
  }

  BattleActor add_enemy(const Enemy& e) {
    const BattleActor a = bare_actor(actor_id::enemy(e.slot));
    a.flags() = e.flags;
    for (const CellPart& p : e.parts) {
      const ActorPartRecord part = add_part(a, p.index);
      part.flags() = p.flags;
      part.flags2() = p.flags2;
      part.target_priority() = p.priority;
      part.offset(0) = static_cast<int16_t>(kColumnX[p.column]);
      part.offset(1) = static_cast<int16_t>(kRowY[p.row]);
      part.offset(2) = static_cast<int16_t>(kBandZ[p.band]);
    }
    battle().enemy_actors(e.slot) = a.address();
    return a;
  }

  void set_formation(const std::vector<Enemy>& enemies) {
    for (const Enemy& e : enemies)
      add_enemy(e);
  }

  // The list in its target order: (actor id, part index) pairs.
  std::vector<std::pair<int, int>> ordered(BattleActor a) const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < a.target_count(); ++i) {
      const TargetEntry e = a.target(a.target_order(i));
      out.emplace_back(e.actor(), e.part_index());
    }
    return out;
  }
  // The list in its entry order.
  std::vector<std::pair<int, int>> entries(BattleActor a) const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < a.target_count(); ++i)
      out.emplace_back(a.target(i).actor(), a.target(i).part_index());
    return out;
  }

  void build(int32_t flags, int cell = 0, int32_t mode = 0) {
    battle().targeting_flags() = flags;
    battle().acting_cell() = static_cast<uint8_t>(cell);
    call::build_target_list(rdram, acting_, mode);
  }

  BattleActor acting_{nullptr, 0};

 private:
  addr_t next_ = kFormation;
};

}  // namespace game::battle_testing
