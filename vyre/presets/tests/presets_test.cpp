/*
 * Tests preset libraries as files, then the material and scene records on their own. The library
 * tests write, load and save JSON in a temporary folder and check that a failure gives a message
 * and leaves the library, or the old file, as it was. Standard error is captured around expected
 * failures so that the printed line can be checked. The record tests cover the defaults for
 * missing members, the exact return of written values and the merging of attributes by mask.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/testing/temp_folder.h"
#include "vyre/presets/draw_call_presets.h"
#include "vyre/presets/preset_material.h"
#include "vyre/presets/preset_scene.h"

namespace {

using namespace Vyre;
using nlohmann::json;
using platform::testing::TempFolder;

// Copies the raw characters, white space included, since the tests check indentation and the final
// newline. A file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream stream(path);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// test loads it.
void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(PresetLibrary, FilesOfOneKind) {
  TempFolder temp;
  SceneLibrary empty;
  ASSERT_TRUE(empty.save(temp / "empty.json"));
  // An empty library is saved as null rather than as an empty list, and load has to take that
  // back.
  EXPECT_EQ(fileText(temp / "empty.json"), "null\n");
  ASSERT_TRUE(empty.load(temp / "empty.json"));
  EXPECT_TRUE(empty.presets.empty());

  // Of these four entries the one with an empty name is skipped and the second b replaces the
  // first. With "kept", which was there before the load, that leaves three presets.
  writeText(temp / "list.json", R"({"presets": [
      {"name": "b", "enabled": true, "tonemapExposure": 2},
      {"name": "", "enabled": true},
      {"name": "a"},
      {"name": "b", "enabled": true, "tonemapExposure": 3}]})");
  SceneLibrary library;
  library.presets["kept"] = PresetScene();
  ASSERT_TRUE(library.load(temp / "list.json"));
  ASSERT_EQ(library.presets.size(), 3u);
  // A missing enabled member reads as false.
  EXPECT_FALSE(library.presets.at("a").enabled);
  EXPECT_EQ(library.presets.at("b").tonemapExposure, 3.0f);  // the later entry of a name
  EXPECT_EQ(library.presets.at("kept"), PresetScene());

  // An object of presets gives its members in key order.
  writeText(temp / "object.json", R"({"presets": {"z": {"name": "n", "tonemapWhite": 1}, "a": {"name": "n"}}})");
  // Both members carry the name n. Key a is read before z, although z stands first in the text, so
  // z is the later entry and its tonemapWhite of 1 stays.
  SceneLibrary fromObject;
  ASSERT_TRUE(fromObject.load(temp / "object.json"));
  EXPECT_EQ(fromObject.presets.at("n").tonemapWhite, 1.0f);

  // Saved presets are in ascending byte order of their names, members sorted.
  library.presets["B"] = PresetScene();
  library.presets["bb"] = PresetScene();
  ASSERT_TRUE(library.save(temp / "saved.json"));
  const std::string text = fileText(temp / "saved.json");
  const json saved = json::parse(text);
  std::vector<std::string> names;
  for (const json& entry : saved["presets"])
    names.push_back(entry["name"]);
  // In byte order B (0x42) comes before a (0x61), and b before the longer bb.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "bb", "kept"}));
  EXPECT_LT(text.find("\"ambientBaseColor\""), text.find("\"enabled\""));
  EXPECT_LT(text.find("\"enabled\""), text.find("\"name\""));
  EXPECT_EQ(text.back(), '\n');
  // These twenty characters fix the four-space indentation and end one space into the first entry.
  EXPECT_EQ(text.substr(0, 20), "{\n    \"presets\": [\n ");
  SceneLibrary again;
  ASSERT_TRUE(again.load(temp / "saved.json"));
  EXPECT_EQ(again.presets, library.presets);
}

// Every file the loader cannot use, whatever goes wrong with it, gets one line that
// says what and leaves the library as it was.
TEST(PresetLibrary, BadFilesChangeNothing) {
  TempFolder temp;
  SceneLibrary library;
  library.presets["kept"] = PresetScene();
  const SceneLibrary before = library;
  // On Linux a folder can be opened for reading but its bytes cannot be read, so it gives the
  // "read" message where a missing file gives the "open" one.
  std::filesystem::create_directory(temp / "folder.json");
  // This text breaks off inside an entry and fails as JSON; the next is valid JSON with a string
  // where a number belongs. Both must end in the same message.
  writeText(temp / "truncated.json", R"({"presets": [{"name": "x", "tonemapExposure": 2)");
  writeText(temp / "wrong.json", R"({"presets": [{"name": "x", "tonemapExposure": "high"}]})");
  struct Case {
    std::filesystem::path path;
    const char* message;
  };
  const Case cases[] = {
      {temp / "missing.json", "Unable to open file at "},
      {temp / "folder.json", "Unable to read file at "},
      // A file that opens and whose first read fails: the memory of this process at its
      // address 0.
      {"/proc/self/mem", "Unable to read file at "},
      // One that reads without end.
      {"/dev/zero", "Unable to read file at "},
      {temp / "truncated.json", "Unable to read presets from "},
      {temp / "wrong.json", "Unable to read presets from "},
  };
  for (const Case& c : cases) {
    std::string why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(library.load(c.path, &why)) << c.path;
    const std::string printed = testing::internal::GetCapturedStderr();
    // A search from the end limited to position 0 is a test for a prefix, so the wording after the
    // path is left open.
    EXPECT_EQ(why.rfind(c.message + c.path.string(), 0), 0u) << why;
    EXPECT_EQ(printed, why + "\n");
    EXPECT_EQ(library.presets, before.presets) << c.path;
  }
  // Broken JSON and valid JSON of the wrong shape. In the last text a good entry comes before the
  // bad one, and "ok" must not reach the library, so a load may not add entries as it goes.
  for (const char* text : {"{", "[1, 2]", R"({"presets": [3]})", R"({"presets": "x"})", R"({"presets": [{"name": 5}]})",
                           R"({"presets": [{"name": "ok"}, {"name": "x", "ambientBaseColor": [1]}]})"}) {
    writeText(temp / "bad.json", text);
    testing::internal::CaptureStderr();
    // No string for the reason is passed here; the line on standard error comes all the same.
    EXPECT_FALSE(library.load(temp / "bad.json")) << text;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to read presets from "), std::string::npos);
    EXPECT_EQ(library.presets, before.presets) << text;
  }
}

// A save writes a new file and puts it in place of the old one: a save that fails at
// any step leaves the old file as it was and says why.
TEST(PresetLibrary, FailedSavesKeepTheOldFile) {
  TempFolder temp;
  SceneLibrary library;
  library.presets["first"] = PresetScene();
  ASSERT_TRUE(library.save(temp / "library.json"));
  const std::string old = fileText(temp / "library.json");

  // A name that is no UTF-8 text cannot be written as JSON.
  library.presets[std::string(254, 'n') + "\xC3"] = PresetScene();
  std::string why;
  testing::internal::CaptureStderr();
  // 0xC3 opens a two-byte UTF-8 sequence whose second byte is missing, and nlohmann's dump refuses
  // such a string. The caller still gets false and a message, not an exception.
  EXPECT_FALSE(library.save(temp / "library.json", &why));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), why + "\n");
  EXPECT_EQ(why.rfind("Error when saving file to " + (temp / "library.json").string() + ": ", 0), 0u) << why;
  EXPECT_EQ(fileText(temp / "library.json"), old);

  // The new file cannot be made beside the old one.
  library.presets.erase(library.presets.rbegin()->first);
  // The bad name starts with n and sorted after "first", so removing the last key took it out and
  // the next failure has a different cause.
  library.presets["second"] = PresetScene();
  // A folder under the temporary file's name keeps the save from creating that file, even when the
  // test runs as root, which file permissions would not.
  std::filesystem::create_directory(temp / "library.json.temp");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(library.save(temp / "library.json", &why));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(why.rfind("Unable to save file to " + (temp / "library.json").string() + ": ", 0), 0u) << why;
  EXPECT_EQ(fileText(temp / "library.json"), old);

  // With the obstacle gone the same library saves, and the temporary name must be free again
  // afterwards.
  std::filesystem::remove(temp / "library.json.temp");
  ASSERT_TRUE(library.save(temp / "library.json"));
  SceneLibrary again;
  ASSERT_TRUE(again.load(temp / "library.json"));
  EXPECT_EQ(again.presets, library.presets);
  EXPECT_FALSE(std::filesystem::exists(temp / "library.json.temp"));
}

// A library saved under a link is saved into the file the link names, the link kept; one
// whose name is a FIFO (as a device would be) is refused and left as it is.
TEST(PresetLibrary, SavesThroughALinkAndRefusesASpecialFile) {
  TempFolder temp;
  SceneLibrary library;
  library.presets["first"] = PresetScene();
  std::filesystem::create_directory(temp / "libraries");
  // The relative target is resolved from the folder that holds the link, not from the working
  // directory. The file does not exist yet, so the save has to create it through a dangling link.
  std::filesystem::create_symlink("libraries/scenes.json", temp / "library.json");
  ASSERT_TRUE(library.save(temp / "library.json"));
  // Renaming a finished file onto the link's own name would have replaced the link with a regular
  // file.
  EXPECT_TRUE(std::filesystem::is_symlink(temp / "library.json"));
  SceneLibrary again;
  ASSERT_TRUE(again.load(temp / "libraries" / "scenes.json"));
  EXPECT_EQ(again.presets, library.presets);

  ASSERT_EQ(::mkfifo((temp / "pipe.json").c_str(), 0600), 0);
  std::string why;
  testing::internal::CaptureStderr();
  // Opening a FIFO for writing normally waits until a reader appears, so a save that did so here
  // would hang the test instead of failing.
  EXPECT_FALSE(library.save(temp / "pipe.json", &why));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(why.find("it is a FIFO, not a regular file"), std::string::npos) << why;
  EXPECT_EQ(std::filesystem::symlink_status(temp / "pipe.json").type(), std::filesystem::file_type::fifo);
  EXPECT_FALSE(std::filesystem::exists(temp / "pipe.json.temp"));
}

TEST(MaterialPreset, ReadsAndWritesTheAttributeTable) {
  PresetMaterial material;
  EXPECT_FALSE(material.readJson(json{{"name", "m"}, {"enabled", true}}));  // no description
  // An empty description is enough: the attributes then take their table defaults, 1 for the
  // specular and alpha ones checked here.
  ASSERT_TRUE(material.readJson(json{{"description", json::object()}}));
  const MaterialAttributes& a = material.attributes;
  EXPECT_EQ(a.specularColor[0], 1.0f);
  EXPECT_EQ(a.specularColor[2], 1.0f);
  EXPECT_EQ(a.specularExponent, 1.0f);
  EXPECT_EQ(a.solidAlphaMultiplier, 1.0f);
  EXPECT_EQ(a.shadowAlphaMultiplier, 1.0f);
  EXPECT_EQ(a.uvDetailScale, 0.0f);
  EXPECT_EQ(a.enabledAttributes, 0u);
  // The refused read before this one carried enabled as true; an object without the member sets it
  // back to false.
  EXPECT_FALSE(material.enabled);
  EXPECT_EQ(material.lightScale, 1.0f);
  EXPECT_TRUE(material.interpolationEnabled);

  PresetMaterial full;
  full.attributes.rspLightDiffuseMix = 0.25f;
  full.attributes.reserved = 77;
  full.attributes.depthDecalBias = 0.1f;
  full.attributes.selfLight[1] = 0.3f;
  full.attributes.diffuseColorMix[3] = 0.7f;
  full.attributes.lightGroupMaskBits = 0xF0F0;
  // Bit 31 is set as well to check that the mask is kept whole, not cut down to the attributes
  // filled in here.
  full.attributes.enabledAttributes = kAttributeDepthDecalBias | kAttributeLightGroupMaskBits | (1u << 31);
  full.lightPresetName = "torch";
  full.lightEnvColorTint = 0.1f;
  full.interpolationEnabled = false;
  json object = json::object();
  ASSERT_TRUE(full.writeJson(object));
  const json& description = object["description"];
  // Seventeen float attributes and the two integer members.
  EXPECT_EQ(description.size(), 19u);
  EXPECT_EQ(description["selfLight"].size(), 3u);
  EXPECT_EQ(description["diffuseColorMix"].size(), 4u);
  // Bit 31 together with bits 18 and 15, written as an unsigned number: the top bit must not turn
  // it negative.
  EXPECT_EQ(description["enabledAttributes"], 0x80048000u);
  // The description, seven settings of the material itself and one member from the base.
  EXPECT_EQ(object.size(), 9u);
  PresetMaterial back;
  ASSERT_TRUE(back.readJson(object));
  MaterialAttributes expected = full.attributes;
  expected.reserved = 0;  // never written
  EXPECT_EQ(back.attributes, expected);
  EXPECT_EQ(back.lightPresetName, "torch");
  EXPECT_EQ(back.lightEnvColorTint, 0.1f);
  EXPECT_FALSE(back.interpolationEnabled);
  EXPECT_TRUE(back.enabled);
}

// Applying a preset replaces exactly the attributes its mask selects.
TEST(MaterialPreset, AppliesOnlyMaskedAttributes) {
  MaterialAttributes call;
  call.uvDetailScale = 1.0f;
  call.specularColor[0] = call.specularColor[1] = call.specularColor[2] = 0.5f;
  call.lightGroupMaskBits = 0xFFFFFFFF;
  call.depthDecalBias = 0.02f;
  MaterialAttributes preset;
  preset.uvDetailScale = 9.0f;
  preset.specularColor[1] = 2.0f;
  preset.depthDecalBias = 7.0f;
  preset.lightGroupMaskBits = 3;
  // uvDetailScale and depthDecalBias are set in the preset but not selected, so their 9 and 7 must
  // stay out of the call.
  preset.enabledAttributes = kAttributeSpecularColor | kAttributeLightGroupMaskBits;
  call.applyPreset(preset);
  EXPECT_EQ(call.uvDetailScale, 1.0f);
  EXPECT_EQ(call.specularColor[0], 0.0f);  // a vector as a whole
  EXPECT_EQ(call.specularColor[1], 2.0f);
  EXPECT_EQ(call.lightGroupMaskBits, 3u);
  EXPECT_EQ(call.depthDecalBias, 0.02f);
  // Only the mask changes: the 7 was in the preset the first time too and is copied now that its
  // bit is set.
  preset.enabledAttributes = kAttributeDepthDecalBias;
  call.applyPreset(preset);
  EXPECT_EQ(call.depthDecalBias, 7.0f);
}

TEST(ScenePreset, DefaultsAbsentValuesAndRoundTrip) {
  // Constructed values and values read for missing members are two separate sets:
  // eyeLightSpecularColor[2] starts at 0.004 but reads as 0 when absent, while
  // ambientLightIntensity is 0.03 in both.
  const PresetScene constructed;
  EXPECT_EQ(constructed, PresetScene());
  EXPECT_EQ(constructed.ambientLightIntensity, 0.03f);
  EXPECT_EQ(constructed.eyeLightSpecularColor[2], 0.004f);
  EXPECT_EQ(constructed.lumaUpdateTime, 1.1f);
  EXPECT_EQ(constructed.luminanceRange, 0.0f);

  PresetScene read;
  ASSERT_TRUE(read.readJson(json{{"name", "only"}}));
  EXPECT_FALSE(read.enabled);
  EXPECT_TRUE(read.estimateAmbientLight);
  EXPECT_EQ(read.ambientLightIntensity, 0.03f);
  EXPECT_EQ(read.ambientBaseColor[0], 0.0f);
  EXPECT_EQ(read.giDiffuseStrength, 0.0f);
  EXPECT_EQ(read.tonemapWhite, 0.0f);

  PresetScene odd;
  // Neither 0.1 nor a third has an exact binary form, so equality after the trip through text
  // shows that enough digits are written to restore the same float.
  odd.tonemapExposure = 0.1f;
  odd.minLuminance = -19.75f;
  odd.ambientNoGIColor[2] = 1.0f / 3.0f;
  odd.estimateAmbientLight = false;
  json object = json::object();
  ASSERT_TRUE(odd.writeJson(object));
  // Nine numbers, four colours, estimateAmbientLight and the base's enabled.
  EXPECT_EQ(object.size(), 15u);
  PresetScene back;
  ASSERT_TRUE(back.readJson(json::parse(object.dump())));
  EXPECT_EQ(back, odd);
  // The number 1 is not accepted as true, nor a string as a number.
  EXPECT_THROW(back.readJson(json{{"estimateAmbientLight", 1}}), json::type_error);
  EXPECT_THROW(back.readJson(json{{"giDiffuseStrength", "x"}}), json::type_error);
}

}  // namespace
