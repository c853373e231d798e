#include "extract/extractor.h"

#include <algorithm>
#include <vector>

#include "core/crc32.h"
#include "extract/checked_folders.h"
#include "extract/entry_selection.h"
#include "extract/file_system.h"
#include "extract/file_writer.h"
#include "extract/named_failure.h"
#include "extract/pending_file.h"
#include "extract/safe_entry_path.h"
#include "sevenzip/folder_stream.h"

namespace archiver {
namespace {

constexpr std::size_t copy_buffer = 1 << 20;
// A folder of one file up to this size is decoded whole and checked, then written on
// the writer's thread.
constexpr std::uint64_t whole_file_limit = 1 << 16;

// A file refused before any of its data was read: the folder's stream is still in step.
class PassedOver : public ArchiveError {
 public:
  explicit PassedOver(const ArchiveError& cause) : ArchiveError(cause.kind(), cause.what()) {}
};

struct PlannedEntry {
  std::size_t file_index = 0;
  std::u16string dest;
  std::u16string parent;
};

class Extraction {
 public:
  Extraction(const ArchiveReader& archive, const ExtractOptions& options, ProgressSink* progress)
      : archive_(archive), db_(archive.database()), options_(options), progress_(progress),
        folders_(options.target_dir) {}

  ExtractOutcome run() {
    plan();
    if (!fs::create_directory_chain(options_.target_dir))
      throw ArchiveError(ErrorKind::io_error, naming_path("cannot create the target directory", options_.target_dir));
    for (const auto& e : planned_) {
      const FileEntry& f = db_.files[e.file_index];
      if (f.is_directory) guarded([&] { make_directory(e); });
      else if (!f.has_stream) guarded([&] { write_named_file(e, nullptr); });
    }
    const auto members = folder_members();
    for (std::size_t folder = 0; folder < members.size(); ++folder) extract_folder(folder, members[folder]);
    // Every file is in place before the folders get their times.
    take_writer_failures();
    finish_directories();
    outcome_.written_bytes = written_;
    return outcome_;
  }

 private:
  void plan() {
    for (std::size_t i = 0; i < db_.files.size(); ++i) {
      const FileEntry& f = db_.files[i];
      if (f.is_anti || !entry_selected(f.name, options_.patterns)) continue;
      auto parts = safe_entry_components(f.name);
      if (!parts || (f.attributes && is_link_attribute(*f.attributes))) {
        fail(ErrorKind::unsafe_name, "an entry's name or type is unsafe; it was skipped");
        continue;
      }
      if (!options_.keep_paths) {
        if (f.is_directory) continue;
        parts->erase(parts->begin(), parts->end() - 1);
      }
      PlannedEntry e;
      e.file_index = i;
      e.parent = options_.target_dir;
      for (std::size_t k = 0; k + 1 < parts->size(); ++k) e.parent += fs::path_separator + (*parts)[k];
      e.dest = e.parent + fs::path_separator + parts->back();
      if (f.has_stream) outcome_.total_bytes += f.size;
      planned_.push_back(std::move(e));
    }
  }

  template <typename Step>
  void guarded(Step step) {
    try {
      step();
    } catch (const ArchiveError& e) {
      if (e.kind() == ErrorKind::cancelled) throw;
      fail(e.kind(), e.what());
    }
  }

  // Failures keep the order of the entries: the writer's, of files before, come first.
  void fail(ErrorKind kind, const std::string& message, std::size_t entries = 1) {
    take_writer_failures();
    record(kind, message, entries);
  }

  void take_writer_failures() {
    for (const auto& f : writer_.drain()) record(f.kind, f.message, 1);
  }

  void record(ErrorKind kind, const std::string& message, std::size_t entries) {
    if (!outcome_.first_error) {
      outcome_.first_error = kind;
      outcome_.message = message;
    }
    outcome_.failed_entries += entries;
  }

  // Files of one folder mostly come one after another: its chain is made once for them.
  void make_parent(const std::u16string& parent) {
    if (parent == last_parent_) return;
    folders_.make(parent);
    last_parent_ = parent;
  }

  void make_directory(const PlannedEntry& e) {
    folders_.make(e.dest);
    directories_.push_back(&e);
  }

  void report(const PlannedEntry& e) {
    if (!progress_) return;
    ProgressReport r;
    r.total_bytes = outcome_.total_bytes;
    r.written_bytes = written_;
    r.source_name = db_.files[e.file_index].name;
    r.dest_path = e.dest;
    if (!progress_->on_progress(r)) throw ArchiveError(ErrorKind::cancelled, "cancelled");
  }

  bool write_named_file(const PlannedEntry& e, InStream* stream) {
    try {
      return write_file(e, stream);
    } catch (const PassedOver& passed) {
      throw PassedOver(naming_path(passed, e.dest));
    } catch (const ArchiveError& error) {
      throw naming_path(error, e.dest);
    }
  }

  // stream is null for an empty file. True when a stored CRC vouched for the data.
  bool write_file(const PlannedEntry& e, InStream* stream) {
    const FileEntry& f = db_.files[e.file_index];
    const std::uint64_t size = stream ? f.size : 0;
    const bool to_writer = stream && whole_files_ && size <= whole_file_limit;
    std::optional<PendingFile> out;
    try {
      make_parent(e.parent);
      if (!to_writer) open_output(e, out);
    } catch (const ArchiveError& refused) {
      // Nothing of the file was read yet: its data is passed over, so the rest of its
      // folder still follows, and it is not reported as written.
      if (stream) skip(*stream, size);
      throw PassedOver(refused);
    }
    report(e);
    if (to_writer) return hand_to_writer(e, *stream);
    std::uint32_t crc = 0;
    std::uint64_t left = size;
    std::uint64_t next_report = written_ + progress_step;
    buffer_.resize(copy_buffer);
    while (left > 0) {
      const std::size_t got = std::size_t(std::min<std::uint64_t>(left, buffer_.size()));
      crc = fill_block(*stream, buffer_.data(), got, crc, out.has_value());
      if (out) out->file().write(buffer_.data(), got);
      left -= got;
      written_ += got;
      if (written_ >= next_report && left > 0) {
        report(e);
        next_report = written_ + progress_step;
      }
    }
    if (f.crc && *f.crc != crc) throw ArchiveError(ErrorKind::crc_mismatch, "a file failed its CRC check");
    if (out) {
      if (f.mtime) out->file().set_mtime(*f.mtime);
      out->commit(f.attributes.value_or(0));
    }
    return f.crc.has_value();
  }

  void open_output(const PlannedEntry& e, std::optional<PendingFile>& out) {
    const fs::NodeKind kept = options_.overwrite ? fs::NodeKind::missing : fs::node_kind(e.dest);
    if (kept == fs::NodeKind::directory) throw ArchiveError(ErrorKind::io_error, "a folder stands where a file goes");
    // Without overwriting an existing file is kept; a link in its place never is.
    if (kept != fs::NodeKind::file) out.emplace(e.dest, e.parent);
  }

  // Fills the first size bytes of the buffer and carries the CRC over them. Whole blocks
  // from an aligned buffer keep the kernel's copy into the page cache aligned; writing
  // straight from a decoder's window, at any offset, measured slower than this copy,
  // which rides on the CRC's loads. Nothing is copied when the bytes are not written.
  std::uint32_t fill_block(InStream& stream, std::uint8_t* out, std::size_t size, std::uint32_t crc, bool keep) {
    for (std::size_t filled = 0; filled < size;) {
      std::uint8_t* at = out + filled;
      const auto chunk = stream.read_view(at, size - filled);
      if (chunk.empty()) throw ArchiveError(ErrorKind::data_error, "data ends before the file does");
      if (keep && chunk.data() != at) crc = crc32_update_copy(crc, chunk.data(), chunk.size(), at);
      else crc = crc32_update(crc, chunk.data(), chunk.size());
      filled += chunk.size();
    }
    return crc;
  }

  // The whole file read and checked first: a file that fails is never created.
  bool hand_to_writer(const PlannedEntry& e, InStream& stream) {
    const FileEntry& f = db_.files[e.file_index];
    WholeFile file;
    file.data.resize(static_cast<std::size_t>(f.size));
    const std::uint32_t crc = fill_block(stream, file.data.data(), file.data.size(), 0, true);
    written_ += f.size;
    if (f.crc && *f.crc != crc) throw ArchiveError(ErrorKind::crc_mismatch, "a file failed its CRC check");
    file.dest = e.dest;
    file.parent = e.parent;
    file.mtime = f.mtime;
    file.attributes = f.attributes.value_or(0);
    writer_.post(std::move(file));
    return f.crc.has_value();
  }

  void skip(InStream& stream, std::uint64_t size) {
    buffer_.resize(copy_buffer);
    while (size > 0) {
      const std::size_t got =
          stream.read_view(buffer_.data(), std::size_t(std::min<std::uint64_t>(size, buffer_.size()))).size();
      if (got == 0) throw ArchiveError(ErrorKind::data_error, "data ends before the file does");
      size -= got;
    }
  }

  // The errors of one folder, reported once the folder is done: only then is it known
  // whether any file of an encrypted folder checked out.
  struct FolderErrors {
    std::optional<ErrorKind> first;
    std::string message;
    std::size_t failed = 0;
    void add(ErrorKind kind, const std::string& what, std::size_t files) {
      if (!first) {
        first = kind;
        message = what;
      }
      failed += files;
    }
  };

  // Entries of a folder in stream order, with their plan when selected.
  using FolderMembers = std::vector<std::pair<std::size_t, const PlannedEntry*>>;

  // In one pass over the files: an archive of many folders must not cost folders times files.
  std::vector<FolderMembers> folder_members() const {
    std::vector<FolderMembers> members(db_.streams.folders.size());
    for (std::size_t i = 0, p = 0; i < db_.files.size(); ++i) {
      const FileEntry& f = db_.files[i];
      while (p < planned_.size() && planned_[p].file_index < i) ++p;
      const PlannedEntry* plan = (p < planned_.size() && planned_[p].file_index == i) ? &planned_[p] : nullptr;
      if (!f.has_stream || f.folder >= members.size()) continue;
      members[f.folder].emplace_back(i, plan);
    }
    return members;
  }

  void extract_folder(std::size_t folder, const FolderMembers& members) {
    const std::size_t planned = static_cast<std::size_t>(
        std::count_if(members.begin(), members.end(), [](const auto& m) { return m.second != nullptr; }));
    if (planned == 0) return;
    FolderErrors errors;
    // A folder of one file (a non-solid archive) fails or succeeds with that file alone,
    // so its writing may trail behind. Without overwriting, whether a name is taken
    // must be known when its turn comes.
    whole_files_ = options_.overwrite && members.size() == 1;
    std::size_t done = 0;         // selected files the stream has reached
    std::size_t finished = 0;     // of those, the ones fully read
    std::size_t checked_out = 0;  // of those, the ones whose CRC matched
    try {
      auto stream = archive_.open_folder(folder);
      for (const auto& [index, plan] : members) {
        if (!plan) {
          skip(*stream, db_.files[index].size);
          continue;
        }
        ++done;
        try {
          if (write_named_file(*plan, stream.get())) ++checked_out;
        } catch (const PassedOver& e) {
          errors.add(e.kind(), e.what(), 1);
        } catch (const ArchiveError& e) {
          // A CRC failure comes after the whole file was read: the stream is still in
          // step, so the rest of the folder is extracted as the reference tool does.
          if (e.kind() != ErrorKind::crc_mismatch) throw;
          errors.add(e.kind(), e.what(), 1);
        }
        ++finished;
        if (done == planned) break;
      }
    } catch (const ArchiveError& e) {
      if (e.kind() == ErrorKind::cancelled) throw;
      errors.add(e.kind(), e.what(), planned - finished);
    }
    if (!errors.first) return;
    // A wrong key only shows as garbage further down the chain; once a file of the
    // folder has checked out the key was right and the damage is real.
    const bool damaged = *errors.first == ErrorKind::data_error || *errors.first == ErrorKind::crc_mismatch;
    if (damaged && checked_out == 0 && folder_is_encrypted(db_.streams.folders[folder]))
      fail(ErrorKind::wrong_password, "wrong password", errors.failed);
    else
      fail(*errors.first, errors.message, errors.failed);
  }

  void finish_directories() {
    // Deepest first, so setting a folder's time is not undone by writing into it.
    std::sort(directories_.begin(), directories_.end(),
              [](const PlannedEntry* a, const PlannedEntry* b) { return a->dest.size() > b->dest.size(); });
    for (const PlannedEntry* e : directories_) {
      const FileEntry& f = db_.files[e->file_index];
      if (f.mtime) fs::set_directory_mtime(e->dest, *f.mtime);
      if (f.attributes) fs::apply_attributes(e->dest, *f.attributes, true);
    }
  }

  const ArchiveReader& archive_;
  const ArchiveDatabase& db_;
  const ExtractOptions& options_;
  ProgressSink* progress_;
  std::vector<PlannedEntry> planned_;
  std::vector<const PlannedEntry*> directories_;
  std::vector<std::uint8_t> buffer_;
  CheckedFolders folders_;
  std::u16string last_parent_;  // known to exist
  bool whole_files_ = false;     // the current folder's files may go to the writer
  std::uint64_t written_ = 0;
  ExtractOutcome outcome_;
  FileWriter writer_;  // last: writes what it holds before the rest goes
};

}  // namespace

ExtractOutcome extract_archive(const ArchiveReader& archive, const ExtractOptions& options, ProgressSink* progress) {
  return Extraction(archive, options, progress).run();
}

}  // namespace archiver
