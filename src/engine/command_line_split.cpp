#include "engine/command_line_split.h"

#include "engine/engine_texts.h"
#include "platform/text.h"
#include "platform/text_paths.h"

namespace {

constexpr char quote = '"';
constexpr char blank = ' ';
constexpr char colon = ':';

// The extension for the road choice: the whole name when it has no dot.
Text road_extension(const Text& file) {
  const std::int64_t dot = find_last_single_byte(file, '.');
  return dot == not_found ? file : file.substr(static_cast<std::size_t>(dot));
}

}  // namespace

CommandPlan plan_command_line(const Text& command) {
  const std::int64_t closing_quote = find_single_byte(command, quote, 2);
  std::int64_t split = find_single_byte(command, blank);
  // A quoted program part keeps its own blanks: the split is the first blank behind the quote.
  if (!command.empty() && command.front() == quote && closing_quote != not_found) {
    while (split != not_found && split < closing_quote) split = find_single_byte(command, blank, split + 1);
  }
  CommandPlan plan;
  if (split == not_found) {
    plan.program = command;
  } else {
    plan.program = command.substr(0, static_cast<std::size_t>(split - 1));
    plan.arguments = command.substr(static_cast<std::size_t>(split));
  }
  plan.file = without_quotes(plan.program);
  if (plan.file.size() < 2 || plan.file[1] != colon) {
    plan.road = CommandRoad::run_program;
  } else if (road_extension(plan.file) != executable_extension) {
    plan.road = CommandRoad::shell_open;
  } else {
    plan.road = CommandRoad::executable;
  }
  return plan;
}
