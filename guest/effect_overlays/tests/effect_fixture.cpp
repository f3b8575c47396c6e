// The scripted random integer and screen point of the effect tests and the recorder of
// their sounds, in a test section of their own.

#include "effect_fixture.h"

#include "guest/section.h"

namespace game::testing {

namespace effect_fixture {
namespace {

GUEST_TEST_SECTION(kRandSection, kScriptedRandSection, 0x03F90000, kScriptedRand, 0x100);

int32_t scripted_rand(guest::Rdram, int32_t n) {
  // The count is read before this draw is recorded, so the first draw adds 0: with n = 10 the
  // answers run 5, 6, 7 and stay at 10 from the sixth draw on.
  const int32_t v = scripted_answer(n, rand_asked().size());
  rand_asked().push_back(n);
  return v;
}
GUEST_FUNCTION(kRandSection, kScriptedRand, scripted_rand)

int32_t scripted_screen_point(guest::Rdram rdram, float x, float y, float z, int32_t word, guest::addr_t screen_x,
                              guest::addr_t screen_y) {
  ScriptedScreenPoint& s = screen_point();
  s.points.push_back({x, y, z});
  s.words.push_back(word);
  guest::store<float>(rdram, screen_x, s.x);
  guest::store<float>(rdram, screen_y, s.y);
  return s.result;
}
GUEST_FUNCTION(kRandSection, kScriptedScreenPoint, scripted_screen_point)

void record_sound(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  sounds_played().push_back({id, flags, x, y, z});
}
GUEST_FUNCTION(kRandSection, kSoundRecorder, record_sound)

void record_screen_rect(guest::Rdram, int32_t left, int32_t top, int32_t right, int32_t bottom, float level) {
  screen_rects_told().push_back({left, top, right, bottom, level});
}
GUEST_FUNCTION(kRandSection, kScreenRectRecorder, record_screen_rect)

void record_message(guest::Rdram, int32_t id, int32_t x, int32_t y, int32_t opacity, int32_t style, int32_t last) {
  messages_drawn().push_back({id, x, y, opacity, style, last});
}
GUEST_FUNCTION(kRandSection, kMessageRecorder, record_message)

int32_t answer_message_width(guest::Rdram, int32_t id, int32_t second) {
  // Two entries go in per call, so call k (from 0) lies at 2k and 2k + 1.
  message_width().asked.push_back(id);
  message_width().asked.push_back(second);
  return message_width().answer;
}
GUEST_FUNCTION(kRandSection, kMessageWidth, answer_message_width)

}  // namespace
}  // namespace effect_fixture

ScriptedScreenPoint& screen_point() {
  static ScriptedScreenPoint point;
  return point;
}

// SetUp does not empty this list; record_sounds does, as it points the library's word at the
// recorder.
std::vector<PlayedSound>& sounds_played() {
  static std::vector<PlayedSound> played;
  return played;
}

std::vector<ScreenRectLevel>& screen_rects_told() {
  static std::vector<ScreenRectLevel> told;
  return told;
}

std::vector<DrawnMessage>& messages_drawn() {
  static std::vector<DrawnMessage> drawn;
  return drawn;
}

MessageWidth& message_width() {
  static MessageWidth width;
  return width;
}

// The list's length is also the script's position, so clearing it restarts the answers at n / 2.
std::vector<int32_t>& rand_asked() {
  static std::vector<int32_t> asked;
  return asked;
}

}  // namespace game::testing
