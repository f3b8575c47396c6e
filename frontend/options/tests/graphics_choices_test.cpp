/*
 * Checks how the graphics options turn a GraphicsConfig into list entries and back. Resolution
 * choices are built from the display's modes and matched to the config by mode and multiplier,
 * while the other settings go through the table of GraphicsList, each with its own read and write.
 * Both directions are tested: which entry a stored value shows, and which value a selection
 * stores, with odd values and out-of-range selections included. The last test puts all selections
 * together into the config that is applied.
 */
#include "frontend/options/graphics_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend::options {
namespace {

using namespace zuvududezi::renderer;

// Finds a list by its label, so the case tables do not depend on list order. ADD_FAILURE marks the
// test failed but does not leave the function, so an unknown label still returns the first list
// and the caller runs on.
const GraphicsList& list_named(const std::string& label) {
  for (const GraphicsList& list : graphics_lists()) {
    if (label == list.label)
      return list;
  }
  ADD_FAILURE() << "no list " << label;
  return graphics_lists().front();
}

std::vector<std::string> labels(const std::vector<ResolutionChoice>& choices) {
  std::vector<std::string> out;
  for (const ResolutionChoice& choice : choices)
    out.push_back(choice.label);
  return out;
}

TEST(ResolutionChoices, FixedEntriesThenDistinctSortedDisplaySizes) {
  // Of these nine modes, the repeated 1920 x 1080 counts once, and 319 x 480 and 640 x 239 are
  // dropped for being narrower than 320 or lower than 240. Six remain after the three fixed
  // entries, sorted by width and then height, so 1280 x 720 precedes 1280 x 1024.
  const DisplaySize modes[] = {{1920, 1080}, {1280, 720}, {1920, 1080}, {319, 480},  {640, 239},
                               {1280, 1024}, {320, 240},  {7680, 4320}, {1920, 1200}};
  const std::vector<ResolutionChoice> choices = build_resolution_choices(modes);
  // The multiplier in the label is the height divided by 240, and the width plays no part: 1024 /
  // 240 is shown as 4.27, and 1920 x 1080 gives 4.50.
  EXPECT_EQ(labels(choices),
            (std::vector<std::string>{"Auto (window integer scale)", "Original (320 x 240)", "2x (640 x 480)",
                                      "320 x 240 (1.00x internal)", "1280 x 720 (3.00x internal)",
                                      "1280 x 1024 (4.27x internal)", "1920 x 1080 (4.50x internal)",
                                      "1920 x 1200 (5.00x internal)", "7680 x 4320 (18.00x internal)"}));
  EXPECT_EQ(choices[0].mode, Resolution::Auto);
  EXPECT_EQ(choices[0].multiplier, 2.0);
  EXPECT_EQ(choices[1].mode, Resolution::Original);
  EXPECT_EQ(choices[1].multiplier, 1.0);
  EXPECT_EQ(choices[2].mode, Resolution::Original2x);
  EXPECT_EQ(choices[2].multiplier, 2.0);
  for (size_t i = 3; i < choices.size(); ++i)
    EXPECT_EQ(choices[i].mode, Resolution::Manual);
  EXPECT_DOUBLE_EQ(choices[6].multiplier, 4.5);
}

TEST(ResolutionChoices, MultiplierNeverExceeds32AndNoModesGiveTheFixedEntries) {
  // 9000 / 240 would be 37.5, so the limit of 32 applies, while the label still names the
  // display's real size.
  const DisplaySize tall[] = {{10000, 9000}};
  const std::vector<ResolutionChoice> choices = build_resolution_choices(tall);
  ASSERT_EQ(choices.size(), 4u);
  EXPECT_EQ(choices[3].multiplier, 32.0);
  EXPECT_EQ(choices[3].label, "10000 x 9000 (32.00x internal)");
  EXPECT_EQ(build_resolution_choices({}).size(), 3u);
}

TEST(ResolutionChoices, ShownEntryAndStoredChoice) {
  // These become entries 3, 4 and 5 with multipliers 4.5, 4.5 and 6.0. The first two share a
  // height, so the multiplier cannot tell them apart.
  const DisplaySize modes[] = {{1440, 1080}, {1920, 1080}, {2560, 1440}};
  const std::vector<ResolutionChoice> choices = build_resolution_choices(modes);
  struct Case {
    Resolution mode;
    double multiplier;
    int shown;
  };
  // Only Manual looks at the multiplier; the fixed modes show their own entry whatever it holds.
  // Manual 4.5 shows the first match, entry 3, not 4. A small difference is tolerated: 4.54 still
  // matches 4.5, but 4.56 matches nothing and falls back to entry 0, Auto.
  const Case cases[] = {
      {Resolution::Auto, 7.0, 0},    {Resolution::Original, 3.0, 1}, {Resolution::Original2x, 1.0, 2},
      {Resolution::Manual, 4.5, 3},  {Resolution::Manual, 4.54, 3},  {Resolution::Manual, 6.0, 5},
      {Resolution::Manual, 4.56, 0}, {Resolution::Manual, 9.0, 0},
  };
  for (const Case& c : cases) {
    GraphicsConfig config;
    config.resolution = c.mode;
    config.resolution_multiplier = c.multiplier;
    EXPECT_EQ(shown_resolution(choices, config), c.shown) << static_cast<int>(c.mode) << " " << c.multiplier;
  }
  GraphicsConfig config;
  store_resolution(choices, 4, config);
  EXPECT_EQ(config.resolution, Resolution::Manual);
  EXPECT_DOUBLE_EQ(config.resolution_multiplier, 4.5);
  // There are six choices, so -1 and 6 are just outside the range at either end. Both must leave
  // the config as the previous call stored it.
  store_resolution(choices, -1, config);
  store_resolution(choices, 6, config);
  EXPECT_EQ(config.resolution, Resolution::Manual);
  EXPECT_DOUBLE_EQ(config.resolution_multiplier, 4.5);
  store_resolution(choices, 1, config);
  EXPECT_EQ(config.resolution, Resolution::Original);
  EXPECT_EQ(config.resolution_multiplier, 1.0);
}

TEST(GraphicsLists, LabelsPositionsAndEntriesInOrder) {
  struct Row {
    const char* label;
    int y;
    std::vector<std::string> entries;
  };
  // The order matters beyond looks: applied_graphics_config takes its selections by position in
  // this table. The lists stand 36 apart, except for a double step from 230 to 302.
  const Row rows[] = {
      {"Aspect ratio", 50, {"Original 4:3", "Expand to Window"}},
      {"Texture filtering", 86, {"Anti-aliased Pixel Scaling", "Linear", "Nearest"}},
      {"Anisotropic filtering", 122, {"Off", "2x", "4x", "8x", "16x"}},
      {"Anti-aliasing", 158, {"Off", "2x MSAA", "4x MSAA", "8x MSAA"}},
      {"Downsample", 194, {"Off", "2x", "4x"}},
      {"Framebuffer", 230, {"Automatic", "High Precision", "Standard"}},
      {"2D upscaling", 302, {"Scaled 2D Only", "All 2D", "Original 2D"}},
      {"Hardware resolve", 338, {"Automatic", "Enabled", "Disabled"}},
  };
  ASSERT_EQ(graphics_lists().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const GraphicsList& list = graphics_lists()[i];
    EXPECT_STREQ(list.label, rows[i].label);
    EXPECT_EQ(list.y, rows[i].y);
    std::vector<std::string> entries;
    for (const Choice& choice : list.choices)
      entries.push_back(choice.text);
    EXPECT_EQ(entries, rows[i].entries) << rows[i].label;
  }
}

// The entry each stored value shows, and the value each entry (or no entry) stores.
TEST(GraphicsLists, ShownEntryOfStoredValues) {
  struct Case {
    const char* list;
    int32_t stored;
    int shown;
  };
  // Entry numbers are not stored values: Texture filtering stores 2 for its first entry and 0 for
  // its last. Values that no entry has must still show something. Downsample goes down to the
  // nearest entry, so 3 shows 2x and 100 shows 4x. Anisotropic filtering shows Off for 1 and
  // below, but 16x for 3 and for 64.
  const Case cases[] = {
      {"Aspect ratio", 1, 1},
      {"Aspect ratio", 0, 0},
      {"Aspect ratio", 2, 0},
      {"Texture filtering", 2, 0},
      {"Texture filtering", 1, 1},
      {"Texture filtering", 0, 2},
      {"Anisotropic filtering", 3, 4},
      {"Anisotropic filtering", 0, 0},
      {"Anisotropic filtering", -5, 0},
      {"Anisotropic filtering", 64, 4},
      {"Anisotropic filtering", 8, 3},
      {"Anisotropic filtering", 1, 0},
      {"Anti-aliasing", 0, 0},
      {"Anti-aliasing", 2, 2},
      {"Anti-aliasing", 3, 3},
      {"Downsample", 0, 0},
      {"Downsample", 1, 0},
      {"Downsample", 2, 1},
      {"Downsample", 3, 1},
      {"Downsample", 4, 2},
      {"Downsample", 100, 2},
      {"Framebuffer", 0, 0},
      {"Framebuffer", 1, 1},
      {"Framebuffer", 2, 2},
      {"2D upscaling", 1, 0},
      {"2D upscaling", 2, 1},
      {"2D upscaling", 0, 2},
      {"Hardware resolve", 0, 0},
      {"Hardware resolve", 1, 1},
      {"Hardware resolve", 2, 2},
  };
  for (const Case& c : cases) {
    const GraphicsList& list = list_named(c.list);
    GraphicsConfig config;
    // Written through the list itself, so the number reaches the field that shown_entry is asked
    // about.
    list.write(config, c.stored);
    EXPECT_EQ(shown_entry(list, config), c.shown) << c.list << " " << c.stored;
  }
}

TEST(GraphicsLists, StoredValueOfEachSelection) {
  struct Case {
    const char* list;
    int selected;
    int32_t before;
    int32_t stored;
  };
  // With no selection (-1) a list stores the value of its first entry, such as 2 for Texture
  // filtering and 1 for Downsample. Anisotropic filtering differs: -1, or 5 past its last entry,
  // keeps the value from before. Apart from those two rows, before and stored differ, so a store
  // that did nothing would be noticed.
  const Case cases[] = {
      {"Aspect ratio", 1, 0, 1},
      {"Aspect ratio", -1, 1, 0},
      {"Texture filtering", 0, 0, 2},
      {"Texture filtering", 1, 2, 1},
      {"Texture filtering", 2, 2, 0},
      {"Texture filtering", -1, 0, 2},
      {"Anisotropic filtering", 2, 16, 4},
      {"Anisotropic filtering", -1, 8, 8},
      {"Anisotropic filtering", 5, 2, 2},
      {"Anti-aliasing", 3, 0, 3},
      {"Anti-aliasing", -1, 2, 0},
      {"Downsample", 1, 1, 2},
      {"Downsample", 2, 1, 4},
      {"Downsample", -1, 4, 1},
      {"Framebuffer", 2, 0, 2},
      {"Framebuffer", -1, 2, 0},
      {"2D upscaling", 1, 1, 2},
      {"2D upscaling", 2, 1, 0},
      {"2D upscaling", -1, 0, 1},
      {"Hardware resolve", 1, 0, 1},
      {"Hardware resolve", 2, 0, 2},
      {"Hardware resolve", -1, 2, 0},
  };
  for (const Case& c : cases) {
    const GraphicsList& list = list_named(c.list);
    GraphicsConfig config;
    list.write(config, c.before);
    store_entry(list, c.selected, config);
    EXPECT_EQ(list.read(config), c.stored) << c.list << " entry " << c.selected;
  }
}

TEST(GraphicsApply, KeepsUnshownFieldsAndForcesWindowedAtOriginalRate) {
  GraphicsConfig current;
  current.developer_mode = true;
  current.graphics_api = GraphicsApi::Vulkan;
  current.display_buffering = 3;
  current.window_mode = WindowMode::Fullscreen;
  current.refresh_rate = RefreshRate::Manual;
  current.refresh_rate_target = 144;
  current.three_point_filtering = true;
  const std::vector<ResolutionChoice> resolutions = build_resolution_choices({});
  // One entry per list, in the order of graphics_lists(): 3 in fourth place is 8x MSAA, and 2 in
  // fifth place is Downsample 4x, stored as 4.
  const int selected[] = {1, 2, 0, 3, 2, 1, 2, 0};
  const GraphicsConfig applied = applied_graphics_config(current, resolutions, 1, selected, false);
  EXPECT_TRUE(applied.developer_mode);
  EXPECT_EQ(applied.graphics_api, GraphicsApi::Vulkan);
  EXPECT_EQ(applied.display_buffering, 3u);
  // No selection asks for this: fullscreen and the manual rate of 144 are replaced by windowed
  // mode and the original rate of 60.
  EXPECT_EQ(applied.window_mode, WindowMode::Windowed);
  EXPECT_EQ(applied.refresh_rate, RefreshRate::Original);
  EXPECT_EQ(applied.refresh_rate_target, 60);
  // Follows the last argument, false, and not the true in the current config.
  EXPECT_FALSE(applied.three_point_filtering);
  EXPECT_EQ(applied.resolution, Resolution::Original);
  EXPECT_EQ(applied.aspect_ratio, AspectRatio::Expand);
  EXPECT_EQ(applied.texture_filtering, TextureFiltering::Nearest);
  EXPECT_EQ(applied.anisotropic_filtering, 1);
  EXPECT_EQ(applied.antialiasing, Antialiasing::MSAA8X);
  EXPECT_EQ(applied.downsample_multiplier, 4);
  EXPECT_EQ(applied.framebuffer, HighPrecisionFramebuffer::On);
  EXPECT_EQ(applied.upscale_2d, Upscale2D::Original);
  EXPECT_EQ(applied.hardware_resolve, HardwareResolve::Auto);
}

}  // namespace
}  // namespace frontend::options
