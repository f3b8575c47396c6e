/*
 * Follows a cartridge image from a player's file to the loaded ROM: its byte order is detected and
 * undone, its digest and internal name are compared with the registered game, and a big-endian
 * copy is stored in the configuration folder under the game's id. Loading checks that copy again
 * and removes it when it no longer matches. The tests feed each stage good and bad input, then
 * look at the result code, the files left behind and the warnings. Registration has to come first,
 * since an unregistered id is refused.
 */
#include "recomp/rom.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

TEST(RomByteOrder, DetectsAndConvertsEachOrder) {
  const std::vector<uint8_t> big = make_image(64);
  struct Case {
    uint32_t pattern;
    RomByteOrder order;
  };
  for (const Case& c : {Case{0, RomByteOrder::BigEndian}, Case{3, RomByteOrder::LittleEndianWords},
                        Case{1, RomByteOrder::ByteSwapped}}) {
    // Moving byte j to j ^ pattern is its own inverse, so the same conversion that scrambles the
    // image here restores it below.
    std::vector<uint8_t> image = reorder(big, c.pattern);
    EXPECT_EQ(detect_byte_order(image), c.order) << c.pattern;
    convert_byte_order(image, c.pattern);
    EXPECT_EQ(image, big) << c.pattern;
  }
  // Both directions above use one function and would agree even on a wrong order, so these bytes
  // are written out by hand: pattern 3 reverses each word, pattern 1 swaps the bytes of each pair.
  const std::vector<uint8_t> words = {0x40, 0x12, 0x37, 0x80, 1, 2, 3, 4};
  EXPECT_EQ(reorder(words, 3), (std::vector<uint8_t>{0x80, 0x37, 0x12, 0x40, 4, 3, 2, 1}));
  EXPECT_EQ(reorder(words, 1), (std::vector<uint8_t>{0x12, 0x40, 0x80, 0x37, 2, 1, 4, 3}));
  // The header word with its two halves exchanged, which matches none of the three known orders.
  // The three bytes after it are the start of a right header, but too short to decide.
  EXPECT_EQ(detect_byte_order(std::vector<uint8_t>{0x12, 0x40, 0x80, 0x37}), RomByteOrder::Unknown);
  EXPECT_EQ(detect_byte_order(std::vector<uint8_t>{0x80, 0x37, 0x12}), RomByteOrder::Unknown);
}

// One scenario per child: the registry and the configuration folder are process-wide.
void in_registered_folder(const std::function<void(const TempFolder&, const std::vector<uint8_t>&)>& body) {
  EXPECT_CHILD_OK([&] {
    TempFolder folder;
    set_config_folder(folder.path());
    const std::vector<uint8_t> image = make_image(0x1000);
    // The record's digest is that of the big-endian image, so input in another order can match
    // only after conversion.
    register_game(make_game("test.game", image));
    body(folder, image);
  });
}

TEST(RomInstall, EveryByteOrderOfTheRightImageInstallsTheBigEndianCopy) {
  for (uint32_t pattern : {0u, 3u, 1u}) {
    in_registered_folder([pattern](const TempFolder& folder, const std::vector<uint8_t>& image) {
      ASSERT_TRUE(write_whole_file(folder / "input.rom", reorder(image, pattern)));
      EXPECT_EQ(check_and_install_rom(folder / "input.rom", "test.game"), RomCheckResult::Valid);
      EXPECT_EQ(read_whole_file(folder / "test.game.z64"), image);
      EXPECT_TRUE(load_stored_rom("test.game"));
      // With both end iterators given, std::equal also fails when the lengths differ.
      EXPECT_TRUE(std::equal(rom_image().begin(), rom_image().end(), image.begin(), image.end()));
    });
  }
}

TEST(RomInstall, BadInputGetsItsCodeAndWritesNothing) {
  in_registered_folder([](const TempFolder& folder, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> other_version = image;
    // Offset 0x800 lies beyond the header word and the name at 0x20, so only the digest changes
    // and the result is a wrong version.
    other_version[0x800] ^= 1;
    std::vector<uint8_t> other_game = other_version;
    // Turns the name TESTGAME into TXSTGAME. The digest differs here too, so it is the name that
    // separates another game from another version.
    other_game[0x21] = 'X';
    const std::string text = "not a cartridge image\n";
    struct Case {
      const char* name;
      std::vector<uint8_t> bytes;
      RomCheckResult expected;
    };
    const Case cases[] = {
        {"empty", {}, RomCheckResult::FileUnreadable},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), RomCheckResult::NotARom},
        {"three bytes", {0x80, 0x37, 0x12}, RomCheckResult::NotARom},
        {"other version", other_version, RomCheckResult::WrongVersion},
        {"other game", other_game, RomCheckResult::WrongGame},
        // Padded to 8 bytes: a ROM header with nothing after it, too short for the name.
        {"six bytes", {0x80, 0x37, 0x12, 0x40, 0, 0}, RomCheckResult::WrongGame},
    };
    for (const Case& c : cases) {
      const fs::path path = folder / c.name;
      write_whole_file(path, c.bytes);
      EXPECT_EQ(check_and_install_rom(path, "test.game"), c.expected) << c.name;
    }
    EXPECT_EQ(check_and_install_rom(folder / "missing", "test.game"), RomCheckResult::FileUnreadable);
    // The file is no ROM either, yet the unknown id is what gets reported.
    EXPECT_EQ(check_and_install_rom(folder / "text", "other.game"), RomCheckResult::UnknownGameId);
    EXPECT_FALSE(fs::exists(folder / "test.game.z64"));
    EXPECT_FALSE(load_stored_rom("test.game"));
    EXPECT_FALSE(is_rom_loaded());
  });
}

TEST(RomInstall, AStoredCopyThatNoLongerMatchesIsDeleted) {
  in_registered_folder([](const TempFolder& folder, const std::vector<uint8_t>& image) {
    // A copy of the record, used for both checks below.
    const RegisteredGame game = *find_game("test.game");
    write_whole_file(folder / "test.game.z64", image);
    EXPECT_TRUE(check_installed_rom(game));
    EXPECT_TRUE(fs::exists(folder / "test.game.z64"));

    std::vector<uint8_t> changed = image;
    // The size, header and name stay right, so only a digest over the whole file can notice the
    // change.
    changed.back() ^= 0xFF;
    write_whole_file(folder / "test.game.z64", changed);
    EXPECT_FALSE(check_installed_rom(game));
    EXPECT_FALSE(fs::exists(folder / "test.game.z64"));

    // The failed check above deleted the file, so it is written again to show that loading deletes
    // a stale copy by itself.
    write_whole_file(folder / "test.game.z64", changed);
    EXPECT_FALSE(load_stored_rom("test.game"));
    EXPECT_FALSE(fs::exists(folder / "test.game.z64"));
    EXPECT_FALSE(load_stored_rom("other.game"));
  });
}

// What players really hand the program: a folder, a file of many gigabytes (sparse
// here, so the test costs nothing), a cartridge-sized file that is no image.
TEST(RomInstall, FoldersAndOversizedFilesAreRefusedWithoutReadingThem) {
  in_registered_folder([](const TempFolder& folder, const std::vector<uint8_t>&) {
    fs::create_directories(folder / "a folder.z64" / "inside");
    EXPECT_EQ(check_and_install_rom(folder / "a folder.z64", "test.game"), RomCheckResult::FileUnreadable);
    EXPECT_TRUE(read_whole_file(folder / "a folder.z64").empty());

    struct Case {
      const char* name;
      uint64_t size;
      RomCheckResult expected;
    };
    // 64 GiB, and the first size past the limit. Both files begin with a valid header, so their
    // size alone gets them refused.
    for (const Case& c : {Case{"huge.z64", uint64_t{64} << 30, RomCheckResult::NotARom},
                          Case{"one over.z64", kMaxCartridgeSize + 1, RomCheckResult::NotARom}}) {
      const fs::path path = folder / c.name;
      write_whole_file(path, std::vector<uint8_t>{0x80, 0x37, 0x12, 0x40});
      // Growing the file fills it with zeros after the four header bytes.
      fs::resize_file(path, c.size);
      EXPECT_EQ(check_and_install_rom(path, "test.game"), c.expected) << c.name;
      // A file over the given limit reads as empty, not as its first part.
      EXPECT_TRUE(read_whole_file(path, kMaxCartridgeSize).empty()) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder / "test.game.z64"));
  });
}

TEST(RomInstall, AFolderInPlaceOfTheInstalledCopyIsReportedNotThrown) {
  in_registered_folder([](const TempFolder& folder, const std::vector<uint8_t>& image) {
    const RegisteredGame game = *find_game("test.game");
    // An empty folder is removed like a stale copy, and the install then succeeds.
    fs::create_directories(folder / "test.game.z64");
    // Returns false although the folder is gone afterwards: the result tells whether a valid copy
    // is installed, not whether the removal worked.
    EXPECT_FALSE(check_installed_rom(game));
    EXPECT_FALSE(fs::exists(folder / "test.game.z64"));

    // A folder with files in it stays; the check says why, and installing over it fails
    // with the system's reason while the check itself still says the image is valid.
    fs::create_directories(folder / "test.game.z64" / "keep");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(load_stored_rom("test.game"));
    write_whole_file(folder / "input.rom", image);
    // Valid speaks of the input file alone. A caller learns that the copy was not stored only from
    // the warning or from a later load.
    EXPECT_EQ(check_and_install_rom(folder / "input.rom", "test.game"), RomCheckResult::Valid);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[WARN] Could not remove the installed ROM copy " + (folder / "test.game.z64").string() + ": "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("[WARN] Could not install the ROM: Could not replace " + (folder / "test.game.z64").string()),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_directory(folder / "test.game.z64" / "keep"));
    // The failed install must not leave its temporary file behind.
    EXPECT_FALSE(fs::exists(folder / "test.game.z64.temp"));
  });
}

// A link at the installed copy's name that leads out of the user folder (dangling or to a
// file there) or to a folder is replaced by the copy, which says so: nothing outside the
// user folder is written, and the installed copy reads back and checks out.
TEST(RomInstall, ALinkAtTheInstalledCopysNameIsReplacedAndNothingIsWrittenOutside) {
  struct Case {
    const char* name;
    const char* target;  // from the scratch folder that holds the user folder
  };
  for (const Case& c : {Case{"dangling out", "outside/missing.z64"}, Case{"to a file out", "outside/old.z64"},
                        Case{"to a folder out", "outside"}, Case{"to a folder in", "user/folder"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_CHILD_OK([&] {
      TempFolder scratch;
      // The user folder is one level down, so that the scratch folder has a place outside it that
      // can be inspected and goes away with it.
      const fs::path user = scratch / "user", outside = scratch / "outside";
      fs::create_directories(user / "folder");
      fs::create_directories(outside);
      ASSERT_TRUE(write_whole_file(outside / "old.z64", std::vector<uint8_t>{1, 2, 3}));
      set_config_folder(user);
      const std::vector<uint8_t> image = make_image(0x1000);
      register_game(make_game("test.game", image));
      // Byte-swapped input, so a match below shows that the converted image replaced the link, not
      // a plain copy of the input.
      ASSERT_TRUE(write_whole_file(scratch / "input.rom", reorder(image, 1)));
      fs::create_symlink(scratch / c.target, user / "test.game.z64");
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(check_and_install_rom(scratch / "input.rom", "test.game"), RomCheckResult::Valid);
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(err.find("[WARN] Replaced the link " + (user / "test.game.z64").string() + " to " +
                         (scratch / c.target).string() + " with the file ("),
                std::string::npos)
          << err;
      // symlink_status looks at the name itself. Following a link would let one that leads to a
      // regular file pass.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(user / "test.game.z64")));
      EXPECT_EQ(read_whole_file(user / "test.game.z64"), image);
      EXPECT_TRUE(load_stored_rom("test.game"));
      EXPECT_TRUE(std::equal(rom_image().begin(), rom_image().end(), image.begin(), image.end()));
      std::vector<fs::path> outside_now(fs::directory_iterator(outside), {});
      // Writing through the dangling link would have created missing.z64 here, so the listing must
      // hold old.z64 and nothing else.
      EXPECT_EQ(outside_now, std::vector<fs::path>{outside / "old.z64"});
      EXPECT_EQ(read_whole_file(outside / "old.z64"), (std::vector<uint8_t>{1, 2, 3}));
      EXPECT_TRUE(fs::is_directory(user / "folder"));
    });
  }
}

TEST(RomRegistry, TheFirstRecordOfAnIdStays) {
  EXPECT_CHILD_OK([] {
    const std::vector<uint8_t> image = make_image(64);
    // Both records share the id and the image and differ only in the internal name, which tells
    // below which one was kept.
    register_game(make_game("a", image, "FIRST"));
    register_game(make_game("a", image, "SECOND"));
    ASSERT_TRUE(find_game("a"));
    EXPECT_EQ(find_game("a")->internal_name, "FIRST");
    EXPECT_FALSE(find_game("b"));
  });
}

}  // namespace
