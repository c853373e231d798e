/*
 * Maps each unit kind to its GBK name and back through one table of fourteen pairs. Both lookups
 * scan the table linearly and return the first exact byte-for-byte match.
 */
#include "platform/ui/unit_kind.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<UnitKind, Text>, 14>& kind_names() {
  // A function-local static is built on first use, so a lookup from another static object's
  // initialiser finds it already constructed.
  static const std::array<std::pair<UnitKind, Text>, 14> names = {{
      {UnitKind::window, "\xb4\xb0\xbf\xda"},                              // 窗口
      {UnitKind::shadow_window, "\xb4\xb0\xbf\xda" "EX"},                  // 窗口EX
      {UnitKind::button, "\xb0\xb4\xc5\xa5" "EX"},                         // 按钮EX
      {UnitKind::label, "\xb1\xea\xc7\xa9" "EX"},                          // 标签EX
      {UnitKind::edit_box, "\xb1\xe0\xbc\xad\xbf\xf2" "EX"},               // 编辑框EX
      {UnitKind::check_box, "\xd1\xa1\xd4\xf1\xbf\xf2" "EX"},              // 选择框EX
      {UnitKind::group_panel, "\xb7\xd6\xd7\xe9\xbf\xf2" "EX"},            // 分组框EX
      {UnitKind::super_button, "\xb3\xac\xbc\xb6\xb0\xb4\xc5\xa5" "EX"},   // 超级按钮EX
      {UnitKind::progress_bar, "\xbd\xf8\xb6\xc8\xcc\xf5" "EX"},           // 进度条EX
      {UnitKind::picture_box, "\xcd\xbc\xc6\xac\xbf\xf2" "EX"},            // 图片框EX
      {UnitKind::picture_button, "\xcd\xbc\xc6\xac\xb0\xb4\xc5\xa5" "EX"}, // 图片按钮EX
      {UnitKind::group_box, "\xb7\xd6\xd7\xe9\xbf\xf2"},                   // 分组框
      {UnitKind::tab_control, "\xd1\xa1\xd4\xf1\xbc\xd0"},                 // 选择夹
      {UnitKind::timer, "\xca\xb1\xd6\xd3"},                               // 时钟
  }};
  return names;
}

}  // namespace

const Text& unit_kind_name(UnitKind kind) {
  for (const auto& [known, name] : kind_names()) {
    if (known == kind) return name;
  }
  // A kind outside the table gets a reference to an empty text that lives for the whole program.
  static const Text none;
  return none;
}

std::optional<UnitKind> unit_kind_named(const Text& name) {
  for (const auto& [kind, known] : kind_names()) {
    if (known == name) return kind;
  }
  // A name not in the table, including one differing only in case or spacing, gives no kind.
  return std::nullopt;
}
