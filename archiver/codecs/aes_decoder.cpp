/*
 * Decrypts an AES-256-CBC stream into a size-limited output stream. make_aes_decoder parses the
 * coder properties, refuses an empty password and gets the key through the shared key cache before
 * building an AesDecoder. The decoder reads ciphertext in chunks of up to buffer_size bytes and
 * decrypts each in place with one cipher object, built from the key and IV and reused for every
 * chunk. It then hands the plaintext out through produce. SizedDecoder's remaining() limits how
 * many blocks are ever read.
 */
#include "codecs/aes_decoder.h"

#include <algorithm>
#include <cstring>

#include "codecs/aes_key_cache.h"
#include "codecs/codec_error.h"
#include "codecs/sized_decoder.h"
#include "crypto/aes256_cbc.h"

namespace archiver {
namespace {

constexpr std::size_t buffer_size = 1 << 16;  // a whole number of AES blocks
static_assert(buffer_size % crypto::aes_block_size == 0);

class AesDecoder final : public SizedDecoder {
 public:
  AesDecoder(const crypto::Aes256Key& key, const crypto::AesBlock& iv, InStreamPtr input,
             std::uint64_t unpack_size)
      : SizedDecoder(unpack_size), input_(std::move(input)), cipher_(key, iv), buffer_(buffer_size) {}

 protected:
  // Refills only once the buffer is drained, then copies at most what is buffered, so a call can
  // return fewer than size bytes.
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    if (pos_ == end_) refill();
    const std::size_t n = std::min(size, end_ - pos_);
    std::memcpy(out, buffer_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  void refill() {
    // Only the blocks that still hold owed bytes, so trailing data is never needed.
    const std::uint64_t owed_blocks =
        (remaining() + crypto::aes_block_size - 1) / crypto::aes_block_size;
    // Example: with 20 bytes owed and 16-byte blocks, owed_blocks is 2 and want is 32; with many
    // bytes owed, the buffer's 65536 bytes cap want.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(buffer_.size(), owed_blocks * crypto::aes_block_size));
    // A short read is reported as a data error, so a partial block is never decrypted.
    if (input_->read(buffer_.data(), want) != want) throw_data_error("encrypted data ended early");
    cipher_.decrypt(buffer_.data(), want);
    pos_ = 0;
    end_ = want;
  }

  InStreamPtr input_;
  crypto::Aes256CbcDecryptor cipher_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

InStreamPtr make_aes_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                             std::uint64_t unpack_size, const std::u16string& password) {
  const AesCoderProperties parsed = parse_aes_properties(properties);
  if (password.empty()) throw ArchiveError(ErrorKind::wrong_password, "password required");
  return std::make_unique<AesDecoder>(cached_aes_key(parsed, password), parsed.iv, std::move(input),
                                      unpack_size);
}

}  // namespace archiver
