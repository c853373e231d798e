#pragma once
// Waiting, and handling the window's messages meanwhile.
#include <cstdint>
#include <optional>

// Blocks the thread; no messages are handled.
void sleep_ms(std::uint32_t milliseconds);

// Handles every pending window message of this thread, then returns; each timer ticks
// and each window paints at most once per call.
void process_events();

// Waits the given time while the window's messages go on being handled. Unit: 0 or
// left out milliseconds, 1 seconds, 2 minutes, 3 hours. Always true.
bool wait_pumping_messages(double amount, std::optional<int> unit = std::nullopt);
