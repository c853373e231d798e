#pragma once
// Every encrypted folder of an archive usually shares one salt and password; deriving
// the key costs 2^19 hashes, so the last few keys are kept for the process.
#include <string>

#include "codecs/aes_key.h"

namespace archiver {

crypto::Aes256Key cached_aes_key(const AesCoderProperties& properties, const std::u16string& password);

}  // namespace archiver
