#pragma once

// The guest's registered event messages and the mutex that guards them together with
// the VI state.

#include <cstdint>
#include <mutex>

namespace zuvududezi {

std::mutex& events_mutex();
// Sends the message registered for the event, if any; the events mutex is held.
void send_registered_event_locked(uint8_t* rdram, uint32_t event);

}  // namespace zuvududezi
