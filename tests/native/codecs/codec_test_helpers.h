#pragma once
// Header-only pieces shared by the native codec tests and the Windows crypto test,
// which does not link the native support code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/in_stream.h"
#include "crypto/aes256_cbc.h"

namespace codec_test {

// A decoder input served from memory.
class MemoryStream final : public archiver::InStream {
 public:
  explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    const std::size_t n = std::min(size, data_.size() - pos_);
    if (n != 0) std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
};

inline archiver::crypto::Aes256Key aes_key_of(const std::vector<std::uint8_t>& bytes) {
  archiver::crypto::Aes256Key key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

inline archiver::crypto::AesBlock aes_iv_of(const std::vector<std::uint8_t>& bytes) {
  archiver::crypto::AesBlock iv{};
  std::copy(bytes.begin(), bytes.end(), iv.begin());
  return iv;
}

}  // namespace codec_test
