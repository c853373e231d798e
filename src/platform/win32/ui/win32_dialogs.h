#pragma once
// The real dialogs: message boxes, the input box, the folder browser, the system
// sound, the event pump and the program's exit.

// Makes them the installed dialogs for the rest of the process.
void install_win32_dialogs();
