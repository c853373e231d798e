#pragma once
// The template's bindings of the install and finish buttons. Their handlers act on the
// system (archiver, shell), so they are bound by the Win32 build after the template.
#include "engine/install_view.h"

// The install buttons start the engine's install routine, which reports to this view.
void bind_install_buttons(InstallView& view);
