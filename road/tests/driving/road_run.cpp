#include "road_run.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <thread>
#include <utility>

#include "boot_core/boot.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/vyre_context.h"
#include "guest/section.h"
#include "recomp/overlays.h"
#include "recomp/runtime.h"
#include "road/road_cartridge.h"
#include "road/road_pipelines.h"
#include "road_where.h"
#include "runtime_fixture.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/hle/microcode_registry.h"
#include "zuvududezi/video_interface.h"

namespace game::road_test {

namespace {

using guest::addr_t;
using guest::testing::road::kModes;
using guest::testing::road::ModeRow;

RoadRun* g_current = nullptr;

// Every state function goes through the run: the init, step and draw of each row of the
// game-mode table, in that order.
constexpr size_t kStateFunctions = 3 * std::size(kModes);
addr_t state_function(size_t index) {
  const ModeRow& m = kModes[index / 3];
  return index % 3 == 0 ? m.init : index % 3 == 1 ? m.step : m.draw;
}
recomp_func_t* state_originals[kStateFunctions];
template <size_t I>
void entered(uint8_t* rdram, recomp_context* ctx) {
  RoadRun::current().state_function_entered(I, rdram, ctx);
}

void on_init(uint8_t* rdram, recomp_context* ctx) {
  if (RoadRun::current().save_states)
    frontend::install_save_state_hook(rdram, ctx);
  // The replacements hold for the sections loaded later.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((state_originals[I] = get_function(static_cast<int32_t>(state_function(I)))), ...);
    (recomp::overlays::replace_function(state_function(I), &entered<I>), ...);
  }
  (std::make_index_sequence<kStateFunctions>{});
}

// The frame's updates that run beside the state's step: the game's scripts and the
// action command's update (a render hook's). Their code comes in after the game starts
// (copied in at start-up, and with the battle code): each is taken from the section table
// and replaced there, in its section's row alone (another section's code at the same
// address keeps its own), before the game runs.
constexpr std::pair<addr_t, size_t> kFrameUpdates[] = {
    {call::update_scripts_frame.address, call::update_scripts_frame.section},
    {call::action_command_update.address, call::action_command_update.section}};
recomp_func_t* frame_update_originals[std::size(kFrameUpdates)] = {};
template <size_t I>
void frame_update(uint8_t* rdram, recomp_context* ctx) {
  if (!RoadRun::current().frame_updates_wait())
    frame_update_originals[I](rdram, ctx);
}

bool hold_frame_updates(const guest::SectionTable& table) {
  const auto replacement = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<recomp_func_t*, sizeof...(I)>{&frame_update<I>...};
  }
  (std::make_index_sequence<std::size(kFrameUpdates)>{});
  for (size_t i = 0; i < std::size(kFrameUpdates); ++i) {
    const auto [address, section] = kFrameUpdates[i];
    for (size_t e = 0; e < table.sections.size() && frame_update_originals[i] == nullptr; ++e) {
      const SectionTableEntry& entry = table.sections[e];
      for (size_t f = 0; table.numbers[e] == section && f < entry.function_count; ++f) {
        const uint32_t offset = entry.functions[f].offset;
        if (entry.guest_address + offset != address)
          continue;
        frame_update_originals[i] = entry.functions[f].function;
        if (!recomp::overlays::replace_section_function(recomp::overlays::section_position(section), offset,
                                                        replacement[i])) {
          ADD_FAILURE() << "the section of " << std::hex << address << " takes no replacement there";
          return false;
        }
        break;
      }
    }
    if (frame_update_originals[i] == nullptr) {
      ADD_FAILURE() << "no function at " << std::hex << address << " in its section";
      return false;
    }
  }
  return true;
}

// The controller: one standard controller, the road's pad.
void poll_pads() {}
bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = RoadRun::current().rdram();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  const PadInput input = RoadRun::current().pad.read(rdram);
  buttons = input.buttons;
  x = input.x, y = input.y;
  return true;
}
void set_pad_rumble(uint32_t, bool) {}
uint64_t describe_pad(int index) { return index == 0 ? 1 : 0; }

void push_samples(const int16_t* samples, size_t count) { RoadRun::current().heard.push(samples, count); }

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle* window, bool) {
  Vyre::AppSetupOptions options;
  options.useUserDataFolder = false;
  options.useConfigurationFile = false;
  guest::testing::road::ask_for_road_pipelines(options);
  options.offscreenSwapChain = [](Vyre::RenderCommandQueue& queue, uint32_t count, Vyre::RenderPixelFormat format) {
    auto chain = std::make_unique<Vyre::VulkanOffscreenSwapChain>(static_cast<Vyre::VulkanCommandQueue*>(&queue),
                                                                  kOutputWidth, kOutputHeight, count, format);
    chain->setFrameSink([](const Vyre::OffscreenFrame& frame) {
      RoadRun& road = RoadRun::current();
      if (road.pictures.present(frame.pixels, frame.width, frame.height))
        road.tell("the first picture presented");
      road.black_pictures.presented(road.rdram(), road.pictures.count(), frame.pixels, frame.width, frame.height,
                                    [&road] { return road.where(); });
    });
    return chain;
  };
  RoadRun::current().tell("the renderer's set-up begins");
  out = std::make_unique<Vyre::VyreContext>(rdram, *window, false, options);
  RoadRun::current().tell("the renderer is set up");
  RoadRun::current().renderer_made(rdram);
}

int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {nullptr, 0}; }
void pump(zuvududezi::GraphicsHandle) {}

void register_stand_in_microcode() {
  const guest::testing::road::StandInMicrocode microcode = guest::testing::road::stand_in_microcode();
  Vyre::addGameMicrocodeDigests(microcode.text_size, microcode.text_digest, microcode.data_size, microcode.data_digest);
}

}  // namespace

RoadRun::RoadRun() { g_current = this; }
RoadRun::~RoadRun() { g_current = nullptr; }
RoadRun& RoadRun::current() { return *g_current; }

void RoadRun::tell(const std::string& text) {
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - started_;
  std::printf("[road %6.2f s] %s\n", since.count(), text.c_str());
  std::fflush(stdout);
}

std::string RoadRun::where() { return road_test::where(rdram(), last_state_function_, watch.battle()); }

void RoadRun::report_state_change() {
  uint8_t* memory = rdram();
  if (memory == nullptr || current_step(memory) == reported_step_)
    return;
  reported_step_ = current_step(memory);
  tell("now " + where() + " (" + std::to_string(pictures.count()) + " pictures presented)");
}

void RoadRun::state_function_entered(size_t index, uint8_t* rdram, recomp_context* ctx) {
  const ModeRow& m = kModes[index / 3];
  const addr_t self = state_function(index);
  // A state's step that starts its state over (the intro's skip) calls the state's init
  // itself, through the lookup: no state is entered.
  const bool restart = index % 3 == 0 && last_state_function_ == m.step;
  last_state_function_ = self;
  if (index % 3 == 0 && !restart) {
    pad.state_entered();
    watch.mode_entered(m.id);
  }
  if (self == call::state_step_battle.address)
    watch.battle_step(rdram);
  if (hold.holds(self, rdram, pictures.count()))
    return;
  if (index % 3 == 1 && pad.holds_back(self, rdram))
    return;
  state_originals[index](rdram, ctx);
}

void RoadRun::run(const platform::testing::TempFolder& folder, const std::function<void()>& drive) {
  // Audio lists go to the audio-list interpreter: the cartridge holds no microcode.
  setenv("TARVOLO_AUDIO_RSP", "hle", 1);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  folder_ = folder.path();
  recomp::set_config_folder(folder.path());
  register_stand_in_microcode();
  const guest::testing::Bytes image = guest::testing::road::cartridge(/*sound=*/true);
  recomp::RegisteredGame game = recomp::testing::make_game("road.test", image, "TARVOLO");
  game.entry = &guest::entry<&boot_entry>;
  game.on_init = on_init;
  recomp::register_game(game);
  recomp::overlays::register_section_binder(
      [](std::span<const uint8_t> rom) { current().bind(guest::bind_catalogued_sections(rom).bindings); });
  recomp::write_whole_file(recomp::installed_rom_path("road.test"), image);
  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  ASSERT_TRUE(hold_frame_updates(table));
  recomp::request_game_start("road.test");
  // The game paces itself by retraces, not by the clock, and the audio interface plays
  // at the same pace, waiting for the guest: sixteen times the console's rate brings the
  // road's frames sooner, and the title's song is still heard whole on a busy machine.
  ASSERT_TRUE(zuvududezi::set_retrace_rate(16 * zuvududezi::kDefaultRetraceRate));
  std::thread driver([&drive] {
    drive();
    recomp::request_quit();
  });
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {create_renderer, nullptr},
                        {push_samples, frontend::testing::audio_frames_pending, frontend::set_audio_rate},
                        {poll_pads, read_pad, set_pad_rumble, describe_pad}, {init_graphics, open_window, pump}, {}, {},
                        {});
  driver.join();
}

}  // namespace game::road_test
