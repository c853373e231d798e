#pragma once
// The window as the install and the uninstall see it. The engine names no unit of the
// window: it reads the user's choices and shows its progress through this view, which
// the wizard implements and the start-up hands in.
#include "platform/bytes.h"
#include "platform/ui/user_dialogs.h"

// Page 2's three shortcut boxes as the user left them.
struct ShortcutBoxes {
  bool desktop = false;
  bool start_menu = false;
  bool quick_launch = false;
};

class InstallView {
 public:
  virtual ~InstallView() = default;

  // What the user chose on the pages.
  virtual Text chosen_directory() = 0;
  virtual bool licence_accepted() = 0;
  virtual ShortcutBoxes chosen_shortcuts() = 0;
  // The install button carries the uninstall page's caption: its click removes.
  virtual bool install_button_uninstalls() = 0;

  // The install: page 3 (with the install-time picture when there is one) on screen
  // before the extraction starts; the progress timer stopped after it; the finish
  // page; the window repainted after an install that keeps it open.
  virtual void show_install_progress(const Bytes& install_picture) = 0;
  virtual void stop_progress_timer() = 0;
  virtual void show_finish_page() = 0;
  virtual void repaint_after_install() = 0;

  // A status text on page 3, written after pending events; dropped while minimised.
  virtual void show_status(const Text& text) = 0;
  virtual void redraw_window() = 0;
  // A box with an OK button, titled with the window's caption.
  virtual void tell(const Text& message, MessageIcon icon) = 0;

  // The uninstall: the install page turned into the uninstall page (its button, info
  // label, caption, background and the product's skin), then shown; the removal's
  // start from the button, its progress page, and its completion page.
  virtual void set_up_uninstall_controls() = 0;
  virtual void show_uninstall_page(const Text& caption, const Text& info, const Bytes& background,
                                   const Text& install_directory) = 0;
  virtual void show_uninstall_start(const Text& info) = 0;
  virtual void show_uninstall_progress(const Text& status) = 0;
  virtual void show_uninstall_completion(const Text& info, const Text& status) = 0;
};
