#pragma once
// Links on disk for the tests. Under Wine a link is a Unix symbolic link, made and
// removed by the host's own ln and rm (Wine shows one that names a directory as a reparse
// point, and one that names a file as that file); elsewhere a symbolic link of the system.
#include <windows.h>

#include <string>

namespace disk_links {

inline bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline std::string to_utf8(const std::wstring& wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                        nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

inline std::wstring from_utf8(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide;
}

// The Unix path of an existing Windows path; empty outside Wine.
inline std::string unix_path_of(const std::wstring& windows_path) {
  using Converter = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<Converter>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  char* unix_path = convert(windows_path.c_str());
  if (!unix_path) return {};
  std::string result = unix_path;
  HeapFree(GetProcessHeap(), 0, unix_path);
  return result;
}

inline bool exists_as_entry(const std::wstring& path) {
  WIN32_FIND_DATAW data{};
  const HANDLE search = FindFirstFileW(path.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Runs a host program; Wine gives no handle to wait on, so the caller polls its effect.
inline bool run_host_program(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  return true;
}

inline bool poll(bool (*done)(const std::wstring&), const std::wstring& path, bool wanted) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (done(path) == wanted) return true;
    Sleep(50);
  }
  return false;
}

inline std::wstring parent_of(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }
inline std::wstring name_of(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// A link at `link` (whose folder exists) naming the existing `target`. False when this
// system cannot make one.
inline bool make_link(const std::wstring& link, const std::wstring& target, bool directory) {
  if (!under_wine()) {
    const DWORD flags = (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged, where allowed
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != 0;
  }
  const std::string unix_target = unix_path_of(target);
  const std::string unix_folder = unix_path_of(parent_of(link));
  if (unix_target.empty() || unix_folder.empty()) return false;
  const std::wstring unix_link = from_utf8(unix_folder) + L"/" + name_of(link);
  if (!run_host_program(L"Z:\\bin\\ln -s \"" + from_utf8(unix_target) + L"\" \"" + unix_link + L"\"")) return false;
  return poll(exists_as_entry, link, true);
}

// Removes the link itself, never its target.
inline bool remove_link(const std::wstring& link) {
  if (!under_wine()) {
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(link.c_str()) != 0
                                                   : DeleteFileW(link.c_str()) != 0;
  }
  const std::string unix_folder = unix_path_of(parent_of(link));
  if (unix_folder.empty()) return false;
  const std::wstring unix_link = from_utf8(unix_folder) + L"/" + name_of(link);
  if (!run_host_program(L"Z:\\bin\\rm -f \"" + unix_link + L"\"")) return false;
  return poll(exists_as_entry, link, false);
}

}  // namespace disk_links
