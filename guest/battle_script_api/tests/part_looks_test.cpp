// Part looks from battle scripts: the setters are reached with the part the arguments
// name, the palette and decoration parameters land in their own render-record fields
// only, and the opacity chooses the actor's render mode.

#include "battle_script_api/part_looks.h"

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace part_looks_test {
namespace {

using testing::LW;

// The fixture puts recorders in place of eight game functions and gives the owner two parts, ids 1
// and 2, each with its own cleared render record. Calls that hand their work to a game function
// are checked by the recorded arguments, and calls that write directly are checked by comparing
// render-record memory or the opacity and render mode. Scripts name part 2 throughout wherever a
// real part is meant, so part 1 can show stray writes.
class PartLooksTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    for (const addr_t at : kSetters)
      stand_in(at, recorder(at));
    actor = add_actor(kOwner, {1, 2});
    for (int32_t i = 0; i < 2; ++i) {
      const addr_t render = alloc(PartRenderRecord::kSize);
      clear(render, PartRenderRecord::kSize);
      // Separate records let a write that reaches the wrong part show up in the other one.
      part(actor, i).render_ptr() = render;
    }
  }
  // The order matters: recorder() pairs entry i with kRecorders[i]. The list is constexpr because
  // its entries are also used as template arguments.
  static constexpr addr_t kSetters[] = {
      call::apply_palette_mode_to_part.address, call::apply_image_effect_to_part.address,
      call::attach_part_decoration.address,     call::detach_part_decoration.address,
      call::attach_part_shadow.address,         call::detach_part_shadow.address,
      call::spawn_effect_on_actor_parts.address, call::btl_remove_player_effects.address,
  };
  // A recorder is a plain function pointer and cannot carry the address it stands for, so each
  // address gets its own instantiation of record_only. A new setter needs an entry both in
  // kSetters and in this table.
  static recomp_func_t* recorder(addr_t at) {
    constexpr recomp_func_t* kRecorders[] = {
        record_only<kSetters[0]>, record_only<kSetters[1]>, record_only<kSetters[2]>, record_only<kSetters[3]>,
        record_only<kSetters[4]>, record_only<kSetters[5]>, record_only<kSetters[6]>, record_only<kSetters[7]>,
    };
    for (size_t i = 0; i < std::size(kSetters); ++i)
      if (kSetters[i] == at)
        return kRecorders[i];
    // Reached only for an address that is not in kSetters.
    return nullptr;
  }
  // The render record's bytes from +0x740 to the end, to see which changed.
  std::vector<uint16_t> render_halves(int32_t i) {
    // Element n holds the halfword at offset 0x740 + 2n.
    std::vector<uint16_t> out;
    for (uint32_t o = 0x740; o < PartRenderRecord::kSize; o += 2)
      out.push_back(guest::load<uint16_t>(rdram, part(actor, i).render_ptr() + o));
    return out;
  }
  BattleActor actor{nullptr, 0};
};

TEST_F(PartLooksTest, SettersAreReachedWithTheNamedPartAndTheirArguments) {
  const uint32_t second = part(actor, 1).address();
  // The palette, image-effect and decoration calls resolve part id 2 to the part's address. The
  // shadow calls pass on the actor id and the part index as given, so -5 arrives unchanged though
  // no such part exists. EndPlayerEffects passes the variable's word itself, not its value.
  const struct {
    addr_t native;
    std::vector<int32_t> args;
    addr_t setter;
    std::vector<uint32_t> words;
  } cases[] = {
      {call::PutPartPaletteMode.address, {-127, 2, 12}, call::apply_palette_mode_to_part.address, {second, 12}},
      {call::PutPartImageEffect.address, {-127, 2, 11}, call::apply_image_effect_to_part.address, {second, 11}},
      {call::PutPartDecoration.address, {-127, 2, 1, 7}, call::attach_part_decoration.address, {second, 1, 7}},
      {call::DropPartDecoration.address, {kOwner, 2, 1}, call::detach_part_decoration.address, {second, 1}},
      {call::AddPartShadow.address, {-127, 2}, call::attach_part_shadow.address,
       {static_cast<uint32_t>(kOwner), 2}},
      {call::DropPartShadow.address, {-127, -5}, call::detach_part_shadow.address,
       {static_cast<uint32_t>(kOwner), static_cast<uint32_t>(-5)}},
      {call::EffectOnActorParts.address, {-127}, call::spawn_effect_on_actor_parts.address, {actor.address()}},
      {call::EndPlayerEffects.address, {LW(1)}, call::btl_remove_player_effects.address,
       {static_cast<uint32_t>(LW(1))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setter);
    // Cleared for each case, so the size check below proves that exactly one recorded call was
    // made.
    recorded().clear();
    const ScriptInstance script = call_script(c.native, c.args);
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, c.setter);
    // Only the words listed for the case are compared.
    for (size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(recorded()[0].word[i], c.words[i]) << i;
  }
}

TEST_F(PartLooksTest, ParametersLandInTheirOwnFieldsOnly) {
  // Values keep their low 16 bits: 0x10005 is stored as 5 and -4 as 0xFFFC. The fields of
  // decoration slot 1 lie 0x10 bytes after those of slot 0, and slots 2 and -1 must write nothing.
  const struct {
    const char* name;
    addr_t native;
    std::vector<int32_t> args;
    std::vector<std::pair<uint32_t, uint16_t>> written;  // render-record offset, value
  } cases[] = {
      {"schedule", call::PutPartPaletteSchedule.address, {-127, 2, 3, -4, 0x10005, 6},
       {{0x740, 3}, {0x742, 0xFFFC}, {0x744, 5}, {0x746, 6}}},
      {"full schedule", call::PutPartPaletteScheduleFull.address, {-127, 2, 1, 2, 3, 4, 5, 6, 7, -8},
       {{0x740, 1}, {0x742, 2}, {0x744, 3}, {0x746, 4}, {0x748, 5}, {0x74A, 6}, {0x74C, 7}, {0x74E, 0xFFF8}}},
      {"decoration slot 1", call::PutPartDecorationParams.address, {-127, 2, 1, 4, 5, 6, 7},
       {{0x8D6, 4}, {0x8D8, 5}, {0x8DA, 6}, {0x8DC, 7}}},
      {"decoration slot 0", call::PutPartDecorationParams.address, {-127, 2, 0, 4, 5, 6, 7},
       {{0x8C6, 4}, {0x8C8, 5}, {0x8CA, 6}, {0x8CC, 7}}},
      {"decoration slot 2", call::PutPartDecorationParams.address, {-127, 2, 2, 4, 5, 6, 7}, {}},
      {"decoration slot -1", call::PutPartDecorationParams.address, {-127, 2, -1, 4, 5, 6, 7}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are filled with a nonzero pattern, so even a stray write of zero is seen.
    for (int32_t i = 0; i < 2; ++i)
      for (uint32_t o = 0x740; o < PartRenderRecord::kSize; o += 2)
        guest::store<uint16_t>(rdram, part(actor, i).render_ptr() + o, 0x5555);
    std::vector<uint16_t> expected(render_halves(1));
    // Turns a record offset into an index of render_halves: 0x8D6 gives (0x8D6 - 0x740) / 2 = 203.
    for (const auto& [offset, value] : c.written)
      expected[(offset - 0x740) / 2] = value;
    // Taken before the call, to show afterwards that the other part's record did not change.
    const std::vector<uint16_t> untouched = render_halves(0);
    const ScriptInstance script = call_script(c.native, c.args);
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    EXPECT_EQ(render_halves(1), expected);
    EXPECT_EQ(render_halves(0), untouched);
  }
}

TEST_F(PartLooksTest, OpacityChoosesTheRenderModeFromTheWholeValue) {
  // Mode 13 needs the whole argument to be 255. 511 shares its low byte and 0x100FF its low 16
  // bits, yet both give mode 34, although 0x100FF is stored as 255.
  const struct {
    int32_t opacity;
    int16_t stored, mode;
  } cases[] = {{255, 255, 13}, {128, 128, 34}, {511, 511, 34}, {0x100FF, 0xFF, 34}, {0, 0, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    // Reset so that the mode seen below comes from this case's call and not from the one before.
    actor.render_mode() = 0;
    run(call::PutPartOpacity.address, {-127, 2, c.opacity});
    EXPECT_EQ(part(actor, 1).opacity(), c.stored);
    EXPECT_EQ(actor.render_mode(), c.mode);
  }
  EXPECT_EQ(part(actor, 0).opacity(), 0);
}

}  // namespace
}  // namespace part_looks_test
}  // namespace game::battle_testing
