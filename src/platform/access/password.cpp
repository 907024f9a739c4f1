/*
 * Turns a password into a text to store, and checks a password against such a text. Each new hash
 * gets a random salt, so equal passwords give different texts. A check takes the iterations and
 * the salt from the stored text, derives the whole text anew and compares the two.
 */
#include "platform/access/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>

#include "platform/byte_io.h"

namespace zeph {
namespace {

constexpr int kIterations = 600'000;
// The stored text sets the cost of a check, so a count above 6,000,000 is refused before any work
// is done.
constexpr int kMaxIterations = 10 * kIterations;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;

std::string hexOf(ByteSpan bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

// "iterations$salt$key", the key being PBKDF2 with HMAC-SHA-256.
std::optional<std::string> hashWith(std::string_view password, int iterations, std::string_view salt) {
  std::array<std::uint8_t, kKeyBytes> key{};
  if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), asBytes(salt).data(),
                         static_cast<int>(salt.size()), iterations, EVP_sha256(), key.size(), key.data())) {
    return std::nullopt;
  }
  return std::to_string(iterations) + '$' + std::string(salt) + '$' + hexOf(key);
}

}  // namespace

std::optional<std::string> db_HashPassword(std::string_view password) {
  std::array<std::uint8_t, kSaltBytes> salt{};
  if (RAND_bytes(salt.data(), salt.size()) != 1) return std::nullopt;
  // The salt goes into the derivation as its 32 hex digits, not as the 16 raw bytes, because a
  // check finds the digits in the text.
  return hashWith(password, kIterations, hexOf(salt));
}

bool db_PasswordMatches(std::string_view password, std::string_view hash) {
  int iterations = 0;
  // Parsing stops at the '$'. Without a leading number, or with one too large for an int, the
  // count stays 0 and is refused below.
  std::from_chars(hash.data(), hash.data() + hash.size(), iterations);
  const std::size_t beforeSalt = hash.find('$');
  if (iterations < 1 || iterations > kMaxIterations || beforeSalt == std::string_view::npos) return false;

  const auto expected = hashWith(password, iterations, hash.substr(beforeSalt + 1, 2 * kSaltBytes));
  // The sizes must agree first, since CRYPTO_memcmp() reads that many bytes from both; its time
  // does not depend on where they differ.
  return expected && expected->size() == hash.size() && CRYPTO_memcmp(expected->data(), hash.data(), hash.size()) == 0;
}

}  // namespace zeph
