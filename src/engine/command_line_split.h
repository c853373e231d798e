#pragma once
// How a command text is split into program and arguments, and which road it takes.
#include "platform/bytes.h"

enum class CommandRoad {
  run_program,  // no drive letter: the whole text goes to run_program, which looks the program up safely
  shell_open,   // any file that is not exactly ".exe": opened alone by the shell
  executable,   // an .exe with drive letter: started as a process of its own
};

struct CommandPlan {
  CommandRoad road = CommandRoad::run_program;
  Text program;    // the program part, quotes kept
  Text arguments;  // the argument part, empty without a blank
  Text file;       // the program part without quotes
};

CommandPlan plan_command_line(const Text& command);
