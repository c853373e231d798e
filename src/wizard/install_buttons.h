#pragma once
// The template's bindings of the install and finish buttons. Their handlers act on the
// system (archiver, shell), so they are bound by the Win32 build after the template.
void bind_install_buttons();

// The click of 二_按钮_立即安装: the same routine as page 1's install button.
void handle_page2_install_click();
