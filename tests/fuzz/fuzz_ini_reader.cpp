// The profile-file reader and writer on arbitrary bytes: parse, look up, list the
// sections, write a key and read it back; the walk of the lines, which files of too
// many keys for tables take, must answer as the tables do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/profile_index.h"
#include "platform/profile_syntax.h"
#include "platform/profile_update.h"

namespace {

// Names that a profile line can hold at all: no "=", brackets or control bytes, and
// no lead byte left without its trail (it would pair with the "]" or "=" behind it).
bool writable_name(const Text& raw) {
  const Text name(clean_profile_name(raw));
  for (unsigned char c : name)
    if (c < 0x20 || c == '=' || c == '[' || c == ']') return false;
  std::size_t i = 0;
  while (i < name.size() && !(is_gbk_lead_byte(static_cast<unsigned char>(name[i])) && i + 1 == name.size()))
    i += gbk_char_length(name, i);
  return i == name.size();
}

// Lines split at a lone CR only where no LF follows, so appending a line re-splits such
// a tail; files with one are left out of the round trip.
bool has_lone_carriage_return(const Bytes& file) {
  for (std::size_t i = 0; i < file.size(); ++i)
    if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes file(data, data + size);
  const ProfileIndex index(file);
  const ProfileIndex walked(file, 0);
  const TextArray names = profile_section_names(index);
  if (profile_section_names(walked) != names) std::abort();
  // A section and key taken from the input's first bytes, so that they can match.
  const Text section(reinterpret_cast<const char*>(data), size < 4 ? size : 4);
  const Text key = size > 8 ? Text(reinterpret_cast<const char*>(data) + 4, 4) : Text("k");
  for (const Text& name : names) {
    for (const Text& wanted : {Text("k"), name, key})
      if (profile_value(index, name, wanted) != profile_value(walked, name, wanted)) std::abort();
  }
  if (profile_value(index, section, key) != profile_value(walked, section, key)) std::abort();
  if (!writable_name(section) || !writable_name(key) || has_lone_carriage_return(file)) return 0;
  if (const auto updated = update_profile_text(file, section, key, "v=\"1\"")) {
    const Text back = profile_value(ProfileIndex(*updated), section, key);
    if (back != "v=\"1\"") std::abort();  // what was written must read back
  }
  return 0;
}
