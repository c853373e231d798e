#include "engine/taskbar_pin.h"

#include <cstdint>

#include "engine/engine_texts.h"
#include "engine/pin_verb.h"
#include "package/package_texts.h"
#include "platform/com_automation.h"
#include "platform/directories.h"
#include "platform/environment.h"
#include "platform/host_system.h"
#include "platform/ignore_failure.h"
#include "platform/system_strings.h"

namespace {

// Shell32's captions of the verbs "Pin to taskbar" and "Unpin from taskbar", in the
// system's own language; the shell offers no language-neutral name for them.
constexpr unsigned pin_caption_id = 5386;
constexpr unsigned unpin_caption_id = 5387;

}  // namespace

void invoke_taskbar_pin_verb(const Text& folder, const Text& file_name, bool pin) {
  // Wine's shell reads the item's ID list after freeing it when it lists the verbs
  // (FolderItem.Verbs), which crashed the 32-bit installer whenever that memory had
  // been reused; and it carries out no verb there (DoIt is not implemented), so
  // nothing could be pinned anyway.
  if (running_under_wine()) return;
  invoke_shell_verbs(folder, file_name, shell32_string(pin ? pin_caption_id : unpin_caption_id));
}

int invoke_shell_verbs(const Text& folder, const Text& file_name, const Text& caption) {
  // Every step on an empty object gives an empty result, so a missing folder, file or
  // verb ends the walk quietly.
  ComObject shell = create_com_object(shell_application_id);
  ComObject name_space = com_call_object(shell, shell_member_name_space, {folder});
  ComObject item = com_call_object(name_space, shell_member_parse_name, {file_name});
  ComObject verbs = com_call_object(item, shell_member_verbs);
  const auto count = static_cast<std::int64_t>(com_call_number(verbs, shell_member_count));
  int invoked = 0;
  // The walk goes on past a match: a shell may list the same verb more than once.
  for (std::int64_t index = 0; index < count; ++index) {
    ComObject verb = com_call_object(verbs, shell_member_item, {index});
    if (!is_pin_verb(com_call_text(verb, shell_member_name), caption)) continue;
    ignore_failure(com_call_method(verb, shell_member_do_it));  // a verb the shell refuses is no error to report
    ++invoked;
  }
  return invoked;
}

Text get_quick_launch_dir() {
  const Text profile = environment_variable(user_profile_variable);
  const Text folder = profile + quick_launch_suffix;
  if (directory_exists(folder)) return folder;
  return profile + legacy_quick_launch_suffix;
}
