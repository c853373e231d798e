#pragma once
// The removal's rules over texts of the uninstall record: no system is touched here.
#include <cstdint>

#include "platform/bytes.h"
#include "platform/text.h"

// Percent after k of n listed files: the double quotient k / n times 100.0, truncated.
std::int32_t removal_percent(std::int32_t k, std::int32_t n);

// The root number (1 to 5) of a 卸载注册表 line: the first root name of the table that
// the line begins with, byte for byte; 0 when it begins with none.
int registry_line_root(const Text& line);

// The text after the line's first backslash; empty without one.
Text registry_line_path(const Text& line);

// The shortcut paths of one 快捷方式n value, split at "，" (a trailing one adds none).
TextArray split_shortcut_value(const Text& value);

// The lines of a named section of uninst.ini's bytes, split at CRLF.
TextArray record_section_lines(const Bytes& record, const Text& section_name);

// An uninstall-time command: unchanged when external is "真", else behind the quoted
// install directory and a backslash. Empty for an empty command, which runs nothing.
Text uninstall_command_text(const Text& external, const Text& command, const Text& install_directory);
