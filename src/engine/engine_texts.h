#pragma once
// The engine's own texts, as GBK bytes (the comment shows each one).
#include "platform/bytes.h"

// Packaged DLL calls.
inline const Text dll_images_file_name = "VUQDLL.db";
inline const Text dll_settings_file_name = "VUQDLL_s.ini";
inline const Text dll_piece_marker = "\xc4\xab\xc0\xf9" "DLL" "\xb7\xd6\xb8\xee\xb1\xea\xbc\xc7";  // 墨砾DLL分割标记
inline const Text dll_name_start_marker = "DLLname";
inline const Text dll_name_end_marker = "DLLname_end";
inline const Text dll_parameters_start_marker = "DLLparam";
inline const Text dll_parameters_end_marker = "DLLparam_end";  // also ends a VUQDLL.db piece's head
inline const Text dll_plugin_folder_name = "vuq_dll";
inline const Text dll_parameter_line_break = "\r\n";
inline const Text dll_parameter_item_separator = "\xa3\xac";     // ，
inline const Text dll_type_text = "\xce\xc4\xb1\xbe\xd0\xcd";     // 文本型
inline const Text dll_type_bytes = "\xd7\xd6\xbd\xda\xbc\xaf";    // 字节集
inline const Text dll_type_integer = "\xd5\xfb\xca\xfd\xd0\xcd";  // 整数型
