#pragma once
// The actions the finish page offers: run the main program, run a file, open a web
// address; 0 to 3 of them, always in that order.
#include <vector>

#include "package/setting_reader.h"

struct FinishOption {
  Text title;
  Text target;  // a file under "%安装包安装位置%" or a web address
  bool show = false;
  bool operator==(const FinishOption&) const = default;
};

// From the three 完成后选项 sections; the main-program option needs the product's name,
// version and main program. File and web options are kept even when hidden.
std::vector<FinishOption> read_finish_options(const SettingReader& read_setting, const Text& product_name,
                                              const Text& version, const Text& main_program);

// The process-wide list, filled once at start-up: a view into the bound PackageState.
std::vector<FinishOption>& finish_options();

// Appends a copy as the new last option.
void add_finish_option(std::vector<FinishOption>& options, const Text& title, const Text& target, bool show);
