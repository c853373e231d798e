#pragma once
// The package's files in the work directory of the run.
#include "platform/bytes.h"

// A key of [墨砾软件安装配置] in the work directory's data.ini; empty when absent.
Text read_install_setting(const Text& key);

// Any key of the work directory's data.ini; the SettingReader of the list loaders.
Text read_data_ini_setting(const Text& section, const Text& key);

// The whole file of that name in the work directory; empty when missing.
Bytes read_work_file(const Text& name);
