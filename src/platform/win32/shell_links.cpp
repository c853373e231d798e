/*
 * Creates a shell shortcut file from GBK texts. Every text is converted to wide before COM is
 * touched, so a bad conversion fails early. A ShellLink object then gets the target and any given
 * description, arguments and working directory, and is saved through its IPersistFile interface.
 * Any failed step returns false before anything is written.
 */
#include "platform/shell_links.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/com_apartment.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/gbk_conversion.h"

namespace {

// An empty text stays unset; one that does not convert fails the link rather than
// pointing it somewhere else.
bool set_if_given(const Text& text, std::wstring& wide) {
  if (text.empty()) return true;
  wide = gbk_to_wide(text);
  return !wide.empty();
}

}  // namespace

bool make_shell_link(const Text& link_file, const Text& target, const Text& description, const Text& arguments,
                     const Text& working_directory) {
  const std::wstring wide_link = gbk_to_wide(link_file);
  const std::wstring wide_target = gbk_to_wide(target);
  // The link and the target are required; an empty result means the text was missing or did not
  // convert.
  if (wide_link.empty() || wide_target.empty()) return false;
  std::wstring wide_description, wide_arguments, wide_directory;
  if (!set_if_given(description, wide_description) || !set_if_given(arguments, wide_arguments) ||
      !set_if_given(working_directory, wide_directory))
    return false;
  // CoCreateInstance needs COM set up on this thread first.
  if (!enter_com_apartment()) return false;

  ComPointer<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
    return false;
  if (FAILED(link->SetPath(wide_target.c_str()))) return false;
  if (!wide_description.empty() && FAILED(link->SetDescription(wide_description.c_str()))) return false;
  if (!wide_arguments.empty() && FAILED(link->SetArguments(wide_arguments.c_str()))) return false;
  if (!wide_directory.empty() && FAILED(link->SetWorkingDirectory(wide_directory.c_str()))) return false;

  ComPointer<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return false;
  return SUCCEEDED(file->Save(wide_link.c_str(), TRUE));
}
