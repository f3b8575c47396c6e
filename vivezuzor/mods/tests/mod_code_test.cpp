// Mods with code, built by the tests: C compiled by the MIPS cross compiler and packed
// into mod files, loaded into guest memory over a small test section of game
// functions, recompiled by the live generator and linked: replacements, hooks, events,
// imports between mods and from the runtime, native libraries, offline mods, and every
// failure a broken mod can reach.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "guest/copy.h"
#include "guest/testing/guest_test.h"
#include "mod_code/mod_packer.h"
#include "mod_fixture.h"
#include "platform/testing/child_process.h"
#include "recomp/heap.h"
#include "recomp/mod_exports.h"
#include "recomp/mods/code_handles.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/overlays.h"

namespace {

using namespace recomp::mods;
using namespace mod_testing;
using guest::addr_t;

constexpr uint32_t kGameRom = 0x03F00000;
constexpr addr_t kGameVram = 0x80400000;
constexpr addr_t kAdd = 0x80400000, kScale = 0x80400040, kTwice = 0x80400080, kNative = 0x804000C0;
constexpr addr_t kLog = 0x80300000;
constexpr int32_t kLoadAddress = static_cast<int32_t>(0x81000000);

GUEST_TEST_SECTION(kGameSection, 732, kGameRom, kGameVram, 0x100);

// The host forms of the section's game functions (their MIPS forms are game.c).
__attribute__((noinline)) int32_t game_add(guest::Rdram, int32_t a, int32_t b) { return a + 3 * b; }
GUEST_FUNCTION(kGameSection, kAdd, game_add)
__attribute__((noinline)) int32_t game_scale(guest::Rdram, int32_t x) { return x * 2; }
GUEST_FUNCTION(kGameSection, kScale, game_scale)
__attribute__((noinline)) int32_t game_twice(guest::Rdram, int32_t x) { return x + x + 1; }
GUEST_FUNCTION(kGameSection, kTwice, game_twice)
// A native service at a guest address: it has no guest code to recompile.
void game_native(guest::Rdram) {}
GUEST_NATIVE(kGameSection, kNative, game_native)

// Two overlays at one load address, each with a copy of one body: a replacement of
// one copy must leave the other.
constexpr uint32_t kFirstCopyRom = 0x03F01000, kSecondCopyRom = 0x03F01100;
constexpr addr_t kCopyVram = 0x80410000;
GUEST_TEST_SECTION(kFirstCopySection, 733, kFirstCopyRom, kCopyVram, 0x100);
GUEST_TEST_SECTION(kSecondCopySection, 734, kSecondCopyRom, kCopyVram, 0x100);
struct CopyBase {
  int32_t base;
};
int32_t game_copy(guest::Rdram, const CopyBase& copy, int32_t x) { return copy.base + x; }
constexpr guest::CopyRow<CopyBase> kCopies[] = {{kFirstCopySection.value, kCopyVram + 0x40, {100}},
                                                {kSecondCopySection.value, kCopyVram + 0x40, {200}}};
GUEST_COPY_FAMILY(kCopies, game_copy, 0x40)
void replaced_copy(uint8_t*, recomp_context* ctx) { ctx->r2 = 999; }

std::vector<uint8_t> read_bytes(const std::string& name) {
  std::ifstream stream(std::string(VELT_MOD_CODE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The uncompressed cartridge image for hooked functions: the game section's bytes.
std::vector<uint8_t> game_image(std::span<const uint8_t>) {
  std::vector<uint8_t> image(kGameRom);
  const std::vector<uint8_t> code = read_bytes("game.bin");
  image.insert(image.end(), code.begin(), code.end());
  return image;
}

// Packs without a test failure for the broken mods' sake; an empty result fails later.
PackedMod pack_quiet(const std::string& elf, const PackSpec& pack_spec) {
  std::string error;
  return pack_mod(read_bytes(elf), pack_spec, error);
}

PackedMod pack(const std::string& elf, const PackSpec& pack_spec) {
  std::string error;
  PackedMod packed = pack_mod(read_bytes(elf), pack_spec, error);
  EXPECT_TRUE(error.empty()) << elf << ": " << error;
  return packed;
}

const PackSpec kMainSpec = {
    {"mod_scale", "fire", "config_level", "call_native", "call_game"},
    {"main_event"},
    {{"native_twice", "."}},
    {{"game_twice", {kGameRom, kTwice - kGameVram}}},
    {{"add_entry_hook", kGameRom, kAdd, 0}, {"add_return_hook", kGameRom, kAdd, 1}},
    {{"mod_scale", kGameRom, kScale, 0}},
    {{"own_callback", ".", "main_event"}},
};
const PackSpec kSecondSpec = {
    {"second_scale", "call_absent"},
    {},
    {{"mod_scale", "main_mod"}, {"absent_func", "absent_mod"}},
    {},
    {{"second_entry_hook", kGameRom, kAdd, 0}, {"second_return_hook", kGameRom, kAdd, 1}},
    {},
    {{"second_callback", "main_mod", "main_event"}},
};
const std::string kMainManifest = manifest("main_mod", R"(, "native_libraries": {"mod_native": ["native_twice"]},
    "config_schema": {"options": [{"id": "level", "name": "L", "type": "Enum", "options": ["a", "b", "c"], "default": "c"}]})");
const std::string kSecondManifest =
    manifest("second_mod", R"(, "dependencies": ["main_mod:1.0.0"], "optional_dependencies": ["absent_mod"])");

// Guest memory, the section table with the test section, and the functions offered
// to mods; every scenario runs in a child of its own, since loading mods changes the
// process for good (the lookup, host code, the mod manager).
class ModCode : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::load_overlays(kGameRom, static_cast<int32_t>(kGameVram), 0x100);
    recomp::register_runtime_exports();
    recomp::set_project_version(recomp::Version{0, 1, 1, ""});
    recomp::init_recomp_heap(rdram, 0x82000000);
  }

  // A code mod folder in the mods folder.
  static void write_code_mod(const fs::path& mods, const std::string& name, const std::string& manifest_text,
                             const PackedMod& packed, bool with_binary = true) {
    write_file(mods / name / "mod.json", manifest_text);
    write_file(mods / name / "mod_syms.bin", std::string(packed.symbols.begin(), packed.symbols.end()));
    if (with_binary)
      write_file(mods / name / "mod_binary.bin", std::string(packed.binary.begin(), packed.binary.end()));
  }

  static void copy_library(const std::string& library, const fs::path& to) {
    fs::copy_file(std::string(VELT_MOD_CODE_DIR) + "/" + library + ".so", to, fs::copy_options::overwrite_existing);
  }

  // The start-up's steps and the boot's, through the runtime's operations.
  std::vector<LoadFailureRecord> load(const fs::path& config, const ModGameInfo& game = {"g", true, game_image}) {
    prepare_mod_folders(config);
    add_mod_game("g");
    scan_mods_at_startup(config);
    uint32_t ram_used = 0;
    auto failures = load_mods_for_game(game, rdram, kLoadAddress, ram_used);
    if (failures.empty()) {
      EXPECT_GT(ram_used, 0u);
    }
    return failures;
  }

  // Where a mod's section landed: its first bytes, searched from the load address.
  addr_t placed(const PackedMod& packed, const std::string& function) {
    for (uint32_t at = 0x81000000; at < 0x81100000; at += 16) {
      bool same = true;
      for (uint32_t i = 0; i < std::min<size_t>(64, packed.binary.size()) && same; ++i)
        same = guest::load<uint8_t>(rdram, at + i) == packed.binary[i];
      if (same)
        return at + packed.offsets.at(function);
    }
    ADD_FAILURE() << "the section of " << function << " is not in guest memory";
    return 0;
  }

  int64_t call(addr_t address, int64_t a0 = 0, int64_t a1 = 0) {
    ctx.r4 = static_cast<gpr>(a0);
    ctx.r5 = static_cast<gpr>(a1);
    return static_cast<int64_t>(run(address));
  }

  std::vector<int> take_log() {
    std::vector<int> log;
    const int count = guest::load<int32_t>(rdram, kLog);
    for (int i = 0; i < count; ++i)
      log.push_back(guest::load<int32_t>(rdram, kLog + 4 + 4 * static_cast<addr_t>(i)));
    guest::store<int32_t>(rdram, kLog, 0);
    return log;
  }

  void write_two_mods(const fs::path& config, bool second_first) {
    const fs::path mods = config / "mods";
    write_code_mod(mods, "main_mod", kMainManifest, pack("main_mod.elf", kMainSpec));
    write_code_mod(mods, "second_mod", kSecondManifest, pack("second_mod.elf", kSecondSpec));
    copy_library("mod_native", mods / "mod_native.so");
    write_file(config / "mods.json",
               second_first
                   ? R"({"enabled_mods": ["main_mod", "second_mod"], "mod_order": ["second_mod", "main_mod"]})"
                   : R"({"enabled_mods": ["main_mod", "second_mod"], "mod_order": ["main_mod", "second_mod"]})");
  }
};

TEST_F(ModCode, ReplacementsHooksEventsImportsAndNativeFunctions) {
  EXPECT_CHILD_OK([&] {
    platform::testing::TempFolder config;
    write_two_mods(config.path(), false);
    const std::vector<LoadFailureRecord> failures = load(config.path());
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    const PackedMod main_mod = pack("main_mod.elf", kMainSpec), second_mod = pack("second_mod.elf", kSecondSpec);

    // The replacement takes every call: through the lookup and at the host entry.
    EXPECT_EQ(call(kScale, 4), 40);
    recomp_func_t* host_scale = recomp::overlays::get_function_by_rom(kGameRom, kScale);
    ctx.r4 = 6;
    host_scale(rdram, &ctx);
    EXPECT_EQ(static_cast<int64_t>(ctx.r2), 60);

    // The hooked function, recompiled: entry hooks in load order, return hooks in
    // reverse, each seeing the arguments and the result; the caller sees the result.
    take_log();
    EXPECT_EQ(call(kAdd, 2, 5), 17);
    EXPECT_EQ(take_log(), (std::vector<int>{1025, 5025, 6017, 2017}));
    EXPECT_EQ(ctx.r4, 2u);

    // The event reaches the mod's own callback and the dependent mod's, in load order.
    EXPECT_EQ(call(placed(main_mod, "fire"), 9), 7);
    EXPECT_EQ(take_log(), (std::vector<int>{3009, 4009}));

    EXPECT_EQ(call(placed(main_mod, "config_level")), 2);        // a runtime function bound to the mod
    EXPECT_EQ(call(placed(main_mod, "call_native"), 5), 11);     // the native library's export
    EXPECT_EQ(call(placed(main_mod, "call_game"), 4), 27);       // a direct call into the game
    EXPECT_EQ(call(placed(second_mod, "second_scale"), 3), 35);  // another mod's export

    // The dependency states a mod asks for, and toggles refused while mods are loaded.
    size_t second = 0;
    while (mod_id_at(second) != "second_mod")
      ++second;
    EXPECT_EQ(dependency_state_of(second, "main_mod"), DependencyState::Met);
    EXPECT_EQ(dependency_state_of(second, "absent_mod"), DependencyState::NotLoaded);
    EXPECT_EQ(dependency_state_of(second, "other"), DependencyState::NotDeclared);
    set_mod_enabled("main_mod", false, true);
    EXPECT_TRUE(mod_is_enabled("main_mod"));
  });
}

// A load that fails after a mod's code was made takes that code's functions out of the
// lookup again: a later load may place other code there.
TEST_F(ModCode, AFailedLoadLeavesNoFunctionOfItsModsInTheLookup) {
  EXPECT_CHILD_OK([&] {
    platform::testing::TempFolder config;
    const fs::path mods = config.path() / "mods";
    write_code_mod(mods, "main_mod", kMainManifest, pack("main_mod.elf", kMainSpec));
    write_code_mod(
        mods, "second_mod",
        manifest("second_mod", R"(, "dependencies": ["main_mod:1.0.0"], "optional_dependencies": ["absent_mod"],
                   "native_libraries": {"nowhere": []})"),
        pack("second_mod.elf", kSecondSpec));
    copy_library("mod_native", mods / "mod_native.so");
    write_file(config.path() / "mods.json",
               R"({"enabled_mods": ["main_mod", "second_mod"], "mod_order": ["main_mod", "second_mod"]})");
    const std::string error = mod_load_error_text(load(config.path()));
    EXPECT_NE(error.find("second_mod: Failed to load mod code (Failed to load mod library:nowhere.so)"),
              std::string::npos)
        << error;
    const PackedMod main_mod = pack("main_mod.elf", kMainSpec);
    for (const char* function : {"fire", "config_level", "call_native"})
      EXPECT_EQ(recomp::overlays::find_function(placed(main_mod, function)), nullptr) << function;
  });
}

TEST_F(ModCode, TheLoadOrderOrdersHooksAndCallbacks) {
  EXPECT_CHILD_OK([&] {
    platform::testing::TempFolder config;
    write_two_mods(config.path(), true);
    const std::vector<LoadFailureRecord> failures = load(config.path());
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    take_log();
    EXPECT_EQ(call(kAdd, 1, 1), 4);
    EXPECT_EQ(take_log(), (std::vector<int>{5011, 1011, 2004, 6004}));
    call(placed(pack("main_mod.elf", kMainSpec), "fire"), 2);
    EXPECT_EQ(take_log(), (std::vector<int>{4002, 3002}));
  });
}

TEST_F(ModCode, ACallIntoAnAbsentOptionalDependencyEndsTheProgram) {
  platform::testing::TempFolder config;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    write_two_mods(config.path(), false);
    const std::vector<LoadFailureRecord> failures = load(config.path());
    if (!failures.empty())
      std::_Exit(5);
    call(placed(pack("second_mod.elf", kSecondSpec), "call_absent"), 1);
  });
  EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("Fatal error in mod \"Mod second_mod\": Called function \"absent_func\" in unmet "
                            "optional dependency \"absent_mod\".\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Function unmet_dependency_handler, at file "), std::string::npos);
}

TEST_F(ModCode, AnOfflineModRunsItsNativeLibrary) {
  EXPECT_CHILD_OK([&] {
    platform::testing::TempFolder config;
    const fs::path mods = config / "mods";
    const PackedMod offline = pack("offline_mod.elf", {});
    fs::create_directories(mods);
    ASSERT_TRUE(platform::testing::write_python_zip(
        mods / "offline_mod.offline.ovx",
        {{"mod.json", manifest("offline_mod")},
         {"mod_syms.bin", std::string(offline.symbols.begin(), offline.symbols.end())},
         {"mod_binary.bin", std::string(offline.binary.begin(), offline.binary.end())}}));
    copy_library("offline_good", mods / "offline_mod.offline.so");
    const std::vector<LoadFailureRecord> failures = load(config.path());
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    EXPECT_EQ(call(placed(offline, "offline_value"), 5), 105);
  });
}

// What a broken mod reports: the failing mod, the failure and its text; and nothing
// stays loaded.
struct BrokenCase {
  const char* what;
  std::function<void(const fs::path& config)> write;
  std::string expected;  // the error text's line of the mod
  ModGameInfo game = {"g", true, game_image};
};

PackSpec main_with(const std::function<void(PackSpec&)>& change) {
  PackSpec pack_spec = kMainSpec;
  change(pack_spec);
  return pack_spec;
}

void write_main(const fs::path& config, const PackSpec& pack_spec, const std::string& manifest_text = kMainManifest,
                bool with_binary = true) {
  const PackedMod packed = pack_quiet("main_mod.elf", pack_spec);
  write_file(config / "mods" / "main_mod" / "mod.json", manifest_text);
  write_file(config / "mods" / "main_mod" / "mod_syms.bin", std::string(packed.symbols.begin(), packed.symbols.end()));
  if (with_binary)
    write_file(config / "mods" / "main_mod" / "mod_binary.bin",
               std::string(packed.binary.begin(), packed.binary.end()));
  fs::copy_file(std::string(VELT_MOD_CODE_DIR) + "/mod_native.so", config / "mods" / "mod_native.so",
                fs::copy_options::overwrite_existing);
}

std::string with_library(const char* library, const std::string& exports) {
  return manifest("main_mod", std::string(R"(, "native_libraries": {")") + library + "\": " + exports + "}");
}

const std::string kCode = "main_mod: Failed to load mod code (";

TEST_F(ModCode, EveryFailureABrokenModCanReach) {
  const BrokenCase cases[] = {
      {"newer runtime",
       [](const fs::path& c) {
         write_main(c, kMainSpec, manifest("main_mod", R"(, "minimum_recomp_version": "0.2.0-x")"));
       },
       "main_mod: Mod requires a newer version of this project (0.2.0-x)"},
      {"missing dependency",
       [](const fs::path& c) { write_main(c, kMainSpec, manifest("main_mod", R"(, "dependencies": ["absent_mod"])")); },
       "main_mod: Missing dependency (absent_mod)"},
      {"old dependency",
       [](const fs::path& c) {
         write_main(c, kMainSpec, kMainManifest);
         write_file(c / "mods" / "needs" / "mod.json", manifest("needs", R"(, "dependencies": ["main_mod:1.2.0"])"));
       },
       "needs: Wrong dependency version (requires mod \"main_mod\" 1.2.0, got 1.0.0)"},
      {"no binary", [](const fs::path& c) { write_main(c, kMainSpec, kMainManifest, false); },
       kCode + "Mod has a symbol file but no binary file)"},
      {"bad symbols",
       [](const fs::path& c) {
         write_file(c / "mods" / "main_mod" / "mod.json", kMainManifest);
         write_file(c / "mods" / "main_mod" / "mod_syms.bin", "OrvRSYMS\x02\0\0\0 and nothing");
         write_file(c / "mods" / "main_mod" / "mod_binary.bin", "code");
       },
       kCode + "Failed to parse mod symbol file)"},
      {"undeclared dependency",
       [](const fs::path& c) {
         write_main(c, main_with([](PackSpec& s) { s.imports["native_twice"] = "second_mod"; }));
       },
       kCode + "Dependency is present in mod symbols but not in the manifest)"},
      {"no hooks without the game's code",
       [](const fs::path& c) { write_main(c, kMainSpec); },
       kCode + "Function hooks are currently unavailable in this project)",
       {"g", true, nullptr}},
      {"library missing", [](const fs::path& c) { write_main(c, kMainSpec, with_library("nowhere", "[]")); },
       kCode + "Failed to load mod library:nowhere.so)"},
      {"export missing",
       [](const fs::path& c) {
         write_main(c, kMainSpec, with_library("mod_native", R"(["native_twice", "not_there"])"));
       },
       kCode + "Failed to find native export:mod_native:not_there)"},
      {"export twice",
       [](const fs::path& c) {
         write_main(c, kMainSpec, with_library("mod_native", R"(["native_twice", "native_twice"])"));
       },
       kCode + "Duplicate exports in mod:native_twice)"},
      {"no api version",
       [](const fs::path& c) {
         write_main(c, kMainSpec, with_library("mod_native_noversion", "[]"));
         fs::copy_file(std::string(VELT_MOD_CODE_DIR) + "/mod_native_noversion.so",
                       c / "mods" / "mod_native_noversion.so");
       },
       kCode + "Mod DLL does not specify an API version:mod_native_noversion.so)"},
      {"api version 2",
       [](const fs::path& c) {
         write_main(c, kMainSpec, with_library("mod_native_v2", "[]"));
         fs::copy_file(std::string(VELT_MOD_CODE_DIR) + "/mod_native_v2.so", c / "mods" / "mod_native_v2.so");
       },
       kCode + "Mod DLL has an unsupported API version:mod_native_v2.so:2)"},
      {"not recompilable",
       [](const fs::path& c) {
         write_code_mod(c / "mods", "main_mod", manifest("main_mod"), pack_quiet("spin_mod.elf", {}));
       },
       kCode + "Failed to recompile mod)"},
      {"missing game function",
       [](const fs::path& c) {
         write_main(c, main_with([](PackSpec& s) { s.game_functions["game_twice"] = {kGameRom, 0x20}; }));
       },
       kCode + "Reference symbol does not exist:section: " + "%SECTION%" + " func offset: 0x20)"},
      {"missing import",
       [](const fs::path& c) { write_main(c, main_with([](PackSpec& s) { s.imports.erase("native_twice"); })); },
       kCode + "Imported function not found:*:native_twice)"},
      {"missing event",
       [](const fs::path& c) { write_main(c, main_with([](PackSpec& s) { s.callbacks[0].event = "no_event"; })); },
       kCode + "Event for callback not found:.:no_event)"},
      {"missing replaced function",
       [](const fs::path& c) {
         write_main(c, main_with([](PackSpec& s) { s.replacements[0].vram = kGameVram + 0x20; }));
       },
       kCode + "Function to be replaced does not exist:section: 0x3f00000 func: 0x80400020)"},
      {"two replacements",
       [](const fs::path& c) {
         write_main(c, kMainSpec);
         write_code_mod(c / "mods", "rival",
                        manifest("rival", R"(, "native_libraries": {"mod_native": ["native_twice"]})"),
                        pack_quiet("main_mod.elf", kMainSpec));
       },
       ": Failed to load mod code (Conflicts with other mod:"},
      {"two replacements of one copy",
       [](const fs::path& c) {
         const PackSpec layout = main_with([](PackSpec& s) {
           s.replacements[0] = {"mod_scale", kFirstCopyRom, kCopyVram + 0x40, 0};
         });
         write_main(c, layout);
         write_code_mod(c / "mods", "rival",
                        manifest("rival", R"(, "native_libraries": {"mod_native": ["native_twice"]})"),
                        pack_quiet("main_mod.elf", layout));
       },
       ": Failed to load mod code (Conflicts with other mod:"},
      {"missing hooked function",
       [](const fs::path& c) { write_main(c, main_with([](PackSpec& s) { s.hooks[0].vram = kGameVram + 0x24; })); },
       ": Failed to load mod code (Function to be hooked does not exist:section: 0x3f00000 func: 0x80400024)"},
      {"native service hooked",
       [](const fs::path& c) { write_main(c, main_with([](PackSpec& s) { s.hooks[0].vram = kNative; })); },
       ": Failed to load mod code (Function is not hookable:section: 0x3f00000 func: 0x804000c0)"},
  };
  for (const BrokenCase& c : cases) {
    const auto result = platform::testing::run_in_child([&] {
      platform::testing::TempFolder config;
      c.write(config.path());
      const std::vector<LoadFailureRecord> failures = load(config.path(), c.game);
      std::string text = mod_load_error_text(failures);
      std::printf("%s", text.c_str());
      std::string expected = c.expected;
      const size_t mark = expected.find("%SECTION%");
      if (mark != std::string::npos) {
        char section[16];
        std::snprintf(section, sizeof section, "%zx", recomp::overlays::sections_by_rom().at(kGameRom));
        expected.replace(mark, 9, section);
      }
      EXPECT_NE(text.find(expected), std::string::npos) << c.what << ":\n" << text;
      EXPECT_FALSE(failures.empty()) << c.what;
      // Nothing stays: the replaced and the hooked functions are the game's again.
      EXPECT_EQ(call(kScale, 4), 8) << c.what;
      EXPECT_EQ(call(kAdd, 2, 5), 17) << c.what;
      EXPECT_EQ(guest::load<int32_t>(rdram, kLog), 0) << c.what;
      recomp::overlays::load_overlays(kFirstCopyRom, static_cast<int32_t>(kCopyVram), 0x100);
      EXPECT_EQ(call(kCopies[0].address, 5), 105) << c.what;
    });
    EXPECT_EQ(result.exit_code, 0) << c.what << "\n" << result.out << result.err;
  }
}

// An offline mod whose library lacks one of the runtime's variables, or whose
// function another mod hooks, fails with its text.
TEST_F(ModCode, OfflineModFailures) {
  for (bool hooked : {false, true}) {
    const auto result = platform::testing::run_in_child([&] {
      platform::testing::TempFolder config;
      const fs::path mods = config / "mods";
      PackSpec pack_spec;
      if (hooked)
        pack_spec.replacements = {{"offline_value", kGameRom, kAdd, 0}};
      const PackedMod offline = pack("offline_mod.elf", pack_spec);
      write_code_mod(mods, "offline_mod.offline.ovx", manifest("offline_mod"), offline);
      copy_library(hooked ? "offline_good" : "offline_partial", mods / "offline_mod.offline.so");
      if (hooked)
        write_main(config.path(), kMainSpec);
      const std::string text = mod_load_error_text(load(config.path()));
      const std::string expected =
          hooked ? "offline_mod: Failed to load mod code (Offline recompiled mod has a function hooked by another mod)"
                 : "offline_mod: Failed to load mod code (Failed to load offline mod library:" +
                       (mods / "offline_mod.offline.so").string() + ")";
      EXPECT_NE(text.find(expected), std::string::npos) << text;
    });
    EXPECT_EQ(result.exit_code, 0) << hooked << "\n" << result.out << result.err;
  }
}

}  // namespace

namespace {

// A game function that the program's own patch code replaces refuses a mod's
// replacement unless the mod asks for it (flags bit 0); an unregistered mod game is
// one record; a second load over a replacing one is refused.
TEST_F(ModCode, PatchedFunctionsUnknownGamesAndSecondLoads) {
  for (uint32_t flags : {0u, 1u}) {
    const auto result = platform::testing::run_in_child([&] {
      static FuncEntry patch_function{recomp::overlays::get_function_by_rom(kGameRom, kScale), 0, 0x40};
      static SectionTableEntry patch_section{0, 0x80801000, 0x40, &patch_function, 1, nullptr, 0, kNoSectionIndex};
      recomp::overlays::register_patches(nullptr, 0, &patch_section, 1);
      platform::testing::TempFolder config;
      write_main(config.path(), main_with([&](PackSpec& s) { s.replacements[0].flags = flags; }));
      const std::vector<LoadFailureRecord> failures = load(config.path());
      if (flags == 0) {
        EXPECT_NE(mod_load_error_text(failures).find(
                      "main_mod: Failed to load mod code (Attempted to replace a function that's been patched by the "
                      "base recomp:section: 0x3f00000 func: 0x80400040)"),
                  std::string::npos)
            << mod_load_error_text(failures);
        return;
      }
      ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
      EXPECT_EQ(call(kScale, 4), 40);
      uint32_t ram_used = 7;
      ::testing::internal::CaptureStdout();
      EXPECT_TRUE(load_mods_for_game({"g", true, game_image}, rdram, kLoadAddress, ram_used).empty());
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Mods already loaded!\n");
      EXPECT_EQ(ram_used, 0u);
      const std::vector<LoadFailureRecord> unknown = load_mods_for_game({"other"}, rdram, kLoadAddress, ram_used);
      ASSERT_EQ(unknown.size(), 1u);
      EXPECT_EQ(mod_load_error_text(unknown), "Error loading mods:\n\nother: Invalid game\n");
    });
    EXPECT_EQ(result.exit_code, 0) << flags << "\n" << result.out << result.err;
  }
}

}  // namespace

namespace {

// A hook on a game function that the program's own patch code replaces is applied to
// the patch function, recompiled from the patch code image.
TEST_F(ModCode, AHookOnAPatchedFunctionRecompilesThePatch) {
  EXPECT_CHILD_OK([&] {
    // The patch code image holds game.c's bytes; its section's function at offset 0 is
    // the same host function as game_add.
    const std::vector<uint8_t> blob = read_bytes("game.bin");
    static FuncEntry patch_function{recomp::overlays::get_function_by_rom(kGameRom, kAdd), 0, 0x40};
    static SectionTableEntry patch_section{0, 0x80801000, 0x100, &patch_function, 1, nullptr, 0, kNoSectionIndex};
    recomp::overlays::register_patches(blob.data(), blob.size(), &patch_section, 1);
    platform::testing::TempFolder config;
    write_main(config.path(), kMainSpec);
    // The cartridge's game_add is game_scale's code here: only the patch code image
    // gives the sum.
    const auto scale_in_place_of_add = [](std::span<const uint8_t> rom) {
      std::vector<uint8_t> image = game_image(rom);
      std::copy_n(image.begin() + kGameRom + 0x40, 0x40, image.begin() + kGameRom);
      return image;
    };
    const std::vector<LoadFailureRecord> failures = load(config.path(), {"g", true, scale_in_place_of_add});
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    take_log();
    EXPECT_EQ(call(kAdd, 3, 4), 15);
    EXPECT_EQ(take_log(), (std::vector<int>{1034, 2015}));
  });
}

}  // namespace

namespace {

// Sections are placed one after another, each followed by its zero fill and a gap of
// 1024 bytes, 16-byte aligned; a fixed-address section stays where it was linked;
// 32-bit pointers between sections follow them.
TEST_F(ModCode, SectionsArePlacedAndTheirPointersRebased) {
  EXPECT_CHILD_OK([&] {
    OrvRecomp::RecompilerContext context;
    auto section = [](uint32_t image_offset, uint32_t link, uint32_t size, bool fixed) {
      OrvRecomp::ModSection s;
      s.image_offset = image_offset;
      s.link_address = link;
      s.size = size;
      s.at_link_address = fixed;
      s.shared_load = fixed;  // the only form of fixed section the symbol files carry
      return s;
    };
    context.mod_sections = {section(0, 0x80A00000, 0x10, false), section(0x10, 0x80B00000, 0x3, false),
                            section(0x13, 0x80C00000, 0x4, true), section(0x18, 0x80D00000, 0x8, false)};
    // One function (jr ra; nop) in the last section: a mod has code to recompile.
    context.functions_per_section = {{}, {}, {}, {0}};
    OrvRecomp::ModFunction function;
    function.entry_address = 0x80D00000;
    function.image_offset = 0x18;
    function.code_words.resize(2);
    function.section = 3;
    context.mod_functions.push_back(function);
    auto pointer = [](uint32_t address, uint16_t target, uint32_t offset) {
      OrvRecomp::Relocation r;
      r.address = address;
      r.kind = OrvRecomp::R_MIPS_32;
      r.target_section_id = target;
      r.target_offset = offset;
      return r;
    };
    context.mod_sections[0].relocations = {pointer(0x80A00004, 1, 1), pointer(0x80A00008, 2, 0)};
    // Words in the binary's big-endian order: a marker, the two pointers, a marker.
    const std::vector<uint8_t> binary = {0xAB, 0xCD, 0xEF, 0x01, 0x80, 0xB0, 0x00, 0x01, 0x80, 0xC0, 0x00,
                                         0x00, 0x12, 0x34, 0x56, 0x78, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                         0x77, 0x00, 0x03, 0xE0, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> symbols = symbols_of(context);
    ASSERT_FALSE(symbols.empty());
    platform::testing::TempFolder config;
    write_file(config / "mods" / "sections" / "mod.json", manifest("sections"));
    write_file(config / "mods" / "sections" / "mod_syms.bin", std::string(symbols.begin(), symbols.end()));
    write_file(config / "mods" / "sections" / "mod_binary.bin", std::string(binary.begin(), binary.end()));
    prepare_mod_folders(config.path());
    add_mod_game("g");
    scan_mods_at_startup(config.path());
    uint32_t ram_used = 0;
    const auto failures = load_mods_for_game({"g", true, game_image}, rdram, kLoadAddress, ram_used);
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    // 0x10 bytes, then 0x3 at 0x410 (the span so far 0x820), then the code at 0x820.
    EXPECT_EQ(ram_used, 0xC30u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x81000820), 0x03E00008u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x81000000), 0xABCDEF01u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x81000004), 0x81000411u);  // into the second section
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x81000008), 0x80C00000u);  // the fixed one: rebased by zero
    EXPECT_EQ(guest::load<uint8_t>(rdram, 0x81000410), 0x11);
    EXPECT_EQ(guest::load<uint8_t>(rdram, 0x81000412), 0x33);
    EXPECT_EQ(guest::load<uint8_t>(rdram, 0x81000413), 0x00);
  });
}

// A mod of hand-made sections, written and loaded as the start-up and the boot do.
struct HandMod {
  OrvRecomp::RecompilerContext context;
  std::vector<uint8_t> binary;

  OrvRecomp::ModSection& add_section(uint32_t link, const std::vector<uint8_t>& bytes, bool fixed = false) {
    OrvRecomp::ModSection& s = context.mod_sections.emplace_back();
    s.image_offset = static_cast<uint32_t>(binary.size());
    s.link_address = link;
    s.size = static_cast<uint32_t>(bytes.size());
    s.at_link_address = s.shared_load = fixed;
    binary.insert(binary.end(), bytes.begin(), bytes.end());
    context.functions_per_section.emplace_back();
    return s;
  }
  // A function of the last section at `offset`, of big-endian words already in it.
  void add_function(uint32_t offset, uint32_t words) {
    const OrvRecomp::ModSection& section = context.mod_sections.back();
    OrvRecomp::ModFunction& function = context.mod_functions.emplace_back();
    function.entry_address = section.link_address + offset;
    function.image_offset = section.image_offset + offset;
    function.code_words.resize(words);
    function.section = static_cast<uint16_t>(context.mod_sections.size() - 1);
    context.functions_per_section.back().push_back(context.mod_functions.size() - 1);
  }
  std::vector<LoadFailureRecord> load(guest::Rdram rdram, const fs::path& config) const {
    const std::vector<uint8_t> symbols = symbols_of(context);
    EXPECT_FALSE(symbols.empty());
    write_file(config / "mods" / "hand" / "mod.json", manifest("hand"));
    write_file(config / "mods" / "hand" / "mod_syms.bin", std::string(symbols.begin(), symbols.end()));
    write_file(config / "mods" / "hand" / "mod_binary.bin", std::string(binary.begin(), binary.end()));
    prepare_mod_folders(config);
    add_mod_game("g");
    scan_mods_at_startup(config);
    uint32_t ram_used = 0;
    return load_mods_for_game({"g", true, game_image}, rdram, kLoadAddress, ram_used);
  }
};

// jr ra; nop, as big-endian bytes.
const std::vector<uint8_t> kReturn = {0x03, 0xE0, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00};

// A fixed-address section must lie in guest memory: one that does not is a fault of
// the symbol file, refused when the mod loads; one that does loads.
TEST_F(ModCode, AFixedSectionOutsideGuestMemoryIsRefused) {
  struct Case {
    const char* what;
    uint32_t link;
    bool refused;
  };
  for (const Case& c :
       {Case{"below the cached window", 0x00400000, true}, Case{"past the read-write memory", 0x9FFFFFFC, true},
        Case{"the uppermost address", 0xFFFFFFF0, true}, Case{"in guest memory", 0x80C00000, false}}) {
    const auto result = platform::testing::run_in_child([&] {
      HandMod mod;
      mod.add_section(0x80A00000, kReturn);
      mod.add_function(0, 2);
      mod.add_section(c.link, {1, 2, 3, 4, 5, 6, 7, 8}, true);
      platform::testing::TempFolder config;
      const std::vector<LoadFailureRecord> failures = mod.load(rdram, config.path());
      if (c.refused) {
        EXPECT_EQ(mod_load_error_text(failures),
                  "Error loading mods:\n\nhand: Failed to load mod code (Failed to parse mod symbol file)\n");
      } else {
        EXPECT_TRUE(failures.empty()) << mod_load_error_text(failures);
      }
    });
    EXPECT_EQ(result.exit_code, 0) << c.what << "\n" << result.out << result.err;
  }
}

// A code mod may hold data alone: it loads, its data placed at the load address.
TEST_F(ModCode, ACodeModWithoutFunctionsLoads) {
  EXPECT_CHILD_OK([&] {
    HandMod mod;
    mod.add_section(0x80A00000, {0x12, 0x34, 0x56, 0x78});
    platform::testing::TempFolder config;
    const std::vector<LoadFailureRecord> failures = mod.load(rdram, config.path());
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x81000000), 0x12345678u);
  });
}

// Mod code that runs past the end of its function ends the program with a message that
// names the mod and the function's address.
TEST_F(ModCode, ModCodeThatRunsPastItsFunctionsEndIsReported) {
  platform::testing::TempFolder config;  // the child ends without running destructors
  const auto result = platform::testing::run_in_child([&] {
    HandMod mod;
    // jr ra; nop, then a function of one word that never returns.
    mod.add_section(0x80A00000, {0x03, 0xE0, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x24, 0x02, 0x00, 0x07});
    mod.add_function(0, 2);
    mod.add_function(8, 1);
    const std::vector<LoadFailureRecord> failures = mod.load(rdram, config.path());
    ASSERT_TRUE(failures.empty()) << mod_load_error_text(failures);
    call(0x81000008);
  });
  EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("Mod hand: the function func_80A00008 at 0x80A00008 ran past its end"), std::string::npos)
      << result.err;
}

// A mod's replacement of one copy of a shared body is made in that copy's section entry:
// the other copy keeps the body, and what unloading mods restores gives it back.
TEST_F(ModCode, AReplacedCopyLeavesTheOtherCopiesOfItsBody) {
  EXPECT_CHILD_OK([&] {
    const addr_t copy = kCopies[0].address;
    recomp::overlays::load_overlays(kFirstCopyRom, static_cast<int32_t>(kCopyVram), 0x100);
    EXPECT_EQ(call(copy, 5), 105);
    EXPECT_FALSE(replace_copy(kGameRom, kAdd, replaced_copy));  // no copy: a jump over its own code
    ASSERT_TRUE(replace_copy(kFirstCopyRom, copy, replaced_copy));
    EXPECT_EQ(call(copy, 5), 999);
    recomp::overlays::load_overlays(kSecondCopyRom, static_cast<int32_t>(kCopyVram), 0x100);
    EXPECT_EQ(call(copy, 5), 205);
    recomp::overlays::load_overlays(kFirstCopyRom, static_cast<int32_t>(kCopyVram), 0x100);
    EXPECT_EQ(call(copy, 5), 999);
    recomp::overlays::restore_section_functions();
    EXPECT_EQ(call(copy, 5), 105);
  });
}

}  // namespace
