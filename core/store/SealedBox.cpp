#include "core/store/SealedBox.h"

#include "core/store/StoreError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace vanto::SealedBox {

namespace {

// Fetched once: an implicit fetch on every seal costs more than sealing a small payload.
const EVP_CIPHER* aes256gcm() {
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return cipher;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

// EVP takes int lengths: larger inputs go through in chunks. `update` is EVP_EncryptUpdate or EVP_DecryptUpdate.
constexpr std::size_t chunkSize = std::size_t{1} << 30;
using Update = int (*)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);

bool transform(Update update, EVP_CIPHER_CTX* context, const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    while (size > 0) {
        const int chunk = static_cast<int>(std::min(size, chunkSize));
        int written = 0;
        if (update(context, out, &written, in, chunk) != 1 || written != chunk) return false;
        in += chunk;
        out += chunk;
        size -= static_cast<std::size_t>(chunk);
    }
    return true;
}

}  // namespace

Bytes seal(const SymmetricKey& key, std::span<const std::uint8_t> plaintext) {
    Bytes sealed(plaintext.size() + overhead);
    std::uint8_t* nonce = sealed.data();
    std::uint8_t* ciphertext = nonce + nonceSize;
    std::uint8_t* tag = ciphertext + plaintext.size();

    CipherContext context = newContext();
    int finalBytes = 0;
    const bool ok = context && aes256gcm() && RAND_bytes(nonce, static_cast<int>(nonceSize)) == 1 &&
                    EVP_EncryptInit_ex2(context.get(), aes256gcm(), key.bytes.data(), nonce, nullptr) == 1 &&
                    transform(EVP_EncryptUpdate, context.get(), plaintext.data(), plaintext.size(), ciphertext) &&
                    EVP_EncryptFinal_ex(context.get(), tag, &finalBytes) == 1 && finalBytes == 0 &&
                    EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagSize), tag) == 1;
    if (!ok) throw StoreError::corruptRecord();
    return sealed;
}

std::optional<Bytes> open(const SymmetricKey& key, std::span<const std::uint8_t> sealed) {
    if (sealed.size() < overhead) return std::nullopt;
    const std::uint8_t* nonce = sealed.data();
    const std::uint8_t* ciphertext = nonce + nonceSize;
    const std::size_t size = sealed.size() - overhead;
    // EVP takes the expected tag through a non-const pointer but only reads it.
    std::array<std::uint8_t, tagSize> tag;
    std::copy(ciphertext + size, ciphertext + size + tagSize, tag.begin());
    std::uint8_t finalOut[16];
    Bytes plaintext(size);

    CipherContext context = newContext();
    int finalBytes = 0;
    const bool ok =
        context && aes256gcm() &&
        EVP_DecryptInit_ex2(context.get(), aes256gcm(), key.bytes.data(), nonce, nullptr) == 1 &&
        transform(EVP_DecryptUpdate, context.get(), ciphertext, size, plaintext.data()) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), finalOut, &finalBytes) == 1;
    if (!ok) return std::nullopt;
    return plaintext;
}

}  // namespace vanto::SealedBox
