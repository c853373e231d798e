#pragma once
// GBK spellings of the Chinese names the tests use, with their UTF-16 twins for
// checking what really landed on disk.
#include "platform/bytes.h"

inline const Text gbk_chinese_folder = "\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc";  // 中文目录
inline const wchar_t wide_chinese_folder[] = L"中文目录";
inline const Text gbk_file_word = "\xce\xc4\xbc\xfe";  // 文件
inline const wchar_t wide_file_word[] = L"文件";
inline const Text gbk_subfolder = "\xd7\xd3\xc4\xbf\xc2\xbc";  // 子目录
inline const Text gbk_argument_word = "\xb2\xce\xca\xfd";  // 参数
inline const Text gbk_config_resource_type =
    "\xe1\xb0\xd6\xdb\xb0\xb2\xd7\xb0\xb0\xfc\xc5\xe4\xd6\xc3";  // 岚舟安装包配置
