#pragma once
// One key of one section of the package's settings file. The loaders take the reader
// as an argument so that the same rules run on any source of data.ini text.
#include <functional>

#include "platform/bytes.h"

using SettingReader = std::function<Text(const Text& section, const Text& key)>;
