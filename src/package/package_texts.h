#pragma once
// The package subsystem's own texts, as GBK bytes (the comment shows each one). data.ini's
// are in data_ini_texts.h, the uninstall key's in uninstall_key_texts.h.
#include "platform/bytes.h"

// The configuration field's markers: the same stem, then A before it and B after it.
inline const Text config_field_marker_stem = "VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc";  // VUQ-mark=配置包
inline const Text config_field_start_marker = config_field_marker_stem + "A";
inline const Text config_field_end_marker = config_field_marker_stem + "B";
inline const Text config_resource_type = "\xe1\xb0\xd6\xdb\xb0\xb2\xd7\xb0\xb0\xfc\xc5\xe4\xd6\xc3";  // 岚舟安装包配置
// The program's own name: the window template's caption until the package names the
// product, and the caption of the boxes told before there is a product.
inline const Text setup_program_caption = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2";  // 安装程序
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

// The finish options' titles and targets.
inline const Text finish_main_title_word = "\xd4\xcb\xd0\xd0 ";  // 运行 
inline const Text install_location_placeholder = "%\xb0\xb2\xd7\xb0\xb0\xfc\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3%";  // %安装包安装位置%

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
inline const Text& unusable_paths_caption = setup_program_caption;

// What a failed archiver run meant, in the user's words; %s stands for the file or folder.
inline const Text failure_disk_full = "\xb4\xc5\xc5\xcc\xbf\xd5\xbc\xe4\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1";  // 磁盘空间不足，无法写入文件“%s”
inline const Text failure_write_file = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1";  // 无法写入文件“%s”
inline const Text failure_create_file = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1";  // 无法创建文件“%s”
inline const Text failure_replace_file = "\xce\xde\xb7\xa8\xcc\xe6\xbb\xbb\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1\xa3\xac\xcb\xfc\xbf\xc9\xc4\xdc\xd5\xfd\xd4\xda\xb1\xbb\xca\xb9\xd3\xc3";  // 无法替换文件“%s”，它可能正在被使用
inline const Text failure_folder_in_the_way = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1\xa3\xba\xd2\xd1\xd3\xd0\xcd\xac\xc3\xfb\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0";  // 无法写入文件“%s”：已有同名的文件夹
inline const Text failure_create_folder = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xce\xc4\xbc\xfe\xbc\xd0\xa1\xb0%s\xa1\xb1";  // 无法创建文件夹“%s”
inline const Text failure_link_in_the_way = "\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc\xd6\xd0\xb5\xc4\xa1\xb0\x25\x73\xa1\xb1\xca\xc7\xd2\xbb\xb8\xf6\xc1\xb4\xbd\xd3\xa3\xac\xc3\xbb\xd3\xd0\xd0\xb4\xc8\xeb\xc6\xe4\xd6\xd0";  // 安装目录中的“%s”是一个链接，没有写入其中
inline const Text failure_file_in_the_way = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xce\xc4\xbc\xfe\xbc\xd0\xa1\xb0\x25\x73\xa1\xb1\xa3\xba\xd2\xd1\xd3\xd0\xcd\xac\xc3\xfb\xb5\xc4\xce\xc4\xbc\xfe";  // 无法创建文件夹“%s”：已有同名的文件
inline const Text failure_create_target = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc\xa1\xb0%s\xa1\xb1";  // 无法创建安装目录“%s”
inline const Text failure_read_package = "\xce\xde\xb7\xa8\xb6\xc1\xc8\xa1\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe";  // 无法读取安装文件
inline const Text failure_other_io = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc";  // 无法写入安装目录
inline const Text failure_damaged = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xd2\xd1\xcb\xf0\xbb\xb5";  // 安装文件已损坏
inline const Text failure_unsupported = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xca\xb9\xd3\xc3\xc1\xcb\xb2\xbb\xd6\xa7\xb3\xd6\xb5\xc4\xd1\xb9\xcb\xf5\xb7\xbd\xca\xbd";  // 安装文件使用了不支持的压缩方式
inline const Text failure_wrong_password = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xb5\xc4\xc3\xdc\xc2\xeb\xb2\xbb\xd5\xfd\xc8\xb7";  // 安装文件的密码不正确
inline const Text failure_unsafe_names = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xd6\xd0\xd3\xd0\xc2\xb7\xbe\xb6\xb2\xbb\xb0\xb2\xc8\xab\xb5\xc4\xce\xc4\xbc\xfe\xa3\xac\xd5\xe2\xd0\xa9\xce\xc4\xbc\xfe\xc3\xbb\xd3\xd0\xb0\xb2\xd7\xb0";  // 安装文件中有路径不安全的文件，这些文件没有安装
inline const Text failure_cancelled = "\xb0\xb2\xd7\xb0\xd2\xd1\xb1\xbb\xc8\xa1\xcf\xfb";  // 安装已被取消
inline const Text failure_out_of_memory = "\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3";  // 内存不足
inline const Text failure_internal = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2\xc4\xda\xb2\xbf\xb4\xed\xce\xf3";  // 安装程序内部错误
inline const Text failure_detail_open = "\xa3\xa8";  // （
inline const Text failure_detail_close = "\xa3\xa9";  // ）
// The window runtime's fault when a library or one of its functions cannot be bound: the
// library's file, then the function.
inline const Text& library_binding_caption = setup_program_caption;
inline const Text library_binding_message = "\xce\xde\xb7\xa8\xd5\xd2\xb5\xbd\xd6\xb8\xb6\xa8" "DLL\xbf\xe2\xce\xc4\xbc\xfe\xa1\xb0%s\xa1\xb1\xd6\xd0\xb5\xc4\xca\xe4\xb3\xf6\xc3\xfc\xc1\xee\xa1\xb0%s\xa1\xb1";  // 无法找到指定DLL库文件“%s”中的输出命令“%s”

constexpr int config_resource_id = 100;
