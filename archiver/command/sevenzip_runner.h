#pragma once
// Runs one command text: the whole of SevenZip behind the exported function.
#include <cstddef>
#include <cstdint>

namespace archiver {

// The callback in neutral form: window, message, state, record; non-zero continues.
using ProgressCallback = int (*)(void* context, void* window, unsigned message, unsigned state, void* record);

void set_progress_callback(ProgressCallback callback, void* context);

// Result codes of SevenZip.
inline constexpr int kResultOk = 0;
inline constexpr int kResultBadCommand = 0x8001;
inline constexpr int kResultIoError = 0x8002;
inline constexpr int kResultNotAnArchive = 0x8003;
inline constexpr int kResultDataError = 0x8004;
inline constexpr int kResultCrcMismatch = 0x8005;
inline constexpr int kResultUnsupportedMethod = 0x8006;
inline constexpr int kResultWrongPassword = 0x8007;
inline constexpr int kResultUnsafeName = 0x8008;
inline constexpr int kResultCancelled = 0x8009;
inline constexpr int kResultOutOfMemory = 0x800A;  // never reported as damaged data
inline constexpr int kResultInternal = 0x800F;

// Never throws. output may be null when output_size is 0.
int run_sevenzip_command(const char* command, char* output, std::size_t output_size);

}  // namespace archiver
