// Palette set switching and sequences: mode 6 shows set 1 in place of the base set;
// modes 4, 9 and 10 step through a table of {selector, duration} byte pairs that says
// which set (mode 4: or a scaled base set) the first set's buffers show, and for how
// many advancing draws.

#include "battle_actors/palette_adjust.h"
#include "palette_work.h"

namespace game {

namespace {

constexpr uint8_t kSequenceEnd = 0xFF;

// What selectors 1 and 2 of a sequence show: a set to copy, or (set -1) the base set
// scaled by the mode's factor.
struct SequenceKind {
  const guest::Global<uint32_t>* table;
  int32_t set_for_1;
  int32_t set_for_2;  // -1: the base set scaled
};
constexpr SequenceKind kSequenceA{&data::palette_sequence_a_table, 3, -1};
constexpr SequenceKind kSequenceB{&data::palette_sequence_b_table, 5, 6};
constexpr SequenceKind kSequenceC{&data::palette_sequence_c_table, 5, 6};

uint8_t sequence_byte(guest::Rdram rdram, const SequenceKind& kind, int32_t index) {
  return guest::load<uint8_t>(rdram, kind.table->address + static_cast<uint32_t>(index));
}

// Buffers 0..n-1 := set `set` of the captured list.
void copy_set(guest::Rdram rdram, PartRenderRecord rr, int32_t set) {
  const int32_t n = rr.palettes_per_set();
  for (int32_t i = 0; i < n; ++i)
    palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, set * n + i));
}

void apply_selector(guest::Rdram rdram, PartRenderRecord rr, const SequenceKind& kind, uint8_t selector) {
  switch (selector) {
    case 0: copy_set(rdram, rr, 0); break;
    case 1: copy_set(rdram, rr, kind.set_for_1); break;
    case 2:
      if (kind.set_for_2 >= 0) {
        copy_set(rdram, rr, kind.set_for_2);
      } else {
        const double f = data::palette_sequence_a_factor(rdram);
        for (int32_t i = 0; i < rr.palettes_per_set(); ++i)
          palette_work::fill_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i),
                                    [=](uint16_t c) { return palette_work::scale(c, f, f, f); });
      }
      break;
    default: break;  // the buffers keep the previous step's set
  }
}

void run_sequence(guest::Rdram rdram, const SequenceKind& kind, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                  guest::addr_t matrix, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    palette_work::set_palettes_per_set(rdram, npc_sprite, part);
    for (int32_t i = 0; i < rr.palette_count(); ++i)
      palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i));
    rr.palette_step() = -2;
    rr.palette_counter() = 0;
    rr.palette_restart() = 0;
    rr.palette_timer() = 0;
  }
  if (no_advance == 0) {
    if (rr.palette_timer() == 0) {
      rr.palette_step() += 2;
      if (sequence_byte(rdram, kind, rr.palette_step()) == kSequenceEnd)
        rr.palette_step() = 0;
      rr.palette_timer() = static_cast<int16_t>(sequence_byte(rdram, kind, rr.palette_step() + 1) >> 1);
    }
    rr.palette_timer() -= 1;
  }
  // Before the first advancing draw the step lies before the table: the restart's
  // copies of the base set stay.
  if (rr.palette_step() >= 0)
    apply_selector(rdram, rr, kind, sequence_byte(rdram, kind, rr.palette_step()));
  palette_work::point_slots(rr);
  palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
  if (no_advance == 0)
    rr.palette_counter() -= 1;
}

}  // namespace

void adjust_palettes_use_set1(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                              guest::addr_t matrix, int32_t) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    palette_work::set_palettes_per_set(rdram, npc_sprite, part);
    rr.palette_step() = 0;
    rr.palette_counter() = 0;
    rr.palette_restart() = 0;
  }
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i));
  copy_set(rdram, rr, 1);
  palette_work::point_slots(rr);
  palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025A50C, adjust_palettes_use_set1)

void adjust_palettes_sequence_a(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance) {
  run_sequence(rdram, kSequenceA, npc_sprite, part, yaw, matrix, no_advance);
}
GUEST_FUNCTION(kBattleSection, 0x80259D9C, adjust_palettes_sequence_a)

void adjust_palettes_sequence_b(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance) {
  run_sequence(rdram, kSequenceB, npc_sprite, part, yaw, matrix, no_advance);
}
GUEST_FUNCTION(kBattleSection, 0x8025AD90, adjust_palettes_sequence_b)

void adjust_palettes_sequence_c(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance) {
  run_sequence(rdram, kSequenceC, npc_sprite, part, yaw, matrix, no_advance);
}
GUEST_FUNCTION(kBattleSection, 0x8025B1A8, adjust_palettes_sequence_c)

}  // namespace game
