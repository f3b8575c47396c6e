#pragma once

// Entities in a test: the entity, shadow and entity-model tables set up as a room's
// set-up leaves them, blueprints and command lists written by the test, and recording
// stand-ins at the services the entity code reaches through the lookup (the kind code
// and data loaders, the entity shadow, the model command lists, sounds, the image
// effect), each recording its address and its four argument words. A stand-in stays
// for the whole process: a test that stands in for a function this program links puts
// the function back when it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/fatal_halt.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "entities_models/entities.h"
#include "entities_models/entity_models.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/render_queue.h"
#include "game_data/shadows.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game::entity_testing {

using guest::addr_t;

struct Call {
  addr_t address;
  uint32_t a0, a1, a2, a3;
  bool operator==(const Call&) const = default;
};

inline std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}
// The calls of functions of one argument, each with its argument: the argument registers
// after a0 hold whatever the calls before it left there, as on the console.
inline std::vector<Call> one_argument_calls() {
  std::vector<Call> out;
  for (const Call& c : calls())
    out.push_back({c.address, c.a0, 0, 0, 0});
  return out;
}
inline std::vector<addr_t> called_addresses() {
  std::vector<addr_t> out;
  for (const Call& c : calls())
    out.push_back(c.address);
  return out;
}

// Records the call and returns `Result`.
template <addr_t Address, int32_t Result = 0>
void record(uint8_t*, recomp_context* ctx) {
  calls().push_back({Address, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                     static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)});
  ctx->r2 = Result;
}
template <const auto& Callee, int32_t Result = 0>
void stand_in() {
  recomp::overlays::replace_function(Callee.address, &record<Callee.address, Result>);
}

// Guest functions of the test's own: callbacks named by blueprints and command lists.
inline constexpr addr_t kTestFunctions = 0x80480000;
constexpr addr_t test_function(int i) { return kTestFunctions + 0x10 * static_cast<addr_t>(i); }
template <size_t... I>
void install_test_functions(std::index_sequence<I...>) {
  (recomp::overlays::replace_function(test_function(I), &record<test_function(I)>), ...);
}

inline constexpr addr_t kBlueprints = 0x80420000, kLists = 0x80430000;

struct BlueprintFields {
  uint16_t flags = 0;
  uint16_t data_size = 0;
  uint32_t model_commands = 0;
  uint32_t init = 0;
  uint32_t commands = 0;
  uint32_t contact_handler = 0;
  uint32_t data_start = 0, data_end = 0;
  uint8_t type = 0, size_x = 0, height = 0, size_z = 0;
};

inline EntityKindDescriptor write_blueprint(guest::Rdram rdram, addr_t at, const BlueprintFields& f) {
  const EntityKindDescriptor b(rdram, at);
  b.flags() = f.flags;
  b.data_size() = f.data_size;
  b.model_commands() = f.model_commands;
  b.split_parts() = 0;
  b.init() = f.init;
  b.commands() = f.commands;
  b.contact_handler() = f.contact_handler;
  b.data_start() = f.data_start;
  b.data_end() = f.data_end;
  b.type() = f.type;
  b.box_size_x() = f.size_x;
  b.box_height() = f.height;
  b.box_size_z() = f.size_z;
  return b;
}

inline void write_words(guest::Rdram rdram, addr_t at, const std::vector<uint32_t>& words) {
  for (size_t i = 0; i < words.size(); ++i)
    guest::store<uint32_t>(rdram, at + 4 * static_cast<addr_t>(i), words[i]);
}

// The call, made on a thread of a child process, parks for good after printing one line
// that holds `text`.
inline void expect_stops_with(recomp_context& ctx, const std::function<void()>& call, const std::string& text) {
  const platform::testing::ChildResult child = test_data::run_until_parked(ctx, call);
  EXPECT_EQ(child.exit_code, 0) << "the call came back";
  EXPECT_NE(child.err.find(text), std::string::npos) << child.err;
  EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
}

class EntityTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    test_data::install_trigonometry_tables(rdram);
    calls().clear();
    install_test_functions(std::make_index_sequence<8>{});
    stand_in<call::entity_variant_overlay_load>();
    stand_in<call::entity_load_kind_data>();
    stand_in<call::load_split_entity_data>();
    stand_in<call::entity_create_shadow>();
    stand_in<call::step_entity_model_commandlist>();
    stand_in<call::sound_start>();
    stand_in<call::imgfx_render_image>();
    stand_in<call::render_noop>();
    entities_init(rdram, 0);
    entity_models_init(rdram);
  }

  // Creates an entity through the lookup, as kind code does.
  int32_t create(EntityKindDescriptor blueprint, int32_t x = 0, int32_t y = 0, int32_t z = 0, int32_t ry = 0) {
    return call::create_entity(rdram, blueprint, x, y, z, ry, 0x80000000u);
  }

  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::entity_testing
