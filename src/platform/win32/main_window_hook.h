#pragma once
// Lets the window's renderer take the main window's messages. A hook that handles a
// message sets the result and gives true; the rest go to the default handling.
#include <windows.h>

#include <functional>

using MainWindowHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

void set_main_window_hook(MainWindowHook hook);

// The main window, or null before it is created.
HWND main_window_handle();
