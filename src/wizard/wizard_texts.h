#pragma once
// The wizard's own texts, as GBK bytes (the comment shows each one): the names of the
// window's units, their stored captions, and the messages.
#include "platform/bytes.h"

// Units of the window.
inline const Text shadow_window_name = "\xb4\xb0\xbf\xda" "EX1";  // 窗口EX1
inline const Text info_label_name = "\xb1\xea\xc7\xa9_\xd0\xb6\xd4\xd8\xd0\xc5\xcf\xa2";  // 标签_卸载信息
inline const Text install_picture_name = "\xc8\xfd_\xcd\xbc\xc6\xac\xbf\xf2";  // 三_图片框
inline const Text progress_timer_name = "\xca\xb1\xd6\xd3" "1";  // 时钟1
inline const Text minimise_button_name = "\xcd\xbc\xc6\xac\xb0\xb4\xc5\xa5" "EX2";  // 图片按钮EX2
inline const Text close_button_name = "\xcd\xbc\xc6\xac\xb0\xb4\xc5\xa5" "EX1";  // 图片按钮EX1
inline const Text licence_group_name = "\xb7\xd6\xd7\xe9\xbf\xf2" "2";  // 分组框2
inline const Text licence_viewer_name = "\xd0\xed\xbf\xc9_\xb1\xe0\xbc\xad\xbf\xf2" "EX1";  // 许可_编辑框EX1
inline const Text licence_back_button_name = "\xd0\xed\xbf\xc9_\xb0\xb4\xc5\xa5" "EX1";  // 许可_按钮EX1
inline const Text page_holder_name = "\xd1\xa1\xd4\xf1\xbc\xd0" "1";  // 选择夹1
inline const Text uninstall_done_button_name = "\xd0\xb6\xd4\xd8\xcd\xea\xb3\xc9\xb0\xb4\xc5\xa5";  // 卸载完成按钮
inline const Text install_button_name = "\xd2\xbb_\xb0\xb4\xc5\xa5_\xc1\xa2\xbc\xb4\xb0\xb2\xd7\xb0";  // 一_按钮_立即安装
inline const Text licence_label_name = "\xd2\xbb_\xb1\xea\xc7\xa9_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_标签_许可协议
inline const Text licence_box_name = "\xd2\xbb_\xd1\xa1\xd4\xf1\xbf\xf2_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_选择框_许可协议
inline const Text custom_install_button_name = "\xd2\xbb_\xb3\xac\xbc\xb6\xb0\xb4\xc5\xa5" "EX1";  // 一_超级按钮EX1
inline const Text directory_label_name = "\xb6\xfe_\xb1\xea\xc7\xa9_\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";  // 二_标签_安装位置
inline const Text directory_field_name = "\xb6\xfe_\xb1\xe0\xbc\xad\xbf\xf2_\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";  // 二_编辑框_安装位置
inline const Text desktop_box_name = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xd7\xc0\xc3\xe6\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd";  // 二_选择框_桌面快捷方式
inline const Text start_menu_box_name = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xaa\xca\xbc\xb2\xcb\xb5\xa5";  // 二_选择框_开始菜单
inline const Text quick_launch_box_name = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xec\xcb\xd9\xc6\xf4\xb6\xaf\xc0\xb8";  // 二_选择框_快速启动栏
inline const Text browse_button_name = "\xb6\xfe_\xb0\xb4\xc5\xa5_\xe4\xaf\xc0\xc0";  // 二_按钮_浏览
inline const Text page2_install_button_name = "\xb6\xfe_\xb0\xb4\xc5\xa5_\xc1\xa2\xbc\xb4\xb0\xb2\xd7\xb0";  // 二_按钮_立即安装
inline const Text back_button_name = "\xb6\xfe_\xb0\xb4\xc5\xa5_\xb7\xb5\xbb\xd8";  // 二_按钮_返回
inline const Text status_line_name = "\xc8\xfd_\xb1\xea\xc7\xa9";  // 三_标签
inline const Text progress_bar_name = "\xc8\xfd_\xbd\xf8\xb6\xc8\xcc\xf5";  // 三_进度条
inline const Text finish_button_name = "\xcb\xc4_\xb0\xb4\xc5\xa5_\xcd\xea\xb3\xc9\xb0\xb2\xd7\xb0";  // 四_按钮_完成安装
inline const Text finish_box_template_name = "\xb3\xf5\xca\xbc\xbb\xaf\xb5\xc4\xd1\xa1\xd4\xf1\xbf\xf2";  // 初始化的选择框
inline const Text page_panel_name = "\xb7\xd6\xd7\xe9\xbf\xf2" "EX1";  // 分组框EX1

// Stored captions.
inline const Text info_label_caption = "\xd0\xb6\xd4\xd8\xd0\xc5\xcf\xa2";  // 卸载信息
inline const Text licence_group_caption = "\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 许可协议
inline const Text licence_back_caption = "\xc8\xb7\xb6\xa8";  // 确定
inline const Text uninstall_done_caption = "\xd0\xb6\xd4\xd8\xcd\xea\xb3\xc9";  // 卸载完成
inline const Text install_now_caption = "\xc1\xa2\xbc\xb4\xb0\xb2\xd7\xb0";  // 立即安装
inline const Text licence_label_caption = "\xd3\xc3\xbb\xa7\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 用户许可协议
inline const Text licence_box_caption = "\xd0\xe8\xcd\xac\xd2\xe2\xb1\xbe\xc8\xed\xbc\xfe\xb5\xc4";  // 需同意本软件的
inline const Text custom_install_caption = "\xd7\xd4\xb6\xa8\xd2\xe5\xb0\xb2\xd7\xb0";  // 自定义安装
inline const Text directory_label_caption = "\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3\xa3\xba";  // 安装位置：
inline const Text desktop_box_caption = "\xb4\xb4\xbd\xa8\xd7\xc0\xc3\xe6\xcd\xbc\xb1\xea";  // 创建桌面图标
inline const Text start_menu_box_caption = "\xcc\xed\xbc\xd3\xb5\xbd\xbf\xaa\xca\xbc\xb2\xcb\xb5\xa5";  // 添加到开始菜单
inline const Text quick_launch_box_caption = "\xcc\xed\xbc\xd3\xb5\xbd\xbf\xec\xcb\xd9\xc6\xf4\xb6\xaf\xc0\xb8";  // 添加到快速启动栏
inline const Text browse_caption = "\xe4\xaf\xc0\xc0...";  // 浏览...
inline const Text back_caption = "\xb7\xb5\xbb\xd8";  // 返回
inline const Text status_line_caption = "\xd5\xfd\xd4\xda\xb0\xb2\xd7\xb0...";  // 正在安装...
inline const Text uninstall_now_caption = "\xc1\xa2\xbc\xb4\xd0\xb6\xd4\xd8";  // 立即卸载
inline const Text finish_caption = "\xb0\xb2\xd7\xb0\xcd\xea\xb3\xc9";  // 安装完成

// Page characters, and the prefixes that include the underscore.
inline const Text page1_character = "\xd2\xbb";  // 一
inline const Text page2_character = "\xb6\xfe";  // 二
inline const Text page3_character = "\xc8\xfd";  // 三
inline const Text page4_character = "\xcb\xc4";  // 四
inline const Text page1_prefix = "\xd2\xbb_";    // 一_
inline const Text page3_prefix = "\xc8\xfd_";    // 三_
inline const Text page4_prefix = "\xcb\xc4_";    // 四_
inline const Text licence_prefix = "\xd0\xed\xbf\xc9_";  // 许可_

// Messages.
inline const Text quit_question_start = "\xb5\xb1\xc7\xb0\xce\xb4\xcd\xea\xb3\xc9\xb0\xb2\xd7\xb0 ";  // 当前未完成安装 (and a blank)
inline const Text quit_question_end = "\xa3\xac\xca\xc7\xb7\xf1\xcd\xcb\xb3\xf6\xb0\xb2\xd7\xb0\xa3\xbf";  // ，是否退出安装？
inline const Text browse_title = "\xc7\xeb\xd1\xa1\xd4\xf1\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc";  // 请选择安装目录

// Skins.
inline const Text skin_file_name = "zof.skn";  // zof.skn
inline const Text install_button_skin_section = "\xb0\xb4\xc5\xa5_\xc1\xa2\xbc\xb4\xb0\xb2\xd7\xb0";  // 按钮_立即安装
inline const Text progress_skin_section = "\xbd\xf8\xb6\xc8\xcc\xf5_\xbd\xf8\xb6\xc8\xc6\xa4\xb7\xf4";  // 进度条_进度皮肤
inline const Text custom_install_skin_section = "\xb0\xb4\xc5\xa5_\xd7\xd4\xb6\xa8\xd2\xe5\xb0\xb2\xd7\xb0";  // 按钮_自定义安装
inline const Text skin_slot_switch = "1";

// The finish page.
inline const Text installed_text = "\xa1\xcc\xd2\xd1\xb0\xb2\xd7\xb0\xcd\xea\xb3\xc9 ";  // √已安装完成 (and a blank)
inline const Text install_failed_text = "\xa1\xc1\xb0\xb2\xd7\xb0\xca\xa7\xb0\xdc ";  // ×安装失败 (and a blank)
