/*
 * Chooses the directory offered for installation from an earlier installation's uninstall string.
 */
#include "package/install_directory_offer.h"

#include "package/uninstall_key_texts.h"
#include "platform/text.h"

Text offered_install_directory(const Text& uninstall_string, const Text& default_directory) {
  const Text earlier = replace_text(uninstall_string, uninstaller_file_suffix, Text());
  // A missing string, or one that is only the suffix, leaves empty text, so the default is
  // offered.
  return earlier.empty() ? default_directory : earlier;
}
