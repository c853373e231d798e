#pragma once
// How the program ends, one meaning per code: callers of an unattended install read
// them, so a code never changes its meaning. The README lists the same table.

// The run did what was asked: installed, uninstalled, started the uninstaller's copy,
// or ended because the user closed the window.
constexpr int exit_success = 0;
// A fault of the program itself: an exception no subsystem handled, or a window
// runtime fault ("运行时错误 N", the number in its message).
constexpr int exit_internal_fault = 1;
// The payload was not extracted whole (damaged, wrong password, disk full, target not
// writable): the record and the uninstaller were still written.
constexpr int exit_extraction_failed = 2;
// A background install stopped on one of its checks (no install directory, a cancelled
// or wrong password): nothing was installed.
constexpr int exit_install_refused = 3;
// The user stopped the install during the extraction.
constexpr int exit_install_cancelled = 4;
// The program's own folder, file name or the temp folder cannot be spelt in GBK: it
// ended before writing anything.
constexpr int exit_unusable_paths = 5;
// The archiver library 7-zip32.dll or one of its functions could not be bound.
constexpr int exit_archiver_unbound = 6;
// The main window could not be created.
constexpr int exit_no_window = 7;
