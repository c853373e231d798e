/*
 * Makes an absolute drive path exist by walking its levels from the drive down and creating only
 * the missing ones.
 */
#include "package/directory_chain.h"

#include "platform/directories.h"
#include "platform/text.h"

bool create_directory_chain(const Text& path) {
  const TextArray pieces = split_text(path, "\\");
  // "C:" alone splits into one piece and is refused.
  if (pieces.size() < 2) return false;
  const Text& drive = pieces.front();
  // A share path begins with an empty piece, so it fails this length test.
  if (drive.size() != 2 || drive[1] != ':') return false;
  Text level = drive;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const Text& piece = pieces[i];
    if (piece.empty() || piece == "." || piece == "..") return false;
    level += "\\" + piece;
    // Levels that already exist are passed over, so a chain that is complete succeeds without
    // creating anything.
    if (directory_exists(level)) continue;
    if (!create_directory(level)) return false;
  }
  return true;
}
