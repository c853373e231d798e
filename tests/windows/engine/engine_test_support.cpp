/*
 * Shared helpers for the engine's Windows tests. They point the probe program at a report file
 * through environment variables and poll that report, or any file, until the expected content
 * appears. They export a registry key through reg.exe into a temporary file and read it back as
 * UTF-16, build UTF-16LE .reg bytes, and convert between UTF-8 literals, GBK and wide text. Every
 * wait loop steps by poll_ms and returns what it last read once its timeout passes, so callers
 * check the result themselves. window_view keeps one function-local WindowView, so each
 * install_run built here uses that same view.
 */
#include "engine_test_support.h"

#include "engine/install_run.h"
#include "wizard/window_view.h"

#include <windows.h>

#include "platform/files.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"

namespace {

// Polling step for every wait loop; with the default 20'000 ms timeout, read_probe_runs reads the
// report up to 401 times.
constexpr unsigned poll_ms = 50;

std::wstring module_directory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, buffer, MAX_PATH + 1);
  std::wstring path = buffer;
  // Cuts at the last backslash, so C:\t\a.exe gives C:\t with no trailing separator;
  // probe_program_path adds its own.
  return path.substr(0, path.find_last_of(L'\\'));
}

Text utf8_to_gbk_bytes(const std::string& utf8) {
  // The early return keeps a zero length out of both conversion calls.
  if (utf8.empty()) return {};
  // The first call only sizes the wide buffer; the second call fills it.
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide_to_gbk(wide);
}

std::vector<ProbeRun> parse_runs(const Bytes& report) {
  std::vector<ProbeRun> runs;
  std::string text(report.begin(), report.end());
  std::size_t start = 0;
  // Only newline-terminated lines are taken, so a last line the probe is still writing waits for
  // the next poll.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    // Lines without a tab are skipped. The first tab splits command line from directory, so any
    // later tabs stay in the directory.
    if (tab == std::string::npos) continue;
    runs.push_back({utf8_to_gbk_bytes(line.substr(0, tab)), utf8_to_gbk_bytes(line.substr(tab + 1))});
  }
  return runs;
}

}  // namespace

Text probe_program_path() { return wide_to_gbk(module_directory() + L"\\command_probe.exe"); }

void set_probe_output(const Text& path, unsigned sleep_ms) {
  SetEnvironmentVariableW(L"PROBE_OUTPUT", gbk_to_wide(path).c_str());
  // A null value removes the variable, so a sleep_ms of 0 clears a delay left by an earlier call
  // instead of setting it to zero.
  SetEnvironmentVariableW(L"PROBE_SLEEP_MS", sleep_ms ? std::to_wstring(sleep_ms).c_str() : nullptr);
}

std::vector<ProbeRun> read_probe_runs(const Text& path, std::size_t count, unsigned timeout_ms) {
  std::vector<ProbeRun> runs;
  for (unsigned waited = 0;; waited += poll_ms) {
    runs = parse_runs(read_whole_file(path));
    // Checked before sleeping, so a zero timeout reads once. On timeout the short list is returned
    // for the caller's size check.
    if (runs.size() >= count || waited >= timeout_ms) return runs;
    Sleep(poll_ms);
  }
}

std::wstring reg_export(const std::wstring& key) {
  const Text file = special_folder_path(special_folder_temp) + "engine_test_export.reg";
  const std::wstring wide_file = gbk_to_wide(file);
  // Deleted first so a stale export from an earlier run is not read back if reg.exe fails.
  DeleteFileW(wide_file.c_str());
  std::wstring command = L"reg.exe export \"" + key + L"\" \"" + wide_file + L"\" /y";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process))
    return {};
  // Waits at most a minute and reads the file either way; a failed or late export gives empty or
  // partial text.
  WaitForSingleObject(process.hProcess, 60'000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const Bytes data = read_whole_file(file);
  DeleteFileW(wide_file.c_str());
  // Rebuilds little-endian UTF-16 units from byte pairs; halving the size drops an odd trailing
  // byte.
  std::wstring text(data.size() / 2, L'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<wchar_t>(data[2 * i] | data[2 * i + 1] << 8);
  // Drops the byte-order mark so the result compares against plain wide text.
  if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
  return text;
}

bool wait_for_file(const Text& path, unsigned timeout_ms) {
  for (unsigned waited = 0; waited < timeout_ms; waited += poll_ms) {
    if (path_exists(path)) return true;
    Sleep(poll_ms);
  }
  // This last check catches a file that appeared during the final sleep; with a zero timeout it is
  // the only check.
  return path_exists(path);
}

Text wait_for_file_text(const Text& path, const Text& last, unsigned timeout_ms) {
  for (unsigned waited = 0;; waited += poll_ms) {
    const Bytes bytes = read_whole_file(path);
    Text text(bytes.begin(), bytes.end());
    // Compares raw bytes, so `last` must be given in the same encoding the file is written in.
    if (text.find(last) != Text::npos || waited >= timeout_ms) return text;
    Sleep(poll_ms);
  }
}

Bytes utf16_reg_file(const std::wstring& body) {
  // Mark first, then the fixed header and a blank line; each unit is written low byte first.
  const std::wstring text = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n" + body;
  Bytes file;
  for (wchar_t c : text) {
    file.push_back(static_cast<std::uint8_t>(c));
    file.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return file;
}

std::wstring to_wide(const Text& gbk) { return gbk_to_wide(gbk); }
Text utf8_to_gbk_text(const std::string& utf8) { return utf8_to_gbk_bytes(utf8); }

InstallView& window_view() {
  // One view for the whole test process; every install_run and every test shares it.
  static WindowView view;
  return view;
}

InstallRun install_run() { return InstallRun{window_view(), install_settings(), setup_state(), install_outcome()}; }
