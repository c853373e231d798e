#include "engine/removal_lists.h"

#include <string>

namespace {

// A later form of the digest gets another tag, so that it is never taken for this one.
constexpr std::string_view form_tag = "removal-lists-1\n";

// Built as text, turned into bytes once.
void append(Text& out, std::string_view text) { out += text; }

void append_count(Text& out, std::size_t count) { append(out, std::to_string(count) + "\n"); }

void append_text(Text& out, const Text& text) {
  append(out, std::to_string(text.size()) + ":");
  append(out, text);
  append(out, "\n");
}

void append_texts(Text& out, const TextArray& texts) {
  append_count(out, texts.size());
  for (const Text& text : texts) append_text(out, text);
}

}  // namespace

Bytes removal_digest_input(const RemovalLists& lists) {
  Text out;
  append(out, form_tag);
  append_texts(out, lists.file_lines);
  append_texts(out, lists.registry_lines);
  append_texts(out, lists.shortcut_paths);
  append_count(out, lists.commands.size());
  for (const UninstallCommand& command : lists.commands)
    for (const Text* text : {&command.external, &command.command, &command.hide_window, &command.wait_for_exit})
      append_text(out, *text);
  return to_bytes(out);
}
