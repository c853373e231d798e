#pragma once
// The engine's own texts, as GBK bytes (the comment shows each one). uninst.ini's are in
// uninstall_record_texts.h, the uninstall key's in package/uninstall_key_texts.h.
#include "platform/text_constant.h"

// The uninstall record and the uninstaller.
SETUP_TEXT(shortcut_file_suffix, ".lnk");
SETUP_TEXT(false_text, "\xbc\xd9");  // 假
SETUP_TEXT(creating_uninstaller_status, "\xb4\xb4\xbd\xa8\xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2 :");  // 创建卸载程序 :

// Shortcuts and the taskbar pin.
SETUP_TEXT(creating_shortcut_status, "\xb4\xb4\xbd\xa8\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd: ");  // 创建快捷方式:
SETUP_TEXT(uninstaller_shortcut_suffix, " \xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2.lnk");  // " 卸载程序.lnk"
SETUP_TEXT(shell_application_id, "Shell.Application");
// Members of the shell's automation objects the pin walks through.
SETUP_TEXT(shell_member_name_space, "NameSpace");
SETUP_TEXT(shell_member_parse_name, "ParseName");
SETUP_TEXT(shell_member_verbs, "Verbs");
SETUP_TEXT(shell_member_count, "Count");
SETUP_TEXT(shell_member_item, "Item");
SETUP_TEXT(shell_member_name, "Name");
SETUP_TEXT(shell_member_do_it, "DoIt");
// The quick-launch folder before Vista (the newer form is the package's quick_launch_suffix).
SETUP_TEXT(legacy_quick_launch_suffix, "\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch");

// The registry list's sections and type words.
SETUP_TEXT(registry_list_count_section, "num");
SETUP_TEXT(registry_list_path_section, "REGpath");
SETUP_TEXT(registry_list_type_section, "REGtype");
SETUP_TEXT(registry_list_data_section, "REGdata");
SETUP_TEXT(registry_list_remove_section, "REGoff");
SETUP_TEXT(registry_list_name_section, "REGname");
SETUP_TEXT(type_word_text, "REG_SZ");
SETUP_TEXT(type_word_binary, "REG_BINARY");
SETUP_TEXT(type_word_dword, "REG_DWORD");
SETUP_TEXT(type_word_file, "file");
SETUP_TEXT(root_name_classes, "HKEY_CLASSES_ROOT");
SETUP_TEXT(root_name_current_config, "HKEY_CURRENT_CONFIG");
SETUP_TEXT(root_name_current_user, "HKEY_CURRENT_USER");
SETUP_TEXT(root_name_local_machine, "HKEY_LOCAL_MACHINE");
SETUP_TEXT(root_name_users, "HKEY_USERS");
SETUP_TEXT(reg_file_base_name, "VUQ");
SETUP_TEXT(reg_file_extension, ".reg");
SETUP_TEXT(registry_import_switch, " /s ");

// The command runner.
SETUP_TEXT(open_command_suffix, "\\Shell\\Open\\Command\\");
SETUP_TEXT(open_command_self, "%1");
SETUP_TEXT(executable_extension, "exe");

// Packaged DLL calls.
SETUP_TEXT(dll_images_file_name, "VUQDLL.db");
SETUP_TEXT(dll_piece_marker, "\xc4\xab\xc0\xf9" "DLL" "\xb7\xd6\xb8\xee\xb1\xea\xbc\xc7");  // 墨砾DLL分割标记
SETUP_TEXT(dll_name_start_marker, "DLLname");
SETUP_TEXT(dll_name_end_marker, "DLLname_end");
SETUP_TEXT(dll_parameters_start_marker, "DLLparam");
SETUP_TEXT(dll_parameters_end_marker, "DLLparam_end");  // also ends a VUQDLL.db piece's head
SETUP_TEXT(dll_plugin_folder_name, "vuq_dll");
SETUP_TEXT(dll_type_text, "\xce\xc4\xb1\xbe\xd0\xcd");     // 文本型
SETUP_TEXT(dll_type_bytes, "\xd7\xd6\xbd\xda\xbc\xaf");    // 字节集
SETUP_TEXT(dll_type_integer, "\xd5\xfb\xca\xfd\xd0\xcd");  // 整数型

// The install routine.
SETUP_TEXT(line_break, "\r\n");
SETUP_TEXT(extract_status_prefix, "\xb3\xe9\xc8\xa1: ");  // 抽取:
SETUP_TEXT(empty_directory_message,
    "\xc7\xeb\xcf\xc8\xcc\xee\xd0\xb4\xba\xc3\xcd\xea\xd5\xfb\xb5\xc4\xb0\xb2\xd7\xb0\xc2\xb7\xbe\xb6\xba\xf3\xd4\xd9\xd6"
    "\xb4\xd0\xd0\xcf\xc2\xd2\xbb\xb2\xbd\xb2\xd9\xd7\xf7\xa3\xa1");  // 请先填写好完整的安装路径后再执行下一步操作！
SETUP_TEXT(password_prompt_title,
    "\xc7\xeb\xca\xe4\xc8\xeb\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2\xb5\xc4\xc3\xdc\xc2\xeb\xb2\xc5\xbf\xc9\xbc\xcc\xd0\xf8\xb0"
    "\xb2\xd7\xb0");  // 请输入安装程序的密码才可继续安装
SETUP_TEXT(uninstalling_text,
    "\xd5\xfd\xd4\xda\xce\xaa\xc4\xe3\xd0\xb6\xd4\xd8\xa3\xac\xc7\xeb\xc9\xd4\xba\xf2\xa1\xad\xa1\xad");  // 正在为你卸载，请稍候……
// Told when another install or uninstall of the same product is running.
SETUP_TEXT(product_busy_message,
    "\xb8\xc3\xc8\xed\xbc\xfe\xb5\xc4\xc1\xed\xd2\xbb\xb8\xf6\xb0\xb2\xd7\xb0\xbb\xf2\xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2"
    "\xd5\xfd\xd4\xda\xd4\xcb\xd0\xd0\xa3\xac\xc7\xeb\xb5\xc8\xcb\xfc\xbd\xe1\xca\xf8\xba\xf3\xd4\xd9\xca\xd4\xa1\xa3");  // 该软件的另一个安装或卸载程序正在运行，请等它结束后再试。
// Told when the archiver failed, followed by its own message.
SETUP_TEXT(extraction_failed_message,
    "\xbd\xe2\xd1\xb9\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc\xa3\xac\xb0\xb2\xd7\xb0\xc3\xbb\xd3\xd0\xcd\xea\xb3"
    "\xc9\xa3\xba");  // 解压安装文件失败，安装没有完成：

// The removal.
SETUP_TEXT(uninstall_word, "\xd0\xb6\xd4\xd8");  // 卸载
SETUP_TEXT(uninstalling_status, "\xd5\xfd\xd4\xda\xd0\xb6\xd4\xd8\xa1\xad");  // 正在卸载…
SETUP_TEXT(uninstall_info_start, "\xbc\xb4\xbd\xab\xce\xaa\xc4\xe3\xd0\xb6\xd4\xd8\xa1\xb0");  // 即将为你卸载“
SETUP_TEXT(uninstall_info_end, "\xa1\xb1");  // ”
SETUP_TEXT(uninstall_caption_suffix, " \xd0\xb6\xd4\xd8\xcf\xf2\xb5\xbc");  //  卸载向导
SETUP_TEXT(uninstall_done_info_suffix, "\xd2\xd1\xcd\xea\xb3\xc9\xd0\xb6\xd4\xd8\xa3\xac\xc7\xeb\xb5\xe3\xcd\xea\xb3\xc9\xb0\xb4\xc5\xa5~");  // 已完成卸载，请点完成按钮~
SETUP_TEXT(uninstall_done_status, "\xd0\xb6\xd4\xd8\xcd\xea\xb3\xc9\xa3\xa1");  // 卸载完成！
SETUP_TEXT(deleting_file_status, "\xc9\xbe\xb3\xfd\xce\xc4\xbc\xfe: ");  // 删除文件:
SETUP_TEXT(deleting_directory_status, "\xc9\xbe\xb3\xfd\xc4\xbf\xc2\xbc: ");  // 删除目录:
SETUP_TEXT(deleting_registry_status, "\xc9\xbe\xb3\xfd\xd7\xa2\xb2\xe1\xcf\xee: ");  // 删除注册项:
// The page after a removal that left files in use, named by the first of them.
SETUP_TEXT(restart_removal_info, "\xd2\xd1\xcd\xea\xb3\xc9\xd0\xb6\xd4\xd8\xa3\xac\xb2\xbf\xb7\xd6\xce\xc4\xbc\xfe\xbd\xab\xd4\xda\xd6\xd8\xd0\xc2\xc6\xf4\xb6\xaf\xb5\xe7\xc4\xd4\xba\xf3\xc9\xbe\xb3\xfd\xa3\xba");  // 已完成卸载，部分文件将在重新启动电脑后删除：
SETUP_TEXT(files_in_use_info, "\xce\xb4\xc4\xdc\xcd\xea\xc8\xab\xd0\xb6\xd4\xd8\xa3\xac\xd2\xd4\xcf\xc2\xce\xc4\xbc\xfe\xd5\xfd\xd4\xda\xca\xb9\xd3\xc3\xa3\xba");  // 未能完全卸载，以下文件正在使用：
SETUP_TEXT(files_in_use_advice, "\xa3\xac\xc7\xeb\xb9\xd8\xb1\xd5\xba\xf3\xd4\xd9\xb4\xce\xd0\xb6\xd4\xd8");  // ，请关闭后再次卸载
SETUP_TEXT(uninstall_incomplete_status, "\xd0\xb6\xd4\xd8\xce\xb4\xcd\xea\xb3\xc9\xa3\xa1");  // 卸载未完成！
// A record whose lists the uninstall key's digest no longer vouches for.
SETUP_TEXT(record_altered_status, "\xd0\xb6\xd4\xd8\xbc\xc7\xc2\xbc\xd2\xd1\xb1\xbb\xb8\xc4\xb6\xaf\xa3\xac\xc6\xe4\xd6\xd0\xcb\xf9\xc1\xd0\xb5\xc4\xcf\xee\xc4\xbf\xc3\xbb\xd3\xd0\xc9\xbe\xb3\xfd");  // 卸载记录已被改动，其中所列的项目没有删除
SETUP_TEXT(all_users_programs_folder, "ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\");
SETUP_TEXT(program_extension, ".exe");
SETUP_TEXT(relaunch_copy_fallback_name, "uninstaller");
