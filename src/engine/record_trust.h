#pragma once
// How far the removal may trust an uninst.ini, judged by the product's uninstall key.
#include "engine/removal_lists.h"
#include "platform/bytes.h"

enum class RecordTrust {
  vouched,    // the key holds the digest of these very lists
  altered,    // the key holds a digest, and these lists do not give it
  unvouched,  // nothing to judge by: no key of this install, or one without a digest
};

struct RecordStanding {
  RecordTrust trust = RecordTrust::unvouched;
  // The uninstall key is this install's: its UninstallString names the uninst.exe of the
  // install directory. Another product's key is never deleted for a record that names it.
  bool key_is_ours = false;
};

RecordStanding judge_record(const Text& install_directory, const Text& product_name, const RemovalLists& lists);

// What the uninstall key itself names inside the install directory, for a record whose
// lists cannot be trusted: the main program (DisplayIcon), the uninstaller
// (UninstallString) and the record beside it.
TextArray files_named_by_key(const Text& install_directory, const Text& product_name);
