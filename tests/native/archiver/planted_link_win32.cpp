#include <windows.h>

#include <cstdlib>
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

bool exists(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring text(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
  return text;
}

// Wine makes no link through the Windows call (it succeeds and does nothing) but reads a
// Unix symbolic link as one, and starts a Unix program from its Unix path.
bool plant_unix_link(const std::filesystem::path& link, const std::filesystem::path& target) {
  const std::string folder = unix_name(link.parent_path());
  const std::string to = unix_name(target);
  if (folder.empty() || to.empty()) return false;
  const std::u8string name = link.filename().u8string();
  const std::string from = folder + "/" + std::string(name.begin(), name.end());
  std::wstring command = L"ln -s \"" + wide(to) + L"\" \"" + wide(from) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool plant_link(const std::filesystem::path& link, const std::filesystem::path& target, bool directory) {
  const DWORD flags = (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && exists(link)) return true;
  return plant_unix_link(link, target) && exists(link);
}

}  // namespace archiver_test
