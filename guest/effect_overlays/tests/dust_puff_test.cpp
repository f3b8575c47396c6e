// The dust puff (effect 0x07) spawned through the effect system from its overlay on a
// test cartridge: started at its point with its type's sequence, drifting, rising and
// falling back one cell of its sequence a frame until the sequence ends, and drawn as
// its current cell and the next under one matrix that faces the camera.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/dust_puff.h"
#include "game_data/effect_spawn.h"
#include "recomp/overlays.h"

namespace game {
namespace dust_puff_test {
namespace {

using guest::addr_t;
using testing::kEffectPool;

constexpr addr_t kLink = 0xE000E000;
constexpr uint32_t kOverlayRom = 0x03F92000, kOverlaySize = 0x800;
constexpr uint32_t kGraphicsRom = 0x03F94000;

// The overlay's sequences, of the test's own choosing: cells 0 to 6, and 0 to 7.
constexpr addr_t kSequences[2] = {0xE000E690, 0xE000E698};
const std::vector<uint8_t> kCells[2] = {{0, 1, 2, 3, 4, 5, 6, 0xFF}, {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}};

class DustPuff : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kDustPuffSection.value, kOverlayRom, kOverlaySize));
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (uint32_t k = 0; k < 2; ++k) {
      testing::put_cartridge_word(rom(data::dust_puff_sequences.address) + 4 * k, kSequences[k]);
      testing::put_cartridge_bytes(rom(kSequences[k]), kCells[k]);
    }
    catalogue(kDustPuffEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
  }
  Effect07Data puff(EffectObject effect) const { return Effect07Data(rdram, effect.data()); }
};

TEST_F(DustPuff, TheEntryStartsThePuffAtItsPointWithItsTypesSequence) {
  const struct { int32_t type, sequence; } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 0}};
  for (const auto& c : cases)
    effects::spawn_effect_07(rdram, c.type, 10.0f, 20.0f, 30.0f, 3.0f, 5.0f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].type);
    const EffectObject effect(rdram, data::effect_instances(rdram, static_cast<int32_t>(i)));
    ASSERT_NE(effect.address(), 0u);
    EXPECT_EQ(effect.effect_id(), kDustPuffEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), (Effect07Data::kSize + 15) & ~15u)
        << "the record's 120 bytes, as the heap rounds them";
    const Effect07Data p = puff(effect);
    EXPECT_EQ(p.started(), 1);
    EXPECT_EQ(p.type(), cases[i].type);
    EXPECT_EQ(p.sequence(), cases[i].sequence);
    EXPECT_EQ(p.frame(), 0);
    EXPECT_EQ(p.cell(), 0);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.drift_x(), 3.0f);
    EXPECT_EQ(p.drift_z(), 5.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(p.drift_factor().get()), 0x3EAAAAABu);
    EXPECT_EQ(p.vertical_speed(), 1.75f);
    EXPECT_EQ(p.vertical_acceleration(), -0.16f);
    // The block is cleared over the heap's garbage: what the entry does not set is 0.
    for (uint32_t at = 0x14; at < 0x58; at += 4)
      ASSERT_EQ(guest::load<uint32_t>(rdram, effect.data() + at), 0u) << at;
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_07_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_07_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
}

// Each update shows the sequence's next cell; the first moves the puff by a third of the
// drift and by the rise less the pull; the update that reads the sequence's end ends it.
TEST_F(DustPuff, ItDriftsAndRisesOneCellAFrameAndEndsWithItsSequence) {
  for (const int32_t type : {0, 2}) {
    SCOPED_TRACE(type);
    const size_t sequence = type == 2 ? 1 : 0;
    effects::spawn_effect_07(rdram, type, 10.0f, 20.0f, 30.0f, 3.0f, 5.0f);
    const EffectObject effect = spawned();
    const Effect07Data p = puff(effect);
    update_effects_frame(rdram);
    EXPECT_EQ(std::bit_cast<uint32_t>(p.x().get()), 0x41300000u);  // 11
    EXPECT_EQ(std::bit_cast<uint32_t>(p.y().get()), 0x41ACB852u);  // 21.59
    EXPECT_EQ(std::bit_cast<uint32_t>(p.z().get()), 0x41FD5555u);  // 31.666666
    EXPECT_FLOAT_EQ(p.vertical_speed(), 1.59f);
    const size_t cells = kCells[sequence].size() - 1;
    for (size_t k = 1; k < cells; ++k) {
      const float y = p.y();
      update_effects_frame(rdram);
      ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << "ended after " << k << " updates";
      EXPECT_EQ(p.cell(), kCells[sequence][k]);
      EXPECT_NEAR(p.y() - y, 1.75f - 0.16f * static_cast<float>(k + 1), 1e-4f) << "update " << k + 1;
    }
    update_effects_frame(rdram);
    EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "not ended by the sequence's end";
  }
}

TEST_F(DustPuff, ARenderQueuesItsDrawAsASubList) {
  effects::spawn_effect_07(rdram, 0, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f);
  const EffectObject effect = spawned();
  const DrawQueueEntry entry = call::effect_07_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_07_appendGfx.address);
}

// The type's opening list and colours, tile 0 on the current cell and tile 1 on the
// next (without a height on a sequence's last cell), then the puff's list under one
// loaded matrix.
TEST_F(DustPuff, TheDrawPutsItsTilesOnTheCurrentCellAndTheNext) {
  const struct Case {
    int16_t type;
    int32_t sequence, cell;
    uint32_t tile0[2], tile1[2];
    uint32_t opening, list;
  } cases[] = {
      {0, 0, 0, {0xF2000000, 0x0005C05C}, {0xF2060000, 0x010BC05C}, 0x09002780, 0x09002B20},
      {1, 0, 0, {0xF2000000, 0x0007C07C}, {0xF2080000, 0x010FC07C}, 0x09002868, 0x09002B40},
      {2, 1, 0, {0xF2000000, 0x0007C07C}, {0xF2080000, 0x010FC07C}, 0x09002950, 0x09002B40},
      {0, 0, 6, {0xF2240000, 0x0029C05C}, {0xF22A0000, 0x012FC000}, 0x09002780, 0x09002B20},
      {0, 1, 6, {0xF2240000, 0x0029C05C}, {0xF22A0000, 0x012FC05C}, 0x09002780, 0x09002B20},
      {0, 0, 127, {0xF2FA0000, 0x00FFC05C}, {0xF2000000, 0x0105C05C}, 0x09002780, 0x09002B20},
  };
  effects::spawn_effect_07(rdram, 0, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f);
  const EffectObject effect = spawned();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", sequence " << c.sequence << ", cell " << c.cell);
    const Effect07Data p = puff(effect);
    p.type() = c.type;
    p.sequence() = c.sequence;
    p.cell() = c.cell;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_07_appendGfx(rdram, effect);
    const std::vector<uint32_t> expected = {0xE7000000, 0,          0xDB060024, slot.graphics() - 0x80000000u,
                                            0xDE000000, c.opening,  0xFB000000, 0x0000007F,
                                            0xFA000000, 0xE6DEDE6E, c.tile0[0], c.tile0[1],
                                            c.tile1[0], c.tile1[1], 0xDA380002, kEffectPool + 0x11630,
                                            0xDE000000, c.list,     0xD8380002, 0x40,
                                            0xE7000000, 0};
    EXPECT_EQ(list_words(), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
}

}  // namespace
}  // namespace dust_puff_test
}  // namespace game
