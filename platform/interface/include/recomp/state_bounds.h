#pragma once

// Every bound on a save or load request, from the game frames that try it to its answer,
// in one table: the OS services' try at a frame (zuvududezi/restored_state.h), the
// runtime's queue of the request (recomp/save_state.h), the front end's end and the
// road's tests read them here. Each constant's comment says what it bounds and why it
// has its value.
//
// A try holds one game frame while the host comes to rest for the state. Its time is
// kSettleSteps of the game's own steps as the frames just before it went (the time the
// tries before it held them left out, so that tries that cannot come to rest do not
// lengthen the next), never shorter than kShortestTry and never longer than kLongestTry;
// once it has had kShortestTry it also ends when the VI Thread has run kSettleRetraces
// retraces since it began. Its waits end at the quit. No frame stands for a state longer
// than kLongestTry and kLongestStandPastTry together. A request is tried at every game
// frame until one takes it; it is refused at the first try that does not take it once
// kMostFramesTried frames have tried it or kMostRequestWait has passed since it was asked
// for.

#include <chrono>
#include <cstdint>

namespace recomp {

// --- A try at a game frame ---

// The floor of a try's time: what the host's work under way needs on a busy machine (a
// list the renderer reads, an audio task), six of the console's retraces, however fast
// the game stepped before.
inline constexpr std::chrono::milliseconds kShortestTry{100};
// The ceiling of a try's time: the most a try holds the game's frame, so that a try that
// cannot come to rest stands the game still for a moment only, and the game steps between
// tries.
inline constexpr std::chrono::milliseconds kLongestTry{250};
// A try's time in the game's own steps, each as long as one of the three before the try
// less what a try held it: a game that steps slowly has slow work under way, which a few
// of its steps let end.
inline constexpr int kSettleSteps = 3;
// The retraces a try that has had its floor may see the VI Thread run: four of the game's
// steps at 30 a second, its own pace where its steps before the try were long.
inline constexpr uint64_t kSettleRetraces = 8;
// How often each wait of a try looks whether the try goes on (the try's end wakes no
// wait): the most a try runs past its time.
inline constexpr std::chrono::milliseconds kTryLook{10};

// --- A request ---

// The frames that try a request before it is refused, two seconds of the game's at 30
// steps a second: a load whose image the live threads cannot take (one waits elsewhere)
// has them for the game to bring its threads back to their places, and tries that cannot
// come to rest, each as long as its floor at least, outlast kMostRequestWait first.
inline constexpr int kMostFramesTried = 60;
// The time from a request after which a try that does not take it refuses it: a few
// seconds, so that a host or a renderer behind by more than one try's time has tries
// enough to catch up, and the player hears of a refusal soon. The longest such span a
// player meets is the renderer's start: until its pipelines are made it reads the game's
// first list, the logos stepping five times a second meanwhile, up to five seconds from
// the game's first step beside twice the cores' busy loops.
inline constexpr std::chrono::seconds kMostRequestWait{6};
// A save whose game begins no frame for this long is withdrawn, answered as not taken:
// the game has stopped, and a requester waits for nothing.
inline constexpr std::chrono::seconds kSaveFrameWait{10};

// --- The program's end ---

// How long a quit waits for the answer of a save asked just before it: two or three tries
// at a busy machine's pace (three of its 30 to 55 ms steps each) take the save, and the
// quit's two seconds keep the rest for the state's file (up to half a second beside twice
// the cores' busy loops), which the end waits for, and the runtime's end.
inline constexpr std::chrono::milliseconds kMostSaveWaitAtQuit{500};

// A save asked for that has no answer this long after the last frame that could take it
// never has one: the quit's end tells it as refused.
inline constexpr std::chrono::milliseconds kMostAnswerWaitAtEnd{100};

// --- What the road's tests hold the program to ---

// The most a frame that tries a state stands for it, beyond its try's time: the looks of
// the try's waits, and in the frame that takes it the load's check of its image, the copy
// of guest memory (64 MiB, into the save's image or from the load's) and the load's
// binding of its code and adoption, on a machine busy at twice its cores (the copy and
// the rest a few milliseconds each there).
inline constexpr std::chrono::milliseconds kLongestStandPastTry = 4 * kTryLook;

}  // namespace recomp
