#pragma once
#include <optional>

// Waits the given time while the window's messages go on being handled. Unit: 0 or
// left out milliseconds, 1 seconds, 2 minutes, 3 hours. Always true.
bool wait_pumping_messages(double amount, std::optional<int> unit = std::nullopt);
