/*
 * Checks two functions that settle how the renderer is set up: mapGraphicsConfig, which turns the
 * front end's graphics settings into the renderer's own configuration, and applyVendorRules, which
 * decides from the adapter and the settings whether to move to Vulkan and whether to use hardware
 * resolve. Both tests walk a table of named cases and build their inputs afresh for each one, so
 * no case depends on another or on the order of the table. Plain values go straight into the two
 * functions, so no window or graphics device is made here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "frontend/vyre_context.h"
#include "vyre/render/application.h"

namespace Vyre {
namespace {

namespace gc = zuvududezi::renderer;

TEST(MapGraphicsConfig, EveryFieldFollowsItsRule) {
  // A case is a change to a default configuration and a check of what the mapping made of it. The
  // table's lambdas capture nothing, which is what lets them convert to these plain function
  // pointers; one with a capture would not compile.
  struct Case {
    const char* name;
    void (*set)(gc::GraphicsConfig&);
    void (*check)(const UserConfiguration&);
  };
  // The cases called unknown cast a bare number to the enumeration. What is expected then differs
  // by field: the API keeps what the target already held, resolution falls back to window integer
  // scale, antialiasing to none, 2D upscaling to scaled only and hardware resolve to automatic.
  const Case cases[] = {
      {"Auto API is Automatic", [](gc::GraphicsConfig& c) { c.graphics_api = gc::GraphicsApi::Auto; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.graphicsAPI, GraphicsAPI::Automatic); }},
      {"Vulkan", [](gc::GraphicsConfig& c) { c.graphics_api = gc::GraphicsApi::Vulkan; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.graphicsAPI, GraphicsAPI::Vulkan); }},
      {"D3D12", [](gc::GraphicsConfig& c) { c.graphics_api = gc::GraphicsApi::D3D12; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.graphicsAPI, GraphicsAPI::D3D12); }},
      {"an unknown API leaves the field", [](gc::GraphicsConfig& c) { c.graphics_api = gc::GraphicsApi(9); },
       [](const UserConfiguration& u) { EXPECT_EQ(u.graphicsAPI, GraphicsAPI::Metal); }},
      {"Original2x is Manual at 2",
       [](gc::GraphicsConfig& c) { c.resolution = gc::Resolution::Original2x, c.resolution_multiplier = 7; },
       [](const UserConfiguration& u) {
         EXPECT_EQ(u.resolution, ResolutionMode::Manual);
         // The case also sets the multiplier to 7, so a 2 here shows that Original2x overrides
         // that setting instead of copying it. Elsewhere the multiplier is limited, 50 coming out
         // as 32, but NaN is let through.
         EXPECT_EQ(u.resolutionMultiplier, 2.0);
       }},
      {"Auto is window integer scale", [](gc::GraphicsConfig& c) { c.resolution = gc::Resolution::Auto; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.resolution, ResolutionMode::WindowIntegerScale); }},
      {"an unknown resolution is window integer scale", [](gc::GraphicsConfig& c) { c.resolution = gc::Resolution(8); },
       [](const UserConfiguration& u) { EXPECT_EQ(u.resolution, ResolutionMode::WindowIntegerScale); }},
      {"multiplier clamped", [](gc::GraphicsConfig& c) { c.resolution_multiplier = 50; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.resolutionMultiplier, 32.0); }},
      {"multiplier NaN passes through",
       [](gc::GraphicsConfig& c) { c.resolution_multiplier = std::numeric_limits<double>::quiet_NaN(); },
       [](const UserConfiguration& u) { EXPECT_NE(u.resolutionMultiplier, u.resolutionMultiplier); }},
      {"downsample clamped", [](gc::GraphicsConfig& c) { c.downsample_multiplier = 0; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.downsampleMultiplier, 1); }},
      {"aspect ratio kept, extended always original",
       [](gc::GraphicsConfig& c) { c.aspect_ratio = gc::AspectRatio::Expand; },
       [](const UserConfiguration& u) {
         EXPECT_EQ(u.aspectRatio, AspectRatioMode::Expand);
         // Expand was asked for and reaches aspectRatio, so Original here shows that this second
         // field does not follow the setting.
         EXPECT_EQ(u.extAspectRatio, AspectRatioMode::Original);
       }},
      {"antialiasing by name", [](gc::GraphicsConfig& c) { c.antialiasing = gc::Antialiasing::MSAA8X; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.antialiasing, Antialiasing::MSAA8X); }},
      {"an unknown antialiasing is none", [](gc::GraphicsConfig& c) { c.antialiasing = gc::Antialiasing(6); },
       [](const UserConfiguration& u) { EXPECT_EQ(u.antialiasing, Antialiasing::None); }},
      {"pixel scaling", [](gc::GraphicsConfig& c) { c.texture_filtering = gc::TextureFiltering::PixelScaling; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.filtering, FilteringMode::AntiAliasedPixelScaling); }},
      {"nearest", [](gc::GraphicsConfig& c) { c.texture_filtering = gc::TextureFiltering::Nearest; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.filtering, FilteringMode::Nearest); }},
      {"an unknown 2D upscale is scaled only", [](gc::GraphicsConfig& c) { c.upscale_2d = gc::Upscale2D(4); },
       [](const UserConfiguration& u) { EXPECT_EQ(u.upscale2D, Upscale2DMode::ScaledOnly); }},
      {"refresh is always the game's, at 60",
       [](gc::GraphicsConfig& c) { c.refresh_rate = gc::RefreshRate::Manual, c.refresh_rate_target = 144; },
       [](const UserConfiguration& u) {
         // The case asks for Manual at 144, which differs from both expected values, so copying
         // either setting would fail.
         EXPECT_EQ(u.refreshRate, RefreshRateMode::Original);
         EXPECT_EQ(u.refreshRateTarget, 60);
       }},
      {"high-precision framebuffer on", [](gc::GraphicsConfig& c) { c.framebuffer = gc::HighPrecisionFramebuffer::On; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.internalColorFormat, InternalColorFormat::High); }},
      {"high-precision framebuffer off",
       [](gc::GraphicsConfig& c) { c.framebuffer = gc::HighPrecisionFramebuffer::Off; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.internalColorFormat, InternalColorFormat::Standard); }},
      {"display buffering set is triple", [](gc::GraphicsConfig& c) { c.display_buffering = 1; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.displayBuffering, DisplayBuffering::Triple); }},
      {"display buffering clear is double", [](gc::GraphicsConfig& c) { c.display_buffering = 0; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.displayBuffering, DisplayBuffering::Double); }},
      {"hardware resolve off", [](gc::GraphicsConfig& c) { c.hardware_resolve = gc::HardwareResolve::Off; },
       [](const UserConfiguration& u) { EXPECT_EQ(u.hardwareResolve, HardwareResolveMode::Disabled); }},
      {"hardware resolve unknown is automatic",
       [](gc::GraphicsConfig& c) { c.hardware_resolve = gc::HardwareResolve(5); },
       [](const UserConfiguration& u) { EXPECT_EQ(u.hardwareResolve, HardwareResolveMode::Automatic); }},
      {"idle work is always off, three-point filtering copied",
       [](gc::GraphicsConfig& c) { c.three_point_filtering = false; },
       [](const UserConfiguration& u) {
         EXPECT_FALSE(u.idleWorkActive);
         EXPECT_FALSE(u.threePointFiltering);
       }},
  };
  for (const Case& c : cases) {
    // The expectations are shared by all cases or sit in small lambdas, so the name is what tells
    // a reader which case failed.
    SCOPED_TRACE(c.name);
    // A new configuration each time: the fields that the case leaves alone hold their defaults,
    // not what an earlier case wrote.
    gc::GraphicsConfig config;
    c.set(config);
    UserConfiguration user;
    // The starting values are markers and have to be in place before the mapping runs. Only the
    // unknown API case expects to find Metal afterwards; those for Auto, Vulkan and D3D12 expect
    // it overwritten.
    user.graphicsAPI = GraphicsAPI::Metal;  // kept by an unknown API value
    user.aspectTarget = 3.0;                // never touched by the mapping
    mapGraphicsConfig(config, user);
    c.check(user);
    // Checked after every case, so a mapping that replaced the whole target instead of writing
    // single fields would fail even where the case's own check passes.
    EXPECT_EQ(user.aspectTarget, 3.0);
  }
}

TEST(VendorRules, DriverVersionsDecideTheApiAndTheResolve) {
  struct Case {
    const char* name;
    uint32_t vendor;
    uint64_t driver;
    const char* adapter;
    bool preferHDR;
    // The rules need both values. Automatic that ended in D3D12 may be moved to Vulkan, while
    // D3D12 asked for by name is kept, and a device already on Vulkan has no switch to make.
    GraphicsAPI requested, chosen;
    // The resolve mode asked for. An explicit choice wins: Enabled stays on with the driver that
    // turns Automatic off, and Disabled gives false.
    HardwareResolveMode resolve;
    InternalColorFormat colour;
    bool switchToVulkan, hardwareResolve;
  };
  using G = GraphicsAPI;
  using H = HardwareResolveMode;
  using C = InternalColorFormat;
  // A driver version packs four 16-bit numbers, highest first: 0x001E, 0, 0x000E, 0x1D5A is
  // 30.0.14.7514, and 0x0020, 0, 0x000F, 0x19BE is 32.0.15.6590. Packed so, versions compare as
  // plain integers, and adding or subtracting 1 gives the neighbouring build.
  constexpr uint64_t old = 0x001E'0000'000E'1D5Aull, newer = old + 1, resolveDriver = 0x0020'0000'000F'19BEull;
  // Rows sit on both sides of each limit: 7514 moves to Vulkan and 7515 stays, 6590 turns an
  // automatic resolve off and 6589 keeps it. The RX 6800 row differs from the RX 7900 row only in
  // the adapter's name, so the name alone decides between them.
  const Case cases[] = {
      {"NVIDIA with D3D12 asked for keeps it", 0x10DE, old, "", false, G::D3D12, G::D3D12, H::Automatic, C::Automatic,
       false, true},
      {"NVIDIA automatic on 30.0.14.7514 moves to Vulkan", 0x10DE, old, "", false, G::Automatic, G::D3D12, H::Automatic,
       C::Automatic, true, true},
      {"NVIDIA automatic on 30.0.14.7515 stays", 0x10DE, newer, "", false, G::Automatic, G::D3D12, H::Automatic,
       C::Automatic, false, true},
      {"NVIDIA 32.0.15.6590 turns automatic resolve off", 0x10DE, resolveDriver, "", false, G::D3D12, G::D3D12,
       H::Automatic, C::Automatic, false, false},
      {"NVIDIA 32.0.15.6590 keeps an enabled resolve", 0x10DE, resolveDriver, "", false, G::D3D12, G::D3D12, H::Enabled,
       C::Automatic, false, true},
      {"one before 32.0.15.6590 keeps it", 0x10DE, resolveDriver - 1, "", false, G::D3D12, G::D3D12, H::Automatic,
       C::Automatic, false, true},
      {"NVIDIA on Vulkan: no rule", 0x10DE, old, "", false, G::Automatic, G::Vulkan, H::Automatic, C::Automatic, false,
       true},
      {"a disabled resolve stays off", 0x8086, 0, "", false, G::Vulkan, G::Vulkan, H::Disabled, C::Automatic, false,
       false},
      {"AMD RX 7000 preferring HDR moves to Vulkan", 0x1002, 0, "AMD Radeon RX 7900 XTX", true, G::Automatic, G::D3D12,
       H::Automatic, C::Automatic, true, true},
      {"AMD RX 7000 with a fixed colour format stays", 0x1002, 0, "AMD Radeon(TM) RX 7600", true, G::Automatic,
       G::D3D12, H::Automatic, C::Standard, false, true},
      {"AMD RX 6000 stays", 0x1002, 0, "AMD Radeon RX 6800", true, G::Automatic, G::D3D12, H::Automatic, C::Automatic,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderAdapterInfo adapter;
    adapter.vendor = c.vendor;
    adapter.driverVersion = c.driver;
    adapter.name = c.adapter;
    const VendorDecision decision = applyVendorRules(adapter, c.preferHDR, c.requested, c.chosen, c.resolve, c.colour);
    // Both answers are checked on every row, so a rule for one that disturbs the other is noticed.
    EXPECT_EQ(decision.switchToVulkan, c.switchToVulkan);
    EXPECT_EQ(decision.hardwareResolve, c.hardwareResolve);
  }
}

}  // namespace
}  // namespace Vyre
