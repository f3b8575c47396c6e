/*
 * Fills an actor's target list with points to aim at and decides which may be chosen. The main
 * builder reads the battle's targeting flags, gathers either the player's side or the enemy parts,
 * strikes enemy entries in two passes, and last sorts an array of indexes while the entries stay
 * in place. Mode 0 measures from current positions and any other mode from home positions. A
 * second, simpler builder lists the parts of one given actor without those passes or the sorting.
 * Both write into the acting actor's own record, so each build replaces the last.
 */
#include "battle_actors/target_lists.h"

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "calls/messages_items.h"
#include "data/battle_actors.h"
#include "game_data/battle_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace target_lists {

// A float or double result as an s16 field keeps it: truncated to 32 bits, low 16 kept.
template <class F>
int16_t s16_of(F value) {
  // The fraction is dropped toward zero, so -3.7 gives -3, and a value outside 16 bits wraps:
  // 40000 becomes -25536.
  return static_cast<int16_t>(guest::trunc_w(value));
}

Vec3f position_for(BattleActor actor, int32_t mode) { return mode == 0 ? actor.position() : actor.home(); }

// The player's or the partner's entry: id, part 1, the point from its size, the priority.
void put_side_entry(guest::Rdram rdram, TargetEntry entry, BattleActor actor, int32_t id, guest::addr_t scales,
                    int32_t mode, int8_t priority) {
  const Vec3f p = position_for(actor, mode);
  // The table holds two pairs of doubles, x before y: the first pair serves mode 0 and the pair 16
  // bytes on serves the home position.
  const guest::addr_t k = scales + (mode == 0 ? 0u : 16u);
  const double scale = static_cast<double>(actor.size_factor());
  entry.actor() = static_cast<int16_t>(id);
  entry.part_index() = 1;
  entry.point(0) =
      s16_of(static_cast<double>(actor.size_x()) * guest::load<double>(rdram, k) * scale + static_cast<double>(p.x()));
  entry.point(1) = s16_of(static_cast<double>(actor.size_y()) * guest::load<double>(rdram, k + 8) * scale +
                          static_cast<double>(p.y()));
  // Depth takes no size offset. The grid fields (column, row and depth band) are not written for
  // these entries, so the removal rules must not judge them.
  entry.point(2) = s16_of(p.z());
  entry.priority() = priority;
}

// The lower bound belongs to the next cell: 24 is column 0, 25 is column 1 and 105 is column 3.
int8_t column_of(int32_t key) { return key < 25 ? 0 : key < 65 ? 1 : key < 105 ? 2 : 3; }
int8_t row_of(int32_t y) { return y < 40 ? 0 : y < 85 ? 1 : y < 100 ? 2 : 3; }
int8_t band_of(int32_t z) { return z < -30 ? 0 : 1; }

// One enemy part's entry, with every field written.
void put_enemy_entry(TargetEntry entry, BattleActor actor, ActorPartRecord part, int32_t slot, int32_t mode) {
  const bool upside_down = (actor.flags() & BattleActor::kUpsideDown) != 0;
  const float s = actor.size_factor();
  const auto f = [](int16_t v) { return static_cast<float>(v); };
  float base_x, base_y, z, target_x, target_y;
  // A part placed on its own ignores the actor's position and size factor; other parts scale both
  // their offset and their aim offset by it.
  if ((part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0) {
    base_x = part.own_position().x();
    base_y = part.own_position().y();
    z = part.own_position().z();
    target_x = base_x + f(part.aim_offset(0));
    target_y = upside_down ? base_y : base_y + f(part.aim_offset(1));
  } else {
    const Vec3f p = position_for(actor, mode);
    base_x = p.x() + f(part.offset(0)) * s;
    // Upside down, the vertical offsets are left out altogether, so the point sits at the actor's
    // own height.
    base_y = upside_down ? p.y() : p.y() + f(part.offset(1)) * s;
    z = p.z() + f(part.offset(2)) * s;
    target_x = base_x + f(part.aim_offset(0)) * s;
    target_y = upside_down ? base_y : base_y + f(part.aim_offset(1)) * s;
  }
  entry.actor() = static_cast<int16_t>(actor_id::enemy(slot));
  entry.part_index() = part.blueprint().index();
  entry.point(0) = s16_of(target_x);
  entry.point(1) = s16_of(target_y);
  entry.point(2) = s16_of(z);
  // The equality holds only when the intangible bit is set and the other is clear, so
  // kNoPriorityRaise cancels the raise.
  const uint32_t raise = actor.flags() & (BattleActor::kIntangible | BattleActor::kNoPriorityRaise);
  const int8_t priority = static_cast<int8_t>(static_cast<uint8_t>(
      (raise == BattleActor::kIntangible ? kIntangibleTargetPriority : 0) + part.target_priority()));
  entry.priority() = priority;
  // Priority shifts the column as well as the order: a part at x 10 with priority 1 gets key 110
  // and lands in column 3 rather than 0.
  entry.column_key() = s16_of(base_x + static_cast<float>(100 * priority));
  entry.base_y() = s16_of(base_y);
  entry.depth_key() = s16_of(z + 5.0f);
  // The cells are derived from the stored 16-bit keys, so these lines must follow the writes
  // above.
  entry.column() = column_of(entry.column_key());
  entry.row() = row_of(entry.base_y());
  entry.depth_band() = band_of(entry.depth_key());
}

bool is_side_entry(TargetEntry entry) {
  return entry.actor() == actor_id::kPlayer || entry.actor() == actor_id::kPartner;
}

// Entry i leaves the list: the ones after it move down one place.
void remove_entry(BattleActor actor, int32_t i, int32_t& n) {
  // Copying runs upward so that no entry is overwritten before it has moved. Whole words are
  // copied, so the entry size must stay a multiple of four. The next entry then stands at i, and
  // callers must test i again instead of advancing.
  for (int32_t k = i + 1; k < n; ++k)
    for (uint32_t w = 0; w < TargetEntry::kSize; w += 4)
      guest::store<uint32_t>(actor.rdram(), actor.target(k - 1).address() + w,
                             guest::load<uint32_t>(actor.rdram(), actor.target(k).address() + w));
  --n;
}

struct Looked {
  uint32_t actor_flags = 0, part_flags = 0, part_flags2 = 0;
};
Looked look_up(guest::Rdram rdram, TargetEntry entry) {
  // A missing actor or part leaves its flags at zero, which fails the single-target test but
  // triggers none of the rules that look for a set flag.
  Looked out;
  const BattleActor actor = call::actor_from_id(rdram, entry.actor());
  if (actor.is_null())
    return out;
  out.actor_flags = actor.flags();
  const ActorPartRecord part = call::actor_part_by_index(rdram, actor, entry.part_index());
  if (!part.is_null()) {
    out.part_flags = part.flags();
    out.part_flags2 = part.flags2();
  }
  return out;
}

bool darkness_hides(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if ((battle.flags2() & kDarknessHidesNothing) != 0 || battle.darkness() <= 0)
    return false;
  // The query writes its two results to guest memory, so they need room in a guest stack frame for
  // the length of the call.
  guest::Frame frame(rdram);
  const guest::addr_t type = frame.bytes(4), amount = frame.bytes(4);
  call::screen_overlay_query(rdram, 1, type, amount);
  return guest::load<float>(rdram, amount) >= kDarknessHidingAmount;
}

// The part must carry the single-target bit, and the hidden bit must be clear on both the part and
// its actor.
bool fails_single_target_test(const Looked& l) {
  return (l.part_flags & ActorPartRecord::kSingleTarget) == 0 ||
         ((l.actor_flags | l.part_flags) & ActorPartRecord::kNotTargetableHidden) != 0;
}

// Whether another entry of the list stands where `pick` says.
template <class Pick>
bool another_entry(BattleActor actor, int32_t i, int32_t n, Pick pick) {
  // The entry under test is passed first and its rival second; the rules below depend on that
  // order.
  const TargetEntry e = actor.target(i);
  for (int32_t k = 0; k < n; ++k)
    if (k != i && pick(e, actor.target(k)))
      return true;
  return false;
}

// What a removal rule sees of one entry.
struct RuleInput {
  BattleActor actor;  // the acting actor, whose list is tested
  int32_t i, n;       // the entry and the list's current length
  // The first pair is the entry's own cell, and r and c are the acting cell's.
  int32_t row, column, r, c;
  Looked l;
};

// An entry goes when another in the same column and depth band has a higher row, unless its part
// is exempt.
bool covered_in_column(const RuleInput& x) {
  return (x.l.part_flags & ActorPartRecord::kTopOfColumnExempt) == 0 &&
         another_entry(x.actor, x.i, x.n, [](TargetEntry a, TargetEntry b) {
           return b.depth_band() == a.depth_band() && b.column() == a.column() && b.row() > a.row();
         });
}
// Within one row and depth band, only the entries with the lowest column stay.
bool behind_in_row(const RuleInput& x) {
  return another_entry(x.actor, x.i, x.n, [](TargetEntry a, TargetEntry b) {
    return b.row() == a.row() && b.depth_band() == a.depth_band() && b.column() < a.column();
  });
}

// The rules in the order they are tried; `when_clear` rules apply while their bit is clear.
struct RemovalRule {
  int32_t bit;
  bool (*applies)(const RuleInput&);
  bool when_clear = false;
};
// A rule whose bit is unset is passed over, except the one for intangible enemies, which strikes
// unless kKeepIntangible is set.
constexpr RemovalRule kRemovalRules[] = {
    {targeting::kNoPartFlags2Bit1, [](const RuleInput& x) { return (x.l.part_flags2 & 0x1) != 0; }},
    {targeting::kNoPartFlags2Bit2, [](const RuleInput& x) { return (x.l.part_flags2 & 0x2) != 0; }},
    {targeting::kNoFlag80,
     [](const RuleInput& x) {
       return ((x.l.actor_flags | x.l.part_flags) & BattleActor::kExcludedByTargeting20000) != 0;
     }},
    {targeting::kNoUpsideDown, [](const RuleInput& x) { return (x.l.actor_flags & BattleActor::kUpsideDown) != 0; }},
    {targeting::kKeepIntangible, [](const RuleInput& x) { return (x.l.actor_flags & BattleActor::kIntangible) != 0; },
     true},
    {targeting::kNoUpsideDownToo, [](const RuleInput& x) { return (x.l.actor_flags & BattleActor::kUpsideDown) != 0; }},
    {targeting::kRowZeroOnly, [](const RuleInput& x) { return x.row != 0; }},
    {targeting::kRowsBelowTwo, [](const RuleInput& x) { return x.row >= 2; }},
    {targeting::kNotRowZero, [](const RuleInput& x) { return x.row == 0; }},
    {targeting::kTopOfColumnOnly, covered_in_column},
    {targeting::kFrontOfRowOnly, behind_in_row},
    {targeting::kNoActorFlag200,
     [](const RuleInput& x) { return (x.l.actor_flags & BattleActor::kExcludedByTargeting20) != 0; }},
    {targeting::kRowAtOrAbove, [](const RuleInput& x) { return x.row == x.r + 1; }},
    {targeting::kRowAtOrBelow, [](const RuleInput& x) { return x.row == x.r - 1; }},
    {targeting::kColumnAtOrBelow, [](const RuleInput& x) { return x.column == x.c - 1; }},
    {targeting::kColumnAtOrAbove, [](const RuleInput& x) { return x.column == x.c + 1; }},
    {targeting::kRowAtOrAbove, [](const RuleInput& x) { return x.row < x.r; }},
    {targeting::kRowAtOrBelow, [](const RuleInput& x) { return x.row > x.r; }},
    {targeting::kColumnAtOrBelow, [](const RuleInput& x) { return x.column > x.c; }},
    {targeting::kColumnAtOrAbove, [](const RuleInput& x) { return x.column < x.c; }},
};

// One matching rule is enough, and the rules only read, so their order does not change the answer.
bool removed_by_rules(BattleActor actor, int32_t i, int32_t n, int32_t flags, int32_t r, int32_t c, const Looked& l) {
  const TargetEntry e = actor.target(i);
  const RuleInput input{actor, i, n, e.row(), e.column(), r, c, l};
  for (const RemovalRule& rule : kRemovalRules)
    if (((flags & rule.bit) != 0) != rule.when_clear && rule.applies(input))
      return true;
  return false;
}

// Every candidate the targeting flags name: the player and the partner, or else each
// enemy part that may be targeted; answers their count.
int32_t gather_targets(guest::Rdram rdram, BattleActor actor, int32_t flags, int32_t mode) {
  const BattleRecord battle = battle_record(rdram);
  int32_t n = 0;
  if ((flags & targeting::kPlayer) != 0) {
    put_side_entry(rdram, actor.target(n), BattleActor(rdram, battle.player_actor()), actor_id::kPlayer,
                   data::kPlayerTargetScales, mode, kPlayerTargetPriority);
    ++n;
  }
  if ((flags & targeting::kPartner) != 0 && battle.partner_actor() != 0) {
    put_side_entry(rdram, actor.target(n), BattleActor(rdram, battle.partner_actor()), actor_id::kPartner,
                   data::kPartnerTargetScales, mode, kPartnerTargetPriority);
    ++n;
  }
  // The flags alone decide this: asking for a partner who is absent gives an empty list, not the
  // enemies.
  const bool side_only = (flags & (targeting::kPlayer | targeting::kPartner)) != 0;
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots && !side_only; ++slot) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot));
    if (enemy.is_null())
      continue;
    ActorPartRecord part = enemy.first_part();
    // Three limits end the walk: the actor's part count, a full list and the end of the chain. A
    // part skipped as never a target still uses up one of the count but takes no entry.
    for (int32_t k = 0; k < enemy.part_count() && n < BattleActor::kTargets && !part.is_null();
         ++k, part = part.next_part()) {
      if ((part.flags() & ActorPartRecord::kNeverTarget) != 0)
        continue;
      put_enemy_entry(actor.target(n), enemy, part, slot, mode);
      ++n;
    }
  }
  return n;
}

// The targets' order, by their first point and their priority.
void order_targets(BattleActor actor, int32_t n) {
  // Ten units of x weigh as much as one step of priority: x 50 with priority 1 gives 60 and sorts
  // after x 55 with priority 0.
  const auto key = [&](int32_t e) { return actor.target(e).point(0) + 10 * actor.target(e).priority(); };
  for (int32_t k = 0; k < n; ++k)
    actor.target_order(k) = static_cast<int8_t>(k);
  for (int32_t i = 0; i < n - 1; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (key(actor.target_order(j)) < key(actor.target_order(i))) {
        // Only the indexes trade places. Readers reach the sorted list through target_order, and
        // an index stays valid only while the entries do not move.
        const int8_t swap = actor.target_order(i);
        actor.target_order(i) = actor.target_order(j).get();
        actor.target_order(j) = swap;
      }
}

}  // namespace target_lists

void build_target_list(guest::Rdram rdram, BattleActor actor, int32_t mode) {
  using namespace target_lists;
  const BattleRecord battle = battle_record(rdram);
  const int32_t flags = battle.targeting_flags();
  // Negative flags, those with the top bit set, mean no list at all: the count becomes -1, which
  // differs from an empty list's 0, and the old entries, cursor and order remain.
  if (flags < 0) {
    actor.target_count() = -1;
    return;
  }
  int32_t n = gather_targets(rdram, actor, flags, mode);
  actor.target_cursor() = 0;
  actor.target_count() = static_cast<int8_t>(n);

  // The grid is four cells wide, so cell 6 is row 1, column 2.
  const int32_t cell = static_cast<int8_t>(battle.acting_cell());
  const int32_t r = cell / 4, c = cell & 3;
  bool darkness_removed = false;
  // The index advances only past entries that stay, because a removal brings the next one to the
  // same place.
  for (int32_t i = 0; i < n;) {
    const TargetEntry e = actor.target(i);
    if (is_side_entry(e)) {
      ++i;
      continue;
    }
    const Looked l = look_up(rdram, e);
    bool remove = false;
    // Darkness takes every enemy entry it is asked about, before the single-target test; the
    // player's and the partner's entries never get this far.
    if (darkness_hides(rdram)) {
      remove = true;
      darkness_removed = true;
    } else if ((flags & targeting::kSingleTargetParts) != 0 && fails_single_target_test(l)) {
      remove = true;
    }
    if (remove)
      remove_entry(actor, i, n);
    else
      ++i;
  }
  // The rules start only after the first pass is complete, so entries already struck no longer
  // cover others. Within this pass too, each test sees the list as shortened so far.
  for (int32_t i = 0; i < n;) {
    const TargetEntry e = actor.target(i);
    if (!is_side_entry(e) && removed_by_rules(actor, i, n, flags, r, c, look_up(rdram, e)))
      remove_entry(actor, i, n);
    else
      ++i;
  }
  actor.target_count() = static_cast<int8_t>(n);
  // The flag tells an empty list caused by darkness from one that was empty for other reasons, and
  // any other outcome clears it.
  if (n == 0 && darkness_removed)
    battle.flags2() |= kTargetsHiddenByDarkness;
  else
    battle.flags2() &= ~kTargetsHiddenByDarkness;

  // Sorting comes last because the removals above shift entries, which would leave earlier indexes
  // pointing at the wrong ones.
  order_targets(actor, n);
}
GUEST_FUNCTION(kBattleSection, 0x80262240, build_target_list)

void build_target_list_current(guest::Rdram rdram, BattleActor actor) { call::build_target_list(rdram, actor, 0); }
GUEST_FUNCTION(kBattleSection, 0x8026302C, build_target_list_current)

void build_target_list_home(guest::Rdram rdram, BattleActor actor) { call::build_target_list(rdram, actor, 1); }
GUEST_FUNCTION(kBattleSection, 0x80263048, build_target_list_home)

int32_t build_actor_parts_target_list(guest::Rdram, BattleActor owner, BattleActor target, int32_t) {
  // A null target leaves the owner's previous count and entries as they were.
  if (target.is_null())
    return 0;
  const bool upside_down = (target.flags() & BattleActor::kUpsideDown) != 0;
  const auto f = [](int16_t v) { return static_cast<float>(v); };
  int32_t n = 0;
  ActorPartRecord part = target.first_part();
  for (int32_t k = 0; k < target.part_count() && n < BattleActor::kTargets && !part.is_null();
       ++k, part = part.next_part()) {
    // Only parts marked as single targets are listed, whatever the battle's targeting flags say.
    if ((part.flags() & ActorPartRecord::kNeverTarget) != 0 || (part.flags() & ActorPartRecord::kSingleTarget) == 0)
      continue;
    float x, y, z;
    if ((part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0) {
      x = part.own_position().x();
      y = part.own_position().y();
      z = part.own_position().z();
    } else {
      x = target.position().x() + f(part.offset(0));
      // Upside down, the offsets are subtracted here, while put_enemy_entry leaves them out; the
      // size factor plays no part either. At height 50 with offset 20 and aim offset 5, the point
      // is 25 instead of 75.
      y = upside_down ? target.position().y() - f(part.offset(1)) : target.position().y() + f(part.offset(1));
      z = target.position().z() + f(part.offset(2));
    }
    x += f(part.aim_offset(0));
    y = upside_down ? y - f(part.aim_offset(1)) : y + f(part.aim_offset(1));
    const TargetEntry entry = owner.target(n);
    entry.actor() = target.id();
    entry.part_index() = part.blueprint().index();
    entry.point(0) = target_lists::s16_of(x);
    entry.point(1) = target_lists::s16_of(y);
    entry.point(2) = target_lists::s16_of(z);
    entry.priority() = 0;
    // Overwritten for every listed part, so the last one listed ends up as the owner's chosen
    // target; with none listed the earlier choice stands.
    owner.target_actor() = target.id();
    owner.target_part() = part.blueprint().index();
    ++n;
  }
  // The cursor and target_order are not touched here, so the entries are to be read in the order
  // of the parts.
  owner.target_count() = static_cast<int8_t>(n);
  return n;
}
GUEST_FUNCTION(kBattleSection, 0x80263064, build_actor_parts_target_list)

int32_t build_single_actor_target_list(guest::Rdram rdram, BattleActor owner, BattleActor target) {
  return call::build_actor_parts_target_list(rdram, owner, target, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80263230, build_single_actor_target_list)

int32_t build_single_actor_target_list_home(guest::Rdram rdram, BattleActor owner, BattleActor target) {
  return call::build_actor_parts_target_list(rdram, owner, target, 1);
}
GUEST_FUNCTION(kBattleSection, 0x8026324C, build_single_actor_target_list_home)

}  // namespace game
