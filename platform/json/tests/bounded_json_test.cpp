#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/bounded_json.h"

namespace platform::json {
namespace {

std::string nested(size_t depth, const char* open = "[", const char* close = "]") {
  std::string text;
  for (size_t i = 0; i < depth; ++i)
    text += open;
  text += "1";
  for (size_t i = 0; i < depth; ++i)
    text += close;
  return text;
}

TEST(BoundedJson, ValuesUpToTheBoundParseAsTheLibraryParsesThem) {
  for (const std::string& text : {nested(kMaxJsonDepth), nested(kMaxJsonDepth, "{\"a\":", "}"), std::string("[1, {\"b\": [true, null]}, \"x\"]"),
                                  std::string("7"), std::string("\"s\"")}) {
    SCOPED_TRACE(text.substr(0, 40));
    const nlohmann::json value = parse_bounded(text);
    ASSERT_FALSE(value.is_discarded());
    EXPECT_EQ(value, nlohmann::json::parse(text));
  }
}

TEST(BoundedJson, DeeperNestingBadTextAndTrailingTextAreRefused) {
  // The parse ends at the first value past the bound: a deep file costs no more than
  // the bound's worth of it, however long it is.
  const std::string bomb(size_t{64} << 20, '[');
  for (const std::string& text : {nested(kMaxJsonDepth + 1), nested(kMaxJsonDepth + 1, "{\"a\":", "}"), bomb,
                                  std::string("[1,"), std::string("{} {}"), std::string()}) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_TRUE(parse_bounded(text).is_discarded());
  }
  EXPECT_FALSE(parse_bounded(nested(3), 3).is_discarded());
  EXPECT_TRUE(parse_bounded(nested(4), 3).is_discarded());
}

TEST(BoundedJson, AStreamYieldsItsFirstValueAndAFailingStreamIsNoValue) {
  std::istringstream two("{\"a\": 1} trailing");
  nlohmann::json value;
  ASSERT_TRUE(parse_first_bounded(two, value));
  EXPECT_EQ(value, nlohmann::json::parse("{\"a\": 1}"));

  std::istringstream deep(nested(kMaxJsonDepth + 1));
  value = nlohmann::json::parse("5");
  EXPECT_FALSE(parse_first_bounded(deep, value));
  EXPECT_EQ(value, nlohmann::json::parse("5")) << "a refused stream leaves the value as it was";

  // A file that fails as it is read (a folder opened as a file) throws from its buffer.
  struct FailingBuffer : std::streambuf {
    int_type underflow() override { throw std::ios_base::failure("read error"); }
  } buffer;
  std::istream failing(&buffer);
  EXPECT_FALSE(parse_first_bounded(failing, value));
}

}  // namespace
}  // namespace platform::json
