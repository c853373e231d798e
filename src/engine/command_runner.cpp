/*
 * Starts the commands of the install lists. run_command_line splits a command with
 * plan_command_line and takes one of three roads. Only the executable road goes through
 * run_executable, which asks the registry for the extension's open command and starts either the
 * file itself or that opener. Waiting polls the running process list while pumping messages, so
 * the window keeps answering.
 */
#include "engine/command_runner.h"

#include <algorithm>

#include "engine/command_line_split.h"
#include "engine/command_list_entries.h"
#include "engine/engine_texts.h"
#include "platform/ignore_failure.h"
#include "platform/message_wait.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/text_paths.h"

namespace {

constexpr char quote = '"';
constexpr char blank = ' ';

int show_mode(bool hide_window) { return hide_window ? show_mode_hidden : show_mode_normal; }

}  // namespace

void run_command_line(const Text& command, bool wait_for_exit, bool hide_window) {
  // Empty or blank commands return before the split, so no road sees them.
  if (is_empty_command(command)) return;
  const CommandPlan plan = plan_command_line(command);
  switch (plan.road) {
    case CommandRoad::run_program:
      // A command that does not start is not examined: the next one still runs.
      ignore_failure(run_program(command, wait_for_exit, show_mode(hide_window)));
      return;
    case CommandRoad::shell_open:
      // The shell opens the file alone: the argument part is dropped, wait_for_exit is not used,
      // and the working directory is the file's folder.
      ignore_failure(shell_execute({}, plan.file, {}, get_parent_directory(plan.file), show_mode(hide_window)));
      return;
    case CommandRoad::executable:
      run_executable(plan.program, plan.arguments, wait_for_exit, hide_window);
      return;
  }
}

bool run_executable(const Text& program, const Text& arguments, bool wait_for_exit, bool hide_window) {
  const Text file = without_quotes(program);
  const Text plain_arguments = without_quotes(arguments);
  const Text opener = get_open_command_program(get_file_extension(file));
  // With no open command, or one equal to open_command_self, the file itself is started with its
  // arguments passed through without_quotes. Success means a nonzero process id.
  if (opener.empty() || opener == open_command_self) {
    const StartedProcess process = start_process_in_own_dir(file, " " + plain_arguments, hide_window, {});
    if (wait_for_exit) wait_for_process_exit(process, executable_poll_interval_ms);
    return process.id() != 0;
  }
  // The registered opener gets the file as its first argument; its window is never hidden.
  const StartedProcess process =
      start_process(opener, " \"" + file + "\" " + plain_arguments, get_parent_directory(opener), false);
  if (process.id() == 0) return false;
  if (wait_for_exit) wait_for_process_exit(process, executable_poll_interval_ms);
  return true;
}

Text get_open_command_program(const Text& extension) {
  // The class name is the default value under the extension's key in the classes root. The open
  // command is then read under that class plus open_command_suffix.
  const Text file_class = read_registry_item_text(registry_classes_root, "." + extension + "\\");
  const Text command = read_registry_item_text(registry_classes_root, file_class + open_command_suffix);
  // A quoted command gives the text between its opening quote and the next quote, searched from
  // position 2. Otherwise the program ends at the first blank, searched from position 2.
  if (!command.empty() && command.front() == quote) {
    const std::int64_t closing = find_single_byte(command, quote, 2);
    return extract_text_between(command, 1, closing - 1);
  }
  return extract_text_between(command, 0, find_single_byte(command, blank, 2));
}

StartedProcess start_process_in_own_dir(const Text& program, const Text& arguments, bool hide_window,
                                        const Text& working_directory) {
  // An empty working directory falls back to the program's own folder.
  const Text directory = working_directory.empty() ? get_parent_directory(program) : working_directory;
  return start_process(program, " " + arguments, directory, hide_window);
}

StartedProcess start_process(const Text& program, const Text& arguments, const Text& working_directory,
                             bool hide_window) {
  Text directory = working_directory;
  if (directory.empty()) {
    const std::int64_t backslash = find_last_single_byte(program, '\\');
    if (backslash != not_found) directory = program.substr(0, static_cast<std::size_t>(backslash));
  }
  return create_process(program, " " + arguments, directory, hide_window);
}

void wait_for_process_exit(const StartedProcess& process, std::uint32_t interval_ms) {
  // The list is what is polled; the held handle ends the wait too, in case a system
  // keeps listing a process that has ended while a handle to it is open.
  while (is_process_running(process.id()) && !process.has_ended()) wait_pumping_messages(interval_ms);
}

bool is_process_running(std::uint32_t process_id) {
  // Id zero is a process that never started, so it counts as not running without listing
  // processes.
  if (process_id == 0) return false;
  const std::vector<std::uint32_t> ids = running_process_ids();
  return std::find(ids.begin(), ids.end(), process_id) != ids.end();
}
