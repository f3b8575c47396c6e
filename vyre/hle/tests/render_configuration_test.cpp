/*
 * Exercises how a UserConfiguration is built, written as JSON, read back and validated, and what
 * the sample-count and graphics API helpers answer. Text goes in through readText, which gathers
 * the return value, the resulting record and the captured stderr in a ReadResult for comparison.
 * Reading and validating are separate steps: the read cases run without validate, and the range
 * cases set fields directly and call validate themselves. The larger tests are tables of lambdas,
 * with SCOPED_TRACE naming the row that failed.
 */
#include "vyre/hle/render_configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace Vyre {
namespace {

// Reads `text` and reports what read answered and what it printed.
struct ReadResult {
  bool ok = false;
  UserConfiguration config;
  std::string printed;
};

// The capture covers just the call to read. GoogleTest allows one stderr capture at a time, so it
// has to be fetched before the next readText. Manual is preset because it differs from the default
// WindowIntegerScale: a read that returned early without replacing the record would fail the
// comparison with UserConfiguration{}.
ReadResult readText(const std::string& text) {
  ReadResult result;
  result.config.resolution = ResolutionMode::Manual;  // must be replaced whatever happens
  std::istringstream stream(text);
  ::testing::internal::CaptureStderr();
  result.ok = result.config.read(stream);
  result.printed = ::testing::internal::GetCapturedStderr();
  return result;
}

// Compares the stored bits, unlike ==, which takes 0.0 and -0.0 as equal and a NaN as unequal to
// itself.
bool bitEqual(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(UserConfiguration, DefaultsAreTheDocumentedOnes) {
  const UserConfiguration c;
  EXPECT_EQ(c.graphicsAPI, GraphicsAPI::Automatic);
  EXPECT_EQ(c.resolution, ResolutionMode::WindowIntegerScale);
  EXPECT_EQ(c.displayBuffering, DisplayBuffering::Double);
  EXPECT_EQ(c.antialiasing, Antialiasing::None);
  EXPECT_EQ(c.resolutionMultiplier, 2.0);
  EXPECT_EQ(c.downsampleMultiplier, 1);
  EXPECT_EQ(c.filtering, FilteringMode::AntiAliasedPixelScaling);
  // The literal is 16.0f / 9.0f widened to double; the double quotient 1.7777777777777777 would
  // fail this exact comparison.
  EXPECT_EQ(c.aspectTarget, 1.7777777910232544);
  EXPECT_EQ(c.extAspectTarget, 1.7777777910232544);
  EXPECT_EQ(c.upscale2D, Upscale2DMode::ScaledOnly);
  EXPECT_TRUE(c.threePointFiltering);
  EXPECT_EQ(c.refreshRateTarget, 60);
  EXPECT_EQ(c.internalColorFormat, InternalColorFormat::Automatic);
  EXPECT_EQ(c.hardwareResolve, HardwareResolveMode::Automatic);
  EXPECT_TRUE(c.idleWorkActive);
  EXPECT_FALSE(c.developerMode);
  const EmulatorConfiguration e;
  EXPECT_TRUE(e.postBlendNoise && !e.postBlendNoiseNegative && e.renderToRAM && e.copyWithGPU);
  const EnhancementConfiguration h;
  EXPECT_TRUE(h.reinterpretationFixULS && h.fixRectLR && h.fixBilerpMismatch && h.framebufferFastPath);
  EXPECT_FALSE(h.forceBranch || h.scaleLOD);
  EXPECT_EQ(h.presentationMode, PresentationMode::SkipBuffering);
}

TEST(UserConfiguration, WritesSortedMembersAndReadsThemBackBitForBit) {
  std::ostringstream out;
  ASSERT_TRUE(UserConfiguration{}.write(out));
  const std::string text = out.str();
  const char* order[] = {
      "antialiasing",         "aspectRatio",          "aspectTarget",        "developerMode", "displayBuffering",
      "downsampleMultiplier", "extAspectRatio",       "extAspectTarget",     "filtering",     "graphicsAPI",
      "hardwareResolve",      "idleWorkActive",       "internalColorFormat", "refreshRate",   "refreshRateTarget",
      "resolution",           "resolutionMultiplier", "threePointFiltering", "upscale2D"};
  size_t at = 0;
  for (const char* key : order) {
    // The search starts at the previous key, so a key that stands earlier in the text counts as
    // missing. The closing quote belongs to the pattern because refreshRate would otherwise match
    // the start of refreshRateTarget.
    const size_t found = text.find(std::string("\"") + key + "\"", at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
    at = found;
  }
  EXPECT_NE(text.find("\"resolutionMultiplier\": 2.0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"displayBuffering\": 0"), std::string::npos) << "a number, not a string";
  EXPECT_NE(text.find("\"graphicsAPI\": \"Automatic\""), std::string::npos);
  // A newline and eight spaces are nine characters, so the match has to begin nine places before
  // the key's opening quote. Eight spaces are two nesting levels of four.
  EXPECT_EQ(text.find("\n        \"antialiasing\""), text.find("\"antialiasing\"") - 9) << "four-space indentation";
  EXPECT_EQ(text.back(), '\n');

  const ReadResult back = readText(text);
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.config, UserConfiguration{});
  // Exact bits matter: text shortened to 1.7777778 would read back as a different double.
  EXPECT_TRUE(bitEqual(back.config.aspectTarget, kDefaultAspectTarget));

  // Every value set below differs from its default, so a field that was not written or not read
  // back would break the comparison. 2.3333333333333335 needs all 17 digits to come back as the
  // same double.
  UserConfiguration changed;
  changed.graphicsAPI = GraphicsAPI::Vulkan;
  changed.displayBuffering = DisplayBuffering::Triple;
  changed.antialiasing = Antialiasing::MSAA4X;
  changed.resolutionMultiplier = 3.25;
  changed.aspectTarget = 2.3333333333333335;
  changed.refreshRateTarget = 144;
  changed.threePointFiltering = false;
  changed.developerMode = true;
  std::ostringstream changedOut;
  ASSERT_TRUE(changed.write(changedOut));
  EXPECT_EQ(readText(changedOut.str()).config, changed);
}

TEST(UserConfiguration, ReadingKeepsDefaultsForWhatIsMissingAndRejectsWrongTypes) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    const char* printed;  // part of the message, empty when nothing is printed
    // Null in the rows with ok = false: the loop compares those with the defaults and does not
    // call check.
    void (*check)(const UserConfiguration&);
  };
  // Reading is lenient about values but not about types. An unmatched enumeration name, or a
  // number in place of a name, yields a fallback that need not be the default: resolution 2 gives
  // Original, while the default is WindowIntegerScale. Numeric fields drop the fraction, so
  // displayBuffering 1.9 becomes 1, which is Triple, and refreshRateTarget 75.9 becomes 75. A
  // wrong JSON type or unparsable text fails the whole read.
  const Case cases[] = {
      {"no configuration member", R"({"other": 1})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c, UserConfiguration{}); }},
      {"an empty configuration", R"({"configuration": {}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c, UserConfiguration{}); }},
      {"a sample count with no table entry", R"({"configuration": {"antialiasing": "MSAA16X"}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c.antialiasing, Antialiasing::None); }},
      {"a name in other letter case", R"({"configuration": {"antialiasing": "msaa4x"}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c.antialiasing, Antialiasing::None); }},
      {"an enumeration given as a number", R"({"configuration": {"resolution": 2}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolution, ResolutionMode::Original); }},
      {"a matching name", R"({"configuration": {"filtering": "Linear", "hardwareResolve": "Disabled"}})", true, "",
       [](const UserConfiguration& c) {
         EXPECT_EQ(c.filtering, FilteringMode::Linear);
         EXPECT_EQ(c.hardwareResolve, HardwareResolveMode::Disabled);
       }},
      {"display buffering as a fraction truncates", R"({"configuration": {"displayBuffering": 1.9}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c.displayBuffering, DisplayBuffering::Triple); }},
      {"an integer field given a fraction", R"({"configuration": {"refreshRateTarget": 75.9}})", true, "",
       [](const UserConfiguration& c) { EXPECT_EQ(c.refreshRateTarget, 75); }},
      {"text after the document is not read", R"({"configuration": {"downsampleMultiplier": 4}} trailing words)", true,
       "", [](const UserConfiguration& c) { EXPECT_EQ(c.downsampleMultiplier, 4); }},
      {"display buffering as a string", R"({"configuration": {"displayBuffering": "Triple"}})", false,
       "type must be number, but is string", nullptr},
      {"a bool given as a number", R"({"configuration": {"threePointFiltering": 1}})", false,
       "type must be boolean, but is number", nullptr},
      {"a top-level array", R"([1, 2])", false, "cannot use value() with array", nullptr},
      {"a bare number", "7", false, "cannot use value() with number", nullptr},
      {"a configuration that is not an object", R"({"configuration": [true]})", false, "cannot use value() with array",
       nullptr},
      {"a syntax error", R"({"configuration": {)", false, "syntax error", nullptr},
      {"an empty stream", "", false, "JSON parsing error: ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult result = readText(c.text);
    EXPECT_EQ(result.ok, c.ok);
    if (c.printed[0] == '\0') {
      EXPECT_EQ(result.printed, "");
    } else {
      // rfind with start 0 can match at index 0 alone, which makes this a prefix test.
      EXPECT_EQ(result.printed.rfind("JSON parsing error: ", 0), 0u) << result.printed;
      EXPECT_NE(result.printed.find(c.printed), std::string::npos) << result.printed;
      EXPECT_EQ(result.printed.back(), '\n');
    }
    // A failed read has to leave plain defaults, neither the Manual preset by readText nor members
    // parsed before the error.
    if (!c.ok) {
      EXPECT_EQ(result.config, UserConfiguration{}) << "no half-read record is kept";
    } else {
      c.check(result.config);
    }
  }
}

// Writing neither validates nor fails on such values. The first name in the table need not be the
// default: graphicsAPI 77 is saved as D3D12, not Automatic, so an unvalidated record can change
// its meaning on the way out.
TEST(UserConfiguration, OutOfTableValuesWriteTheFirstName) {
  UserConfiguration c;
  c.antialiasing = static_cast<Antialiasing>(9);
  c.graphicsAPI = static_cast<GraphicsAPI>(77);
  std::ostringstream out;
  ASSERT_TRUE(c.write(out));
  EXPECT_NE(out.str().find("\"antialiasing\": \"None\""), std::string::npos);
  EXPECT_NE(out.str().find("\"graphicsAPI\": \"D3D12\""), std::string::npos);
}

TEST(UserConfiguration, ValidateBringsEveryFieldIntoRange) {
  struct Case {
    const char* name;
    void (*set)(UserConfiguration&);
    void (*check)(const UserConfiguration&);
  };
  // The rows fix these ranges: both multipliers 1 to 32, refresh rate 10 to 1000, aspect targets
  // 0.1f to 100. NaN has its own row because ordered comparisons with it are false, so a plain
  // range check would let it through. Out-of-range enumerations go to the nearest end, such as
  // resolution 7 to Manual. Metal is a named value, yet it becomes Automatic, in line with
  // isGraphicsAPISupported answering false for it.
  const Case cases[] = {
      {"multiplier above 32", [](UserConfiguration& c) { c.resolutionMultiplier = 64; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolutionMultiplier, 32.0); }},
      {"multiplier 0 is raised to 1", [](UserConfiguration& c) { c.resolutionMultiplier = 0; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolutionMultiplier, 1.0); }},
      {"negative multiplier", [](UserConfiguration& c) { c.resolutionMultiplier = -1; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolutionMultiplier, 1.0); }},
      {"NaN multiplier",
       [](UserConfiguration& c) { c.resolutionMultiplier = std::numeric_limits<double>::quiet_NaN(); },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolutionMultiplier, 1.0); }},
      {"fractional multiplier kept", [](UserConfiguration& c) { c.resolutionMultiplier = 1.5; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolutionMultiplier, 1.5); }},
      {"downsample 0", [](UserConfiguration& c) { c.downsampleMultiplier = 0; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.downsampleMultiplier, 1); }},
      {"downsample 40", [](UserConfiguration& c) { c.downsampleMultiplier = 40; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.downsampleMultiplier, 32); }},
      {"refresh 5", [](UserConfiguration& c) { c.refreshRateTarget = 5; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.refreshRateTarget, 10); }},
      {"refresh 5000", [](UserConfiguration& c) { c.refreshRateTarget = 5000; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.refreshRateTarget, 1000); }},
      {"aspect 0", [](UserConfiguration& c) { c.aspectTarget = 0, c.extAspectTarget = 500; },
       [](const UserConfiguration& c) {
         // The lower bound is the float 0.1f widened to double; the double literal 0.1 has other
         // bits.
         EXPECT_TRUE(bitEqual(c.aspectTarget, 0.10000000149011612));
         EXPECT_EQ(c.extAspectTarget, 100.0);
       }},
      {"Metal becomes Automatic", [](UserConfiguration& c) { c.graphicsAPI = GraphicsAPI::Metal; },
       [](const UserConfiguration& c) { EXPECT_EQ(c.graphicsAPI, GraphicsAPI::Automatic); }},
      {"resolution 7", [](UserConfiguration& c) { c.resolution = static_cast<ResolutionMode>(7); },
       [](const UserConfiguration& c) { EXPECT_EQ(c.resolution, ResolutionMode::Manual); }},
      {"display buffering 5", [](UserConfiguration& c) { c.displayBuffering = static_cast<DisplayBuffering>(5); },
       [](const UserConfiguration& c) { EXPECT_EQ(c.displayBuffering, DisplayBuffering::Triple); }},
      {"a negative enumeration", [](UserConfiguration& c) { c.filtering = static_cast<FilteringMode>(-3); },
       [](const UserConfiguration& c) { EXPECT_EQ(c.filtering, FilteringMode::Nearest); }},
      {"API 9 is clamped to Automatic", [](UserConfiguration& c) { c.graphicsAPI = static_cast<GraphicsAPI>(9); },
       [](const UserConfiguration& c) { EXPECT_EQ(c.graphicsAPI, GraphicsAPI::Automatic); }},
      {"bools untouched", [](UserConfiguration& c) { c.idleWorkActive = false, c.threePointFiltering = false; },
       [](const UserConfiguration& c) { EXPECT_FALSE(c.idleWorkActive || c.threePointFiltering); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserConfiguration config;
    c.set(config);
    config.validate();
    c.check(config);
  }
}

TEST(UserConfiguration, SampleCountsAndTheResolvedGraphicsApi) {
  EXPECT_EQ(antialiasingSampleCount(Antialiasing::None), 1u);
  EXPECT_EQ(antialiasingSampleCount(Antialiasing::MSAA2X), 2u);
  EXPECT_EQ(antialiasingSampleCount(Antialiasing::MSAA4X), 4u);
  EXPECT_EQ(antialiasingSampleCount(Antialiasing::MSAA8X), 8u);
  // A value past the named ones counts as one sample, where a plain shift 1 << 4 would give 16.
  EXPECT_EQ(antialiasingSampleCount(static_cast<Antialiasing>(4)), 1u);
  UserConfiguration c;
  c.antialiasing = Antialiasing::MSAA8X;
  EXPECT_EQ(c.msaaSampleCount(), 8u);
  // Resolving replaces Automatic and returns D3D12 and Metal unchanged, although
  // isGraphicsAPISupported answers false for both below. A resolved API is therefore not proof of
  // a supported one.
  EXPECT_EQ(resolveGraphicsAPI(GraphicsAPI::Automatic), GraphicsAPI::Vulkan);
  EXPECT_EQ(resolveGraphicsAPI(GraphicsAPI::D3D12), GraphicsAPI::D3D12);
  EXPECT_EQ(resolveGraphicsAPI(GraphicsAPI::Metal), GraphicsAPI::Metal);
  EXPECT_FALSE(isGraphicsAPISupported(GraphicsAPI::Metal));
  EXPECT_TRUE(isGraphicsAPISupported(GraphicsAPI::Vulkan));
  EXPECT_FALSE(isGraphicsAPISupported(GraphicsAPI::D3D12));
  EXPECT_TRUE(isGraphicsAPISupported(GraphicsAPI::Automatic));
}

}  // namespace
}  // namespace Vyre
