#pragma once
// data.ini, the package's settings, and its lists, as GBK bytes (the comment shows each
// one): sections and keys as the package builder writes them, and the work directory's
// files beside it.
#include "platform/bytes.h"

// [墨砾软件安装配置] and its keys.
inline const Text install_settings_section = "\xc4\xab\xc0\xf9\xc8\xed\xbc\xfe\xb0\xb2\xd7\xb0\xc5\xe4\xd6\xc3";  // 墨砾软件安装配置
inline const Text key_product_name = "\xc4\xab\xc0\xf9\xc8\xed\xbc\xfe\xc3\xfb\xb3\xc6";  // 墨砾软件名称
inline const Text key_version = "\xc8\xed\xbc\xfe\xb0\xe6\xb1\xbe";  // 软件版本
inline const Text key_company = "\xb9\xab\xcb\xbe\xc3\xfb\xb3\xc6";  // 公司名称
inline const Text key_password_digest = "\xb0\xb2\xd7\xb0\xc3\xdc\xc2\xeb";  // 安装密码
inline const Text key_main_program = "\xb0\xfc\xc4\xda\xb5\xc4\xb3\xcc\xd0\xf2\xc3\xfb";  // 包内的程序名
inline const Text key_auto_append_name = "\xd7\xd4\xb6\xaf\xcc\xed\xbc\xd3\xc2\xb7\xbe\xb6";  // 自动添加路径
inline const Text key_install_path = "\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";  // 安装位置
inline const Text key_install_mode = "\xb0\xb2\xd7\xb0\xc4\xa3\xca\xbd";  // 安装模式
inline const Text key_finish_page = "\xb0\xb2\xd7\xb0\xba\xf3\xca\xc7\xb7\xf1\xcf\xd4\xca\xbe\xcd\xea\xb3\xc9\xbd\xe7\xc3\xe6";  // 安装后是否显示完成界面
inline const Text key_default_shortcuts = "\xbb\xf9\xb1\xbe\xd7\xe9\xbc\xfe\xb9\xb4\xd1\xa1";  // 基本组件勾选
inline const Text variable_value_key = "\xca\xfd\xbe\xdd";  // 数据
inline const Text licence_section_name = "\xd7\xd4\xca\xf6\xce\xc4\xb1\xbe_\xbf\xaa\xca\xbc";  // 自述文本_开始
inline const Text true_text = "\xd5\xe6";  // 真
inline const Text list_separator = "\xa3\xac";  // ，
// The lists: shortcuts, finish options, the commands after extraction and at uninstall.
inline const Text shortcut_section = "\xd0\xc2\xbd\xa8\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xb2\xce\xca\xfd";  // 新建快捷方式参数
inline const Text key_entry_count = "\xd3\xfb\xd4\xcb\xd0\xd0\xb5\xc4\xb4\xce\xca\xfd";  // 欲运行的次数
inline const Text key_shortcut_name = "\xb2\xce\xca\xfd\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xc3\xfb";  // 参数快捷方式名
inline const Text key_shortcut_file = "\xb2\xce\xca\xfd\xce\xc4\xbc\xfe\xc3\xfb";  // 参数文件名
inline const Text key_shortcut_arguments = "\xb2\xce\xca\xfd\xc3\xfc\xc1\xee\xd0\xd0";  // 参数命令行
inline const Text key_shortcut_locations = "\xb2\xce\xca\xfd\xc9\xfa\xb3\xc9\xce\xbb\xd6\xc3";  // 参数生成位置
inline const Text key_shortcut_remove = "\xb2\xce\xca\xfd\xca\xc7\xb7\xf1\xd0\xb6\xd4\xd8";  // 参数是否卸载
inline const Text finish_main_program_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xd6\xf7\xd4\xcb\xd0\xd0\xb3\xcc\xd0\xf2";  // 完成后选项_主运行程序
inline const Text finish_run_file_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xd6\xb4\xd0\xd0\xb3\xcc\xd0\xf2";  // 完成后选项_执行程序
inline const Text finish_web_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xb7\xc3\xce\xca\xcd\xf8\xc2\xe7";  // 完成后选项_访问网络
inline const Text key_finish_show = "\xcf\xd4\xca\xbe";  // 显示
inline const Text key_finish_file = "\xce\xc4\xbc\xfe\xc2\xb7\xbe\xb6";  // 文件路径
inline const Text key_finish_web_address = "\xcd\xf8\xd2\xb3\xb5\xd8\xd6\xb7";  // 网页地址
inline const Text key_finish_title = "\xd1\xa1\xcf\xee\xb1\xea\xcc\xe2";  // 选项标题
inline const Text after_extract_section = "\xbd\xe2\xd1\xb9\xba\xf3\xd4\xcb\xd0\xd0\xb5\xc4\xb2\xce\xca\xfd";  // 解压后运行的参数
inline const Text uninstall_run_section = "\xd0\xb6\xd4\xd8\xca\xb1\xd4\xcb\xd0\xd0\xc3\xfc\xc1\xee";  // 卸载时运行命令
inline const Text key_run_external = "\xca\xc7\xb7\xf1\xcd\xe2\xb2\xbf\xd4\xcb\xd0\xd0";  // 是否外部运行
inline const Text key_run_command = "\xb2\xce\xca\xfd\xd4\xcb\xd0\xd0\xce\xc4\xbc\xfe\xc3\xfb";  // 参数运行文件名
inline const Text key_run_hide_window = "\xca\xc7\xb7\xf1\xd2\xfe\xb2\xd8\xb4\xb0\xbf\xda";  // 是否隐藏窗口
inline const Text key_run_wait = "\xca\xc7\xb7\xf1\xb5\xc8\xb4\xfd\xb7\xb5\xbb\xd8";  // 是否等待返回
// The work directory's files.
inline const Text small_picture_file = "\xbd\xe7\xc3\xe6\xd0\xa1\xcd\xbc\xc6\xac.jpg";  // 界面小图片.jpg
inline const Text big_picture_file = "\xbd\xe7\xc3\xe6\xb4\xf3\xcd\xbc\xc6\xac.jpg";  // 界面大图片.jpg
inline const Text uninstaller_icon_file = "\xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2\xcd\xbc\xb1\xea.ico";  // 卸载程序图标.ico
inline const Text install_picture_file = "\xbd\xe7\xc3\xe6\xb0\xb2\xd7\xb0\xca\xb1\xcd\xbc\xcf\xf1.jpg";  // 界面安装时图像.jpg
inline const Text data_ini_file = "data.ini";
inline const Text variable_ini_file = "variable.ini";
inline const Text registry_list_file = "VUQREG.db";
inline const Text dll_parameters_file = "VUQDLL_s.ini";
inline const Text window_icon_file = "setup.ico";
