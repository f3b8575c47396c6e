// The Devod Ezavo's chain, every room's copy called through the lookup with its section
// resident. Stand-ins stand for the NPC system (finding the owner, the heap, creating,
// finding and deleting NPCs, the shadow) and give distances and moved points by rules of
// the test's own; the update is compared frame by frame with a host model of the rope
// written apart from the code, and the cases without an owner, a block or links check
// that nothing is touched.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_states/enemy_ai.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/devod_ezavo_chain.h"
#include "script_interpreter/native.h"

namespace game {
namespace devod_ezavo_chain_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kOwner = 0x80310800;
constexpr addr_t kBlock = 0x80311000;
constexpr addr_t kLinks = 0x80312000;  // a link every 0x400
constexpr int32_t kOwnerId = 5;

struct System {
  bool owner = true;
  bool heap = true;
  std::vector<uint32_t> allocations;
  std::vector<std::array<uint32_t, 4>> blueprints;
  std::vector<addr_t> shadows_off, deleted;
  int distances = 0;
};
System sys;

NpcRecord find_owner(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kOwnerId);
  return NpcRecord(rdram, sys.owner ? kOwner : 0);
}
addr_t alloc(guest::Rdram, uint32_t size) {
  sys.allocations.push_back(size);
  return sys.heap ? kBlock : 0;
}
int32_t create(guest::Rdram, NpcCreateInfo info) {
  sys.blueprints.push_back({info.flags(), info.animation(), info.update_callback(), info.draw_callback()});
  return 40 + static_cast<int32_t>(sys.blueprints.size()) - 1;
}
NpcRecord by_index(guest::Rdram rdram, int32_t index) {
  return NpcRecord(rdram, kLinks + static_cast<addr_t>(index - 40) * 0x400);
}
void shadow_off(guest::Rdram, NpcRecord npc) { sys.shadows_off.push_back(npc.address()); }
void remove(guest::Rdram, NpcRecord npc) { sys.deleted.push_back(npc.address()); }
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
// The test's rules: a point moves back along x by the distance, whatever the heading; a
// distance is the single-precision root of the summed squares.
float heading_seen = 0.0f;
void move_point(guest::Rdram rdram, addr_t x, addr_t, float distance, float heading) {
  heading_seen = heading;
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) - distance);
}
float distance3(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
float distance(guest::Rdram, float x1, float y1, float z1, float x2, float y2, float z2) {
  ++sys.distances;
  return distance3(x1, y1, z1, x2, y2, z2);
}

// The rope as the game hangs it, on host floats.
struct ModelLink {
  float x, y, z, vx, vy, vz;
};
struct Model {
  std::array<ModelLink, 8> links;
  void step(float ox, float oy, float oz, float height, float diameter, bool collapsed, float ground) {
    const float ax = ox - 0.3f * diameter, ay = oy + 0.2f * height, az = oz;
    if (collapsed) {
      for (ModelLink& l : links)
        l.x = ax, l.y = ay, l.z = az;
      return;
    }
    float px = ax, py = ay, pz = az;
    for (ModelLink& l : links) {
      if (static_cast<double>(distance3(l.x, l.y, l.z, px, py, pz)) < 10.0) {
        l.vx = 0.9f * l.vx;
        l.vz = 0.9f * l.vz;
        l.x = l.x + l.vx;
        l.z = l.z + l.vz;
      } else {
        const float hx = 0.8f * (l.x - px), hz = 0.8f * (l.z - pz), hy = l.y - py;
        const float k = static_cast<float>(10.0 / static_cast<double>(distance3(px + hx, l.y, pz + hz, px, py, pz)));
        const float nx = px + k * hx, ny = py + k * hy, nz = pz + k * hz;
        l.vx = 0.7f * (nx - l.x), l.vy = 0.7f * (ny - l.y), l.vz = 0.7f * (nz - l.z);
        l.x = nx, l.y = ny, l.z = nz;
        if (l.vy > 10.0f)
          l.vy = 10.0f;
      }
      l.vy = l.vy - 1.0f;
      if (l.vy < -10.0f)
        l.vy = -10.0f;
      const float y = l.y + l.vy;
      if (y <= ground) {
        l.y = ground;
        l.vy = static_cast<float>(-0.5 * static_cast<double>(l.vy));
      } else {
        l.y = y;
      }
      px = l.x, py = l.y, pz = l.z;
    }
  }
};

template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> chain_rows(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class DevodEzavoChain : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (addr_t a = kScript; a < kLinks + 8 * 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.ownerNpcId() = kOwnerId;
    owner.pos().x() = 100.0f, owner.pos().y() = 20.0f, owner.pos().z() = -40.0f;
    owner.yaw() = 75.0f;
    owner.drawn_yaw() = 250.0f;
    owner.collision_diameter() = 32;
    owner.collision_height() = 64;
    owner.flags() = 0x00010045;
    sys = System{};
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_owner>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::create_npc_basic.address, &guest::entry<&create>);
    replace_function(call::npc_by_list_index.address, &guest::entry<&by_index>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow_off>);
    replace_function(call::delete_npc.address, &guest::entry<&remove>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::spatial_distance.address, &guest::entry<&distance>);
  }
  static NpcRecord link_npc(guest::Rdram rdram, int i) { return NpcRecord(rdram, kLinks + static_cast<addr_t>(i) * 0x400); }
  GnasherChainLink record(int i) const { return GnasherChainLink(rdram, kBlock + static_cast<addr_t>(i) * 0x10); }
  // The bytes of the records the functions may write, to see that nothing changed.
  std::vector<uint32_t> snapshot() const {
    std::vector<uint32_t> words;
    for (addr_t a = kOwner; a < kLinks + 8 * 0x400; a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }
  template <auto Body>
  int32_t call_it(const guest::CopyRow<guest::NoCopyValues>& row) {
    return guest::call_copy<Body>(rdram, row.address, script, false);
  }
  template <auto Body, class Check>
  void for_every_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows, Check check) {
    ASSERT_EQ(rows.size(), 3u);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }
  // A chain as its creation leaves it, without calling it.
  void lay_out_chain() {
    owner.trail_buffer() = kBlock;
    for (int i = 0; i < 8; ++i) {
      record(i).npc() = link_npc(rdram, i).address();
      record(i).velocity_x() = 0.0f, record(i).velocity_y() = 0.0f, record(i).velocity_z() = 0.0f;
      link_npc(rdram, i).pos().x() = owner.pos().x();
      link_npc(rdram, i).pos().y() = owner.pos().y();
      link_npc(rdram, i).pos().z() = owner.pos().z();
    }
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord owner{rdram, kOwner};
};

TEST_F(DevodEzavoChain, CreateMakesEightLinksOnTheOwnersPlace) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&CreateDevodEzavoChain>(chain_rows(kCreateDevodEzavoChainCopies), [&](const auto& row,
                                                                                         const std::string& where) {
      sys = System{};
      owner.trail_buffer() = 0;
      EXPECT_EQ(call_it<&CreateDevodEzavoChain>(row), kScriptDoneGoOn) << where;
      EXPECT_EQ(sys.allocations, std::vector<uint32_t>{128}) << where;
      EXPECT_EQ(owner.trail_buffer(), kBlock) << where;
      EXPECT_EQ(sys.blueprints, (std::vector<std::array<uint32_t, 4>>(8, {0x814A, 0x00350002, 0, 0}))) << where;
      std::vector<addr_t> links;
      for (int i = 0; i < 8; ++i) {
        const NpcRecord link = link_npc(rdram, i);
        links.push_back(link.address());
        EXPECT_EQ(record(i).npc(), link.address()) << where << " link " << i;
        EXPECT_EQ(link.pos().x(), 100.0f) << where;
        EXPECT_EQ(link.pos().y(), 20.0f) << where;
        EXPECT_EQ(link.pos().z(), -40.0f) << where;
        EXPECT_EQ(link.draw_offset_y(), 3) << where;
        EXPECT_EQ(link.yaw(), 75.0f) << where;
        EXPECT_EQ(record(i).velocity_x(), 0.0f) << where;
        EXPECT_EQ(record(i).velocity_y(), 0.0f) << where;
        EXPECT_EQ(record(i).velocity_z(), 0.0f) << where;
      }
      EXPECT_EQ(sys.shadows_off, links) << where;
    });
  });
}

// Without an owner, or when the heap has no block, the creation touches nothing.
TEST_F(DevodEzavoChain, CreateWithoutAnOwnerOrABlockTouchesNothing) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&CreateDevodEzavoChain>(chain_rows(kCreateDevodEzavoChainCopies), [&](const auto& row,
                                                                                         const std::string& where) {
      for (const bool has_owner : {false, true}) {
        sys = System{};
        sys.owner = has_owner;
        sys.heap = false;
        const auto before = snapshot();
        EXPECT_EQ(call_it<&CreateDevodEzavoChain>(row), kScriptDoneGoOn) << where;
        EXPECT_EQ(snapshot(), before) << where << " owner " << has_owner;
        EXPECT_TRUE(sys.blueprints.empty()) << where;
        EXPECT_EQ(sys.allocations.size(), has_owner ? 1u : 0u) << where;
      }
    });
  });
}

// Forty frames of the owner walking, hopping onto a ledge and back, with the ground under
// the chain and a stretch in which the owner is not drawn, against the host model.
TEST_F(DevodEzavoChain, UpdateFollowsTheRopeModel) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&UpdateDevodEzavoChain>(chain_rows(kUpdateDevodEzavoChainCopies), [&](const auto& row,
                                                                                         const std::string& where) {
      owner.pos().x() = 100.0f, owner.pos().y() = 20.0f, owner.pos().z() = -40.0f;
      owner.flags() = 0x00010045;
      lay_out_chain();
      enemy.vars(0) = -12;  // the chain's ground height
      Model model;
      for (ModelLink& l : model.links)
        l = {100.0f, 20.0f, -40.0f, 0.0f, 0.0f, 0.0f};
      for (int frame = 0; frame < 40; ++frame) {
        const std::string at = where + " frame " + std::to_string(frame);
        owner.pos().x() = owner.pos().x() + 3.5f;
        owner.pos().z() = owner.pos().z() + (frame < 20 ? 1.25f : -2.0f);
        owner.pos().y() = frame >= 10 && frame < 16 ? 45.0f : 20.0f;
        const bool collapsed = frame >= 24 && frame < 28;
        owner.flags() = collapsed ? 0x00010047u : 0x00010045u;
        EXPECT_EQ(call_it<&UpdateDevodEzavoChain>(row), kScriptBlocked) << at;
        EXPECT_EQ(heading_seen, 70.0f) << at;  // behind the drawn heading of 250
        model.step(owner.pos().x(), owner.pos().y(), owner.pos().z(), 64.0f, 32.0f, collapsed, -12.0f);
        for (int i = 0; i < 8; ++i) {
          const NpcRecord link = link_npc(rdram, i);
          const ModelLink& m = model.links[static_cast<size_t>(i)];
          ASSERT_EQ(link.pos().x(), m.x) << at << " link " << i;
          ASSERT_EQ(link.pos().y(), m.y) << at << " link " << i;
          ASSERT_EQ(link.pos().z(), m.z) << at << " link " << i;
          ASSERT_EQ(record(i).velocity_x(), m.vx) << at << " link " << i;
          ASSERT_EQ(record(i).velocity_y(), m.vy) << at << " link " << i;
          ASSERT_EQ(record(i).velocity_z(), m.vz) << at << " link " << i;
          EXPECT_GE(link.pos().y(), collapsed ? -1000.0f : -12.0f) << at;  // never below the ground
          if (!collapsed) {
            EXPECT_EQ(link.flags(), 0x00010045u) << at;
          }
        }
      }
    });
  });
}

// The first update after the creation: the anchor 12.8 up and 9.6 back, 16 from the links,
// pulls the first link taut to 10 from it; the others stay slack and only fall.
TEST_F(DevodEzavoChain, TheFirstUpdatePullsTheFirstLinkTaut) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&UpdateDevodEzavoChain>(chain_rows(kUpdateDevodEzavoChainCopies), [&](const auto& row,
                                                                                         const std::string& where) {
      lay_out_chain();
      enemy.vars(0) = -100;
      call_it<&UpdateDevodEzavoChain>(row);
      const NpcRecord first = link_npc(rdram, 0);
      // Taut: 10 from the anchor (90.4, 32.8, -40), before the fall of 1.
      EXPECT_NEAR(distance3(first.pos().x(), first.pos().y() - record(0).velocity_y(), first.pos().z(), 90.4f, 32.8f,
                            -40.0f),
                  10.0f, 1e-4f)
          << where;
      for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(link_npc(rdram, i).pos().x(), 100.0f) << where;
        EXPECT_EQ(link_npc(rdram, i).pos().y(), 19.0f) << where;  // 20 less the first frame's fall
        EXPECT_EQ(record(i).velocity_y(), -1.0f) << where;
      }
    });
  });
}

// A link exactly 10 from the anchor is taut: it keeps its place and its velocity is the
// pull's (none); slack, it would have slid on with its damped velocity.
TEST_F(DevodEzavoChain, ALinkAtExactlyTheLengthIsTaut) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&UpdateDevodEzavoChain>(chain_rows(kUpdateDevodEzavoChainCopies), [&](const auto& row,
                                                                                         const std::string& where) {
      lay_out_chain();
      enemy.vars(0) = -100;
      const float ax = 100.0f - 0.3f * 32.0f, ay = 20.0f + 0.2f * 64.0f;
      const NpcRecord first = link_npc(rdram, 0);
      first.pos().x() = ax, first.pos().y() = ay - 10.0f, first.pos().z() = -40.0f;
      ASSERT_EQ(distance3(ax, ay - 10.0f, -40.0f, ax, ay, -40.0f), 10.0f);
      record(0).velocity_x() = 2.0f, record(0).velocity_y() = 3.0f;
      call_it<&UpdateDevodEzavoChain>(row);
      EXPECT_EQ(first.pos().x(), ax) << where;
      EXPECT_EQ(record(0).velocity_x(), 0.0f) << where;
      EXPECT_EQ(record(0).velocity_y(), -1.0f) << where;
      EXPECT_EQ(first.pos().y(), ay - 11.0f) << where;
    });
  });
}

// Without an owner, without a block, or after the deletion, the update touches nothing.
TEST_F(DevodEzavoChain, DeleteRemovesTheLinksAndLaterUpdatesTouchNothing) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(chain_rows(kUpdateDevodEzavoChainCopies));
    for (size_t r = 0; r < std::size(kUpdateDevodEzavoChainCopies); ++r) {
      const auto& update = kUpdateDevodEzavoChainCopies[r];
      const auto& remove_row = kDeleteDevodEzavoChainCopies[r];
      ASSERT_EQ(update.section, remove_row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&UpdateDevodEzavoChain>(update, sections));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&DeleteDevodEzavoChain>(remove_row, sections));
      const std::string where = "section " + std::to_string(update.section);
      // No owner, then no block.
      lay_out_chain();
      sys = System{};
      sys.owner = false;
      auto before = snapshot();
      EXPECT_EQ(call_it<&UpdateDevodEzavoChain>(update), kScriptBlocked) << where;
      EXPECT_EQ(call_it<&DeleteDevodEzavoChain>(remove_row), kScriptDoneGoOn) << where;
      EXPECT_EQ(snapshot(), before) << where;
      sys.owner = true;
      owner.trail_buffer() = 0;
      before = snapshot();
      EXPECT_EQ(call_it<&UpdateDevodEzavoChain>(update), kScriptBlocked) << where;
      EXPECT_EQ(call_it<&DeleteDevodEzavoChain>(remove_row), kScriptDoneGoOn) << where;
      EXPECT_EQ(snapshot(), before) << where;
      EXPECT_TRUE(sys.deleted.empty()) << where;
      // The deletion, then an update.
      lay_out_chain();
      EXPECT_EQ(call_it<&DeleteDevodEzavoChain>(remove_row), kScriptDoneGoOn) << where;
      std::vector<addr_t> links;
      for (int i = 0; i < 8; ++i)
        links.push_back(link_npc(rdram, i).address());
      EXPECT_EQ(sys.deleted, links) << where;
      EXPECT_EQ(owner.trail_buffer(), kBlock) << where;  // the block stays with its owner
      sys.distances = 0;
      before = snapshot();
      EXPECT_EQ(call_it<&UpdateDevodEzavoChain>(update), kScriptBlocked) << where;
      EXPECT_EQ(snapshot(), before) << where;
      EXPECT_EQ(sys.distances, 0) << where;
      // A second deletion deletes nothing again.
      EXPECT_EQ(call_it<&DeleteDevodEzavoChain>(remove_row), kScriptDoneGoOn) << where;
      EXPECT_EQ(sys.deleted.size(), 8u) << where;
    }
  });
}

}  // namespace
}  // namespace devod_ezavo_chain_test
}  // namespace game
