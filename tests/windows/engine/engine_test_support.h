#pragma once
// What the engine's Windows tests share: the probe program, reading its report,
// registry exports through the system's reg.exe, and waiting for files to appear.
#include <string>
#include <vector>

#include "platform/bytes.h"

class InstallView;
struct InstallRun;

// The wizard's view of the window model, as setup.exe hands it to the engine.
InstallView& window_view();

// An install run over that view and the process-wide settings, state and outcome, as
// the install button's handler builds it.
InstallRun install_run();

// One start of the probe: its command line and current directory, GBK.
struct ProbeRun {
  Text command_line;
  Text directory;
};

// The probe's full path as built beside the test executable.
Text probe_program_path();

// Directs the probe's report to the file (and sets its start delay).
void set_probe_output(const Text& path, unsigned sleep_ms = 0);

// The report's lines; waits up to timeout_ms for at least count of them.
std::vector<ProbeRun> read_probe_runs(const Text& path, std::size_t count, unsigned timeout_ms = 20'000);

// `reg export KEY` of the system's reg.exe, as UTF-16 text (Chinese intact).
std::wstring reg_export(const std::wstring& key);

// True once the file exists, polled up to timeout_ms.
bool wait_for_file(const Text& path, unsigned timeout_ms = 20'000);

// The file's text once it holds `last`, polled up to timeout_ms, else what it holds then.
// A program that writes it creates it before it writes into it, which a slow machine
// (an emulated one) shows: existence alone says nothing of the content.
Text wait_for_file_text(const Text& path, const Text& last, unsigned timeout_ms = 20'000);

// A .reg file as the registry editor exports them: UTF-16LE with its mark and header.
Bytes utf16_reg_file(const std::wstring& body);

std::wstring to_wide(const Text& gbk);
Text utf8_to_gbk_text(const std::string& utf8);
