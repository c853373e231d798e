#pragma once
// The package subsystem's own texts, as GBK bytes (the comment shows each one).
#include "platform/bytes.h"

inline const Text config_field_start_marker = "VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "A";  // VUQ-mark=配置包A
inline const Text config_field_end_marker = "VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "B";  // VUQ-mark=配置包B
inline const Text config_resource_type = "\xe1\xb0\xd6\xdb\xb0\xb2\xd7\xb0\xb0\xfc\xc5\xe4\xd6\xc3";  // 岚舟安装包配置
inline const Text package_mode_install = "vuq-1";  // vuq-1
inline const Text package_mode_uninstall = "vuq-2";  // vuq-2
inline const Text preview_argument = "test";  // test
inline const Text option_direct_install = "-jp";  // -jp
inline const Text option_background_install = "-hp";  // -hp
inline const Text option_hide_finish_page = "-hideend";  // -hideend
inline const Text install_mode_normal = "\xd5\xfd\xb3\xa3\xb0\xb2\xd7\xb0";  // 正常安装
inline const Text install_mode_direct = "\xd6\xb1\xbd\xd3\xb0\xb2\xd7\xb0";  // 直接安装
inline const Text install_mode_background = "\xba\xf3\xcc\xa8\xb0\xb2\xd7\xb0";  // 后台安装
inline const Text config_archive_file_name = "data.7z";  // data.7z
inline const Text archiver_dll_file_name = "7-zip32.dll";  // 7-zip32.dll

// Settings files and their sections and keys.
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
inline const Text finish_main_title_word = "\xd4\xcb\xd0\xd0 ";  // 运行 
inline const Text install_location_placeholder = "%\xb0\xb2\xd7\xb0\xb0\xfc\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3%";  // %安装包安装位置%
inline const Text after_extract_section = "\xbd\xe2\xd1\xb9\xba\xf3\xd4\xcb\xd0\xd0\xb5\xc4\xb2\xce\xca\xfd";  // 解压后运行的参数
inline const Text uninstall_run_section = "\xd0\xb6\xd4\xd8\xca\xb1\xd4\xcb\xd0\xd0\xc3\xfc\xc1\xee";  // 卸载时运行命令
inline const Text key_run_external = "\xca\xc7\xb7\xf1\xcd\xe2\xb2\xbf\xd4\xcb\xd0\xd0";  // 是否外部运行
inline const Text key_run_command = "\xb2\xce\xca\xfd\xd4\xcb\xd0\xd0\xce\xc4\xbc\xfe\xc3\xfb";  // 参数运行文件名
inline const Text key_run_hide_window = "\xca\xc7\xb7\xf1\xd2\xfe\xb2\xd8\xb4\xb0\xbf\xda";  // 是否隐藏窗口
inline const Text key_run_wait = "\xca\xc7\xb7\xf1\xb5\xc8\xb4\xfd\xb7\xb5\xbb\xd8";  // 是否等待返回
inline const Text small_picture_file = "\xbd\xe7\xc3\xe6\xd0\xa1\xcd\xbc\xc6\xac.jpg";  // 界面小图片.jpg
inline const Text big_picture_file = "\xbd\xe7\xc3\xe6\xb4\xf3\xcd\xbc\xc6\xac.jpg";  // 界面大图片.jpg
inline const Text uninstaller_icon_file = "\xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2\xcd\xbc\xb1\xea.ico";  // 卸载程序图标.ico
inline const Text install_picture_file = "\xbd\xe7\xc3\xe6\xb0\xb2\xd7\xb0\xca\xb1\xcd\xbc\xcf\xf1.jpg";  // 界面安装时图像.jpg
inline const Text data_ini_file = "data.ini";
inline const Text variable_ini_file = "variable.ini";
inline const Text registry_list_file = "VUQREG.db";
inline const Text dll_parameters_file = "VUQDLL_s.ini";
inline const Text window_icon_file = "setup.ico";
inline const Text product_uninstall_key_path = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline const Text uninstall_string_value = "UninstallString";
inline const Text uninstaller_path_suffix = "\\uninst.exe";

// Built-in placeholders and where their values come from.
inline const Text placeholder_product_name = "%ProductName%";
inline const Text placeholder_version = "%Version%";
inline const Text placeholder_company = "%CompanyName%";
inline const Text placeholder_main_exe = "%MainExe%";
inline const Text placeholder_program_files = "%ProgramFiles%";
inline const Text placeholder_temp_dir = "%TempDir%";
inline const Text placeholder_windows_dir = "%WindowsDir%";
inline const Text placeholder_menu_dir = "%MenuDir%";
inline const Text placeholder_install_path = "%InstallPath%";
inline const Text placeholder_desktop = "%Desktop%";
inline const Text placeholder_quick_launch = "%QuickLaunch%";
inline const Text placeholder_user_profile = "%UserProfile%";
inline const Text program_files_variable = "ProgramFiles";
inline const Text user_profile_variable = "userprofile";
inline const Text quick_launch_suffix = "\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch";
// The window's units that the install set-up writes.
inline const Text directory_field_unit = "\xb6\xfe_\xb1\xe0\xbc\xad\xbf\xf2_\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";  // 二_编辑框_安装位置
inline const Text licence_viewer_unit = "\xd0\xed\xbf\xc9_\xb1\xe0\xbc\xad\xbf\xf2" "EX1";  // 许可_编辑框EX1
inline const Text licence_box_unit = "\xd2\xbb_\xd1\xa1\xd4\xf1\xbf\xf2_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_选择框_许可协议
inline const Text licence_label_unit = "\xd2\xbb_\xb1\xea\xc7\xa9_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_标签_许可协议
inline const Text background_unit = "\xb4\xb0\xbf\xda" "EX1";  // 窗口EX1
inline const Text desktop_box_unit = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xd7\xc0\xc3\xe6\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd";  // 二_选择框_桌面快捷方式
inline const Text start_menu_box_unit = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xaa\xca\xbc\xb2\xcb\xb5\xa5";  // 二_选择框_开始菜单
inline const Text quick_launch_box_unit = "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xec\xcb\xd9\xc6\xf4\xb6\xaf\xc0\xb8";  // 二_选择框_快速启动栏
inline const Text page_holder_unit = "\xd1\xa1\xd4\xf1\xbc\xd0" "1";  // 选择夹1

// 安装程序无法继续：程序所在的文件夹或系统临时文件夹的路径中含有无法识别的字符。
// 请把安装程序放到路径只含中文、英文字母和数字的文件夹中再运行；如仍出现此提示，请检查临时文件夹（TEMP、TMP 环境变量）的路径。
inline const Text unusable_paths_message =
    "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2\xce\xde\xb7\xa8\xbc\xcc\xd0\xf8\xa3\xba\xb3\xcc\xd0\xf2"
    "\xcb\xf9\xd4\xda\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xbb\xf2\xcf\xb5\xcd\xb3\xc1\xd9\xca\xb1"
    "\xce\xc4\xbc\xfe\xbc\xd0\xb5\xc4\xc2\xb7\xbe\xb6\xd6\xd0\xba\xac\xd3\xd0\xce\xde\xb7\xa8"
    "\xca\xb6\xb1\xf0\xb5\xc4\xd7\xd6\xb7\xfb\xa1\xa3\r\n\xc7\xeb\xb0\xd1\xb0\xb2\xd7\xb0\xb3"
    "\xcc\xd0\xf2\xb7\xc5\xb5\xbd\xc2\xb7\xbe\xb6\xd6\xbb\xba\xac\xd6\xd0\xce\xc4\xa1\xa2\xd3"
    "\xa2\xce\xc4\xd7\xd6\xc4\xb8\xba\xcd\xca\xfd\xd7\xd6\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xd6"
    "\xd0\xd4\xd9\xd4\xcb\xd0\xd0\xa3\xbb\xc8\xe7\xc8\xd4\xb3\xf6\xcf\xd6\xb4\xcb\xcc\xe1\xca"
    "\xbe\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xc1\xd9\xca\xb1\xce\xc4\xbc\xfe\xbc\xd0\xa3\xa8TEMP"
    "\xa1\xa2TMP \xbb\xb7\xbe\xb3\xb1\xe4\xc1\xbf\xa3\xa9\xb5\xc4\xc2\xb7\xbe\xb6\xa1\xa3";
// 安装程序
inline const Text unusable_paths_caption = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2";

constexpr int config_resource_id = 100;
