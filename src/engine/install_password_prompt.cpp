#include "engine/install_password_prompt.h"

#include "engine/engine_texts.h"
#include "engine/install_password.h"
#include "platform/digest.h"
#include "platform/ui/user_dialogs.h"

bool ask_install_password(const Text& stored_digest, Text& archive_password) {
  archive_password.clear();
  if (stored_digest.empty()) return true;
  Text answer;
  if (!user_dialogs().input_box(password_prompt_title, input_mode_masked, answer)) return false;
  const Text digest = md5_hex_digest(to_bytes(answer));
  // Byte-exact: a digest stored in upper case never matches. No digest at all (the
  // system offers none) matches nothing either.
  if (digest.empty() || digest != stored_digest) return false;
  archive_password = archive_password_from_digest(digest);
  return true;
}
