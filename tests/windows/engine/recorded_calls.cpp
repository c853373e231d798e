/*
 * Reads the recording DLL's log back into events, one per tab-separated line: "attach" takes the
 * module from field two, and any other kind with three or more fields takes function, module, then
 * one argument per further field.
 */
#include "recorded_calls.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

RecordedArgument argument_of(const std::string& field) {
  RecordedArgument argument;
  const std::size_t colon = field.find(':');
  // The hex value runs up to the colon, or is the whole field when there is none, in which case
  // memory stays empty.
  argument.value = std::stoull(field.substr(0, colon), nullptr, 16);
  if (colon != std::string::npos) argument.memory = field.substr(colon + 1);
  return argument;
}

}  // namespace

std::vector<RecordedEvent> read_recorded_events(const std::wstring& log_path) {
  std::vector<RecordedEvent> events;
  std::ifstream in(std::filesystem::path(log_path), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Dropping a trailing CR makes CRLF lines split the same way as LF lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = fields_of(line);
    // A two-field line whose kind is not "attach" still yields an event holding only its kind.
    if (fields.size() < 2) continue;
    RecordedEvent event;
    event.kind = fields[0];
    if (event.kind == "attach") {
      event.module = fields[1];
    } else if (fields.size() >= 3) {
      event.function = fields[1];
      event.module = fields[2];
      for (std::size_t i = 3; i < fields.size(); ++i) event.arguments.push_back(argument_of(fields[i]));
    }
    events.push_back(event);
  }
  return events;
}
