#pragma once
// Reads a .lnk file back through the shell's own link object, independently of the
// code that wrote it.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

struct ShellLinkFields {
  bool loaded = false;
  // The target as the link's item list names it (kept in UTF-16), and as GetPath gives
  // it: Wine rebuilds that one from the ANSI path it stores, so only under an ANSI code
  // page that holds every character of the path are the two the same.
  std::wstring target, target_path, arguments, working_directory, description;
};

inline ShellLinkFields read_shell_link(const std::wstring& link_file) {
  ShellLinkFields fields;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return fields;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(link_file.c_str(), STGM_READ))) {
      wchar_t buffer[INFOTIPSIZE] = {};
      fields.loaded = true;
      // SLGP_RAWPATH: the path as stored, not resolved against what exists now.
      if (SUCCEEDED(link->GetPath(buffer, INFOTIPSIZE, nullptr, SLGP_RAWPATH))) fields.target_path = buffer;
      PIDLIST_ABSOLUTE items = nullptr;
      if (SUCCEEDED(link->GetIDList(&items)) && items != nullptr) {
        buffer[0] = 0;
        if (SHGetPathFromIDListW(items, buffer)) fields.target = buffer;
        CoTaskMemFree(items);
      }
      buffer[0] = 0;
      if (SUCCEEDED(link->GetArguments(buffer, INFOTIPSIZE))) fields.arguments = buffer;
      buffer[0] = 0;
      if (SUCCEEDED(link->GetWorkingDirectory(buffer, INFOTIPSIZE))) fields.working_directory = buffer;
      buffer[0] = 0;
      if (SUCCEEDED(link->GetDescription(buffer, INFOTIPSIZE))) fields.description = buffer;
    }
    file->Release();
  }
  link->Release();
  return fields;
}
