#pragma once

// The fixture of the command tests: the battle fixture with one command overlay loaded
// through the overlays' loader (a cartridge copy that registers the sections it covers,
// as the runtime's does), a small model of the HUD elements the commands own, recording
// stand-ins at the sounds, the popup and the meter, and frames driven as the battle loop
// drives them: the button words and their history written, then the command's update
// and draw through the core.

#include <functional>
#include <map>
#include <vector>

#include "action_commands/command_frame.h"
#include "audio_engine/sound_manager.h"
#include "battle_actor_fixture.h"
#include "calls/action_commands.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/audio_engine.h"
#include "data/battle_actors.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {

// The commands' overlays as the cartridge holds them: id, cartridge start, size.
struct CommandOverlay {
  int32_t id;
  uint32_t rom, size;
};
inline constexpr CommandOverlay kJumpOverlay{1, 0x4219F0, 0x610}, kHammerOverlay{2, 0x422000, 0xAD0},
    kBodySlamOverlay{12, 0x4282E0, 0x790}, kDizzyShellOverlay{8, 0x426170, 0x860},
    kFireShellOverlay{9, 0x4269D0, 0x9E0}, kUnusedMashAOverlay{10, 0x4273B0, 0x6C0}, kBombOverlay{11, 0x427A70, 0x870},
    kMegaShockOverlay{17, 0x42DA10, 0x990}, kHurricaneOverlay{20, 0x42F6E0, 0x940},
    kAirLiftOverlay{13, 0x428A70, 0x8B0}, kPowerShockOverlay{16, 0x42CF10, 0xB00};
inline constexpr addr_t kCommandAddress = 0x802A9000;

// One HUD element as the model keeps it.
struct ModelElement {
  addr_t script;
  uint32_t flags;
  int32_t x, y, key, opacity;
  bool live;
  std::vector<addr_t> scripts;  // every script it was given after its creation, in order
};
struct ModelHud {
  std::map<int32_t, ModelElement> elements;
  int32_t next_id = 30;
  std::vector<std::pair<int32_t, bool>> drawn;  // id, and whether it was visible
};
inline ModelHud& model_hud() {
  static ModelHud hud;
  return hud;
}
inline ModelElement& model_element(int32_t id) { return model_hud().elements.at(id); }

inline void model_alloc(uint8_t*, recomp_context* ctx) {
  const int32_t id = model_hud().next_id++;
  model_hud().elements[id] = {static_cast<addr_t>(ctx->r4), 0, 0, 0, 0, 0, true, {}};
  ctx->r2 = static_cast<uint64_t>(id);
}
inline void model_add_flags(uint8_t*, recomp_context* ctx) {
  model_element(static_cast<int32_t>(ctx->r4)).flags |= static_cast<uint32_t>(ctx->r5);
}
inline void model_remove_flags(uint8_t*, recomp_context* ctx) {
  model_element(static_cast<int32_t>(ctx->r4)).flags &= ~static_cast<uint32_t>(ctx->r5);
}
inline void model_set_pos(uint8_t*, recomp_context* ctx) {
  ModelElement& e = model_element(static_cast<int32_t>(ctx->r4));
  e.x = static_cast<int32_t>(ctx->r5);
  e.y = static_cast<int32_t>(ctx->r6);
}
inline void model_get_pos(uint8_t* rdram, recomp_context* ctx) {
  const ModelElement& e = model_element(static_cast<int32_t>(ctx->r4));
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r5), e.x);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r6), e.y);
}
inline void model_set_key(uint8_t*, recomp_context* ctx) {
  model_element(static_cast<int32_t>(ctx->r4)).key = static_cast<int32_t>(ctx->r5);
}
inline void model_set_opacity(uint8_t*, recomp_context* ctx) {
  model_element(static_cast<int32_t>(ctx->r4)).opacity = static_cast<int32_t>(ctx->r5);
}
inline void model_change_script(uint8_t*, recomp_context* ctx) {
  ModelElement& e = model_element(static_cast<int32_t>(ctx->r4));
  e.script = static_cast<addr_t>(ctx->r5);
  e.scripts.push_back(e.script);
}
inline void model_draw(uint8_t*, recomp_context* ctx) {
  const int32_t id = static_cast<int32_t>(ctx->r4);
  model_hud().drawn.emplace_back(id, (model_element(id).flags & kCommandElementHidden) == 0);
}
inline void model_destroy(uint8_t*, recomp_context* ctx) { model_element(static_cast<int32_t>(ctx->r4)).live = false; }

// The runtime's cartridge copy: the sections the copied range covers replace whatever
// the range held before.
inline void copy_with_overlays(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::load_rom_range.address);
  const uint32_t start = static_cast<uint32_t>(ctx->r4), end = static_cast<uint32_t>(ctx->r5);
  const int32_t destination = static_cast<int32_t>(ctx->r6);
  recomp::overlays::unload_overlays_overlapping(destination, end - start);
  recomp::overlays::load_overlays(start, destination, end - start);
  ctx->r2 = end - start;
}

class CommandTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    model_hud() = ModelHud{};
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kCommandAddress), 0x2200);
    clear(action_command_state.address, ActionCommandState::kSize);
    clear(player_stats.address, PlayerStatsRecord::kSize);
    stand_in(call::hud_element_alloc.address, model_alloc);
    stand_in(call::hud_element_add_flags.address, model_add_flags);
    stand_in(call::hud_element_remove_flags.address, model_remove_flags);
    stand_in(call::hud_element_set_screen_pos.address, model_set_pos);
    stand_in(call::hud_element_get_screen_pos.address, model_get_pos);
    stand_in(call::hud_element_set_byte_44.address, model_set_key);
    stand_in(call::hud_element_set_opacity.address, model_set_opacity);
    stand_in(call::hud_element_change_script.address, model_change_script);
    stand_in(call::hud_element_draw.address, model_draw);
    stand_in(call::hud_element_destroy.address, model_destroy);
    stand_in(call::load_rom_range.address, copy_with_overlays);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(call::sound_start_ex.address, record_only<call::sound_start_ex.address>);
    stand_in(call::sound_halt.address, record_only<call::sound_halt.address>);
    stand_in(call::btl_message_popup_set_time.address, record_only<call::btl_message_popup_set_time.address>);
    stand_in(call::btl_close_action_hint_popup.address, record_only<call::btl_close_action_hint_popup.address>);
    stand_in(call::draw_meter_standard.address, record_only<call::draw_meter_standard.address>);
    stand_in(call::draw_meter_blinking.address, record_only<call::draw_meter_blinking.address>);
    stand_in(call::draw_meter_eased_by.address, record_only<call::draw_meter_eased_by.address>);
    stand_in(call::draw_meter_blinking_eased_by.address, record_only<call::draw_meter_blinking_eased_by.address>);
    for (const CommandOverlay& o :
         {kJumpOverlay, kHammerOverlay, kBodySlamOverlay, kDizzyShellOverlay, kFireShellOverlay, kUnusedMashAOverlay,
          kBombOverlay, kMegaShockOverlay, kHurricaneOverlay, kAirLiftOverlay, kPowerShockOverlay}) {
      const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(o.id);
      row.rom_start() = o.rom;
      row.rom_end() = o.rom + o.size;
      row.load_address() = kCommandAddress;
    }
    battle().action_command_mode() = 1;
    // The meter commands' looping sound, playing in the battle bank.
    clear(data::kSoundLoopsBattle, kSoundLoopSlots * SoundLoopSlot::kSize);
    data::sound_loop_bank(rdram) = data::kSoundLoopsBattle;
    data::sound_looping_ids(rdram, kCommandMeterSound & 0xFFFF) = kMeterLoop;
    meter_loop().state() = SoundLoopSlot::kActive;
    meter_loop().sound_id() = kMeterLoop;
  }
  static constexpr uint32_t kMeterLoop = 0x2A1;
  SoundLoopSlot meter_loop() { return SoundLoopSlot(rdram, data::kSoundLoopsBattle).at(3); }

  // Runs one script to its end: `body` writes its commands.
  void run(const std::function<void(testing::Bytecode&)>& body) {
    testing::Bytecode code(rdram, alloc(0x100));
    body(code);
    code.op(testing::op::FINISH).end();
    start(code);
    frames(1);
  }
  template <typename... Args>
  void run_native(addr_t native, Args... args) {
    run([&](testing::Bytecode& code) { code.op(testing::op::CALL_NATIVE, testing::ADDR(native), args...); });
  }

  void load_command(const CommandOverlay& overlay) {
    run_native(call::load_action_command_overlay.address, overlay.id);
  }

  // The command's eight values by difficulty, at its table.
  void write_table(addr_t table, std::initializer_list<int32_t> values) {
    uint32_t i = 0;
    for (const int32_t v : values)
      guest::store<int32_t>(rdram, table + 4 * i++, v);
  }

  // One battle frame: the input words and their history, then the command's update and draw.
  void frame(uint32_t held, uint32_t pressed = 0) {
    const BattleRecord b = battle();
    b.buttons_held() = held;
    b.buttons_pressed() = pressed;
    const int32_t i = b.button_history_index();
    b.held_history(i) = held;
    b.button_history(i) = pressed;
    b.button_history_index() = static_cast<int8_t>((i + 1) % BattleRecord::kButtonHistory);
    call::action_command_update(rdram);
    call::action_command_draw(rdram);
  }

  ActionCommandState state() { return action_command_state(rdram); }
  int32_t element(int32_t k) { return state().hud_element_ids(k); }
  ModelElement& hud(int32_t k) { return model_element(element(k)); }
  int8_t rating() { return battle().action_rating(); }
  int8_t level() { return battle().action_level(); }
  int16_t successes() { return player_stats(rdram).stat_counters(kActionCommandSuccesses); }
};

}  // namespace game::battle_testing
