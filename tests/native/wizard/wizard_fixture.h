/*
 * Base fixture for the wizard tests. It rebuilds the window template in SetUp and keeps fresh
 * process state and ScriptedDialogs bound for the life of each test. unit throws runtime_error
 * naming the missing unit when a lookup fails, so a wrong name fails the test instead of
 * dereferencing null. click raises UnitEvent::click on the named unit, the same path a user click
 * takes through the unit model.
 */
#pragma once
// A freshly built window with the scripted dialogs, over fresh settings and progress.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/extract_progress.h"
#include "package/install_settings.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "support/scripted_dialogs.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

class WizardWindow : public ::testing::Test {
 protected:
  void SetUp() override { build_window_template(); }

  static const Unit& unit(const Text& name) {
    const Unit* found = unit_model().unit(unit_named(name));
    if (!found) throw std::runtime_error("no unit " + name);
    return *found;
  }
  static bool visible(const Text& name) { return unit(name).visible; }
  static void click(const Text& name) { unit_model().raise(unit_named(name), UnitEvent::click); }

  // Both members are built before SetUp, so the template is built into this test's own state with
  // the dialogs double already installed.
  FreshProcessState state;
  ScriptedDialogs dialogs;
};
