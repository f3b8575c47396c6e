// The game's road on a synthetic cartridge: the game's own code from its entry, on the
// real runtime, OS services, scheduler and RSP task path, drawn by the real renderer on
// lavapipe into an offscreen swap chain. Buttons go in through the controller path.
// At each stop the presented picture is read back and checked; a stop that is not
// reached within its deadline names the game state, the frame and the last state
// function entered.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <xxhash.h>

#include "boot_core/boot.h"
#include "boot_core/easing.h"
#include "boot_core/frame_loop.h"
#include "boot_core/game_status.h"
#include "boot_core/graphics.h"
#include "calls/game_states.h"
#include "frontend/vyre_context.h"
#include "game_states/game_mode_slots.h"
#include "game_states/state_file_select.h"
#include "game_states/state_logos.h"
#include "game_states/state_title_screen.h"
#include "gbi/commands.h"
#include "guest/section.h"
#include "guest/section_binding.h"
#include "guest/testing/cartridge_writer.h"
#include "hud_sprites/hud_elements.h"
#include "pause_file_menus/file_menu.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "recomp/runtime.h"
#include "runtime_fixture.h"
#include "system_library_testing/si_device_data.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/hle/microcode_registry.h"

namespace game {
namespace {

using guest::addr_t;
using guest::SectionBinding;
using guest::testing::Bytes;
using guest::testing::CartridgeWriter;

constexpr size_t kImageSize = 0x2000000;
constexpr uint32_t kOutputWidth = 640, kOutputHeight = 480;  // twice the game's 320 x 240
constexpr addr_t kStatus = 0x80090000;
constexpr int kColourTolerance = 12;
constexpr addr_t kModeRecords = 0x80091000;
constexpr uint16_t kStartButton = 0x1000;
const char* const kTitleAsset = "title_data";
const char* const kTitleBackground = "title_bg";

// The file menu's overlay: where the cartridge holds it, where it loads and the range
// it clears (its variables, up to the last HUD id).
constexpr guest::testing::CodeSegment kFileMenuSegment{0x163400, 0x163400 + 0x94E0, 0x80242BA0, 0x8024C080, 0x8024C110};

// The pictures' colours.
using Colour = std::array<uint8_t, 3>;
// A 16-bit RGBA texel's colour: each 5-bit channel widened to 8 bits by repeating its
// top bits.
constexpr Colour colour16(uint16_t texel) {
  const auto widen = [](uint32_t c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
  return {widen(texel >> 11 & 31), widen(texel >> 6 & 31), widen(texel >> 1 & 31)};
}
constexpr uint16_t kLogoTexels[3] = {0xF801, 0x07C1, 0x003F};           // red, green, blue, 16-bit RGBA
constexpr uint16_t kLogoFill = 0xE739;                                  // the light grey the logos state fills with
constexpr std::array<uint8_t, 4> kTitleLogoTexel = {255, 200, 0, 255};  // 32-bit RGBA
constexpr Colour kWhite = {255, 255, 255}, kBlack = {0, 0, 0};
// The title's background: the upper half in one colour, the lower in another, so that a
// picture drawn from the wrong rows shows.
constexpr uint16_t kBackgroundTop = 0x1129, kBackgroundBottom = 0xA105;  // dark blue, dark red
// The widest background the game draws whole (its loads fetch 296 texels a row) and the
// most lines of it that fit the frame's set-up list: 36 strips of 6 lines.
constexpr int16_t kBackgroundWidth = 296, kBackgroundHeight = 216;

struct ModeRow {
  int16_t id;
  const char* name;
  addr_t init, step, draw;
};
const ModeRow kModes[] = {
    {0, "startup", call::state_init_startup.address, call::state_step_startup.address,
     call::state_drawUI_startup.address},
    {1, "logos", call::state_init_logos.address, call::state_step_logos.address, call::state_drawUI_logos.address},
    {2, "title screen", call::state_init_title_screen.address, call::state_step_title_screen.address,
     call::state_drawUI_title_screen.address},
    {14, "file select", call::state_init_file_select.address, call::state_step_file_select.address,
     call::state_drawUI_file_select.address},
    {16, "intro", call::state_init_intro.address, call::state_step_intro.address, call::state_drawUI_intro.address},
};

// Where the road presses a button: while the state's step runs (and its sub-state is
// the one given, unless it is -1), the button is down in every second game frame, so
// that every second frame sees a new press, however often the controller is polled.
// The state's step in that sub-state waits until the press has been read (`gate`), so
// that a busy machine cannot let the state run past the frames where the press counts
// (the title's time-out to the demo, say).
struct Press {
  addr_t step;
  int8_t sub_state;
  uint16_t buttons;
  bool gate;
};
const Press kPresses[] = {
    {call::state_step_intro.address, -1, kStartButton, true},  // skips the intro's chapters
    {call::state_step_title_screen.address, 2, kStartButton, true},
};

struct Road {
  std::atomic<uint8_t*> rdram{nullptr};
  std::atomic<uint32_t> last_state_function{0};
  std::mutex mutex;
  std::condition_variable presented;
  uint64_t frames = 0;
  Bytes bgra;
  std::atomic<bool> failed{false};
  std::atomic<bool> gate_open{false};  // the current state's gating press has been read
  // The stop the road waits for: once its function is entered with its condition met,
  // the function is held (not run) until the road releases it, so that the state stays
  // on the screen while the picture is read however slowly the renderer draws.
  std::mutex hold_mutex;
  const struct Stop* armed = nullptr;
  std::atomic<bool> held{false};
  std::atomic<uint64_t> held_at{0};             // pictures presented when the hold began
  std::vector<guest::SectionBinding> bindings;  // what the cartridge's catalogues bound at start-up
} road;

// A game pixel a stop's picture shows in a colour (red, green, blue).
struct Probe {
  uint32_t x, y;
  Colour colour;
};

struct Stop {
  const char* name;
  addr_t function;
  std::function<bool(uint8_t*)> reached;
  std::vector<Probe> probes;
  bool end = false;  // the end of the road: every function of the state is held, no picture is read
};

// The state (its row of kModes) a state function belongs to.
const ModeRow* mode_of(addr_t function) {
  for (const ModeRow& m : kModes) {
    if (m.init == function || m.step == function || m.draw == function)
      return &m;
  }
  return nullptr;
}

uint64_t frames_presented() {
  std::lock_guard lock(road.mutex);
  return road.frames;
}

// Whether `function` is held now.
bool holds(addr_t function, uint8_t* rdram) {
  std::lock_guard lock(road.hold_mutex);
  if (road.armed == nullptr)
    return false;
  if (road.armed->end && road.held)
    return mode_of(function) == mode_of(road.armed->function);
  if (road.armed->function != function)
    return false;
  if (!road.held && !road.armed->reached(rdram))
    return false;
  if (!road.held) {
    road.held_at = frames_presented();
    road.held = true;
  }
  return true;
}

void arm(const Stop* stop) {
  std::lock_guard lock(road.hold_mutex);
  road.armed = stop;
  road.held = false;
}

const char* state_name(addr_t step) {
  for (const ModeRow& m : kModes) {
    if (m.step == step)
      return m.name;
  }
  return "another state";
}

const char* function_name(addr_t address) {
  static std::string text;
  for (const ModeRow& m : kModes) {
    for (const auto& [a, kind] : {std::pair{m.init, "init"}, {m.step, "step"}, {m.draw, "draw"}}) {
      if (a == address) {
        text = std::string(m.name) + " " + kind;
        return text.c_str();
      }
    }
  }
  return "none yet";
}

addr_t current_step(uint8_t* rdram) { return game_mode_slots(rdram, 0).step(); }

// Where the road is: the game state, its sub-state, the frame and the last state
// function entered.
std::string where(uint8_t* rdram) {
  if (rdram == nullptr)
    return "before the renderer existed";
  const GameStatusRecord status = game_status(rdram);
  char text[200];
  std::snprintf(text, sizeof text, "state %s, sub-state %d, frame %u, last state function entered: %s",
                state_name(current_step(rdram)), status.state_step().get(), status.step_counter().get(),
                function_name(road.last_state_function.load()));
  return text;
}

// Every state function goes through this, so that a stop names the last one entered.
recomp_func_t* originals[3 * std::size(kModes)];
template <size_t I>
void entered(uint8_t* rdram, recomp_context* ctx) {
  const ModeRow& m = kModes[I / 3];
  const addr_t self = I % 3 == 0 ? m.init : I % 3 == 1 ? m.step : m.draw;
  road.last_state_function = self;
  if (I % 3 == 0)
    road.gate_open = false;
  if (holds(self, rdram))
    return;
  if (I % 3 == 1 && !road.gate_open) {
    for (const Press& p : kPresses) {
      if (p.gate && p.step == self && (p.sub_state < 0 || p.sub_state == game_status(rdram).state_step())) {
        if ((game_status(rdram).buttons_pressed(0) & p.buttons) == 0)
          return;
        road.gate_open = true;
      }
    }
  }
  originals[I](rdram, ctx);
}

void on_init(uint8_t*, recomp_context*) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((originals[I] = get_function(static_cast<int32_t>(I % 3 == 0   ? kModes[I / 3].init
                                                       : I % 3 == 1 ? kModes[I / 3].step
                                                                    : kModes[I / 3].draw))),
     ...);
    (recomp::overlays::replace_function(I % 3 == 0   ? kModes[I / 3].init
                                        : I % 3 == 1 ? kModes[I / 3].step
                                                     : kModes[I / 3].draw,
                                        &entered<I>),
     ...);
  }
  (std::make_index_sequence<3 * std::size(kModes)>{});
}

// The controller: one standard controller, pressed where kPresses says.
void poll_pads() {}
bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = road.rdram.load();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  const bool down = (game_status(rdram).step_counter() & 1) != 0;
  const addr_t step = current_step(rdram);
  for (const Press& p : kPresses) {
    if (p.step == step && (p.sub_state < 0 || p.sub_state == game_status(rdram).state_step()) && down)
      buttons = p.buttons;
  }
  return true;
}
void set_pad_rumble(uint32_t, bool) {}
uint64_t describe_pad(int index) { return index == 0 ? 1 : 0; }

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle* window, bool) {
  Vyre::AppSetupOptions options;
  options.useUserDataFolder = false;
  options.useConfigurationFile = false;
  options.offscreenSwapChain = [](Vyre::RenderCommandQueue& queue, uint32_t count, Vyre::RenderPixelFormat format) {
    auto chain = std::make_unique<Vyre::VulkanOffscreenSwapChain>(static_cast<Vyre::VulkanCommandQueue*>(&queue),
                                                                  kOutputWidth, kOutputHeight, count, format);
    chain->setFrameSink([](const Vyre::OffscreenFrame& frame) {
      {
        std::lock_guard lock(road.mutex);
        road.bgra.assign(frame.pixels, frame.pixels + size_t{frame.width} * frame.height * 4);
        road.frames++;
      }
      road.presented.notify_all();
    });
    return chain;
  };
  out = std::make_unique<Vyre::VyreContext>(rdram, *window, false, options);
  road.rdram = rdram;
}

int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {nullptr, 0}; }
void pump(zuvududezi::GraphicsHandle) {}

// Waits, frame by frame, until `reached` holds of guest memory; false after a deadline
// only a hang reaches. Then waits for two more presented frames, so that the picture
// shows the state reached.
// Reports every change of the game state, so that the output shows where the road
// was when the process ended on a guest fault.
void report_state_change() {
  static addr_t reported = 0;
  uint8_t* rdram = road.rdram.load();
  if (rdram == nullptr || current_step(rdram) == reported)
    return;
  reported = current_step(rdram);
  std::printf("[road] now %s (%llu pictures presented)\n", where(rdram).c_str(),
              static_cast<unsigned long long>(road.frames));
  std::fflush(stdout);
}

// The last presented picture's colour at the game's pixel (x, y), red, green, blue;
// the caller holds the road's mutex.
std::array<uint8_t, 3> seen_at(uint32_t x, uint32_t y) {
  const size_t at = (size_t{y} * 2 * kOutputWidth + x * 2) * 4;
  if (at + 4 > road.bgra.size())
    return {0, 0, 0};
  return {road.bgra[at + 2], road.bgra[at + 1], road.bgra[at]};
}

// Waits until the stop's function is held, then until a picture presented since shows
// the stop's probe colour (the renderer's frames in flight lie between what the game
// draws and what is presented); false (reported) after a deadline only a hang reaches. The state stays held until the
// next stop is armed.
bool wait_for_stop(const Stop& stop) {
  arm(&stop);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
  std::unique_lock lock(road.mutex);
  bool ok = false;
  // Woken by every presented picture, and every few milliseconds besides, so that a
  // state reached without a picture is seen too.
  while (!ok && std::chrono::steady_clock::now() < deadline) {
    ok = road.presented.wait_for(lock, std::chrono::milliseconds(20), [&] { return road.held.load(); });
    lock.unlock();
    report_state_change();
    lock.lock();
  }
  if (!ok) {
    ADD_FAILURE() << "The road stopped before " << stop.name << ": " << where(road.rdram.load());
    road.failed = true;
    return false;
  }
  if (stop.end) {
    std::printf("[road] reached the end of the built road, %s: %s\n", stop.name, where(road.rdram.load()).c_str());
    std::fflush(stdout);
    return true;
  }
  // The picture of the held state: every probe in its colour, on a picture presented
  // after the hold began.
  const auto off_colour = [&]() -> const Probe* {
    for (const Probe& probe : stop.probes) {
      const std::array<uint8_t, 3> seen = seen_at(probe.x, probe.y);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int{seen[c]} - int{probe.colour[c]}) > kColourTolerance)
          return &probe;
      }
    }
    return nullptr;
  };
  if (!road.presented.wait_until(lock, deadline,
                                 [&] { return road.frames > road.held_at && off_colour() == nullptr; })) {
    const Probe& probe = *off_colour();
    const std::array<uint8_t, 3> seen = seen_at(probe.x, probe.y);
    ADD_FAILURE() << "The picture at " << stop.name << " never showed " << int{probe.colour[0]} << ", "
                  << int{probe.colour[1]} << ", " << int{probe.colour[2]} << " at (" << probe.x << ", " << probe.y
                  << "): the last one shows " << int{seen[0]} << ", " << int{seen[1]} << ", " << int{seen[2]} << "; "
                  << where(road.rdram.load());
    road.failed = true;
    return false;
  }
  lock.unlock();
  std::printf("[road] reached %s: %s\n", stop.name, where(road.rdram.load()).c_str());
  std::fflush(stdout);
  return true;
}

// The stops of the road, in order, each checked on the picture it presents.
void drive_road() {
  // Each logo, held uncovered, in its colour at its rectangle's centre.
  struct LogoStop {
    const char* name;
    int8_t hold_step;
    uint32_t x, y;
  } const logos[] = {{"logo 1", 1, 160, 120}, {"logo 2", 4, 160, 113}, {"logo 3", 7, 160, 115}};
  for (size_t i = 0; i < std::size(logos); ++i) {
    const Stop stop{logos[i].name,
                    call::state_step_logos.address,
                    [step = logos[i].hold_step](uint8_t* rdram) {
                      return game_status(rdram).state_step() == step && game_status(rdram).backdrop_level() == 0;
                    },
                    {{logos[i].x, logos[i].y, colour16(kLogoTexels[i])}, {10, 10, colour16(kLogoFill)}}};
    if (!wait_for_stop(stop))
      return;
  }
  // Start, pressed through the controller, skips the intro to the title screen, held
  // where it waits for a press: the logo, the text and the background's two halves in
  // their colours, black where the background leaves the screen open.
  const Stop title{"the title screen",
                   call::state_step_title_screen.address,
                   [](uint8_t* rdram) { return game_status(rdram).state_step() == 2; },
                   {{160, 70, {kTitleLogoTexel[0], kTitleLogoTexel[1], kTitleLogoTexel[2]}},
                    {160, 200, kWhite},
                    {30, 50, colour16(kBackgroundTop)},
                    {30, 180, colour16(kBackgroundBottom)},
                    {310, 100, kBlack},
                    {150, 230, kBlack}}};
  if (!wait_for_stop(title))
    return;
  // Start on the title leads to the file select. The built road ends where it is about
  // to load its menu's overlay and open the menu: the overlay's data (its pages, window
  // tables, HUD scripts, messages and images) is not on this cartridge yet. The
  // cartridge's segment descriptor has bound the overlay's section by then.
  const Stop file_select{"the file select",
                         call::state_step_file_select.address,
                         [](uint8_t* rdram) { return menu_substate(rdram) == 2 && menu_frame_counter(rdram) == 1; },
                         {},
                         true};
  if (!wait_for_stop(file_select))
    return;
  const SectionBinding expected{kFileMenuSection.value, kFileMenuSegment.rom_start,
                                kFileMenuSegment.rom_end - kFileMenuSegment.rom_start, kFileMenuSegment.address};
  const auto& bound = road.bindings;
  EXPECT_NE(std::find_if(bound.begin(), bound.end(),
                         [&](const SectionBinding& b) {
                           return b.number == expected.number && b.rom == expected.rom && b.size == expected.size &&
                                  b.address == expected.address;
                         }),
            bound.end())
      << "the file menu's descriptor did not bind its section";
}

// The set-up lists of the game's data, as this cartridge holds them: 2D drawing of
// rectangles, textured texel for texel (the logos, the title, the HUD) or filled in the
// primitive colour (every solid rectangle).
constexpr gbi::Command kTextureRectangleSetup[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_filter(gbi::TextureFilter::Point),
    gbi::set_texture_perspective(false),
    gbi::set_render_mode(0),
    gbi::set_combine(0xFFFFFFFFFCF279),  // colour and alpha of texel 0
    gbi::end_list(),
};
constexpr gbi::Command kSolidRectangleSetup[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_perspective(false),
    gbi::end_list(),
};
constexpr gbi::Command kEmptyList[] = {gbi::end_list()};
struct StaticList {
  size_t section;
  addr_t address;
  std::span<const gbi::Command> commands;
};
// The first frame's static list, the two the frame's set-up calls, and the set-up lists
// the states' drawing calls.
const StaticList kStaticLists[] = {
    {0, kFirstFrameList | 0x80000000u, kEmptyList},
    {0, 0x80074230u, kEmptyList},
    {0, 0x80074210u, kEmptyList},
    {0, kSolidRectSetup, kSolidRectangleSetup},
    {0, kLogoDrawSetup, kTextureRectangleSetup},
    {0, kTitleDrawSetup, kTextureRectangleSetup},
    {2, kHudBackSetupList, kTextureRectangleSetup},
    {2, kHudFrontSetupList, kTextureRectangleSetup},
};

Bytes list_bytes(std::span<const gbi::Command> commands) {
  Bytes out;
  for (const gbi::Command& c : commands) {
    guest::testing::append_word(out, c.w0);
    guest::testing::append_word(out, c.w1);
  }
  return out;
}

Bytes texels16(uint16_t texel, size_t count) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(texel >> 8), static_cast<uint8_t>(texel)};
  return guest::testing::repeated_texel(bytes, count);
}

// Stand-in microcode segments, inside the main section's code (whose bytes the
// translated code never reads).
constexpr addr_t kMicrocodeText = 0x80030000, kMicrocodeData = 0x80032000;
constexpr uint32_t kMicrocodeTextSize = 5168, kMicrocodeDataSize = 1056;
Bytes microcode_bytes(uint32_t size, uint32_t step) {
  Bytes out(size);
  for (uint32_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>(i * step + 1);
  return out;
}

// The renderer hashes the segments as guest memory holds them: each word in host order.
uint64_t guest_memory_digest(Bytes bytes) {
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    std::reverse(bytes.begin() + static_cast<ptrdiff_t>(i), bytes.begin() + static_cast<ptrdiff_t>(i + 4));
  return XXH3_64bits(bytes.data(), bytes.size());
}

void register_stand_in_microcode() {
  Vyre::addGameMicrocodeDigests(kMicrocodeTextSize, guest_memory_digest(microcode_bytes(kMicrocodeTextSize, 3)),
                                kMicrocodeDataSize, guest_memory_digest(microcode_bytes(kMicrocodeDataSize, 5)));
}

// The cartridge of the road: the boot's data, the game-mode table, the logos, the title
// asset and its background.
Bytes road_cartridge() {
  CartridgeWriter writer(kImageSize);
  const auto put = [&](addr_t address, uint32_t word) { writer.put_section_word(0, address, word); };
  put(game_status.address, kStatus);
  test_data::put_si_device_data(put);
  // The frame buffers.
  const addr_t frame_buffers[3] = {0x8038F800, 0x803B5000, 0x803DA800};  // above the general heap
  for (int i = 0; i < 3; ++i)
    put(kFrameBufferTable + 4 * static_cast<addr_t>(i), frame_buffers[i]);
  // The graphics microcode's table entry and segments: bytes of the test's own, which
  // the renderer is told stand for the game's release.
  put(kMicrocodeTable, kMicrocodeText);
  put(kMicrocodeTable + 4, kMicrocodeData);
  writer.put_section_data(0, kMicrocodeText, microcode_bytes(kMicrocodeTextSize, 3));
  writer.put_section_data(0, kMicrocodeData, microcode_bytes(kMicrocodeDataSize, 5));
  writer.put_section_word(2, hud_graphics_buffer_size.address, 0x11000);
  // The video mode of the first TV type: 320 x 240, 16-bit, the console's usual timing.
  const struct {
    uint32_t offset, word;
  } video_mode[] = {{0x04, 0x0000311E}, {0x08, 320},        {0x0C, 0x03E52239}, {0x10, 0x020D}, {0x14, 0x0C15},
                    {0x18, 0x0C150C15}, {0x1C, 0x006C02EC}, {0x20, 0x200},      {0x28, 0x280},  {0x2C, 0x400},
                    {0x30, 0x002501FF}, {0x34, 0x000E0204}, {0x38, 2}};
  for (const auto& [offset, word] : video_mode)
    put(kVideoModeTv1 + offset, word);
  for (const ModeRow& m : kModes) {
    const addr_t record = kModeRecords + 0x20 * static_cast<addr_t>(m.id);
    put(kGameModeTable + 4 * static_cast<addr_t>(m.id), record);
    put(record + 4, m.init);
    put(record + 8, m.step);
    put(record + 0x10, m.draw);
  }
  writer.put_segment_descriptor(kFileMenuDescriptor, kFileMenuSegment);
  for (const StaticList& list : kStaticLists)
    writer.put_section_data(list.section, list.address, list_bytes(list.commands));
  // The matrix the main list loads first: the identity, in the fixed-point layout
  // (integer halves, then fractions).
  for (const addr_t row : {0u, 1u, 2u, 3u})
    put(kMainListMatrix + 8 * row + (row & 2 ? 4 : 0), row & 1 ? 0x00000001u : 0x00010000u);
  writer.put_section_string(0, kTitleAssetName, kTitleAsset);
  writer.put_section_string(0, kTitleBackgroundName, kTitleBackground);

  writer.put_logo_block(
      {texels16(kLogoTexels[0], 128 * 112), texels16(kLogoTexels[1], 256 * 48), texels16(kLogoTexels[2], 256 * 112)});
  std::vector<uint16_t> palette(256, kBackgroundTop);
  palette[1] = kBackgroundBottom;
  Bytes indices(size_t{kBackgroundWidth} * kBackgroundHeight, 0);
  std::fill(indices.begin() + static_cast<ptrdiff_t>(indices.size() / 2), indices.end(), 1);
  const guest::testing::BackgroundPicture background{0, 0, kBackgroundWidth, kBackgroundHeight, palette, indices};
  const guest::testing::ArchiveAsset assets[] = {
      {kTitleAsset,
       guest::testing::title_asset(
           {guest::testing::repeated_texel(kTitleLogoTexel, 200 * 112), Bytes(144 * 32, 0xFF), Bytes(128 * 32, 0xFF)}),
       true},
      {kTitleBackground, guest::testing::background_asset(background, 0x80200000), true},
  };
  writer.put_asset_archive(assets);
  return writer.image();
}

void run_road(const platform::testing::TempFolder& folder) {
  recomp::set_config_folder(folder.path());
  register_stand_in_microcode();
  const Bytes image = road_cartridge();
  recomp::RegisteredGame game = recomp::testing::make_game("road.test", image, "TARVOLO");
  game.entry = &guest::entry<&boot_entry>;
  game.on_init = on_init;
  recomp::register_game(game);
  recomp::overlays::register_section_binder(
      [](std::span<const uint8_t> rom) { road.bindings = guest::bind_catalogued_sections(rom).bindings; });
  recomp::write_whole_file(recomp::installed_rom_path("road.test"), image);
  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  recomp::request_game_start("road.test");
  std::thread driver([] {
    drive_road();
    recomp::request_quit();
  });
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {create_renderer, nullptr}, {},
                        {poll_pads, read_pad, set_pad_rumble, describe_pad}, {init_graphics, open_window, pump}, {}, {},
                        {});
  driver.join();
}

TEST(GameRoad, FromTheEntryThroughTheLogosAndTheTitleToTheFileSelect) {
  // The parent's folder: the child ends without destructors, so it could not remove it.
  const platform::testing::TempFolder folder;
  const platform::testing::ChildResult child = platform::testing::run_in_child([&folder] {
    // Audio lists go to the audio-list interpreter: the cartridge holds no microcode.
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    run_road(folder);
    // Guest threads are never joined: the child ends here without destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() || road.failed ? 1 : 0);
  });
  EXPECT_EQ(child.exit_code, 0) << "stdout:\n" << child.out << "\nstderr:\n" << child.err;
  // Nothing on the road is reported as faulty: no display list, no stopped thread.
  for (const char* fault : {"Display list ", "the thread stops here"})
    EXPECT_EQ(child.err.find(fault), std::string::npos) << child.err;
}

}  // namespace
}  // namespace game
