// Boots the game's own code on a small cartridge image that the test lays out,
// through the real runtime and OS services, up to running frames. A recording
// renderer stands in for the display-list interpreter; routines of systems that are
// not part of the build yet are logging stand-ins.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <vector>

#include "boot_core/boot.h"
#include "boot_core/crash_screen.h"
#include "boot_core/frame_loop.h"
#include "boot_core/stage_fx.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/section.h"
#include "guest/section_check.h"
#include "null_renderer.h"
#include "recomp/overlays.h"
#include "recomp/runtime.h"
#include "runtime_fixture.h"
#include "system_library/boot.h"
#include "system_library/frame_buffers.h"
#include "system_library/scheduler.h"
#include "system_library_testing/si_device_data.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/os_task.h"
#include "zuvududezi/renderer_context.h"

namespace game {
namespace boot_test {
namespace {

using guest::addr_t;
using Words = std::vector<uint32_t>;
namespace fs = std::filesystem;

// Past the shared effect library the reset copies in, the header of the (empty) sound
// archive the audio engine reads at start-up, and the (empty) sprite bank's directory
// and player raster tables the sprite system reads.
constexpr size_t kImageSize = 0x1944000;
constexpr addr_t kStatus = 0x80090000;
constexpr addr_t kModeRecord = 0x80091000;
constexpr addr_t kModeInit = 0x80400000, kModeDrawRoutine = 0x80400100;
constexpr addr_t kFrameBuffers[3] = {0x80300000, 0x80325800, 0x8034B000};

// Routines the boot reaches through the lookup that belong to systems built later.
constexpr uint32_t kExternal[] = {
    0x8002B84C, 0x80028838, 0x80028874, 0x80028F8C, 0x80028EE0, 0x8011D890, 0x801230B8, 0x802C31DC,
    0x8002DEF4, 0x800DFC50, 0x80120BB0, 0x8011E224, 0x80115D44, 0x80145DF8, 0x80112B98, 0x800384BC,
    0x80145680, 0x80110CB8, 0x800E73A0, 0x8003E338, 0x80059C9C, 0x80145320, 0x800334F0, 0x80033528,
    0x8011BAE8, 0x8003857C, 0x80123404, 0x80145860, 0x802C3D74, 0x80112E78, 0x8010F6D0, 0x800E0178,
    0x800E0260, 0x802C3EE4, 0x80123550, 0x80059F94, 0x80112F58, 0x801234E0, 0x80112FC4, 0x80116698,
    0x80123470, 0x8011D9B8, 0x8010FEB4, 0x80116B90, 0x800E1138, 0x8003A7F0, 0x80059EF4, 0x80149838,
    0x8010FA98, 0x801230B0, 0x8013A37C, 0x8013A704, 0x8013A854, 0x8013AA9C, 0x8013AF70,
};

struct Task {
  uint32_t flags;
  addr_t list;
  Words words;
};

struct Observed {
  std::mutex mutex;
  std::vector<Task> tasks;
  std::set<uint32_t> stand_ins_called;
  std::atomic<int> main_lists{0};
  std::atomic<bool> overfull{false};  // the scenario that overfills the main list
  std::atomic<int> extra_draws{0};
  uint8_t* rdram = nullptr;
} observed;

// A stand-in: records that it ran and returns 0.
template <uint32_t Address>
void logged_stand_in(uint8_t*, recomp_context* ctx) {
  std::lock_guard lock(observed.mutex);
  observed.stand_ins_called.insert(Address);
  ctx->r2 = 0;
}

// The first game mode: draws with camera 0 over a part of the screen.
void mode_init(uint8_t* rdram, recomp_context*) {
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  for (int32_t i = 0; i < 4; ++i)
    cameras(rdram, i).flags() = 0;
  const CameraRecord camera = cameras(rdram, 0);
  camera.flags() = kCameraInUse;
  camera.screen_x() = 40;
  camera.screen_y() = 20;
  camera.screen_width() = 240;
  camera.screen_height() = 200;
  camera.background_color(0) = 0x10;
  camera.background_color(1) = 0x20;
  camera.background_color(2) = 0x30;
  camera.perspective_norm() = 0x40;
  data::current_camera_id(rdram) = 0;
  const GameStatusRecord status = game_status(rdram);
  status.background_x() = -10;
  status.background_y() = -10;
  status.background_width() = 400;
  status.background_height() = 300;
  if (observed.overfull)
    data::stage_fx_draw_routine(rdram) = kModeDrawRoutine;
}

// Called every drawn frame by the stage overlay; on the third it overfills the list.
void overfilling_draw(uint8_t* rdram, recomp_context*) {
  if (++observed.extra_draws == 3) {
    for (int i = 0; i < 0x2080; ++i)
      gfx_append(rdram, gbi::no_op());
  }
}

// Where the switch to the first mode is not built yet, its stand-in runs the init.
void switch_mode_stand_in(uint8_t* rdram, recomp_context* ctx) { mode_init(rdram, ctx); }

class RecordingRenderer : public recomp::testing::NullRenderer {
 public:
  explicit RecordingRenderer(uint8_t* rdram) : rdram_(rdram) {}
  void submit_graphics_task(const zuvududezi::OSTask* task) override {
    Task t{task->flags, task->data_ptr, {}};
    const uint32_t size = std::min<uint32_t>(task->data_size, 0x11000);
    for (uint32_t i = 0; i < size; i += 4)
      t.words.push_back(guest::load<uint32_t>(rdram_, task->data_ptr + i));
    if (task->flags == 4)
      ++observed.main_lists;
    std::lock_guard lock(observed.mutex);
    observed.tasks.push_back(std::move(t));
  }

 private:
  uint8_t* rdram_;
};

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle*, bool) {
  observed.rdram = rdram;
  out = std::make_unique<RecordingRenderer>(rdram);
}

int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {&window_token, 1}; }
std::chrono::steady_clock::time_point started;
// Runs until six frames were drawn, or, overfilling, until the list was overfilled, the
// two frames before it reached the renderer (on a busy machine their tasks can come
// later than ten retraces), and the retraces went on well past the steps (the frame
// thread parked); the deadline is one only a hang reaches.
void pump(zuvududezi::GraphicsHandle) {
  const bool enough =
      observed.overfull
          ? observed.extra_draws >= 3 && observed.main_lists >= 2 && observed.rdram != nullptr &&
                data::sched_retrace_counter(observed.rdram) > 2u * game_status(observed.rdram).step_counter() + 10
          : observed.main_lists >= 6;
  if (enough || std::chrono::steady_clock::now() - started > std::chrono::seconds(120))
    recomp::request_quit();
}

// The stand-ins go where the section table holds no function.
std::set<uint32_t> declared_addresses() {
  static guest::SectionTable table = guest::assemble_section_table();
  std::set<uint32_t> addresses;
  for (const SectionTableEntry& section : table.sections) {
    for (size_t i = 0; i < section.function_count; ++i)
      addresses.insert(section.guest_address + section.functions[i].offset);
  }
  return addresses;
}

void on_init(uint8_t*, recomp_context*) {
  const std::set<uint32_t> declared = declared_addresses();
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((declared.count(kExternal[I]) == 0
          ? recomp::overlays::replace_function(kExternal[I], &logged_stand_in<kExternal[I]>)
          : void()),
     ...);
  }
  (std::make_index_sequence<std::size(kExternal)>{});
  if (declared.count(0x800334F0) == 0)
    recomp::overlays::replace_function(0x800334F0, switch_mode_stand_in);
  recomp::overlays::replace_function(kModeInit, mode_init);
  recomp::overlays::replace_function(kModeDrawRoutine, overfilling_draw);
}

// The cartridge: zeros, the header, and the bytes the boot reads.
std::vector<uint8_t> make_cartridge() {
  std::vector<uint8_t> image = recomp::testing::make_image(kImageSize, "TARVOLO");
  std::fill(image.begin() + 0x40, image.end(), 0);
  const auto put_rom = [&](uint32_t offset, uint32_t word) {
    for (int b = 0; b < 4; ++b)
      image[offset + static_cast<uint32_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
  };
  // Main-section data sits at its address's place in the first megabyte.
  const auto put = [&](addr_t address, uint32_t word) { put_rom(0x1000 + (address - 0x80025C00), word); };
  put(0x8007419C, kStatus);
  test_data::put_si_device_data(put);
  for (int i = 0; i < 3; ++i)
    put(0x80093BA8 + 4 * static_cast<addr_t>(i), kFrameBuffers[i]);
  put(0x80093BA0, 0x80001000);
  put(0x80093BA4, 0x80002000);
  put(0x80077850, kModeRecord);
  put(kModeRecord + 4, kModeInit);
  put(0x800C0000, 0xDEADBEEF);  // inside the zero-initialised data
  for (uint32_t i = 0; i < 0x100; i += 4)
    put_rom(0xB70 + i, 0xB0070000 + i);  // the RSP boot code
  for (const uint32_t start : {0x759B0u, 0xA5DD0u, 0xE79B0u, 0xFEE30u, 0x102610u, 0x10CC10u})
    put_rom(start, 0xC0DE0000 | (start >> 4));
  // Section 2's data: the size of the HUD elements' image buffer.
  put_rom(0xA5DD0 + (0x8014EFC4 - 0x8010F6D0), 0x11000);
  return image;
}

void run_boot(const recomp::testing::TempFolder& folder) {
  recomp::set_config_folder(folder.path());
  const std::vector<uint8_t> image = make_cartridge();
  recomp::RegisteredGame game = recomp::testing::make_game("boot.core", image, "TARVOLO");
  game.entry = &guest::entry<&boot_entry>;
  game.on_init = on_init;
  recomp::register_game(game);
  recomp::write_whole_file(recomp::installed_rom_path("boot.core"), image);
  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  recomp::request_game_start("boot.core");
  started = std::chrono::steady_clock::now();
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {create_renderer, nullptr}, {},
                        {}, {init_graphics, open_window, pump}, {}, {}, {});
}

// Words of the normal set-up list for a camera at (40, 20), 240 x 200, inside a larger
// background: the depth clear, the fill in the camera's colour and four black bands.
Words predicted_setup_list(addr_t frame_buffer) {
  const auto rect = [](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    return Words{0xF6000000 | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2};
  };
  const uint32_t c = ((0x10 << 8) & 0xF800) | ((0x20 << 3) & 0x07C0) | ((0x30 >> 2) & 0x3E);
  Words w = {0xDB060000, 0,
             0xDE000000, 0x00074230,
             0xDE000000, 0x00074210,
             0xED000000, 0x005003C0,
             0xFE000000, 0x00000400,
             0xE3000A01, 0x00300000,
             0xE200001C, 0,
             0xFF10013F, 0x00000400,
             0xF7000000, 0xFFFCFFFC,
             0xF64FC3BC, 0,
             0xE7000000, 0,
             0xFF10013F, frame_buffer & 0x1FFFFFFF,
             0xF7000000, c << 16 | c | 0x00010001};
  for (const Words& part :
       {rect(40, 20, 279, 219),
        Words{0xE7000000, 0, 0xE3000A01, 0x00300000, 0xE200001C, 0, 0xF7000000, 0x00010001, 0xE7000000, 0},
        rect(0, 0, 319, 19), Words{0, 0}, rect(0, 20, 39, 219), Words{0, 0}, rect(280, 20, 319, 219), Words{0, 0},
        rect(0, 220, 319, 239), Words{0, 0}, Words{0xE7000000, 0, 0xE9000000, 0, 0xDF000000, 0}})
    w.insert(w.end(), part.begin(), part.end());
  return w;
}

TEST(GuestBoot, TheGameBootsItsThreadsAndDrawsFrames) {
  EXPECT_CHILD_OK([] {
    recomp::testing::TempFolder folder;
    run_boot(folder);
    uint8_t* rdram = observed.rdram;
    ASSERT_NE(rdram, nullptr);

    // The threads of the boot, with their ids and priorities.
    struct Thread {
      addr_t record;
      int32_t id, priority;
    } threads[] = {{0x800A4270, 1, 0},    {0x8009BB30, 2, 128},  {0x800A4420, 3, 10},
                   {0x800B1B90, 4, 50},   {0x8009C518, 5, 60},   {0x8009E710, 6, 115},
                   {0x800DA8F8, 17, 100}, {0x800DA748, 18, 110}, {0x800DA598, 19, 120}};
    for (const Thread& t : threads) {
      const zuvududezi::GuestThreadRecord record(rdram, t.record);
      EXPECT_EQ(record.id(), t.id) << std::hex << t.record;
      EXPECT_EQ(record.priority(), t.priority) << t.id;
      EXPECT_NE(record.started(), 0) << t.id;
    }
    // The crash screen waits on its queue for a fault that never comes.
    EXPECT_EQ(zuvududezi::GuestThreadRecord(rdram, 0x8009BB30).queue(), 0x8009C4E0u);

    // The entry cleared the zero-initialised data; the boot took the cartridge handle,
    // copied the RSP boot code and the six boot-time overlays.
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800C0000), 0u);
    EXPECT_EQ(data::cart_handle(rdram), 0x80800000u);
    EXPECT_EQ(data::idle_hook(rdram), 0u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800D9780 + 0xFC), 0xB00700FCu);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800DC500), 0xC0DE0000u | (0x759B0 >> 4));
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x802C3000), 0xC0DE0000u | (0xE79B0 >> 4));
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x802EB3D0), 0xC0DE0000u | (0x10CC10 >> 4));

    std::lock_guard lock(observed.mutex);
    ASSERT_GE(observed.tasks.size(), 3u);
    // The first frame: the static list, a full sync and the end.
    EXPECT_EQ(observed.tasks[0].words, (Words{0xDE000000, 0x00093BB8, 0xE9000000, 0, 0xDF000000, 0}));
    EXPECT_EQ(observed.tasks[0].flags, 0u);

    // Then set-up and main lists in pairs, alternating between the two pools.
    int pairs = 0;
    for (size_t i = 1; i + 1 < observed.tasks.size(); i += 2, ++pairs) {
      const Task& setup = observed.tasks[i];
      const Task& main = observed.tasks[i + 1];
      const addr_t pool = 0x80164000 + static_cast<addr_t>(pairs % 2) * 0x19630;
      EXPECT_EQ(setup.list, pool + 0x10630) << pairs;
      EXPECT_EQ(main.list, pool + 0x230) << pairs;
      EXPECT_EQ(setup.flags, 0u);
      EXPECT_EQ(main.flags, 4u);
      // Drawing moves on through the three buffers, one per frame.
      EXPECT_EQ(setup.words, predicted_setup_list(kFrameBuffers[pairs % 3])) << pairs;
      ASSERT_GE(main.words.size(), 8u);
      EXPECT_EQ(main.words[0], 0xDA380003u);
      EXPECT_EQ(main.words[1], 0x800741A8u);
      // The models' custom lists (none here) behind a branch over them.
      EXPECT_EQ(main.words[2], 0xDE010000u);
      EXPECT_EQ(main.words[3], main.list + 16);
      EXPECT_EQ(main.words[4], 0xDC080008u);  // camera 0's viewport, then its scissor
      EXPECT_EQ(main.words[5], 0x800B1D80u + 0xA0);
      EXPECT_EQ(main.words[14], 0xED0A0050u);
      EXPECT_EQ(main.words[15], 0x00460370u);
      EXPECT_EQ(main.words[50], 0xDB0E0000u);
      EXPECT_EQ(main.words[51], 0x40u);
      EXPECT_EQ(main.words[52], 0xDA380007u);
      EXPECT_EQ(main.words[53], pool + 0x30);
      EXPECT_EQ(main.words[main.words.size() - 4], 0xE9000000u);
      EXPECT_EQ(main.words[main.words.size() - 2], 0xDF000000u);
    }
    EXPECT_GE(pairs, 6);

    // One step for every second retrace the frame callback saw.
    const GameStatusRecord status = game_status(rdram);
    EXPECT_GE(status.step_counter(), pairs);
    EXPECT_GE(data::sched_retrace_counter(rdram), 2u * status.step_counter() - 1);
    EXPECT_EQ(data::black_screen_state(rdram), 1u);      // lifted by the first frame's end
    EXPECT_EQ(game_status(rdram).controller_bits(), 0);  // no controller in this run
    EXPECT_EQ(observed.stand_ins_called.count(0x80028874), declared_addresses().count(0x80028874) == 0 ? 1u : 0u);
  });
}

TEST(GuestBoot, AnOverfullMainListParksTheFrameThread) {
  EXPECT_CHILD_OK([] {
    observed.overfull = true;
    recomp::testing::TempFolder folder;
    run_boot(folder);
    uint8_t* rdram = observed.rdram;
    ASSERT_NE(rdram, nullptr);
    // Two frames were drawn; the third list was not submitted, and no step followed
    // although the retraces went on.
    EXPECT_EQ(observed.extra_draws, 3);
    EXPECT_EQ(observed.main_lists, 2);
    EXPECT_GT(data::sched_retrace_counter(rdram), 2u * game_status(rdram).step_counter() + 10);
  });
}

}  // namespace
}  // namespace boot_test
}  // namespace game
