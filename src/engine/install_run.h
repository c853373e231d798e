#pragma once
// One install, from the install button's click to the finish page: what its steps read
// and write, built by the click's handler and handed to each step, so that a step's
// signature says what it depends on.
#include <vector>

#include "engine/engine_state.h"
#include "engine/install_view.h"
#include "package/package_state.h"

struct RegistryImports;

struct InstallRun {
  InstallView& view;
  // The package's settings, install_path as chosen on page 2.
  InstallSettings& settings;
  SetupState& state;
  InstallOutcome& outcome;
  // What start-up loaded for the steps after the extraction.
  const InterfacePictures& pictures;
  const std::vector<ShortcutRecord>& shortcut_records;
  const RunCommandList& after_extract_commands;
  const RunCommandList& uninstall_commands;
  // The files the extraction reported: the uninstall file list.
  InstalledFileLog& file_log;
  // The registry editor's imports that the registry list started (registry_list.h).
  RegistryImports& registry_imports;
};

// The run over the process's package and engine state.
inline InstallRun make_install_run(InstallView& view, PackageState& package, EngineState& engine,
                                   RegistryImports& registry_imports) {
  return InstallRun{view,
                    package.settings,
                    package.setup,
                    engine.outcome,
                    package.pictures,
                    package.shortcut_records,
                    package.after_extract_commands,
                    package.uninstall_commands,
                    engine.file_log,
                    registry_imports};
}
