// A DLL for the tests of packaged DLL calls: its exported functions append what they
// receive to a log the tests read back. Each line is tab-separated UTF-8:
//   attach  <module path>                          (when the DLL is loaded)
//   call    <function> <module path> <arg 1> .. <arg n>
// where an argument is its value in hex, followed by ":" and the hex of up to 64 bytes
// at that address when the address is readable memory. The log is the file named by
// RECORDING_DLL_LOG, else recorded_dll_calls.txt in the temp folder.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using Word = std::uintptr_t;

constexpr std::size_t peek_size = 64;
constexpr Word call_result = 0x600D;

HMODULE this_module = nullptr;

std::wstring log_path() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetEnvironmentVariableW(L"RECORDING_DLL_LOG", buffer, MAX_PATH + 1);
  if (length > 0 && length <= MAX_PATH) return buffer;
  GetTempPathW(MAX_PATH + 1, buffer);
  return std::wstring(buffer) + L"recorded_dll_calls.txt";
}

std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string module_path() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(this_module, buffer, MAX_PATH + 1);
  return utf8(std::wstring(buffer, length));
}

void append_line(const std::string& line) {
  const std::wstring path = log_path();
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\r\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::size_t readable_bytes_at(Word address) {
  MEMORY_BASIC_INFORMATION info{};
  if (address == 0 || VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) == 0) return 0;
  const DWORD unreadable = PAGE_NOACCESS | PAGE_GUARD;
  if (info.State != MEM_COMMIT || (info.Protect & unreadable) != 0) return 0;
  const Word end = reinterpret_cast<Word>(info.BaseAddress) + info.RegionSize;
  return end - address < peek_size ? end - address : peek_size;
}

std::string described(Word value) {
  char buffer[2 * sizeof(Word) + 1];
  std::snprintf(buffer, sizeof buffer, "%0*llX", static_cast<int>(2 * sizeof(Word)),
                static_cast<unsigned long long>(value));
  std::string out = buffer;
  const std::size_t readable = readable_bytes_at(value);
  if (readable > 0) {
    out += ':';
    const auto* bytes = reinterpret_cast<const unsigned char*>(value);
    for (std::size_t i = 0; i < readable; ++i) {
      std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
      out += buffer;
    }
  }
  return out;
}

Word record(const char* function, std::initializer_list<Word> arguments) {
  std::string line = "call\t";
  line.append(function).append("\t").append(module_path());
  for (Word argument : arguments) line.append("\t").append(described(argument));
  append_line(line);
  return call_result;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    this_module = instance;
    std::string line = "attach\t";
    append_line(line.append(module_path()));
  }
  return TRUE;
}

// The standard Windows convention, fifteen arguments: the packaged functions' shape.
__declspec(dllexport) Word WINAPI record_call(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7,
                                              Word a8, Word a9, Word a10, Word a11, Word a12, Word a13,
                                              Word a14, Word a15) {
  return record("record_call", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15});
}

// A function that takes none: on x86 it removes nothing of the fifteen it is given.
__declspec(dllexport) Word WINAPI record_call_without_arguments() { return record("record_call_without_arguments", {}); }

// The C convention: the caller removes the arguments.
__declspec(dllexport) Word __cdecl record_call_cdecl(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7,
                                                     Word a8, Word a9, Word a10, Word a11, Word a12, Word a13,
                                                     Word a14, Word a15) {
  return record("record_call_cdecl", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15});
}

// More parameters than it is given: on x86 it removes 80 bytes where 60 were pushed.
__declspec(dllexport) Word WINAPI record_call_twenty(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7,
                                                     Word a8, Word a9, Word a10, Word a11, Word a12, Word a13,
                                                     Word a14, Word a15, Word a16, Word a17, Word a18, Word a19,
                                                     Word a20) {
  static_cast<void>(a16), static_cast<void>(a17), static_cast<void>(a18), static_cast<void>(a19), static_cast<void>(a20);
  return record("record_call_twenty", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15});
}

}  // extern "C"
