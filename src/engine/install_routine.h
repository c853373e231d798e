#pragma once
// The install buttons' routine: the checks, the password, the extraction and every step
// after it, up to the finish page or the end of the program.
#include <cstdint>

#include "engine/install_run.h"
#include "engine/install_view.h"
#include "platform/bytes.h"

// The click of 一_按钮_立即安装 (and of page 2's install button, and the start-up install).
void handle_install_now_click(InstallView& view);

// Extracts the payload with this archive password, then shortcuts, uninstaller, commands
// and the finish page. A failed extraction is told and recorded; the steps still run, so
// that the uninstaller can remove what was written.
void perform_install(const InstallRun& run, const Text& archive_password);

// The handler handed to the archiver for each report.
void forward_extract_progress(const Text& name, std::int32_t percent);
