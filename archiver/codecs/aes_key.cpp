/*
 * Turns the 7zAES property bytes into a cycle power, salt and IV, and derives the AES-256 key from
 * them and a UTF-16 password. parse_aes_properties checks the declared salt and IV sizes against
 * the byte count. It rejects any cost above max_cycles_power except the raw-key value.
 * derive_aes_key then either copies salt and password straight into the key, or hashes
 * 2^cycles_power counter-numbered rounds with SHA-256.
 */
#include "codecs/aes_key.h"

#include <algorithm>

#include "codecs/codec_error.h"
#include "crypto/sha256.h"

namespace archiver {
namespace {

constexpr unsigned cycles_mask = 0x3F;
constexpr unsigned raw_key_power = 0x3F;
// 7-Zip writes 19; a bound keeps a forged archive from hashing for years.
constexpr unsigned max_cycles_power = 24;
constexpr std::uint8_t salt_flag = 0x80;
constexpr std::uint8_t iv_flag = 0x40;
constexpr std::size_t counter_size = 8;
constexpr std::size_t hash_batch_bytes = 1 << 16;

// Low byte first: u'A' (0x0041) becomes 0x41, 0x00.
std::vector<std::uint8_t> utf16le_bytes(const std::u16string& text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

}  // namespace

AesCoderProperties parse_aes_properties(const std::vector<std::uint8_t>& p) {
  if (p.empty()) throw_data_error("missing AES properties");
  AesCoderProperties result;
  result.cycles_power = p[0] & cycles_mask;
  // With neither flag set, the first byte alone is the whole property block; salt stays empty and
  // the IV stays zero.
  if ((p[0] & (salt_flag | iv_flag)) == 0) {
    if (p.size() != 1) throw_data_error("bad AES properties");
  } else {
    if (p.size() < 2) throw_data_error("bad AES properties");
    // Each size is a 4-bit count plus one when its flag is set; p[0]=0xC0 and p[1]=0x0F give a
    // 1-byte salt and a 16-byte IV, 19 property bytes in all.
    const std::size_t salt_size = ((p[0] & salt_flag) ? 1 : 0) + (p[1] >> 4);
    const std::size_t iv_size = ((p[0] & iv_flag) ? 1 : 0) + (p[1] & 0x0F);
    if (p.size() != 2 + salt_size + iv_size) throw_data_error("bad AES properties");
    result.salt.assign(p.begin() + 2, p.begin() + 2 + static_cast<std::ptrdiff_t>(salt_size));
    std::copy_n(p.begin() + 2 + static_cast<std::ptrdiff_t>(salt_size), iv_size, result.iv.begin());
  }
  // 0x3F passes despite exceeding the bound because it selects the raw key, which does no hashing.
  if (result.cycles_power > max_cycles_power && result.cycles_power != raw_key_power)
    throw_unsupported("AES key derivation beyond the supported cost");
  return result;
}

crypto::Aes256Key derive_aes_key(const AesCoderProperties& properties, const std::u16string& password) {
  const std::vector<std::uint8_t> password_bytes = utf16le_bytes(password);
  crypto::Aes256Key key{};
  if (properties.cycles_power == raw_key_power) {
    std::vector<std::uint8_t> raw = properties.salt;
    raw.insert(raw.end(), password_bytes.begin(), password_bytes.end());
    std::copy_n(raw.begin(), std::min(raw.size(), key.size()), key.begin());
    return key;
  }

  // Rounds are laid out back to back in one buffer so each hash call covers many.
  const std::size_t round_size = properties.salt.size() + password_bytes.size() + counter_size;
  const std::uint64_t rounds = std::uint64_t{1} << properties.cycles_power;
  // Example: no salt and an 8-unit password give 0 + 16 + 8 = 24-byte rounds, so a batch holds
  // 65536 / 24 = 2730 rounds; at least one round fits even if a round is larger than the batch
  // size.
  const std::size_t batch_rounds = std::max<std::size_t>(1, hash_batch_bytes / round_size);
  std::vector<std::uint8_t> batch(batch_rounds * round_size);
  for (std::size_t r = 0; r < batch_rounds; ++r) {
    std::uint8_t* at = batch.data() + r * round_size;
    std::copy(properties.salt.begin(), properties.salt.end(), at);
    std::copy(password_bytes.begin(), password_bytes.end(), at + properties.salt.size());
  }
  crypto::Sha256 hash;
  // Salt and password are written into the batch once; per batch only each round's counter tail is
  // rewritten. Since SHA-256 hashes a byte stream, feeding the rounds in batches yields the same
  // digest as hashing them one by one.
  for (std::uint64_t counter = 0; counter < rounds;) {
    // The last batch may be partial and hashes only count rounds.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(batch_rounds, rounds - counter));
    for (std::size_t r = 0; r < count; ++r, ++counter) {
      std::uint8_t* at = batch.data() + r * round_size + round_size - counter_size;
      for (std::size_t i = 0; i < counter_size; ++i) at[i] = static_cast<std::uint8_t>(counter >> (8 * i));
    }
    hash.update(batch.data(), count * round_size);
  }
  return hash.finish();
}

}  // namespace archiver
