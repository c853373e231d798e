#pragma once
// What the program runs on, where a system's own fault must be stepped around.

// True under Wine, which names itself by an export of its ntdll.
bool running_under_wine();
