/*
 * Runs the decorations of a part: effects that sit on it and follow it, or that it gives off at
 * intervals. _add_part_decoration is meant to be called again and again; for each slot it picks
 * the handler of the slot's kind from a table, and that handler spawns on the first call and
 * updates on later ones. _remove_part_decoration calls the matching remove handler and empties the
 * slot. Kind, state, timer, params and effect address live in the part's render record, so nothing
 * is kept here between calls.
 */
#include "battle_actors/part_decoration.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"

namespace game {

namespace {

// Fields of the kept effects' data records that the decorations place.
constexpr uint32_t kDataX = 0x04, kDataY = 0x08, kDataZ = 0x0C, kDataScaleX = 0x1C, kDataScaleY = 0x20,
                   kDataWord = 0x28, kDataLife = 0x2C, kDataYaw = 0x64;
constexpr uint32_t kOrbScale = 0x34, kOrbX = 0x38, kOrbY = 0x3C, kOrbZ = 0x40;  // effect 0x65
constexpr uint32_t kEnergyScale = 0x44;                                         // spawn_energy_in_out
// Written into the life word of an effect that is to end, for the kinds that end by life.
constexpr int32_t kLifeEnding = 5;

// A view of one slot, built anew in each handler call. The getters read the records each time they
// are used, so a step sees the part's current position and size and whatever params have been set
// since the last call.
struct DecorationSlot {
  ActorPartRecord part;
  PartRenderRecord rr;
  int32_t slot;

  guest::Rdram rdram() const { return part.rdram(); }
  float x() const { return part.world_position().x(); }
  float y() const { return part.world_position().y(); }
  float z() const { return part.world_position().z(); }
  float height() const { return static_cast<float>(part.size_y()); }
  guest::Field<int8_t> state() const { return rr.decoration_state(slot); }
  guest::Field<int16_t> timer() const { return rr.decoration_timer(slot); }
  // The params of all slots lie in one array, kDecorationParams to a slot, so param 2 of slot 1 is
  // element kDecorationParams + 2.
  guest::Field<int16_t> param(int32_t p) const {
    return rr.decoration_param(slot * PartRenderRecord::kDecorationParams + p);
  }
  // Params are whole numbers in hundredths: 40 means 0.4 and 150 means 1.5.
  float param_hundredths(int32_t p) const { return static_cast<float>(param(p).get()) / 100.0f; }
  guest::Field<uint32_t> effect() const { return rr.decoration_effect(slot); }
  // Fills the params from p0 upwards and leaves those past the end of the list as they were. A
  // list longer than kDecorationParams would run on into the next slot's params.
  void set_params(std::initializer_list<int16_t> values) const {
    int32_t p = 0;
    for (const int16_t v : values)
      param(p++) = v;
  }
  // The kept effect's data record; 0 when the slot keeps none.
  guest::addr_t data() const { return effect() == 0 ? 0 : EffectObject(rdram(), effect()).data().get(); }
  // Does nothing when the slot keeps no effect or the effect has no data record, so the steps can
  // place their values without testing first.
  void put(uint32_t offset, float value) const {
    if (data() != 0)
      guest::store<float>(rdram(), data() + offset, value);
  }
  void put_word(uint32_t offset, int32_t value) const {
    if (data() != 0)
      guest::store<int32_t>(rdram(), data() + offset, value);
  }
  // An effect the slot spawned; a slot whose effect was never spawned has none to end.
  bool has_effect() const { return state() != part_decoration::kToSpawn && effect() != 0; }
  // The effect is not freed here; its life word is set to kLifeEnding and the object is left in
  // place.
  void end_by_life() const {
    if (has_effect())
      put_word(kDataLife, kLifeEnding);
  }
  // Sets the end-request bit in the effect's flags and keeps the other bits. Like end_by_life it
  // does not free the object, and it leaves the data record alone.
  void end_by_request() const {
    if (has_effect())
      EffectObject(rdram(), effect()).flags() |= kEffectEndRequest;
  }
};

DecorationSlot decoration_slot(ActorPartRecord part, int32_t slot) { return {part, part.render(), slot}; }

// The offsets are passed in because the records differ: effect 0x65 has its position at 0x38 to
// 0x40, while the others placed here have it at 0x04 to 0x0C.
void place_xyz(const DecorationSlot& d, uint32_t ox, uint32_t oy, uint32_t oz, float x, float y, float z) {
  d.put(ox, x);
  d.put(oy, y);
  d.put(oz, z);
}

// Runs the spawn of a kind whose slot is still to be spawned, then (when `at_once`) the
// state-1 step in the same call; a running slot runs the step.
template <class Spawn, class Step>
void run_decoration(const DecorationSlot& d, bool at_once, Spawn spawn, Step step) {
  // The state becomes kRunning after spawn returns, so a state set inside spawn would be lost. A
  // step may set kToSpawn again, as kind 2 does, to have the next call spawn anew. In any other
  // state the slot does nothing.
  if (d.state() == part_decoration::kToSpawn) {
    spawn();
    d.state() = part_decoration::kRunning;
    if (at_once)
      step();
  } else if (d.state() == part_decoration::kRunning) {
    step();
  }
}

void step_kind_4(const DecorationSlot& d) {
  // p3 is added to z, so it shifts the glow along the z axis and leaves its height unchanged.
  place_xyz(d, kDataX, kDataY, kDataZ, d.x(), d.y(), d.z() + static_cast<float>(d.param(3).get()));
  d.put(kDataScaleX, d.param_hundredths(0));
  d.put(kDataScaleY, d.param_hundredths(1));
  d.put_word(kDataWord, d.param(2));
}

void puff_step(const DecorationSlot& d) {
  // The spawn sets the timer to 0 and takes this step in the same call, so the calls count 1, 2,
  // 3, 4. The puff comes on the fourth, and the timer returns to 0 for the next four.
  d.timer() += 1;
  if (d.timer() < 4)
    return;
  d.timer() = 0;
  guest::Rdram rdram = d.rdram();
  // The yaw is negated and turned into radians, and the puff is set off by a fifth of the part's
  // width in that direction. With yaw 90 and width 30 the sine is -1 and the cosine about 0, so
  // the puff lies 6 units towards negative x.
  const float angle = call::wrap_angle_360(rdram, -d.part.yaw());
  const float r = angle * 6.28318f / 360.0f;
  const float sn = call::sine_radians(rdram, r), cs = call::cosine_radians(rdram, r);
  const float w = static_cast<float>(d.part.size_x());
  effects::spawn_effect_07(rdram, 0, d.x() + w * sn * 0.2f, d.y() + 1.5f, d.z() + w * cs * 0.2f, sn, cs);
}

void sparkle_step(const DecorationSlot& d) {
  guest::Rdram rdram = d.rdram();
  // p0 is an index into a table of 16-bit periods, hence the factor of 2. A negative period turns
  // the sparkles off and leaves the timer standing.
  const int16_t period = guest::load<int16_t>(
      rdram, data::decoration_sparkle_periods.address + 2u * static_cast<uint32_t>(d.param(0).get()));
  if (period < 0)
    return;
  // The height is halved as an integer, so 25 gives 12.
  const float half_height = static_cast<float>(d.part.size_y() >> 1);
  if ((game_status(rdram).step_counter() >> 2) == 0)
    effects::spawn_sparkles(rdram, 1, d.x(), d.y() + half_height, d.z() - 5.0f, 10.0f);
  d.timer() += 1;
  // The timer is raised first and must then exceed the period. With period 3 the values 1, 2 and 3
  // pass and 4 fires, which is every fourth call; period 0 fires on every call.
  if (period < d.timer()) {
    d.timer() = 0;
    effects::spawn_sparkles(rdram, 1, d.x(), d.y() + half_height, d.z() - 5.0f, 20.0f);
  }
}

// A kind's add and remove, called through the lookup at their addresses.
using KindHandler = void(ActorPartRecord, int32_t);
// The handlers are kept as guest addresses because call_pointer finds the function to run by its
// address.
struct KindHandlers {
  guest::addr_t add;
  guest::addr_t remove;
};
// The position in this table is the kind number, so a new kind must be added at its own index,
// with kKinds raised to match.
constexpr KindHandlers kKindHandlers[part_decoration::kKinds] = {
    {call::_add_part_decoration_0.address, call::_remove_part_decoration_0.address},
    {call::_add_part_decoration_1.address, call::_remove_part_decoration_1.address},
    {call::_add_part_decoration_2.address, call::_remove_part_decoration_2.address},
    {call::_add_part_decoration_3.address, call::_remove_part_decoration_3.address},
    {call::_add_part_decoration_4.address, call::_remove_part_decoration_4.address},
    {call::_add_part_decoration_5.address, call::_remove_part_decoration_5.address},
    {call::_add_part_decoration_6.address, call::_remove_part_decoration_6.address},
    {call::_add_part_decoration_7.address, call::_remove_part_decoration_7.address},
    {call::_add_part_decoration_8.address, call::_remove_part_decoration_8.address},
    {call::_add_part_decoration_9.address, call::_remove_part_decoration_9.address},
    {call::_add_part_decoration_10.address, call::_remove_part_decoration_10.address},
    {call::_add_part_decoration_11.address, call::_remove_part_decoration_11.address},
};

}  // namespace

void _add_part_decoration(guest::Rdram rdram, ActorPartRecord part) {
  // A part that is not rendered neither spawns nor updates its decorations; their slots stay as
  // they are until it is rendered again.
  if ((part.flags() & ActorPartRecord::kNoRender) != 0)
    return;
  for (int32_t slot = 0; slot < PartRenderRecord::kDecorationSlots; ++slot) {
    // As an unsigned byte a negative kind becomes 128 or more, so the single comparison below
    // rejects it along with kinds that are too large.
    const uint8_t kind = static_cast<uint8_t>(part.render().decoration_kind(slot).get());
    if (kind < part_decoration::kKinds)
      guest::call_pointer<KindHandler>(rdram, kKindHandlers[kind].add, part, slot);
  }
}
GUEST_FUNCTION(kBattleSection, 0x8025CEC8, _add_part_decoration)

void _remove_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const PartRenderRecord rr = part.render();
  const uint8_t kind = static_cast<uint8_t>(rr.decoration_kind(slot).get());
  if (kind < part_decoration::kKinds)
    guest::call_pointer<KindHandler>(rdram, kKindHandlers[kind].remove, part, slot);
  // The slot is emptied after the handler has run, and also when the kind was out of range. State
  // and effect stay in the record, which is why attach_part_decoration sets the state anew.
  rr.decoration_kind(slot) = part_decoration::kNone;
}
GUEST_FUNCTION(kBattleSection, 0x8025D03C, _remove_part_decoration)

void _add_part_decoration_0(guest::Rdram, ActorPartRecord, int32_t) {}
GUEST_FUNCTION(kBattleSection, 0x8025D150, _add_part_decoration_0)
void _remove_part_decoration_0(guest::Rdram, ActorPartRecord, int32_t) {}
GUEST_FUNCTION(kBattleSection, 0x8025D158, _remove_part_decoration_0)

// A glow (effect 0x3B, variant 3) sized by p0 and p1, shifted sideways by p2.
void _add_part_decoration_1(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // The step is not run in the spawning call, so the glow is first moved and sized on the next
  // one. The default of 40 gives the same 0.4 as the spawn.
  run_decoration(
      d, false,
      [&] {
        // This spawner is handed the address of the slot's effect field, whereas effects 0x65,
        // 0x67 and the energy effect return a value that the handler stores there.
        effects::spawn_effect_3b(rdram, 3, d.x(), d.y(), d.z(), 0.4f, d.effect().address());
        d.set_params({40, 40, 0});
      },
      [&] {
        place_xyz(d, kDataX, kDataY, kDataZ, d.x() + static_cast<float>(d.param(2).get()), d.y(), d.z());
        d.put(kDataScaleX, d.param_hundredths(0));
        d.put(kDataScaleY, d.param_hundredths(1));
      });
}
GUEST_FUNCTION(kBattleSection, 0x8025D160, _add_part_decoration_1)
void _remove_part_decoration_1(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_life();
}
GUEST_FUNCTION(kBattleSection, 0x8025D290, _remove_part_decoration_1)

// A puff (effect 0x28) above the part every 12 calls, leaning away from its yaw.
void _add_part_decoration_2(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, false,
      [&] {
        effects::spawn_effect_28(rdram, 0, d.x(), d.y() + d.height(), d.z(), 5.0f, part.yaw() > 90.0f ? 45.0f : -45.0f,
                                 20);
        // With 10 here the puffs come 12 calls apart: one call spawns, ten count the timer down to
        // 0, and one finds 0 and sets kToSpawn. The thirteenth call then spawns the next puff.
        d.timer() = 10;
      },
      [&] {
        if (d.timer() == 0)
          d.state() = part_decoration::kToSpawn;
        else
          d.timer() -= 1;
      });
}
GUEST_FUNCTION(kBattleSection, 0x8025D2B0, _add_part_decoration_2)
void _remove_part_decoration_2(guest::Rdram, ActorPartRecord, int32_t) {}
GUEST_FUNCTION(kBattleSection, 0x8025D3C4, _remove_part_decoration_2)

// Effect 0x2F on top of the part.
void _add_part_decoration_3(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, false,
      [&] { effects::spawn_effect_2f(rdram, 0, d.x(), d.y() + d.height(), d.z(), 20.0f, 3, d.effect().address()); },
      [&] { place_xyz(d, kDataX, kDataY, kDataZ, d.x(), d.y() + d.height(), d.z()); });
}
GUEST_FUNCTION(kBattleSection, 0x8025D3CC, _add_part_decoration_3)
void _remove_part_decoration_3(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // Unlike the kinds that ask their effect to end, this one frees the object at once. The test
  // keeps it from freeing an effect for a slot that has not spawned.
  if (d.has_effect())
    call::free_effect_instance(rdram, EffectObject(rdram, d.effect()));
}
GUEST_FUNCTION(kBattleSection, 0x8025D4A0, _remove_part_decoration_3)

// A glow (effect 0x3B, variant 1) sized by p0 and p1, raised by p3, with p2 as its word.
void _add_part_decoration_4(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, true,
      [&] {
        effects::spawn_effect_3b(rdram, 1, d.x(), d.y(), d.z(), 0.4f, d.effect().address());
        // The defaults make both scales 0.4, the data word 255 and the z shift 0. Params 4 to 6
        // are also filled, though step_kind_4 reads only the first four.
        d.set_params({40, 40, 255, 0, 255, 0, 0});
      },
      [&] { step_kind_4(d); });
}
GUEST_FUNCTION(kBattleSection, 0x8025D4C8, _add_part_decoration_4)
void _remove_part_decoration_4(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_life();
}
GUEST_FUNCTION(kBattleSection, 0x8025D620, _remove_part_decoration_4)

// Effect 0x65, variant 1, following the part.
void _add_part_decoration_5(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // The effect's address must be kept, since the step finds the data record through it and the
  // remove handler uses it to request the end.
  run_decoration(
      d, false, [&] { d.effect() = effects::spawn_effect_65(rdram, 1, d.x(), d.y(), d.z(), 1.0f, 0); },
      [&] { place_xyz(d, kOrbX, kOrbY, kOrbZ, d.x(), d.y(), d.z()); });
}
GUEST_FUNCTION(kBattleSection, 0x8025D640, _add_part_decoration_5)
void _remove_part_decoration_5(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_request();
}
GUEST_FUNCTION(kBattleSection, 0x8025D6FC, _remove_part_decoration_5)

// Effect 0x65, variant 2, following the part, scaled by p0.
void _add_part_decoration_6(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, false,
      [&] {
        d.effect() = effects::spawn_effect_65(rdram, 2, d.x(), d.y(), d.z(), 1.0f, 0);
        // A p0 of 1 means a scale of 0.01, which replaces the spawn's 1.0 from the next call on
        // unless a larger p0 has been written by then.
        d.set_params({1});
      },
      [&] {
        place_xyz(d, kOrbX, kOrbY, kOrbZ, d.x(), d.y(), d.z());
        d.put(kOrbScale, d.param_hundredths(0));
      });
}
GUEST_FUNCTION(kBattleSection, 0x8025D71C, _add_part_decoration_6)
void _remove_part_decoration_6(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_request();
}
GUEST_FUNCTION(kBattleSection, 0x8025D810, _remove_part_decoration_6)

// Effect 0x67, variant 2, following the part.
void _add_part_decoration_7(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // Effect 0x67 is placed through the common offsets, not the ones used for effect 0x65.
  run_decoration(
      d, false, [&] { d.effect() = effects::spawn_effect_67(rdram, 2, d.x(), d.y(), d.z(), 1.0f, 0); },
      [&] { place_xyz(d, kDataX, kDataY, kDataZ, d.x(), d.y(), d.z()); });
}
GUEST_FUNCTION(kBattleSection, 0x8025D830, _add_part_decoration_7)
void _remove_part_decoration_7(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_request();
}
GUEST_FUNCTION(kBattleSection, 0x8025D8EC, _remove_part_decoration_7)

// A puff of dust (effect 0x07) beside the part every fourth call.
void _add_part_decoration_8(guest::Rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // The spawn only clears the timer and keeps no effect, so the remove handler has nothing to end.
  run_decoration(
      d, true, [&] { d.timer() = 0; }, [&] { puff_step(d); });
}
GUEST_FUNCTION(kBattleSection, 0x8025D90C, _add_part_decoration_8)
void _remove_part_decoration_8(guest::Rdram, ActorPartRecord, int32_t) {}
GUEST_FUNCTION(kBattleSection, 0x8025DA60, _remove_part_decoration_8)

// Sparkles at the part every (period + 1) calls, the period by p0 from the table.
void _add_part_decoration_9(guest::Rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  // The spawn leaves p0 alone, so the period used is the one chosen by whatever p0 the slot
  // already holds.
  run_decoration(
      d, true, [&] { d.timer() = 0; }, [&] { sparkle_step(d); });
}
GUEST_FUNCTION(kBattleSection, 0x8025DA68, _add_part_decoration_9)
void _remove_part_decoration_9(guest::Rdram, ActorPartRecord, int32_t) {}
GUEST_FUNCTION(kBattleSection, 0x8025DBC8, _remove_part_decoration_9)

// A glow (effect 0x3B, variant 2) turned with the part, its height scaled by the
// battle code's factor.
void _add_part_decoration_10(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, true,
      [&] {
        effects::spawn_effect_3b(rdram, 2, d.x(), d.y(), d.z(), 1.2f, d.effect().address());
        // The first two values give 1.5 for width and height before the factor is applied, and the
        // step in this same call replaces the spawn's 1.2 with them.
        d.set_params({150, 150, 255, 0});
      },
      [&] {
        place_xyz(d, kDataX, kDataY, kDataZ, d.x(), d.y(), d.z() + static_cast<float>(d.param(3).get()));
        d.put(kDataScaleX, d.param_hundredths(0));
        // The factor is a double, so the product is formed in double and narrowed to float at the
        // end.
        d.put(kDataScaleY, static_cast<float>(static_cast<double>(d.param_hundredths(1)) *
                                              data::decoration_glow_height_factor(rdram)));
        d.put_word(kDataWord, d.param(2));
        d.put(kDataYaw, part.yaw());
      });
}
GUEST_FUNCTION(kBattleSection, 0x8025DBD0, _add_part_decoration_10)
void _remove_part_decoration_10(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_life();
}
GUEST_FUNCTION(kBattleSection, 0x8025DD40, _remove_part_decoration_10)

// Energy gathering (effect 0x6B, kind 4), sized by p0 and pushed back by p1.
void _add_part_decoration_11(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  const DecorationSlot d = decoration_slot(part, slot);
  run_decoration(
      d, true,
      [&] {
        d.effect() = effects::spawn_energy_in_out(rdram, 4, d.x(), d.y(), d.z(), 1.2f, 0);
        d.set_params({120, 0});
      },
      [&] {
        const float s = d.param_hundredths(0);
        d.put(kEnergyScale, s);
        // The lift grows with the scale: the default 120 gives s = 1.2 and a rise of 49.2, and
        // halving p0 halves the rise. p1 is added to z as whole units, not hundredths.
        place_xyz(d, kDataX, kDataY, kDataZ, d.x(), d.y() + 41.0f * s, d.z() + static_cast<float>(d.param(1).get()));
      });
}
GUEST_FUNCTION(kBattleSection, 0x8025DD60, _add_part_decoration_11)
void _remove_part_decoration_11(guest::Rdram, ActorPartRecord part, int32_t slot) {
  decoration_slot(part, slot).end_by_request();
}
GUEST_FUNCTION(kBattleSection, 0x8025DE88, _remove_part_decoration_11)

}  // namespace game
