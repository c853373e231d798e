#pragma once
// The few file operations extraction needs, over the W APIs on Windows and POSIX
// natively. Paths are UTF-16 throughout and converted only here.
#include <cstdint>
#include <memory>
#include <string>

namespace archiver::fs {

#ifdef _WIN32
inline constexpr char16_t path_separator = u'\\';
#else
inline constexpr char16_t path_separator = u'/';
#endif

bool is_directory(const std::u16string& path);
bool exists(const std::u16string& path);
// Creates every missing level; true when the whole path is a directory afterwards.
// Follows links: only for the target directory itself, which the caller chose.
bool create_directory_chain(const std::u16string& path);

// What stands under the name itself. A link (symbolic link, junction, mount point) is
// reported as one and never followed, except to tell whether it leads to a folder.
enum class NodeKind { missing, file, directory, file_link, directory_link };
NodeKind node_kind(const std::u16string& path);

// One directory level; true when a directory that is no link stands there afterwards,
// made now or found.
bool make_directory_level(const std::u16string& path);

// Removes the link itself, never what it leads to.
void remove_link(const std::u16string& path);

// A new file opened for writing; closed by the destructor.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(const std::uint8_t* data, std::size_t size) = 0;  // throws io_error
  virtual void set_mtime(std::uint64_t filetime) = 0;
  // Applies the attributes (as apply_attributes does) through the open file where the
  // system allows it, which spares a lookup by name; false: apply them by name once closed.
  virtual bool apply_attributes(std::uint32_t attributes) = 0;
  virtual void close() = 0;  // throws io_error when buffered data cannot be written
};

// The reason a failed write or create gives: the disk is full (disk_full_text) for the
// system's error codes of a full disk or quota, otherwise the text given.
const char* write_failure_reason(int system_error, const char* otherwise);

// Nothing when the name is taken; throws io_error on other failures.
std::unique_ptr<OutputFile> create_new_file(const std::u16string& path);

// Renames from over to, replacing an existing (also read-only) file.
bool replace_file(const std::u16string& from, const std::u16string& to);
void remove_file(const std::u16string& path);

// Read-only everywhere; hidden and system on Windows only. unix_mode is applied
// natively when the archive carries one.
void apply_attributes(const std::u16string& path, std::uint32_t attributes, bool is_directory);
void set_directory_mtime(const std::u16string& path, std::uint64_t filetime);

}  // namespace archiver::fs
