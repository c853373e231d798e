#pragma once
#include <functional>

// Asks whether to quit. On Yes the work directory goes and the program ends, or, during
// the extraction of an install, the extraction is told to stop and the install ends the
// program as cancelled; any other answer, and that Yes, give false.
bool confirm_quit();

// What a Yes does before the program ends: start-up hands in its work-directory
// cleanup.
void register_quit_cleanup(std::function<void()> cleanup);
