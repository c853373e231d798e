/*
 * Judges an uninst.ini by the product's uninstall key under HKEY_LOCAL_MACHINE. The key must first
 * name this directory's uninst.exe; only then is its stored digest compared with one computed from
 * the lists. files_named_by_key gathers the key's own files inside the directory.
 */
#include "engine/record_trust.h"

#include "engine/removal_checks.h"
#include "engine/removal_record.h"
#include "engine/uninstall_record_file.h"
#include "package/uninstall_key_texts.h"
#include "platform/registry.h"

namespace {

Text key_value(const Text& product_name, const Text& value_name) {
  return read_registry_item_text(registry_local_machine, uninstall_key_path + product_name + "\\" + value_name);
}

}  // namespace

RecordStanding judge_record(const Text& install_directory, const Text& product_name, const RemovalLists& lists) {
  RecordStanding standing;
  // A product name that is not one key level is judged by nothing: the record stays unvouched and
  // the key is not counted as ours.
  if (!is_single_key_name(product_name)) return standing;
  standing.key_is_ours =
      same_full_path(key_value(product_name, uninstall_string_value), uninstaller_path(install_directory));
  if (!standing.key_is_ours) return standing;
  const Text stored = key_value(product_name, value_removal_digest);
  if (stored.empty()) return standing;
  const Text digest = removal_lists_digest(lists);
  // An empty computed digest never matches, so it gives altered.
  standing.trust = !digest.empty() && digest == stored ? RecordTrust::vouched : RecordTrust::altered;
  return standing;
}

TextArray files_named_by_key(const Text& install_directory, const Text& product_name) {
  if (!is_single_key_name(product_name)) return {};
  TextArray files;
  for (const Text& file : {key_value(product_name, value_display_icon), key_value(product_name, uninstall_string_value),
                           uninstall_record_path(install_directory)})
    if (lies_inside_directory(file, install_directory)) files.push_back(file);
  return files;
}
