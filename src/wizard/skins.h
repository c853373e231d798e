#pragma once
// The package's skin: pictures for the install and finish buttons, the progress bar and
// the custom-install button, read from named sections of the skin bytes.
#include "platform/bytes.h"

// Reads the skin bytes (zof.skn of the work directory when the directory is empty, else
// the uninstall key's copy for the product of that directory's uninst.ini) and applies them.
void load_skin(const Text& install_directory);

// Keeps the skin bytes and skins the four units from their sections.
void apply_skin_bytes(const Bytes& skin_bytes);

// The skin kit's skin value from five pictures in slot order; any may be empty.
Bytes make_skin_from_pictures(const Bytes& picture1, const Bytes& picture2, const Bytes& picture3,
                              const Bytes& picture4, const Bytes& picture5);
