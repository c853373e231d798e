// shell_link_writer LINK TARGET [ARGUMENTS [WORKING_DIRECTORY [DESCRIPTION]]]
// Exit code 0 when the link was saved, 1 when not, 2 for a usage or text error.
#include <windows.h>

#include <string>

#include "platform/shell_links.h"
#include "platform/win32/gbk_conversion.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 6) return 2;
  Text fields[5];
  for (int i = 1; i < argc; ++i) {
    const std::wstring wide = argv[i];
    fields[i - 1] = wide_to_gbk(wide);
    if (fields[i - 1].empty() && !wide.empty()) return 2;
  }
  return make_shell_link(fields[0], fields[1], fields[4], fields[2], fields[3]) ? 0 : 1;
}
