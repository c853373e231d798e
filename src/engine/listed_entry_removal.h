#pragma once
// One path of the uninstall record deleted from below the folder it must lie in, after
// the folder's part of it has been looked at on disk: never through a link, a link
// itself only as a link, and a file in use kept for the next restart.
#include "platform/bytes.h"
#include "platform/text.h"

enum class EntryRemoval {
  removed,   // gone now, or nothing was there
  refused,   // not below the folder, reached through a link, a directory, or a link the
             // system cannot delete as itself: left as it is
  in_use,    // a plain file that could not be deleted now
};

EntryRemoval remove_entry_below(const Text& folder, const Text& path);

// Below the first of the folders that holds the path; refused when none does.
EntryRemoval remove_entry_below_any(const TextArray& folders, const Text& path);

// What the removal could not delete now: scheduled for the next restart where the
// rights allow, else left for the user.
struct LeftEntries {
  TextArray scheduled;
  TextArray by_hand;
};

// Schedules the entry for deletion at the next restart and notes where it went.
void leave_for_restart(const Text& path, LeftEntries& left);
