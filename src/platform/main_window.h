#pragma once
// The program's one top-level window, until the wizard's control toolkit takes it over.
#include "platform/bytes.h"

constexpr int main_window_left = 50;
constexpr int main_window_top = 50;
constexpr int main_window_width = 588;
constexpr int main_window_height = 438;

// Creates the window hidden, with the template caption; false when it cannot be made.
[[nodiscard]] bool create_main_window(const Text& caption);

void set_main_window_visible(bool visible);
bool is_main_window_visible();
void set_main_window_caption(const Text& caption);

// The icon from the bytes of an .ico file; false when they are no icon.
[[nodiscard]] bool set_main_window_icon(const Bytes& ico_file);

// The window's handle as libraries take an owner window; null before it is created.
void* main_window_owner_handle();

// Runs until the window is closed; closing it ends the program through exit_program.
void run_message_loop();
