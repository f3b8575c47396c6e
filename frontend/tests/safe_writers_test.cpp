// Every file the program writes by rename goes through the one layer of safe writes:
// a FIFO at a writer's temporary name does not hold it up, and a link there does not
// carry its bytes elsewhere. Each writer is one row: where it writes in a scratch
// folder, the temporary it writes first, and the write itself, which runs in a child
// with a deadline so that a write held up fails its row instead of holding the run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/settings.h"
#include "frontend/texture_pack.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/game_status.h"
#include "recomp/mods/mod_config.h"
#include "recomp/rom.h"
#include "recomp/save_medium.h"
#include "recomp/save_state.h"
#include "registered_game.h"
#include "vyre/presets/preset_library.h"
#include "vyre/render/application.h"
#include "vyre/textures/database_file.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

using frontend::testing::kGame;

struct Writer {
  const char* name;
  const char* saved;   // the file written, in the scratch folder
  const char* suffix;  // its temporary's, after the saved file's name
  // Writes the file in the scratch folder (in a child: the writer's state is the
  // process's own); expectations inside fail the row.
  std::function<void(const fs::path& folder)> write;
};

const std::vector<Writer>& writers() {
  static const std::vector<Writer> rows = {
      {"settings", "velt_settings.json", ".temp",
       [](const fs::path& folder) { EXPECT_TRUE(frontend::save_settings_file(folder / "velt_settings.json")); }},
      {"save file", "saves/qv.orv.us.bin", ".temp",
       [](const fs::path& folder) {
         recomp::set_config_folder(folder);
         recomp::request_game_start(kGame);
         recomp::set_save_type(recomp::SaveType::Flash);
         recomp::set_save_file_path(folder / "saves" / "qv.orv.us.bin");
         recomp::load_save_file();
         recomp::start_save_writer();
         const uint8_t byte = 0x5A;
         recomp::save_write_ptr(&byte, 0, 1);
         recomp::wait_for_save_file_writes(1);
         recomp::mark_quit_requested();
         recomp::stop_save_writer();
       }},
      {"save state", "states/slot1.qvvtstate", ".temp",
       [](const fs::path& folder) {
         std::vector<uint8_t> rdram(recomp::kSaveStateImageSize, 0x11);
         std::string why;
         EXPECT_TRUE(recomp::write_state_file(folder / "states" / "slot1.qvvtstate", rdram.data(), &why)) << why;
       }},
      {"ROM copy", "qv.orv.us.z64", ".temp",
       [](const fs::path& folder) {
         recomp::set_config_folder(folder);
         const std::vector<uint8_t> image = frontend::testing::make_image();
         frontend::testing::register_game_of(image);
         std::ofstream(folder / "cartridge.bin", std::ios::binary)
             .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
         std::string why;
         EXPECT_EQ(recomp::check_and_install_rom(folder / "cartridge.bin", kGame, &why), recomp::RomCheckResult::Valid);
         EXPECT_EQ(why, "");
       }},
      {"mod configuration", "mod_config/a.mod.json", ".temp",
       [](const fs::path& folder) {
         EXPECT_TRUE(
             recomp::mods::write_mod_config_file(folder / "mod_config" / "a.mod.json", "a.mod", {1, 0, 0, ""}, {}, {}));
       }},
      {"presets", "presets.json", ".temp",
       [](const fs::path& folder) {
         std::string why;
         EXPECT_TRUE(Vyre::writePresetDocument(folder / "presets.json", nlohmann::json::object(), &why)) << why;
       }},
      {"renderer configuration", "vyre/vyre.json", ".temp",
       [](const fs::path& folder) {
         Vyre::AppSetupOptions options;
         options.useUserDataFolder = false;
         options.userDataPath = folder / "vyre";
         Vyre::EmulatorBindings bindings;
         Vyre::Application app(bindings, options);
         EXPECT_TRUE(app.saveUserConfiguration());
       }},
      {"built-in pack", "builtin_textures/vyre.json", ".temp",
       [](const fs::path& folder) {
         const frontend::PackWriteResult result = frontend::write_builtin_texture_pack(
             folder / "builtin_textures", [](std::string_view) { return std::span<const uint8_t>(); });
         EXPECT_TRUE(result.ok) << result.error;
       }},
      {"pack database", "pack/vyre.json", ".new",
       [](const fs::path& folder) { EXPECT_TRUE(Vyre::saveDatabaseFile(Vyre::TextureDatabase(), folder / "pack")); }},
  };
  return rows;
}

// What the test leaves at a writer's temporary name.
enum class Standing { kFifo, kLinkOutside };

void check_writer(const Writer& writer, Standing standing) {
  platform::testing::TempFolder scratch;
  const fs::path folder = scratch / "user", outside = scratch / "outside";
  const fs::path saved = folder / writer.saved;
  const fs::path temporary = fs::path(saved.native() + writer.suffix);
  fs::create_directories(saved.parent_path());
  fs::create_directories(outside);
  std::ofstream(outside / "victim") << "keep";
  if (standing == Standing::kFifo)
    ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0) << temporary;
  else
    fs::create_symlink(outside / "victim", temporary);
  const platform::testing::ChildResult child =
      platform::testing::run_in_child([&] { writer.write(folder); }, std::chrono::seconds(60));
  ASSERT_FALSE(child.timed_out) << "the write is held up\n" << child.err;
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  // The save file's writer reports a failed write on standard error only.
  EXPECT_EQ(child.err.find("Failed to write"), std::string::npos) << child.err;
  EXPECT_EQ(fs::symlink_status(saved).type(), fs::file_type::regular) << saved;
  EXPECT_GT(fs::file_size(saved), 0u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << temporary;
  EXPECT_EQ(read_text(outside / "victim"), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST(SafeWriters, AFifoAtEachWritersTemporaryNameDoesNotHoldItUp) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    check_writer(writer, Standing::kFifo);
    if (HasFatalFailure())
      return;  // one held-up write is enough: the next would wait out its deadline too
  }
}

TEST(SafeWriters, ALinkAtEachWritersTemporaryNameDoesNotCarryItsBytesElsewhere) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    check_writer(writer, Standing::kLinkOutside);
    if (HasFatalFailure())
      return;
  }
}

}  // namespace
