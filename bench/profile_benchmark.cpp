// The profile reader on a 4 MiB file of short keys: how long one parse takes, and one
// lookup in the parsed file, the cost that start-up pays per setting. And an uninstall
// record of 100,000 long paths: one parse and one lookup with tables, and one lookup
// walking the lines, as a file beyond the tables' key limit is read.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ini_file.h"
#include "platform/profile_index.h"

namespace {

constexpr std::size_t short_keys_file_size = 4u << 20;

// Short key lines in one section, 4 MiB of them.
Bytes limit_sized_file() {
  Text file = "[s]\r\n";
  for (int i = 0; file.size() < short_keys_file_size - 32; ++i) {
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

// [墨砾软件卸载配置] and [卸载时运行命令] keys, then 100,000 paths of 200 bytes as the 卸载路径 list.
Bytes large_record() {
  Text file = "[a]\r\nname=x\r\n[run]\r\ncount=1\r\n";
  file += "list\x01";
  const Text path = "C:\\Program Files\\" + Text(180, '\xb0');
  for (int i = 0; i < 100000; ++i) {
    file += path;
    file += std::to_string(i);
    file += "\r\n";
  }
  file += "listend";
  return to_bytes(file);
}

void parse_large_record(benchmark::State& state) {
  const Bytes file = large_record();
  for (auto _ : state) benchmark::DoNotOptimize(ProfileIndex(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(parse_large_record)->Unit(benchmark::kMillisecond);

// A key the run section lacks: the walk reaches the end of the file.
void missing_key_in_large_record(benchmark::State& state) {
  const ProfileIndex index(large_record(), static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(profile_value(index, "run", "absent"));
}
BENCHMARK(missing_key_in_large_record)->Arg(profile_index_key_limit)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
