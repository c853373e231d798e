// The profile reader on files at the size limit: how long one parse takes, and one lookup
// in the parsed file, the cost that start-up pays per setting.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ini_file.h"
#include "platform/profile_index.h"

namespace {

// Short key lines in one section up to the reader's size limit: the most keys it takes.
Bytes limit_sized_file() {
  Text file = "[s]\r\n";
  for (int i = 0; file.size() < profile_file_size_limit - 32; ++i) {
    file += 'k';  // appended piecewise: GCC 12 warns falsely about "k" + std::to_string
    file += std::to_string(i);
    file += "=v\r\n";
  }
  return to_bytes(file);
}

void parse_file_at_the_limit(benchmark::State& state) {
  const Bytes file = limit_sized_file();
  for (auto _ : state) benchmark::DoNotOptimize(ProfileIndex(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(parse_file_at_the_limit)->Unit(benchmark::kMillisecond);

void lookup_in_file_at_the_limit(benchmark::State& state) {
  const ProfileIndex index(limit_sized_file());
  int i = 0;
  for (auto _ : state) {
    Text key = "K";
    key += std::to_string(i++ % 100000);
    benchmark::DoNotOptimize(profile_value(index, "S", key));
  }
}
BENCHMARK(lookup_in_file_at_the_limit);

}  // namespace
