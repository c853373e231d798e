#pragma once
// The record of one run, built at start-up and read until the program ends.
#include <cstdint>

#include "platform/text.h"

constexpr std::int32_t finish_page_undecided = 0;
constexpr std::int32_t finish_page_show = 1;
constexpr std::int32_t finish_page_end_program = -1;

struct SetupState {
  TextArray arguments;  // without the program name
  Text work_dir;        // a folder ending in "\", or empty: package files by bare name
  bool work_dir_made = false;  // work_dir is a directory this run created (and may delete)
  Text install_mode;    // 正常安装, 直接安装, 后台安装, another word from data.ini, or empty
  std::int32_t finish_page_flag = finish_page_undecided;
};

// The one process-wide instance: a view into the bound PackageState (package_state.h).
SetupState& setup_state();
