// The animation interpreter against a small model of the command semantics written
// here: seeded random tracks for two components (the second attached to the first),
// stepped through an NPC instance with varying timescales, compared update by update.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "sprite_fixture.h"

namespace game {
namespace sprite_animation_model_test {
namespace {

using testing::SpriteTest;

// Indexed by raster number, so the order has to match the place_raster calls in the test. The 0 of
// raster 2 is what lets the override through: model_finish turns it into kOverride.
constexpr int32_t kDefaults[] = {1, 2, 0, 3};  // the rasters' default palettes
constexpr int32_t kOverride = 6;
constexpr int kCap = 0x1000;  // commands an update runs before it takes the track as a cycle

// State that lasts from one update to the next; poses set within an update stay in model_step's
// locals until it ends. Time 0 makes the first update run commands at once, and loop 0 means no
// loop is under way.
struct ModelComponent {
  bool active = true;
  uint32_t properties = 0;
  size_t at = 0;  // halfword index
  float time = 0.0f;
  int32_t loop = 0;
  int32_t raster = -1, palette = -1;
  std::array<float, 3> offset{}, position{};
  std::array<int32_t, 3> rotation{};
  std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
};

// For 0xFF6, n is 4086, which is at least 0x800, so the result is 4086 - 4096 = -10.
int32_t sext12(uint16_t c) {
  const int32_t n = c & 0xFFF;
  return n >= 0x800 ? n - 0x1000 : n;
}

// One update of one component over its command halfwords.
void model_step(ModelComponent& k, const std::vector<uint16_t>& cmd, float step, int32_t& signal) {
  // Poses are gathered here and written after the loop, because the wait that ends an update
  // clears offset, rotation and scale. Written straight to k, a position set just before its wait
  // would be lost.
  bool pos_set = false, rot_set = false, scale_set = false;
  std::array<float, 3> pos{}, scale{1.0f, 1.0f, 1.0f};
  std::array<int32_t, 3> rot{};
  long last_goto = -1;
  k.time = k.time - step;
  if (k.time > 0.0f)
    return;
  int ran = 0;
  while (k.time <= 0.0f) {
    // The loop is left with time still at or below zero, so the next update starts on the first
    // command. A track whose last wait has just run out therefore spends one update here without
    // running a command, its pose unchanged.
    if (k.at >= cmd.size()) {
      k.at = 0;
      break;
    }
    // Exactly 4096 commands run before the restart. The 1.0 left is used up by even the smallest
    // step the test takes, 0.5 * 2, so the next update runs again from the start.
    if (ran++ == kCap) {
      k.at = 0;
      k.time = 1.0f;
      break;
    }
    const uint16_t c = cmd[k.at];
    const uint16_t n = c & 0xFFF;
    switch (c >> 12) {
      case 0:
        // Replaces the remainder instead of adding to it: with 2 left and a step of 2.5, the -0.5
        // is dropped and a wait of 2 leaves 2, not 1.5. The new time is at least 1, so a wait ends
        // the loop.
        k.time = n == 0 ? 4095.0f : static_cast<float>(n);
        k.offset = {};
        k.rotation = {};
        k.scale = {1.0f, 1.0f, 1.0f};
        k.at += 1;
        break;
      case 1:
        k.raster = n == 0xFFF ? -1 : n;
        // Cleared so that model_finish picks the new raster's default, unless a later command of
        // the update names a palette.
        k.palette = -1;
        k.at += 1;
        break;
      case 2: {
        const long target = sext12(c);
        // Just the latest target of this update is remembered. {0x2001, 0x2001} jumps to 1, meets
        // the same target there and restarts, while gotos that alternate between two targets go on
        // until kCap.
        if (target == last_goto) {
          k.at = 0;
          k.time = 1.0f;
        } else {
          last_goto = target;
          k.at = static_cast<size_t>(target);
        }
        break;
      }
      case 3:
        if ((c & 0xF) <= 1) {
          for (int i = 0; i < 3; ++i)
            pos[i] = static_cast<float>(static_cast<int16_t>(cmd[k.at + 1 + i]));
          pos_set = true;
          k.at += 4;
        } else {
          k.at += 1;
        }
        break;
      case 4:
        // The first angle sits in the command's own low 12 bits, the other two are full signed
        // halfwords.
        rot = {sext12(c), static_cast<int16_t>(cmd[k.at + 1]), static_cast<int16_t>(cmd[k.at + 2])};
        rot_set = true;
        k.at += 3;
        break;
      case 5:
        // Set even for a low digit above 3, which has no operand: the axes that no other command
        // of this update scaled then go back to 1.
        scale_set = true;
        if ((c & 0xF) > 3) {
          k.at += 1;
        } else {
          const float v = static_cast<float>(cmd[k.at + 1]) / 100.0f;
          for (int i = 0; i < 3; ++i)
            if ((c & 0xF) == 0 || (c & 0xF) == static_cast<uint16_t>(i + 1))
              scale[i] = v;
          k.at += 2;
        }
        break;
      case 6:
        k.palette = n == 0xFFF ? -1 : n;
        k.at += 1;
        break;
      case 7:
        // A count of 2 jumps back twice: the first arrival loads 2 and jumps, the second leaves 1
        // and jumps, the third leaves 0 and falls through past the operand. A count of 0 keeps the
        // counter at 0, so each arrival looks like the first and the loop is not left.
        if (k.loop == 0) {
          k.loop = cmd[k.at + 1];
          k.at = static_cast<size_t>(sext12(c));
        } else if (--k.loop != 0) {
          k.at = static_cast<size_t>(sext12(c));
        } else {
          k.at += 2;
        }
        break;
      case 8:
        if ((c & 0xF00) == 0x100) {
          k.properties = (k.properties & 0xFFFF0000u) | c;
        } else if ((c & 0xF00) == 0x200) {
          // The caller passes one signal for both components, so the last signal command run in an
          // update wins; the component keeps its own copy in bits 16 to 23.
          signal = c & 0xFF;
          k.properties = (k.properties & 0xFF00FFFFu) | static_cast<uint32_t>(c & 0xFF) << 16;
        }
        k.at += 1;
        break;
      default:
        k.at = 0;
        k.time = 1.0f;
        break;
    }
  }
  if (pos_set)
    k.offset = pos;
  if (rot_set)
    k.rotation = rot;
  if (scale_set)
    k.scale = scale;
}

// Rebuilds position from offset on each call, so the parent's share does not pile up in updates
// where the component is merely waiting. The parent has to be finished first, since its position
// is read here.
void model_finish(ModelComponent& k, const ModelComponent* parent) {
  k.position = k.offset;
  if ((k.properties & 0xF00) == 0x100 && parent != nullptr)
    for (int i = 0; i < 3; ++i)
      k.position[i] += parent->position[i];
  if (k.raster != -1 && k.palette == -1) {
    k.palette = kDefaults[k.raster];
    if (kDefaults[k.raster] == 0)
      k.palette = kOverride;
  }
}

// A random track of `length` commands; jumps go backwards to a command's start.
std::vector<uint16_t> random_track(std::mt19937& rng, int length, bool attached) {
  std::vector<uint16_t> out;
  std::vector<size_t> starts;
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  if (attached) {
    starts.push_back(out.size());
    out.push_back(0x8100);
  }
  for (int i = 0; i < length; ++i) {
    starts.push_back(out.size());
    // The current command's start is already in the list, so a jump may name itself. Tracks stay
    // far below 0x800 halfwords, so sext12 gives each target back unchanged.
    const auto back = [&] {
      return static_cast<uint16_t>(starts[static_cast<size_t>(pick(static_cast<int>(starts.size())))]);
    };
    switch (pick(12)) {
      case 0:
      case 1:
        out.push_back(static_cast<uint16_t>(pick(7)));
        break;  // wait 0..6
      case 2:
        out.push_back(static_cast<uint16_t>(0x1000 | (pick(5) == 4 ? 0xFFF : pick(4))));
        break;
      case 3:
        out.push_back(static_cast<uint16_t>(0x2000 | back()));
        break;
      case 4:
        out.insert(out.end(), {static_cast<uint16_t>(0x3000 | pick(3)), static_cast<uint16_t>(pick(200) - 100),
                               static_cast<uint16_t>(pick(200) - 100), static_cast<uint16_t>(pick(50))});
        // Low digit 2 takes no operands, so the three just added are dropped to keep the next
        // command where the interpreter will look for it.
        if ((out[out.size() - 4] & 0xF) > 1)
          out.resize(out.size() - 3);
        break;
      case 5:
        out.insert(out.end(), {static_cast<uint16_t>(0x4000 | ((pick(720) - 360) & 0xFFF)),
                               static_cast<uint16_t>(pick(720) - 360), static_cast<uint16_t>(pick(90))});
        break;
      case 6: {
        const int sub = pick(5);
        out.push_back(static_cast<uint16_t>(0x5000 | sub));
        if (sub <= 3)
          out.push_back(static_cast<uint16_t>(pick(300)));
        break;
      }
      case 7:
        out.push_back(static_cast<uint16_t>(0x6000 | (pick(4) == 3 ? 0xFFF : pick(5))));
        break;
      case 8:
        out.insert(out.end(), {static_cast<uint16_t>(0x7000 | back()), static_cast<uint16_t>(pick(3))});
        break;
      case 9:
        out.push_back(static_cast<uint16_t>(0x8200 | pick(256)));
        break;
      case 10:
        out.push_back(static_cast<uint16_t>(pick(20) == 0 ? 0x9000 + pick(0x7000) : 0x8300));
        break;
      default:
        out.push_back(static_cast<uint16_t>(1 + pick(3)));
        break;
    }
  }
  return out;
}

class SpriteAnimationModelTest : public SpriteTest {};

TEST_F(SpriteAnimationModelTest, RandomTracksMatchTheModel) {
  std::mt19937 rng(20261220);
  // Doubled, these give steps of 1, 2, 2.5 and 6, all exact in binary, so the remaining times can
  // be compared with ASSERT_EQ.
  const float timescales[] = {0.5f, 1.0f, 1.25f, 3.0f};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // Each round starts its layout over, and sprite id 0 frees the instance slots, so that the new
    // instance lands in slot 0 as asserted below.
    cursor = kData;
    for (int32_t i = 0; i < kNpcSpriteInstances; ++i)
      npc_sprite_instances(rdram, i).sprite_id() = 0;
    const std::vector<uint16_t> tracks[2] = {random_track(rng, 4 + static_cast<int>(rng() % 8), false),
                                             random_track(rng, 4 + static_cast<int>(rng() % 8), true)};
    const auto place_list = [&](const std::vector<uint16_t>& commands) {
      const guest::addr_t list = place(2 * static_cast<uint32_t>(commands.size()));
      for (size_t i = 0; i < commands.size(); ++i)
        guest::store<uint16_t>(rdram, list + 2 * static_cast<uint32_t>(i), commands[i]);
      const SpriteAnimTrack t(rdram, place(SpriteAnimTrack::kSize));
      t.commands() = list;
      // The track's length is in bytes, the model's index in halfwords.
      t.length() = static_cast<int16_t>(2 * commands.size());
      return t.address();
    };
    const guest::addr_t animation = place_words({place_list(tracks[0]), place_list(tracks[1]), kSpriteListEnd});
    const SpriteData data = place_sprite({place_raster(8, 8, static_cast<int8_t>(kDefaults[0])), place_raster(8, 8, 2),
                                          place_raster(8, 8, 0), place_raster(8, 8, 3)},
                                         {0x80610000}, {animation}, 2);
    data::npc_sprite_table(rdram, 20) = data.address();
    data::npc_sprite_counts(rdram, 20) = 1;
    const int32_t instance = npc_sprite_instantiate(rdram, 20u << 16, 0);
    ASSERT_EQ(instance, 0);
    const guest::addr_t list = npc_sprite_instances(rdram, 0).components();
    std::array<ModelComponent, 2> model{};
    // Declared outside the update loop because a signal stays until another command replaces it.
    int32_t signal = 0;
    for (int update = 0; update < 40; ++update) {
      SCOPED_TRACE(update);
      const float timescale = timescales[rng() % 4];
      const int32_t got = npc_sprite_animate(rdram, 0, kOverride << 8, timescale);
      const float step = timescale * 2.0f;
      // Component 0 goes first, which decides whose signal survives when both send one in the same
      // update.
      for (int c = 0; c < 2; ++c)
        model_step(model[static_cast<size_t>(c)], tracks[c], step, signal);
      model_finish(model[0], nullptr);
      model_finish(model[1], &model[0]);
      ASSERT_EQ(got, signal);
      for (uint32_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const SpriteAnimComponent k(rdram, guest::load<uint32_t>(rdram, list + 4 * c));
        const ModelComponent& m = model[c];
        const guest::addr_t start = SpriteAnimTrack(rdram, guest::load<uint32_t>(rdram, animation + 4 * c)).commands();
        ASSERT_EQ(k.read_position(), start + 2 * m.at);
        ASSERT_EQ(k.time_left(), m.time);
        ASSERT_EQ(k.loop_counter(), m.loop);
        ASSERT_EQ(k.raster(), m.raster);
        ASSERT_EQ(k.palette(), m.palette);
        ASSERT_EQ(k.properties(), m.properties);
        for (int i = 0; i < 3; ++i) {
          ASSERT_EQ(k.offset(i), m.offset[i]) << i;
          ASSERT_EQ(k.position(i), m.position[i]) << i;
          ASSERT_EQ(k.rotation(i), m.rotation[i]) << i;
          ASSERT_EQ(k.scale(i), m.scale[i]) << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sprite_animation_model_test
}  // namespace game
