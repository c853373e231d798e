#pragma once
#include "platform/bytes.h"

// Asks for the install password when the package has one (its stored digest is not
// empty). True with the archive password (empty without an install password) when the
// install may go on; false when the prompt was cancelled or the answer's digest differs
// from the stored one.
bool ask_install_password(const Text& stored_digest, Text& archive_password);
