#pragma once
// The pieces of VUQDLL.db and VUQDLL_s.ini: piece i of each describes call i.
#include <vector>

#include "platform/bytes.h"

struct PackagedDllCall {
  Bytes dll_image;
  Text function_name;
  Text parameter_text;
};

// One call per piece of the images file, in file order. Its image is what follows the
// piece's first "DLLparam_end" (empty without one); its function name and parameter
// text come from the settings piece of the same number. A call without a settings
// piece gets an empty name and no parameters, as an empty settings piece gives.
std::vector<PackagedDllCall> packaged_dll_calls(const Bytes& images_file, const Bytes& settings_file);
