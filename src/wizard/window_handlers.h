#pragma once
// The handlers that the window template binds to the window's and its units' events.

// The window
bool handle_window_closing();  // false keeps the window open
void handle_window_moved();
// 时钟1
void handle_progress_timer();
// Page 1
void handle_install_button_enter();
void handle_install_button_leave();
void handle_licence_label_click();
void handle_licence_label_enter();
void handle_licence_label_leave();
void handle_custom_install_click();
// Page 2
void handle_path_edit_enter();
void handle_path_edit_leave();
void handle_browse_click();
void handle_back_click();
// The licence view
void handle_licence_back_click();
// Units of no page
void handle_uninstall_done_click();
void handle_close_click();
void handle_minimise_click();
