#pragma once

// A room of entities for the tests: the script fixture's state (heaps, script tables,
// the game status), the entity, shadow, entity-model and hook tables of the mode
// selected and emptied, an empty test cartridge, the frame's display list, entities
// and blueprints laid out by the tests, and recording stand-ins for the routines that
// the entity code reaches through the lookup.

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "boot_core/heap.h"
#include "calls/entities_models.h"
#include "entities_models/entities.h"
#include "entities_models/entity_kind_data.h"
#include "entities_models/entity_models.h"
#include "entities_models/render_hooks.h"
#include "game_data/display_list.h"
#include "game_data/shadows.h"
#include "gbi/commands.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

// One call a stand-in took: its address and argument words a0 to a3.
struct StandInCall {
  uint32_t address;
  uint32_t a0, a1, a2, a3;
  bool operator==(const StandInCall&) const = default;
};

inline std::vector<StandInCall>& stand_in_calls() {
  static std::vector<StandInCall> calls;
  return calls;
}
// What a stand-in answers in v0, by address (0 when none is set).
inline std::map<uint32_t, std::function<uint32_t(const StandInCall&)>>& stand_in_results() {
  static std::map<uint32_t, std::function<uint32_t(const StandInCall&)>> results;
  return results;
}

template <uint32_t Address>
void recording_stand_in(uint8_t*, recomp_context* ctx) {
  const StandInCall call{Address, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                         static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)};
  stand_in_calls().push_back(call);
  const auto result = stand_in_results().find(Address);
  ctx->r2 = result == stand_in_results().end() ? 0 : static_cast<int32_t>(result->second(call));
}

template <const auto& Addresses>
void stand_in_at() {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(Addresses[I], &recording_stand_in<Addresses[I]>), ...);
  }
  (std::make_index_sequence<std::size(Addresses)>{});
}

// The calls a stand-in at `address` took, in order.
inline std::vector<StandInCall> calls_to(uint32_t address) {
  std::vector<StandInCall> out;
  for (const StandInCall& c : stand_in_calls())
    if (c.address == address)
      out.push_back(c);
  return out;
}

// The entity routines built beside this code, all recorded.
inline constexpr uint32_t kEntityCompanions[] = {
    call::entity_collect_contacts.address,
    call::entity_build_transform.address,
    call::entity_calc_unrotate_radius.address,
    call::entity_shadow_follow.address,
    call::entity_destroy.address,
    call::step_entity_commandlist.address,
    call::shadows_step_all.address,
    call::entity_data_release.address,
    call::entity_data_reload_all.address,
    call::entity_split_data_relocate.address,
    call::entity_model_tick.address,
    call::entity_model_queue_draw.address,
    call::shadow_gfx_setup.address,
    call::entity_type_of.address,
};

class EntityTest : public ScriptTest {
 public:
  static constexpr guest::addr_t kBlueprints = 0x80610000;  // 0x40 bytes apart
  static constexpr guest::addr_t kList = 0x80620000, kPool = 0x80630000;

 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    stand_in_calls().clear();
    stand_in_results().clear();
    stand_in_at<kEntityCompanions>();
    install_test_cartridge(rdram);
    select_mode(false);
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
  }

  // Selects the field's or the battle's tables and empties them.
  void select_mode(bool battle) {
    status.in_battle() = battle ? 1 : 0;
    entities_init(rdram, 0);
    for (int32_t i = 0; i < kFieldKindDataKinds; ++i)
      data::field_kind_blueprints(rdram, i) = 0;
    for (int32_t i = 0; i < kBattleKindDataKinds; ++i)
      data::battle_kind_blueprints(rdram, i) = 0;
    entity_models_init(rdram);
    render_hook_list_init(rdram);
  }

  EntityKindDescriptor blueprint(int index, uint8_t type, uint16_t flags = 0) {
    const EntityKindDescriptor b(rdram, kBlueprints + 0x40u * static_cast<guest::addr_t>(index));
    for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, b.address() + i, 0);
    b.flags() = flags;
    b.type() = type;
    return b;
  }

  // An entity record of the kind in a slot of the current table, as creation leaves
  // it: no model, no shadow, scale 1.
  Entity place_entity(int32_t slot, EntityKindDescriptor kind, float x = 0, float y = 0, float z = 0) {
    const Entity e(rdram, game_alloc(rdram, Entity::kSize));
    for (uint32_t i = 0; i < Entity::kSize; i += 4)
      guest::store<uint32_t>(rdram, e.address() + i, 0);
    e.flags() = 0x80000000;
    e.slot() = static_cast<uint8_t>(slot);
    e.model_id() = -1;
    e.shadow_index() = -1;
    e.blueprint_ptr() = kind.address();
    e.pos().set(x, y, z);
    e.field<float>(0x54) = 1.0f;
    e.field<float>(0x58) = 1.0f;
    e.field<float>(0x5C) = 1.0f;
    guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 4u * static_cast<uint32_t>(slot), e.address());
    return e;
  }

  // The commands appended since the head was at `from`.
  std::vector<gbi::Command> commands_since(guest::addr_t from = kList) {
    std::vector<gbi::Command> out;
    for (guest::addr_t at = from; at < data::display_list_head(rdram); at += 8)
      out.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return out;
  }
};

}  // namespace game::testing
