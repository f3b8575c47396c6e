#pragma once

// The road from the logos through the file select into the room, as the program built
// for the tests shows it under Xvfb: the road's stops with the probes their pictures
// hold and the presses they wait for.

#include <string>
#include <vector>

#include "game_picture.h"
#include "program_screen.h"

namespace frontend::testing::program_road {

// The game paces itself by retraces, not by the clock: eight times the console's rate
// takes it through the logos' ten seconds and the title's fade sooner. The stops that
// wait for a press wait at any rate; the title waits its 480 frames for one, at this
// rate two seconds.
inline constexpr int kRetraceRate = 480;

// A game pixel a stop's picture shows in a colour.
struct Probe {
  int x, y;
  Colour colour;
};

// A stop of the road: every probe of its picture holds at once. A stop that waits for a
// press names it (a pad input of the program's, named as its settings name it): its key
// goes down once a picture shows the stop and up once a picture shows the next one.
struct Stop {
  const char* name;
  const char* file;  // of its picture, without the extension
  std::vector<Probe> probes;
  const char* press = nullptr;
};

// The stops the program reaches on the road's cartridge, in order: each logo, uncovered,
// inside its rectangle (away from the screen's centre, where the pointer starts), on the
// light-grey screen (a corner no logo covers); then the intro's first chapter, whose room
// (the road's, on this cartridge) shows its floor model's texture; then, Start having
// skipped the intro, the title screen: the logo, the text and the background's two
// halves in their colours, black where the background leaves the screen open. The game
// holds each logo for a moment only (about a second at the console's rate, an eighth of
// one at the test's) whatever the renderer does, so a program still building its
// pipelines on a busy machine may show a logo too late to be seen; the intro's room
// stays until a press skips it, so the program shows it however slowly it starts, and
// the title waits 480 of the game's frames for a press before it times out, its prompt
// blinking while it waits (drawn in the prompt's colour over the title's full image).
//
// Start on the title opens the file select, and the road plays its menu as a player
// would, each press once the page it is meant for takes input (its windows at rest and
// the menu's pointer cursor shown): the file panels turned in (each edge where the
// layout puts it), the first one, empty, highlighted; A opens the name page (the name
// grid slid in, the panels gone); A types the letter under the cursor (the name's first
// letter drawn); Start ends the name, and the question comes in under its shade; A
// answers yes, and the new file's result shows over the panels turned back in; A closes
// it, A asks to start the file (its panel moved to the middle above the question), and A
// starts it: the file's room, its floor under the player. The result shows no cursor:
// its A goes in once the panels have come to rest, which the picture shows a frame
// before the menu takes input, and several after the game drew it.
std::vector<Stop> road_stops();

// The battle the player runs into from the file's room, at its command menu at rest with
// the jump chosen: the jump's icon where the command wheel rests it, the wheel's base in
// its tint at the bottom left, the player and the enemy in their sprites' colours where
// the battle stands them.
Stop battle_command_menu();

// The file's room once the player has stood still in it for a while: the status bar,
// which the game slides in after its idle frames and keeps shown while the player stands,
// at rest with its HP emblem in its colour, over the room's floor.
Stop room_with_its_status_bar();

// The road's stop named `name` ("the title screen"): the stops are looked up by their
// names, never by their places, which a new stop changes. A name no stop has, or more
// than one has, throws, naming it.
Stop road_stop(const std::string& name);

// The road's stops from the one named `from` through the one named `to`, in order; a
// name road_stop() refuses, or a `to` before `from`, throws, naming them.
std::vector<Stop> road_stops(const std::string& from, const std::string& to);

// The screen as its probes see it: empty when every probe holds, else what the first
// one that does not sees.
std::string mismatch(const ScreenImage& screen, const Picture& picture, const Stop& stop);

}  // namespace frontend::testing::program_road
