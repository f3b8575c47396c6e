// The renderer context as the runtime drives it: the API choice with its fallback, the
// configuration changes, the values the runtime reads after each screen update, a
// frame presented through the VI register block the context is handed, and the OS
// services' own block, configuration and start-up pack when it is handed none. The
// Vulkan driver choice is process-wide, so each scenario runs in a child process.

#include "frontend/vyre_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "application_probe.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "zuvududezi/events.h"
#include "zuvududezi/renderer_actions.h"

namespace Vyre {
namespace {

namespace gc = zuvududezi::renderer;

// Owns what a context is built on: guest memory, VI registers, configuration and frame sink. The
// sink captures this object and the context is handed pointers and references into it, so declare
// it before the context, which is then destroyed first.
struct Offscreen {
  std::vector<uint8_t> memory = std::vector<uint8_t>(VyreContext::kGuestMemorySize);
  // Raised only after lastFrame is filled, so a test that has seen the count go up can read the
  // pixels. Reading lastFrame while another frame may still arrive would be a race, because it has
  // no lock of its own.
  std::atomic<uint64_t> frames{0};
  std::vector<uint8_t> lastFrame;
  ViRegisters vi{};
  gc::GraphicsConfig config;
  // Empty means no start-up pack. Like config, it has to be set before context() is called, which
  // passes it to the constructor.
  std::filesystem::path startupPack;

  // Leaves out the user data folder and the configuration file, so results do not depend on the
  // machine the tests run on, and swaps the window's swap chain for one that hands its frames to
  // memory.
  AppSetupOptions options() {
    AppSetupOptions options;
    options.useUserDataFolder = false;
    options.useConfigurationFile = false;
    options.uberPipelinesOnDemand = true;  // each test pays for the uber pipelines it draws with
    options.offscreenSwapChain = [this](RenderCommandQueue& queue, uint32_t count, RenderPixelFormat format) {
      // The cast is unchecked: this factory is valid only for a Vulkan queue. The fixed 1920 x
      // 1080 size is what the tests' centre pixel and the expected resolution scale of 5 are
      // worked out from.
      auto chain = std::make_unique<VulkanOffscreenSwapChain>(static_cast<VulkanCommandQueue*>(&queue), 1920, 1080,
                                                              count, format);
      chain->setFrameSink([this](const OffscreenFrame& frame) {
        // The pixels are copied because the test reads them after the sink has returned. The
        // product starts in size_t, and a full frame takes 1920 * 1080 * 4 = 8294400 bytes.
        lastFrame.assign(frame.pixels, frame.pixels + size_t{frame.width} * frame.height * 4);
        frames++;
      });
      return chain;
    };
    return options;
  }
  // Builds a context on this object's memory and registers with a null window handle. A set-up
  // that fails still returns an object, so callers check is_ready() before they touch
  // context->application, which is null in that case.
  std::unique_ptr<VyreContext> context(bool developer = false) {
    return std::make_unique<VyreContext>(memory.data(), zuvududezi::WindowHandle{nullptr, 0}, developer, vi, config,
                                         startupPack, options());
  }
};

// Whether the application reads the 14 VI registers from `block`, each at its field.
bool readsViRegistersOf(const VyreContext& context, ViRegisters& block) {
  for (uint32_t i = 0; i < kViRegisterCount; i++) {
    // Addresses are compared, not values: two untouched blocks both hold zeros and would look the
    // same by value.
    if (Vyre::testing::ApplicationProbe::bindings(*context.application).viRegisters[i] !=
        &(block.*kViRegisterFields[i]))
      return false;
  }
  return true;
}

// Runs set-up once per API choice and checks what the context reports afterwards, for failed
// set-ups too. A new row needs the driver condition, the readiness and both reported numbers.
TEST(VyreContext, ApiChoiceAndItsFallback) {
  struct Case {
    const char* name;
    gc::GraphicsApi api;
    bool noVulkanDriver;
    bool ready;
    // In the rows below a ready context gives result 0 and a failed one 2. After a failure
    // activeApi still names the API tried last: Auto without a Vulkan driver ends at 1, the same
    // number as D3D12 asked for directly.
    uint32_t result, activeApi;
  };
  const Case cases[] = {
      {"Auto is Vulkan", gc::GraphicsApi::Auto, false, true, 0, 2},
      {"Vulkan asked for", gc::GraphicsApi::Vulkan, false, true, 0, 2},
      {"D3D12 does not exist here", gc::GraphicsApi::D3D12, false, false, 2, 1},
      {"Metal is not supported", gc::GraphicsApi::Metal, false, false, 2, 3},
      {"Auto without Vulkan falls back to D3D12 once", gc::GraphicsApi::Auto, true, false, 2, 1},
  };
  for (const Case& c : cases) {
    // The child's result is taken by hand here so that a failure can print the row's name along
    // with what the child wrote to its error output.
    const platform::testing::ChildResult child = platform::testing::run_in_child([&c] {
      if (c.noVulkanDriver) {
        // The Vulkan loader reads this variable when it looks for drivers, and "*" matches them
        // all. It therefore has to be set before the context is made, and being set in the child
        // it does not reach the other rows.
        setenv("VK_LOADER_DRIVERS_DISABLE", "*", 1);
      }
      Offscreen offscreen;
      offscreen.config.graphics_api = c.api;
      auto context = offscreen.context();
      EXPECT_EQ(context->is_ready(), c.ready);
      EXPECT_EQ(context->setup_result(), c.result);
      EXPECT_EQ(context->active_graphics_api(), c.activeApi);
      EXPECT_EQ(context->application != nullptr, c.ready);
      // These three defaults hold whether or not set-up succeeded, so the runtime can ask for them
      // without checking is_ready() first.
      EXPECT_EQ(context->display_refresh_rate(), 60u);
      EXPECT_EQ(context->present_count(), 0u);
      EXPECT_EQ(context->resolution_scale(), 1.0f);
      // Called on failed contexts as well, so teardown() has to cope with a null application.
      context->teardown();
    });
    EXPECT_EQ(child.exit_code, 0) << c.name << "\n" << child.err;
  }
}

// Takes one picture from guest memory through the VI registers to the offscreen chain, then checks
// a pixel of the result and the values the runtime reads back.
TEST(VyreContext, AFramePresentedThroughTheRegistersItIsHanded) {
  EXPECT_CHILD_OK([] {
    Offscreen offscreen;
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    EXPECT_TRUE(readsViRegistersOf(*context, offscreen.vi));
    EXPECT_EQ(context->application->enhancementConfig.forceBranch, true);
    EXPECT_EQ(context->application->enhancementConfig.scaleLOD, true);
    EXPECT_FALSE(context->application->setupOptions.useConfigurationFile);
    // A 320 x 240 picture of pure blue at 0x100000, as the Gfx Thread hands it over.
    for (uint32_t i = 0; i < 320 * 240; i++) {
      // The pixel has five bits each of red, green and blue and one of alpha, from the top down:
      // 0x003F is blue 31 shifted left by one, plus alpha 1.
      const uint16_t blue = 0x003F;
      // Guest memory is held as 32-bit words in host byte order, so the two halfwords of a word
      // change places: the pixel at 0x100000 is stored at 0x100002, and the one at 0x100002 at
      // 0x100000.
      std::memcpy(offscreen.memory.data() + ((0x100000 + i * 2) ^ 2), &blue, 2);
    }
    ViRegisters* vi = &offscreen.vi;
    vi->status = 2;
    // The origin lies one line into the picture: 320 pixels of 2 bytes are 640 bytes.
    vi->origin = 0x100000 + 640;
    vi->width = 320;
    // Start in the upper half, end in the lower: 748 - 108 = 640 across. With 1024 as a scale of
    // one, x_scale 512 halves that to the 320 pixels of a line.
    vi->h_start = (108u << 16) | 748;
    vi->v_start = (37u << 16) | 511;
    vi->x_scale = 512;
    vi->y_scale = 1024;
    context->present_vi_frame();
    // The frame comes from another thread, so the test polls, for at most 2000 * 5 ms = 10
    // seconds, and stops at the first frame.
    for (int i = 0; i < 2000 && offscreen.frames.load() == 0; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // This has to be an ASSERT: with no frame lastFrame is empty and the pixel read below would be
    // out of bounds.
    ASSERT_EQ(offscreen.frames.load(), 1u);
    // Row 540, column 960 of a 1920-wide frame, 4 bytes a pixel: byte 4151040. The bytes of a
    // pixel run blue, green, red.
    const uint8_t* centre = offscreen.lastFrame.data() + (540 * 1920 + 960) * 4;
    EXPECT_EQ(centre[0], 255) << "blue";
    EXPECT_EQ(centre[2], 0) << "red";
    EXPECT_EQ(context->present_count(), 1u);
    // Integer division rounds the scale up: 1319 / 240 is 5, although 1080 / 240 is 4.5.
    EXPECT_EQ(context->resolution_scale(), 5.0f) << "(1080 + 239) / 240";
    context->teardown();
    EXPECT_EQ(context->present_count(), 0u) << "nothing to ask after teardown";
  });
}

// A load's action reaches the application: the bytes the load brought, which the VI
// shows next, are not presented; the picture the game's CPU writes there afterwards is.
TEST(VyreContext, AfterAStateIsRestoredOnlyTheRestoredGamesPictureIsPresented) {
  EXPECT_CHILD_OK([] {
    Offscreen offscreen;
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    const auto fill = [&](uint16_t colour) {
      for (uint32_t i = 0; i < 320 * 240; i++) {
        std::memcpy(offscreen.memory.data() + ((0x100000 + i * 2) ^ 2), &colour, 2);
      }
    };
    // A screen update, and the frames presented once the present thread has taken it.
    const auto present = [&] {
      context->present_vi_frame();
      const uint64_t requests = Vyre::testing::ApplicationProbe::state(*context->application)->presentCount();
      // Waiting for the latest request is what gives an unchanged count its meaning. Without it, a
      // frame that should not have been presented could simply be late, and the check after the
      // restore would pass by luck.
      Vyre::testing::ApplicationProbe::presentRing(*context->application)->waitForPresented(requests);
      return offscreen.frames.load();
    };
    fill(0x003F);
    offscreen.vi.status = 2;
    offscreen.vi.origin = 0x100000 + 640;
    offscreen.vi.width = 320;
    offscreen.vi.h_start = (108u << 16) | 748;
    offscreen.vi.v_start = (37u << 16) | 511;
    offscreen.vi.x_scale = 512;
    offscreen.vi.y_scale = 1024;
    ASSERT_EQ(present(), 1u);
    fill(0xF801);  // the state's image
    // Comes after the state's bytes are in memory and before the next screen update, the order a
    // load follows. The registers stay as they were, so the update below points at the red picture
    // and still must add no frame.
    context->on_state_restored();
    EXPECT_EQ(present(), 1u);
    fill(0x07C1);  // the restored game's CPU
    // Nothing but guest memory has changed since the last update, so the new pixels alone have to
    // bring presenting back.
    ASSERT_EQ(present(), 2u);
    const uint8_t* centre = offscreen.lastFrame.data() + (540 * 1920 + 960) * 4;
    EXPECT_EQ(centre[1], 255) << "green";
    EXPECT_EQ(centre[2], 0) << "red";
    context->teardown();
  });
}

// Handed no block, configuration or pack, the context takes the OS services' own.
TEST(VyreContext, WithoutArgumentsItTakesTheOSServicesValues) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder temp;
    std::filesystem::create_directories(temp / "base");
    // The pack and the configuration are both stored before the context is made, because its
    // constructor is where it takes them up.
    zuvududezi::set_startup_texture_pack(temp / "base");
    gc::GraphicsConfig config = zuvududezi::current_graphics_config();
    config.texture_filtering = gc::TextureFiltering::Nearest;
    config.anisotropic_filtering = 4;
    zuvududezi::store_graphics_config(config);
    // Only the memory and the options are used here. The fixture's own registers, configuration
    // and pack are left out of the constructor call, so they cannot satisfy the checks below.
    Offscreen offscreen;
    VyreContext context(offscreen.memory.data(), zuvududezi::WindowHandle{nullptr, 0}, false, offscreen.options());
    ASSERT_TRUE(context.is_ready());
    EXPECT_TRUE(readsViRegistersOf(context, *zuvududezi::vi_register_block()));
    EXPECT_EQ(context.application->userConfig.filtering, FilteringMode::Nearest);
    EXPECT_EQ(Vyre::testing::ApplicationProbe::shaderLibrary(*context.application)->maxAnisotropy, 4u);
    EXPECT_EQ(Vyre::testing::ApplicationProbe::shaderStore(*context.application)->uberGeneration(), 1u)
        << "set-up builds the raster pipelines with the configured anisotropy, once";
    EXPECT_EQ(context.basePackPath, temp / "base");
    context.teardown();
  });
}

// Writes output heights straight into the shared window state and checks the scale worked out from
// them, with no window or frame needed.
TEST(VyreContext, ResolutionScaleFollowsTheOutputHeight) {
  EXPECT_CHILD_OK([] {
    Offscreen offscreen;
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    SharedWindowState& shared = *Vyre::testing::ApplicationProbe::sharedState(*context->application);
    // The scale is (height + 239) / 240 in whole numbers, but at least 1: 0 gives 0 and is raised
    // to 1, 240 gives 479 / 240 = 1, 241 gives 480 / 240 = 2, and 720 gives 959 / 240 = 3.
    for (const auto& [height, scale] : {std::pair{0u, 1.0f}, {240u, 1.0f}, {241u, 2.0f}, {720u, 3.0f}}) {
      {
        // The lock covers just the writes and is released at the end of this block, before the
        // context is asked for the scale.
        std::lock_guard lock(shared.lock);
        shared.outputHeight = height;
        shared.displayRefreshRate = 144;
      }
      EXPECT_EQ(context->resolution_scale(), scale) << height;
    }
    EXPECT_EQ(context->display_refresh_rate(), 144u);
    context->teardown();
  });
}

// apply_config() works from the difference between its two arguments and returns whether there was
// one. The checks then look at what each kind of change sets off, and at what it leaves alone.
TEST(VyreContext, ConfigurationChangesAreAppliedOnlyWhenSomethingChanged) {
  EXPECT_CHILD_OK([] {
    Offscreen offscreen;
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    Application& app = *context->application;
    const gc::GraphicsConfig base = offscreen.config;
    EXPECT_FALSE(context->apply_config(base, base)) << "identical configurations";

    gc::GraphicsConfig windowed = base;
    windowed.window_mode = gc::WindowMode::Fullscreen;
    EXPECT_TRUE(context->apply_config(base, windowed));
    {
      std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(app)->lock);
      EXPECT_FALSE(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferReset)
          << "the window mode resets no framebuffer";
      EXPECT_TRUE(Vyre::testing::ApplicationProbe::sharedState(app)->configurationChanged);
    }
    // The change has only been flagged in the shared state at this point; the window itself has
    // not switched yet.
    EXPECT_FALSE(testing::ApplicationProbe::appWindow(app)->fullscreen);

    gc::GraphicsConfig filtered = base;
    filtered.texture_filtering = gc::TextureFiltering::Nearest;
    filtered.anisotropic_filtering = 4;
    // Read before the change, so that the check below can demand exactly one rebuild however many
    // set-up made.
    const uint64_t generation = testing::ApplicationProbe::shaderStore(app)->uberGeneration();
    // The old side is base again, not the configuration applied last, so the window mode plays no
    // part in this difference.
    EXPECT_TRUE(context->apply_config(base, filtered));
    EXPECT_EQ(app.userConfig.filtering, FilteringMode::Nearest);
    EXPECT_EQ(testing::ApplicationProbe::shaderLibrary(app)->maxAnisotropy, 4u);
    EXPECT_EQ(testing::ApplicationProbe::shaderStore(app)->uberGeneration(), generation + 1)
        << "a live anisotropy change rebuilds the raster pipelines";
    {
      std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(app)->lock);
      EXPECT_TRUE(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferReset);
      // The shared state keeps its own copy of the user configuration, which has to follow the
      // application's. It is read under the lock.
      EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(app)->userConfig.filtering, FilteringMode::Nearest);
    }

    gc::GraphicsConfig nan = base;
    nan.resolution_multiplier = std::numeric_limits<double>::quiet_NaN();
    // The same object stands on both sides, so a comparison by address or by raw bytes would find
    // no change; the fields are compared by value.
    EXPECT_TRUE(context->apply_config(nan, nan)) << "a NaN never equals itself";
    context->teardown();
  });
}

// The start-up pack alone, or with the player's pack over it; the player's pack folder
// is watched: a changed image reloads it at the next look, 750 ms apart, and a change
// of another file does not.
TEST(VyreContext, TexturePacksAndTheWatch) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder temp;
    for (const char* pack : {"base", "user"}) {
      std::filesystem::create_directories(temp / pack);
      std::ofstream(temp / pack / "vyre.json") << "{}";
      // The bytes are not a real PNG. The test looks only at the list of packs and its generation,
      // never at a decoded picture.
      std::ofstream(temp / pack / "0123456789abcdef.png") << "image";
    }
    Offscreen offscreen;
    offscreen.startupPack = temp / "base";
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    GuestTextureCache& cache = *Vyre::testing::ApplicationProbe::textureCache(*context->application);
    // Copies the paths out while the cache grants access to its map, so nothing refers to the map
    // afterwards. The order matters: the start-up pack comes first and the player's after it.
    auto packs = [&] {
      return cache.readReplacements([](const ReplacementMap& map) {
        std::vector<std::filesystem::path> paths;
        for (const PackEntry& entry : map.packs)
          paths.push_back(entry.path);
        return paths;
      });
    };
    auto packGeneration = [&] {
      return cache.readReplacements([](const ReplacementMap& map) { return map.packGeneration; });
    };
    EXPECT_FALSE(context->load_texture_pack(temp / "missing"));
    // Loading the start-up pack's own folder as the player's pack lists it once, not twice, and
    // leaves nothing to watch.
    ASSERT_TRUE(context->load_texture_pack(temp / "base"));
    EXPECT_EQ(packs(), std::vector<std::filesystem::path>{temp / "base"});
    EXPECT_TRUE(context->watchedPackPath.empty());
    ASSERT_TRUE(context->load_texture_pack(temp / "user"));
    EXPECT_EQ(packs(), (std::vector<std::filesystem::path>{temp / "base", temp / "user"}));
    EXPECT_EQ(context->watchedPackPath, temp / "user");

    // An hour ahead makes the new stamp differ from the one recorded at loading, however coarse
    // the file system's time stamps are.
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    std::ofstream(temp / "user" / "notes.txt") << "not watched";
    std::filesystem::last_write_time(temp / "user" / "notes.txt", later);
    uint64_t generation = packGeneration();
    // Zero makes the next screen update look at the folder at once; that look then sets the time
    // of the following one.
    context->nextPackCheck = 0;
    context->present_vi_frame();
    EXPECT_EQ(packGeneration(), generation) << "another file changed";

    // The image changes right after a look, so the update below finds the change but is too early
    // to act on it. This relies on less than 750 ms passing in between.
    std::filesystem::last_write_time(temp / "user" / "0123456789abcdef.png", later);
    context->present_vi_frame();
    EXPECT_EQ(packGeneration(), generation) << "the next look is 750 ms later";
    context->nextPackCheck = 0;
    context->present_vi_frame();
    EXPECT_NE(packGeneration(), generation);
    EXPECT_EQ(packs(), (std::vector<std::filesystem::path>{temp / "base", temp / "user"}))
        << "the reload keeps the start-up pack under the player's";
    // Taken again after the reload. The image's stamp still lies in the future, so this checks
    // that a reload remembers the stamp it saw and does not repeat at later looks.
    generation = packGeneration();
    context->nextPackCheck = 0;
    context->present_vi_frame();
    EXPECT_EQ(packGeneration(), generation) << "nothing changed since";

    // Clearing removes the player's pack and its watch, while the start-up pack stays loaded.
    context->clear_texture_packs();
    EXPECT_EQ(packs(), std::vector<std::filesystem::path>{temp / "base"});
    EXPECT_TRUE(context->watchedPackPath.empty());
    EXPECT_EQ(context->nextPackCheck, 0);
    context->teardown();
  });
}

// Dumping starts in a folder it makes, knowing the dumps already there; a path that is
// a file starts nothing; stopping ends it and keeps the counts.
TEST(VyreContext, TextureDumpingStartsStopsAndReports) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder temp;
    std::ofstream(temp / "file") << "x";
    Offscreen offscreen;
    auto context = offscreen.context();
    ASSERT_TRUE(context->is_ready());
    EXPECT_FALSE(context->start_texture_dump(temp / "file"));
    EXPECT_FALSE(context->texture_dump_status().active);
    std::filesystem::create_directories(temp / "dumps");
    // The leading number in the name, 12, becomes the dump counter, and the file itself counts as
    // one texture already dumped.
    std::ofstream(temp / "dumps" / "000012_00000000000000ab.v5.png") << "x";
    ASSERT_TRUE(context->start_texture_dump(temp / "dumps"));
    zuvududezi::renderer::TextureDumpStatus status = context->texture_dump_status();
    EXPECT_TRUE(status.active);
    EXPECT_EQ(status.dumped_textures, 1u);
    EXPECT_EQ(status.third_counter, 0u);
    EXPECT_EQ(Vyre::testing::ApplicationProbe::textureResolver(*context->application)->tracker().dumpCounter, 12u);
    // Starts again without stopping first, in a folder whose parent does not exist either.
    ASSERT_TRUE(context->start_texture_dump(temp / "new" / "nested"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "new" / "nested"));
    context->stop_texture_dump();
    status = context->texture_dump_status();
    EXPECT_FALSE(status.active);
    // Still 1 although the folder started last is empty: neither the second start nor the stop
    // clears the count.
    EXPECT_EQ(status.dumped_textures, 1u);
    context->teardown();
  });
}

}  // namespace
}  // namespace Vyre
