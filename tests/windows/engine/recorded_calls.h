#pragma once
// The log that the recording DLL writes, read back.
#include <cstdint>
#include <string>
#include <vector>

struct RecordedArgument {
  std::uint64_t value = 0;
  std::string memory;  // hex of up to 64 bytes at the value as an address; empty if unreadable
};

struct RecordedEvent {
  std::string kind;      // "attach" or "call"
  std::string function;  // of a call
  std::string module;    // the DLL file's path, UTF-8
  std::vector<RecordedArgument> arguments;
};

std::vector<RecordedEvent> read_recorded_events(const std::wstring& log_path);
