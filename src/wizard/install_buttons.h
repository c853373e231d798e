#pragma once
// The template's bindings of the install and finish buttons. Their handlers act on the
// system (archiver, shell), so they are bound by the Win32 build after the template.
#include "engine/engine_state.h"
#include "engine/install_view.h"
#include "package/package_state.h"

// The install buttons start the engine's install routine over this state, which reports
// to this view. All three outlive the window.
void bind_install_buttons(InstallView& view, PackageState& package, EngineState& engine);
