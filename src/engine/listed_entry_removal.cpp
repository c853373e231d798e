/*
 * Deletes one path of the record only after checking that it lies inside its folder and how the
 * folder's part of it looks on disk, turning each case into an EntryRemoval.
 * remove_entry_below_any passes over empty folders and uses the first one that holds the path.
 * leave_for_restart sorts what stayed into the scheduled or the by-hand list.
 */
#include "engine/listed_entry_removal.h"

#include "engine/removal_checks.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/path_on_disk.h"

EntryRemoval remove_entry_below(const Text& folder, const Text& path) {
  if (!lies_inside_directory(path, folder)) return EntryRemoval::refused;
  switch (examine_path_below(folder, path)) {
    case PathOnDisk::missing: return EntryRemoval::removed;
    case PathOnDisk::link: return delete_link(path) ? EntryRemoval::removed : EntryRemoval::refused;
    case PathOnDisk::plain:
      // The record lists files: a directory in a file's place is not the install's.
      if (directory_exists(path)) return EntryRemoval::refused;
      if (delete_file(path)) return EntryRemoval::removed;
      // A delete that fails for a file that has since vanished still counts as removed. A file
      // that is still there counts as in use.
      return path_exists(path) ? EntryRemoval::in_use : EntryRemoval::removed;
    case PathOnDisk::through_link:
    case PathOnDisk::unusable: break;
  }
  return EntryRemoval::refused;
}

EntryRemoval remove_entry_below_any(const TextArray& folders, const Text& path) {
  for (const Text& folder : folders)
    if (!folder.empty() && lies_inside_directory(path, folder)) return remove_entry_below(folder, path);
  return EntryRemoval::refused;
}

void leave_for_restart(const Text& path, LeftEntries& left) {
  (schedule_removal_at_restart(path) ? left.scheduled : left.by_hand).push_back(path);
}
