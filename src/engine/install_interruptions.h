#pragma once
// What the window's events may do to an install in progress, whose steps handle window
// messages (the extraction, the status line, the commands' waits): a click on an install
// button among them starts nothing, and a Yes to the close question during the
// extraction stops it cleanly (no half-written file) and ends the install as cancelled,
// keeping the list of the files written so far for the uninstaller.

struct EngineState;

// Held by the install buttons' routine for as long as it runs.
class InstallInProgress {
 public:
  explicit InstallInProgress(EngineState& engine);
  ~InstallInProgress();
  InstallInProgress(const InstallInProgress&) = delete;
  InstallInProgress& operator=(const InstallInProgress&) = delete;
  // False when another run of the routine holds it: this one must return at once.
  bool entered() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

// True when an extraction was running and has been told to stop; the install routine
// ends the program once the archiver has returned.
bool request_install_cancel();

// Whether the extraction that ran last was told to stop.
bool install_cancel_requested();
