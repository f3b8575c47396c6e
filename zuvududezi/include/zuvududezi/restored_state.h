#pragma once

// Save states against what the services keep beside guest memory. The image holds the
// thread records, the queues and their wait lists; the host holds each guest thread's
// fiber, stopped where the thread waits, the run queue's head, and the messages and work
// it has under way for the guest. A state is taken at a moment the host makes for it:
// the clocks' messages are held back, the work under way finishes and its messages are
// taken, and the clocks tick on one tick at a time until a tick moves no thread, so the
// host holds nothing for the guest and every guest thread waits where the guest's own
// threads leave it between frames. A fiber cannot be moved to where an
// image has its thread wait, so an image is restored only where every thread waits as
// in the image; the run queue's head is then taken from the restored records, and the
// buffers the video interface held are let go.

#include <cstdint>
#include <string>

namespace zuvududezi {

// A try at the moment for a state goes on for as many retraces as the VI Thread runs
// meanwhile (it goes on with its passes while their messages are held): the game's own
// pace, never a time. The hold, the host's work and the ticks share the first bound, the
// renderer's work has the second.
inline constexpr uint64_t kSettleRetraces = 8;
inline constexpr uint64_t kRendererRetraces = 8;

// What a try came to: at rest, not at rest within its retraces (with what kept it from
// rest), or cut short by the program's quit, which every wait of the try looks at.
enum class SettleOutcome : uint8_t { kRested, kNeverRests, kQuits };
struct Settled {
  SettleOutcome outcome = SettleOutcome::kRested;
  std::string why;  // empty once at rest
};

// On the guest thread holding the turn at a game frame, in turn: holds the clocks'
// messages and the screen updates back (an update being served is waited out), lets the
// host's work under way end and its messages be taken, lets one tick of the clocks
// through at a time (one retrace run whole), each followed by the work it brings, until a tick
// leaves every guest thread waiting where it waited before it (a thread that waits on a
// retrace in the middle of its work goes on at a tick), and waits until the renderer has
// done with guest memory all it was handed. The first phase that does not come to rest
// ends the try. What is held stays held until resume_after_state, at rest or not.
Settled settle_for_state(uint8_t* rdram);
// Lets the clocks and the screen go on once the state is taken, or once a try did not
// come to rest. After a load (`restored`) what the clocks kept back belongs to the
// timeline left behind and is dropped; else it is posted.
void resume_after_state(bool restored);

// Empty when the host holds no work and no message for the guest; else what it holds.
std::string host_busy_reason();

// Empty when `image`, a copy of guest memory in its layout, can be copied over
// `rdram` now: the host holds nothing for the guest, every guest thread that lives now
// waits in the image where it waits now (in the run queue, in a queue's wait list, or
// in none) as the same thread, and every thread the image has (those that live now,
// the records linked from the lists they wait in, every record a thread was created at
// in this run) lives now. Else the first thread or host work that differs. Called by
// the thread holding the turn.
std::string restore_mismatch(uint8_t* rdram, const uint8_t* image);

// Once the image is in guest memory: the run queue is the one its records link, the
// screen shows no buffer until the restored game swaps one in, and the renderer is told
// (RestoredStateAction), behind the graphics tasks it has read.
void adopt_restored_threads(uint8_t* rdram);

}  // namespace zuvududezi
