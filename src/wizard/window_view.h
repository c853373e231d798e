/*
 * Implements the engine's InstallView over the window's units. Its queries read what the user set
 * in the directory field, the boxes and the install button's caption. Its show methods write
 * progress, finish and uninstall states into units. The class declares no fields, so every answer
 * comes from the units themselves.
 */
#pragma once
// The engine's view of the window, over the window's units.
#include "engine/install_view.h"

class WindowView final : public InstallView {
 public:
  Text chosen_directory() override;
  bool licence_accepted() override;
  ShortcutBoxes chosen_shortcuts() override;
  bool install_button_uninstalls() override;

  void show_install_progress(const Bytes& install_picture) override;
  void stop_progress_timer() override;
  void show_finish_page() override;
  void repaint_after_install() override;

  void show_status(const Text& text) override;
  void redraw_window() override;
  void tell(const Text& message, MessageIcon icon) override;

  void set_up_uninstall_controls() override;
  void show_uninstall_page(const Text& caption, const Text& info, const Bytes& background,
                           const Text& install_directory) override;
  void show_uninstall_start(const Text& info) override;
  void show_uninstall_progress(const Text& status) override;
  void show_uninstall_completion(const Text& info, const Text& status) override;
};
