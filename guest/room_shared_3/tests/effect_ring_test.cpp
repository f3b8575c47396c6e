// The effect ring sent to the partner: every copy registered at its address, run by a
// script through the call command with its section resident, frame by frame, against
// positions worked out by hand from the ring's and the travel's easing.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/guest_function.h"
#include "room_shared_3/effect_ring.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace effect_ring_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kRing = 0x80500000;    // the heap block the stand-in hands out
constexpr addr_t kSparks = 0x80500100;  // three effect instances, then their data
constexpr addr_t kSparkData = 0x80500200;
constexpr addr_t kPartner = 0x80500400;
constexpr addr_t kEntity = 0x80500800;
constexpr addr_t kSparkStep = 0x40;
constexpr int32_t kEntityIndex = 7;
constexpr int32_t kGoneOn = 77;  // local 5 once the command behind the call ran

struct Spawn {
  int32_t kind;
  float x, y, z;
  int32_t fifth, life;
};
std::vector<Spawn>& spawns() {
  static std::vector<Spawn> list;
  return list;
}
std::vector<int32_t>& looked_up() {
  static std::vector<int32_t> list;
  return list;
}

addr_t spawn_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t fifth, int32_t life) {
  const addr_t spark = kSparks + kSparkStep * static_cast<addr_t>(spawns().size() % 3);
  spawns().push_back({kind, x, y, z, fifth, life});
  EffectObject(rdram, spark).flags() = 1;
  EffectObject(rdram, spark).data() = kSparkData + kSparkStep * static_cast<addr_t>((spawns().size() - 1) % 3);
  return spark;
}
// The ring's record comes from the stand-in; every other block (the scripts' records) from
// the game's heap.
addr_t alloc_stand_in(guest::Rdram rdram, uint32_t size) {
  return size == EffectRingRecord::kSize ? kRing : general_heap_alloc(rdram, size);
}
NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, id == -4 ? kPartner : 0); }
Entity entity_stand_in(guest::Rdram rdram, int32_t index) {
  looked_up().push_back(index);
  return Entity(rdram, kEntity);
}

class EffectRing : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_effect_51.address, guest::entry<&spawn_stand_in>);
    replace_function(call::general_heap_alloc.address, guest::entry<&alloc_stand_in>);
    replace_function(call::find_npc_by_id_or_null.address, guest::entry<&find_npc_stand_in>);
    replace_function(call::entity_lookup.address, guest::entry<&entity_stand_in>);
    spawns().clear();
    looked_up().clear();
  }
  // Headings 0, 90 and 180 in the room's table, the entity at (100, 0, 200), the partner
  // at (130, 40, 260), camera 0 current.
  void place(const guest::CopyRow<EffectRingCopy>& row, float yaw) {
    const EffectRingHeadings headings(rdram, row.values.headings);
    headings.heading(0) = 0.0f;
    headings.heading(1) = 90.0f;
    headings.heading(2) = 180.0f;
    const Entity entity(rdram, kEntity);
    entity.pos().x() = 100.0f;
    entity.pos().y() = 0.0f;
    entity.pos().z() = 200.0f;
    const NpcRecord partner(rdram, kPartner);
    partner.pos().x() = 130.0f;
    partner.pos().y() = 40.0f;
    partner.pos().z() = 260.0f;
    data::current_camera_id(rdram) = 0;
    cameras(rdram, 0).yaw() = yaw;
  }
  ScriptInstance begin(const guest::CopyRow<EffectRingCopy>& row, addr_t section_address) {
    guest::testing::make_section_resident(row.section, section_address);
    return start(bytecode()
                     .op(op::CALL_NATIVE, ADDR(row.address), kEntityIndex)
                     .op(op::ASSIGN, LW(5), kGoneOn)
                     .op(op::PAUSE_FRAMES, 100)
                     .end());
  }
  std::array<float, 3> published(int32_t spark) const {
    const RingSparkData d(rdram, kSparkData + kSparkStep * static_cast<addr_t>(spark));
    return {d.offset_x(), d.offset_y(), d.offset_z()};
  }
  void expect_published(int32_t spark, std::array<float, 3> want, const char* when, size_t section) const {
    const auto got = published(spark);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], want[k], 0.05f)
          << "section " << section << ", " << when << ", spark " << spark << ", axis " << k;
  }
};

TEST_F(EffectRing, SparksOpenIntoTheCircleThenReachThePartnersFirstPosition) {
  EXPECT_CHILD_OK([&] {
    const auto rows = std::span<const guest::CopyRow<EffectRingCopy>>(kSendEffectRingToPartnerCopies);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      EXPECT_TRUE(guest::testing::expect_copy_entry<&SendEffectRingToPartner>(row, sections));
      spawns().clear();
      looked_up().clear();
      const ScriptInstance script = begin(row, sections.at(row.section));
      place(row, 0.0f);  // the room's headings, over the resident section
      script.localWords(5) = 0;
      frames(1);  // call 1: radius 0, no travel yet
      ASSERT_EQ(spawns().size(), 3u);
      for (const Spawn& s : spawns()) {
        EXPECT_EQ(s.kind, 0);
        EXPECT_FLOAT_EQ(s.x, 100.0f);
        EXPECT_FLOAT_EQ(s.y, 12.5f);
        EXPECT_FLOAT_EQ(s.z, 200.0f);
        EXPECT_EQ(s.fifth, std::bit_cast<int32_t>(1.0f));
        EXPECT_EQ(s.life, -1);
      }
      EXPECT_EQ(looked_up(), std::vector<int32_t>{kEntityIndex});
      EXPECT_EQ(script.ownedBlock(), kRing);
      for (int32_t i = 0; i < 3; ++i)
        expect_published(i, {0, 0, 0}, "call 1", row.section);
      // The partner walks off after the first call: the sparks keep its first position.
      NpcRecord(rdram, kPartner).pos().x() = -500.0f;
      frames(9);  // call 10: radius 50 - 50 * 11^3 / 8000 = 41.68125; yaw 0 puts side on x
      expect_published(0, {0, -41.68125f, 0}, "call 10", row.section);
      expect_published(1, {41.68125f, 0, 0}, "call 10", row.section);
      expect_published(2, {0, 41.68125f, 0}, "call 10", row.section);
      frames(11);  // call 21: radius 50, travel timer 4, share 16 / 400 = 0.04
      // Spark 0's travel: (130 - 100, 40 - (0 - 50), 260 - 200) = (30, 90, 60).
      expect_published(0, {1.2f, -50.0f + 3.6f, 2.4f}, "call 21", row.section);
      // Spark 1's: (130 - 150, 40, 60).
      expect_published(1, {50.0f - 0.8f, 1.6f, 2.4f}, "call 21", row.section);
      frames(16);  // call 37: the whole travel, every spark at the partner's first place
      for (int32_t i = 0; i < 3; ++i)
        expect_published(i, {30, 40, 60}, "call 37", row.section);
      frames(15);  // call 52: still there, still running
      for (int32_t i = 0; i < 3; ++i)
        expect_published(i, {30, 40, 60}, "call 52", row.section);
      EXPECT_EQ(script.localWords(5), 0);
      for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(EffectObject(rdram, kSparks + kSparkStep * static_cast<addr_t>(i)).flags(), 1u);
        RingSparkData(rdram, kSparkData + kSparkStep * static_cast<addr_t>(i)).offset_x() = -1.0f;
      }
      frames(1);  // call 53: the sparks are asked to end, nothing published, the script goes on
      EXPECT_EQ(script.localWords(5), kGoneOn) << row.section;
      for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(EffectObject(rdram, kSparks + kSparkStep * static_cast<addr_t>(i)).flags(), 1u | kEffectEndRequest);
        EXPECT_FLOAT_EQ(published(i)[0], -1.0f);
      }
      EXPECT_EQ(spawns().size(), 3u);
      reset_game_state();
    }
  });
}

TEST_F(EffectRing, CircleTurnsWithTheCameraWhileTheTravelKeepsTheFirstYaw) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kSendEffectRingToPartnerCopies[0];
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<EffectRingCopy>>(kSendEffectRingToPartnerCopies));
    const ScriptInstance script = begin(row, sections.at(row.section));
    place(row, 0.0f);
    frames(1);
    // From call 2 the camera faces yaw 90: the circle's side now runs along z.
    cameras(rdram, 0).yaw() = 90.0f;
    frames(36);  // call 37
    // Spark 1 (heading 90): travel (-20, 40, 60) from the first yaw, circle point (0, 0, 50).
    expect_published(1, {-20.0f, 40.0f, 110.0f}, "call 37", row.section);
    // Spark 0 (heading 0) sits below the centre either way: it still reaches the partner.
    expect_published(0, {30.0f, 40.0f, 60.0f}, "call 37", row.section);
    EXPECT_EQ(script.ownedBlock(), kRing);
  });
}

}  // namespace
}  // namespace effect_ring_test
}  // namespace game
