#pragma once
// The kinds of window unit the toolkit knows, with the GBK kind names the system
// addresses them by.
#include <optional>

#include "platform/bytes.h"

enum class UnitKind {
  window,          // 窗口: the one top-level window
  shadow_window,   // 窗口EX: the skinned drawing surface of the whole window
  button,          // 按钮EX
  label,           // 标签EX
  edit_box,        // 编辑框EX
  check_box,       // 选择框EX
  group_panel,     // 分组框EX
  super_button,    // 超级按钮EX
  progress_bar,    // 进度条EX
  picture_box,     // 图片框EX
  picture_button,  // 图片按钮EX
  group_box,       // 分组框: a plain container
  tab_control,     // 选择夹: a plain container
  timer,           // 时钟
};

const Text& unit_kind_name(UnitKind kind);

// The kind with exactly this name (byte for byte), if any.
std::optional<UnitKind> unit_kind_named(const Text& name);
