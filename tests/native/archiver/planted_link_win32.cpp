#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "planted_link.h"

namespace archiver_test {
namespace {

using UnixNameFunction = char*(CDECL*)(LPCWSTR);

// Wine's own export: the Unix path of a Windows one; empty elsewhere.
std::string unix_name(const std::filesystem::path& path) {
  const auto function = reinterpret_cast<UnixNameFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (function == nullptr) return {};
  char* name = function(path.c_str());
  if (name == nullptr) return {};
  std::string text(name);
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

bool name_exists(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring text(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
  return text;
}

// Runs a Unix program with its Unix path, as Wine can, and waits until done holds.
bool run_unix(const wchar_t* program, std::wstring command, const std::function<bool()>& done) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine may report the Unix program's end before the program has run.
  for (int wait = 0; wait < 100 && !done(); ++wait) Sleep(50);
  return done();
}

std::wstring quoted(const std::string& utf8) { return L"\"" + wide(utf8) + L"\""; }

std::string unix_name_of_new(const std::filesystem::path& path) {
  const std::string folder = unix_name(path.parent_path());
  if (folder.empty()) return {};
  const std::u8string name = path.filename().u8string();
  return folder + "/" + std::string(name.begin(), name.end());
}

// Wine makes no link through the Windows call (it succeeds and does nothing) but reads a
// Unix symbolic link as one.
bool plant_unix_link(const std::filesystem::path& link, const std::filesystem::path& target) {
  const std::string from = unix_name_of_new(link);
  const std::string to = unix_name(target);
  if (from.empty() || to.empty()) return false;
  return run_unix(L"Z:\\bin\\ln", L"ln -s " + quoted(to) + L" " + quoted(from), [&] { return name_exists(link); });
}

}  // namespace

bool plant_link(const std::filesystem::path& link, const std::filesystem::path& target, bool directory) {
  const DWORD flags = (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && name_exists(link)) return true;
  return plant_unix_link(link, target) && name_exists(link);
}

void remove_planted_link(const std::filesystem::path& link) {
  const std::string name = unix_name_of_new(link);
  if (!name.empty() && run_unix(L"Z:\\bin\\rm", L"rm -f " + quoted(name), [&] { return !name_exists(link); }))
    return;
  // Windows removes a link itself.
  if (!RemoveDirectoryW(link.c_str())) DeleteFileW(link.c_str());
}

}  // namespace archiver_test
