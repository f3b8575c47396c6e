#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/settings.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/renderer_context.h"

namespace {

using frontend::AudioSettings;
using frontend::InputSettings;
using platform::testing::run_in_child;
using zuvududezi::renderer::GraphicsConfig;
namespace r = zuvududezi::renderer;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

AudioSettings audio() {
  std::lock_guard lock(frontend::settings_mutex());
  return frontend::audio_settings();
}

InputSettings input() {
  std::lock_guard lock(frontend::settings_mutex());
  return frontend::input_settings();
}

// Loads `text` as the settings file in a fresh child; `check` then looks at the result.
template <typename Check>
platform::testing::ChildResult load_in_child(const std::string& text, Check check) {
  return run_in_child([&] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    std::ofstream(path, std::ios::binary) << text;
    frontend::load_settings_file(path);
    check();
  });
}

TEST(SettingsFile, DefaultsMatchTheGoldenFile) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    ASSERT_TRUE(frontend::save_settings_file(path));
    EXPECT_EQ(read_text(path), read_text(std::filesystem::path(VELT_TEST_DATA) / "default_settings.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "velt_settings.json.temp"));
  });
}

TEST(SettingsFile, MissingFileAndEmptyObjectChangeNothing) {
  EXPECT_CHILD_OK([] {
    frontend::load_settings_file("/nonexistent/velt_settings.json");
    EXPECT_EQ(audio(), AudioSettings{});
  });
  const auto result = load_in_child("{}", [] {
    EXPECT_EQ(audio(), AudioSettings{});
    EXPECT_EQ(input(), InputSettings{});
    EXPECT_EQ(zuvududezi::current_graphics_config(), GraphicsConfig{});
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

struct ClampCase {
  const char* audio_json;
  int32_t volume;
  uint32_t rate;
  uint16_t buffer;
};

TEST(SettingsFile, AudioValuesAreClampedToWorkingRanges) {
  const ClampCase cases[] = {
      {R"({"volumePercent": 350, "bufferSamples": 64})", 200, 48000, 128},
      {R"({"volumePercent": -5, "bufferSamples": 4096})", 0, 48000, 2048},
      {R"({"volumePercent": 1e30, "bufferSamples": 70000, "outputRate": 0})", 200, 48000, 2048},
      {R"({"volumePercent": 75.9, "bufferSamples": true, "outputRate": -44100})", 75, 48000, 128},
      {R"({"outputRate": 44100, "bufferSamples": 512})", 50, 44100, 512},
      {R"({"outputRate": 5, "bufferSamples": -1})", 50, 8000, 128},
      {R"({"outputRate": 18446744073709551615})", 50, 384000, 256},
  };
  for (const ClampCase& c : cases) {
    const auto result = load_in_child(std::string(R"({"audio": )") + c.audio_json + "}", [&] {
      EXPECT_EQ(audio().volume_percent, c.volume);
      EXPECT_EQ(audio().output_rate, c.rate);
      EXPECT_EQ(audio().buffer_samples, c.buffer);
    });
    EXPECT_EQ(result.exit_code, 0) << c.audio_json << "\n" << result.err;
  }
}

TEST(SettingsFile, ForcedGraphicsKeysAndChoiceTexts) {
  const auto result = load_in_child(
      R"({"graphics": {"windowMode": "Fullscreen", "refreshRate": "Manual", "refreshRateTarget": 144,
          "antialiasing": "MSAA16X", "graphicsApi": 2, "resolution": "Original2x", "textureFiltering": "Linear",
          "resolutionMultiplier": 3.5, "threePointFiltering": false, "anisotropicFiltering": 4.9}})",
      [] {
        const GraphicsConfig config = zuvududezi::current_graphics_config();
        EXPECT_EQ(config.window_mode, r::WindowMode::Windowed);
        EXPECT_EQ(config.refresh_rate, r::RefreshRate::Original);
        EXPECT_EQ(config.refresh_rate_target, 60);
        EXPECT_EQ(config.antialiasing, r::Antialiasing::None);
        EXPECT_EQ(config.graphics_api, r::GraphicsApi::Auto);
        EXPECT_EQ(config.resolution, r::Resolution::Original2x);
        EXPECT_EQ(config.texture_filtering, r::TextureFiltering::Linear);
        EXPECT_EQ(config.resolution_multiplier, 3.5);
        EXPECT_FALSE(config.three_point_filtering);
        EXPECT_EQ(config.anisotropic_filtering, 4);
      });
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(SettingsFile, AWronglyTypedValueIsSkippedAloneAndReportedWithItsKeyAndFile) {
  // A text volume, a number as a flag, a text key code and a wrong multiplier: each
  // keeps its current value and is named; every other value applies.
  auto result = load_in_child(
      R"({"graphics": {"resolution": "Original", "resolutionMultiplier": true, "antialiasing": "MSAA4X"},
          "audio": {"muted": true, "volumePercent": "loud", "outputRate": 44100},
          "input": {"mouseClickToMove": 1, "preferredControllerIndex": 2, "keyboard": [7, "x", 9]}})",
      [] {
        const GraphicsConfig graphics = zuvududezi::current_graphics_config();
        EXPECT_EQ(graphics.resolution, r::Resolution::Original);
        EXPECT_EQ(graphics.antialiasing, r::Antialiasing::MSAA4X);
        EXPECT_EQ(graphics.resolution_multiplier, GraphicsConfig{}.resolution_multiplier);
        EXPECT_TRUE(audio().muted);
        EXPECT_EQ(audio().volume_percent, AudioSettings{}.volume_percent);
        EXPECT_EQ(audio().output_rate, 44100u);
        EXPECT_FALSE(input().mouse_click_to_move);
        EXPECT_EQ(input().preferred_controller_index, 2);
        EXPECT_EQ(input().keyboard[0], 7);
        EXPECT_EQ(input().keyboard[1], InputSettings{}.keyboard[1]);
        EXPECT_EQ(input().keyboard[2], 9);
      });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  for (const char* key : {"graphics.resolutionMultiplier\": type must be number, but is boolean",
                          "audio.volumePercent\": type must be number, but is string",
                          "input.mouseClickToMove\": type must be boolean, but is number",
                          "input.keyboard[1]\": type must be number, but is string"}) {
    EXPECT_NE(result.err.find(std::string("Could not load Velt settings: ") + "/"), std::string::npos);
    EXPECT_NE(result.err.find(std::string("velt_settings.json: \"") + key + "; it keeps its current value\n"),
              std::string::npos)
        << key << "\n"
        << result.err;
  }
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 4) << result.err;

  // Syntax errors and members of the wrong kind change nothing and say so.
  for (const char* text :
       {"{\"audio\": {\"volumePercent\": 10", "[1, 2]", R"({"audio": 5, "input": []})", "// comment\n{}"}) {
    result = load_in_child(text, [] {
      EXPECT_EQ(input(), InputSettings{});
      EXPECT_EQ(audio(), AudioSettings{});
    });
    EXPECT_EQ(result.exit_code, 0) << text << "\n" << result.err;
    EXPECT_NE(result.err.find("Could not load Velt settings: "), std::string::npos) << text;
  }
  // Text after the first complete value is not read.
  result =
      load_in_child("{\"audio\": {\"volumePercent\": 10}} // comment", [] { EXPECT_EQ(audio().volume_percent, 10); });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// A file that cannot be parsed (a torn copy, a hand edit gone wrong): the values come
// from its backup, and the file stays as it is until a setting changes, so that the
// player's bindings in it are not overwritten by a save of the same values.
TEST(SettingsFile, AnUnparsableFileIsReadFromItsBackupAndKeptUntilASettingChanges) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    const std::string broken = R"({"audio": {"volumePercent": 90}, "input": {"keyboard": [4, 5)";
    std::ofstream(path, std::ios::binary) << broken;
    std::ofstream(folder.path() / "velt_settings.json.bak", std::ios::binary)
        << R"({"audio": {"volumePercent": 70}, "input": {"keyboard": [4, 5]}})";
    ::testing::internal::CaptureStderr();
    frontend::load_settings_file(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not load Velt settings: " + path.string() + ": [json.exception.parse_error"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("; reading " + path.string() + ".bak instead\n"), std::string::npos) << err;
    EXPECT_EQ(audio().volume_percent, 70);
    EXPECT_EQ(input().keyboard[1], 5);

    EXPECT_TRUE(frontend::save_settings_file(path));  // the same values: nothing written
    EXPECT_EQ(read_text(path), broken);
    {
      std::lock_guard lock(frontend::settings_mutex());
      frontend::audio_settings().volume_percent = 100;
    }
    EXPECT_TRUE(frontend::save_settings_file(path));
    frontend::load_settings_file(path);
    EXPECT_EQ(audio().volume_percent, 100);
    EXPECT_EQ(input().keyboard[1], 5);
    EXPECT_EQ(read_text(folder.path() / "velt_settings.json.bak"), broken);
  });
}

// The settings path is a folder: loading says so, saving says what failed and why,
// leaves no temporary file and keeps the folder.
// A file nested past the parser's bound is refused as one that does not parse: its
// backup is read.
TEST(SettingsFile, AFileNestedTooDeeplyIsReadFromItsBackup) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    std::ofstream(path, std::ios::binary) << R"({"audio": {"volumePercent": 90}, "x": )" << std::string(65, '[')
                                          << std::string(65, ']') << "}";
    std::ofstream(folder.path() / "velt_settings.json.bak", std::ios::binary) << R"({"audio": {"volumePercent": 70}})";
    ::testing::internal::CaptureStderr();
    frontend::load_settings_file(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not load Velt settings: " + path.string() + ": [json.exception.parse_error"),
              std::string::npos)
        << err;
    EXPECT_EQ(audio().volume_percent, 70);
  });
}

// A settings file past the bound (valid JSON whose padding string fills it, or a sparse
// file of 16 GiB whose first bytes are a settings object) is refused by its size before it
// is read, as a file that does not parse is: the values in force stay, the message names
// the file and its size, and the file is kept as it is by a save of the same values. One
// at the bound still loads. Once such a file was read whole (807 MB for one of 256 MiB).
TEST(SettingsFile, AFilePastTheSizeBoundIsRefusedAndKept) {
  const std::string settings = R"({"audio": {"volumePercent": 90}, "pad": ")";
  const auto padded = [&](uintmax_t size) { return settings + std::string(size - settings.size() - 2, 'a') + "\"}"; };
  struct Case {
    const char* name;
    uintmax_t size;
    bool sparse;
    bool loads;
  };
  const Case cases[] = {
      {"at the bound", frontend::kMaxSettingsFileBytes, false, true},
      {"one byte past it", frontend::kMaxSettingsFileBytes + 1, false, false},
      {"sparse, 16 GiB", uintmax_t{16} << 30, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_CHILD_OK([&] {
      platform::testing::TempFolder folder;
      const auto path = folder.path() / "velt_settings.json";
      {
        std::ofstream file(path, std::ios::binary);
        file << (c.sparse ? settings + "\"}" : padded(c.size));
      }
      if (c.sparse)
        std::filesystem::resize_file(path, c.size);
      ASSERT_EQ(std::filesystem::file_size(path), c.size);
      ::testing::internal::CaptureStderr();
      frontend::load_settings_file(path);
      const std::string err = ::testing::internal::GetCapturedStderr();
      if (c.loads) {
        EXPECT_EQ(err, "");
        EXPECT_EQ(audio().volume_percent, 90);
        return;
      }
      EXPECT_EQ(err, "Could not load Velt settings: " + path.string() + ": it holds " + std::to_string(c.size) +
                         " bytes, more than the 1048576 a settings file may hold; the settings keep their values\n");
      EXPECT_EQ(audio(), AudioSettings{});
      EXPECT_TRUE(frontend::save_settings_file(path));  // the same values: nothing written
      EXPECT_EQ(std::filesystem::file_size(path), c.size);
      if (!c.sparse) {
        EXPECT_EQ(read_text(path), padded(c.size));
      }
      EXPECT_FALSE(std::filesystem::exists(folder.path() / "velt_settings.json.bak"));
    });
  }
}

TEST(SettingsFile, AFolderInPlaceOfTheFileIsReportedOnLoadAndSave) {
  const auto result = run_in_child([] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    std::filesystem::create_directories(path / "inside");
    frontend::load_settings_file(path);
    EXPECT_TRUE(frontend::save_settings_file(path));  // nothing changed: the folder is left alone
    {
      std::lock_guard lock(frontend::settings_mutex());
      frontend::audio_settings().muted = true;
    }
    EXPECT_FALSE(frontend::save_settings_file(path));
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "velt_settings.json.temp"));
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find(": it is a folder, not a file; the settings keep their values\n"), std::string::npos)
      << result.err;
  // Refused before anything is written: the folder is no file to replace.
  EXPECT_NE(result.err.find("Could not save Velt settings: Could not replace "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("velt_settings.json: it is a folder, not a regular file\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("velt_settings.json: ", result.err.find("Could not save")), std::string::npos)
      << result.err;
}

TEST(SettingsFile, ReadOrderWithinAudioKeepsEveryGoodValue) {
  const auto result = load_in_child(R"({"audio": {"volumePercent": 80, "muted": 1, "outputRate": 44100}})", [] {
    EXPECT_EQ(audio().volume_percent, 80);
    EXPECT_FALSE(audio().muted);
    EXPECT_EQ(audio().output_rate, 44100u);
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("\"audio.muted\": type must be boolean"), std::string::npos) << result.err;
}

TEST(SettingsFile, PartialArraysAndBindings) {
  const auto result = load_in_child(
      R"({"input": {"keyboard": [1, 2, 3, 4, 5], "preferredControllerIndex": 2,
          "gamepad": [{"kind": "AxisNegative", "code": 5}, 7, {"kind": "axispositive", "code": 9}, {"code": 3}]}})",
      [] {
        const InputSettings settings = input();
        const InputSettings defaults;
        for (int i = 0; i < 5; ++i)
          EXPECT_EQ(settings.keyboard[i], i + 1);
        for (int i = 5; i < frontend::kPadInputCount; ++i)
          EXPECT_EQ(settings.keyboard[i], defaults.keyboard[i]);
        EXPECT_EQ(settings.preferred_controller_index, 2);
        EXPECT_EQ(settings.gamepad[0], (frontend::GamepadBinding{frontend::BindingKind::AxisNegative, 5}));
        EXPECT_EQ(settings.gamepad[1], defaults.gamepad[1]);
        // A kind text in other letter case keeps the default kind; the code is taken.
        EXPECT_EQ(settings.gamepad[2], (frontend::GamepadBinding{defaults.gamepad[2].kind, 9}));
        EXPECT_EQ(settings.gamepad[3], (frontend::GamepadBinding{defaults.gamepad[3].kind, 3}));
        for (int i = 4; i < frontend::kPadInputCount; ++i)
          EXPECT_EQ(settings.gamepad[i], defaults.gamepad[i]);
      });
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(SettingsFile, SaveAndLoadAgainGivesTheSameValues) {
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    const auto path = folder.path() / "velt_settings.json";
    {
      std::lock_guard lock(frontend::settings_mutex());
      frontend::audio_settings() = {120, true, 44100, 1024};
      frontend::input_settings().mouse_click_to_move = true;
      frontend::input_settings().keyboard[3] = 0;
      frontend::input_settings().gamepad[7] = {frontend::BindingKind::Button, 4};
    }
    GraphicsConfig config;
    config.antialiasing = r::Antialiasing::MSAA4X;
    config.resolution_multiplier = 1.5;
    config.window_mode = r::WindowMode::Fullscreen;
    zuvududezi::store_graphics_config(config);
    const AudioSettings saved_audio = audio();
    const InputSettings saved_input = input();
    ASSERT_TRUE(frontend::save_settings_file(path));
    const std::string first = read_text(path);
    EXPECT_NE(first.find("\"windowMode\": \"Windowed\""), std::string::npos);
    EXPECT_NE(first.back(), '\n');
    // A second save keeps the first file as the backup.
    ASSERT_TRUE(frontend::save_settings_file(path));
    EXPECT_EQ(read_text(folder.path() / "velt_settings.json.bak"), first);
    {
      std::lock_guard lock(frontend::settings_mutex());
      frontend::audio_settings() = {};
      frontend::input_settings() = {};
    }
    zuvududezi::store_graphics_config(GraphicsConfig{});
    frontend::load_settings_file(path);
    EXPECT_EQ(audio(), saved_audio);
    EXPECT_EQ(input(), saved_input);
    config.window_mode = r::WindowMode::Windowed;
    EXPECT_EQ(zuvududezi::current_graphics_config(), config);
  });
}

// A player's machine that stops while the settings are saved: a child saving again and
// again is killed at random moments; the file, and its backup, always hold one whole
// generation that loads with the values that generation saved.
TEST(SettingsFile, KillsDuringSavesLeaveAWholeFile) {
  platform::testing::TempFolder folder;
  const auto path = folder.path() / "velt_settings.json";
  platform::testing::kill_at_random_moments(
      25, 16, std::chrono::milliseconds(2), std::chrono::milliseconds(26),
      [&] {
        for (int32_t generation = 0;; ++generation) {
          {
            std::lock_guard lock(frontend::settings_mutex());
            frontend::audio_settings().volume_percent = generation % 200;
            frontend::input_settings().keyboard.fill(generation % 200);
          }
          frontend::save_settings_file(path);
        }
      },
      [&](int round) {
        for (const auto& file : {path, folder.path() / "velt_settings.json.bak"}) {
          if (!std::filesystem::exists(file))
            continue;
          const auto check = load_in_child(read_text(file), [] {
            // One generation wrote both values.
            EXPECT_EQ(input().keyboard[17], audio().volume_percent);
          });
          ASSERT_EQ(check.exit_code, 0) << "round " << round << " " << file << "\n" << check.err;
          ASSERT_EQ(check.err, "") << "round " << round << " " << file;
        }
      });
}

TEST(SettingsFile, SaveIntoAFolderThatCannotBeMadeFailsWithoutWriting) {
  platform::testing::TempFolder folder;
  std::ofstream(folder.path() / "file") << "x";
  EXPECT_FALSE(frontend::save_settings_file(folder.path() / "file" / "velt_settings.json"));
  EXPECT_EQ(read_text(folder.path() / "file"), "x");
}

}  // namespace
