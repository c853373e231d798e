/*
 * Reads the removal's lists from an install directory's uninst.ini, hashes them, and stores the
 * hex digest under the product's uninstall key in the local-machine hive, where the removal later
 * compares it.
 */
#include "engine/removal_record.h"

#include "engine/removal_checks.h"
#include "engine/uninstall_record_file.h"
#include "package/uninstall_key_texts.h"
#include "platform/digest.h"
#include "platform/ignore_failure.h"
#include "platform/registry.h"

RemovalLists read_removal_lists(const Text& install_directory) {
  return UninstallRecord(install_directory).read().lists;
}

Text removal_lists_digest(const RemovalLists& lists) { return sha256_hex_digest(removal_digest_input(lists)); }

void write_removal_digest(const Text& install_directory, const Text& product_name) {
  if (!is_single_key_name(product_name)) return;
  const Text digest = removal_lists_digest(read_removal_lists(install_directory));
  // An empty digest means the system gave none, so no value is stored and the removal finds
  // nothing to match.
  if (digest.empty()) return;
  // Without it the removal takes the record as edited, the safe side.
  ignore_failure(write_registry_item(registry_local_machine,
                                     uninstall_key_path + product_name + "\\" + value_removal_digest, digest));
}
