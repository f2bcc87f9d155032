#include "core/BlowfishOfb.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>

namespace core {

namespace {

// The program's fixed initial vector; neither cipher text nor files carry it.
constexpr unsigned char kInitialVector[8] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
constexpr int kMaxKeyLength = 72;

// Blowfish lives in OpenSSL 3's legacy provider. Loading it makes the default provider
// implicit no more, so both are loaded, once, and kept for the life of the process.
EVP_CIPHER* blowfishOfb() {
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "BF-OFB", nullptr);
    }();
    return cipher;
}

}  // namespace

struct BlowfishOfb::State {
    EVP_CIPHER_CTX* context = nullptr;
    ~State() { EVP_CIPHER_CTX_free(context); }
};

BlowfishOfb::BlowfishOfb(QByteArrayView key) : state_(std::make_unique<State>()) {
    EVP_CIPHER* cipher = blowfishOfb();
    if (!cipher) throw CipherError("Blowfish is not available in the cipher library");
    if (key.isEmpty() || key.size() > kMaxKeyLength)
        throw CipherError("Blowfish takes keys of 1 to 72 bytes");
    state_->context = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* context = state_->context;
    // The key length must be set between choosing the cipher and handing over the key.
    if (!context || EVP_EncryptInit_ex2(context, cipher, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(context, static_cast<int>(key.size())) != 1 ||
        EVP_EncryptInit_ex2(context, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                            kInitialVector, nullptr) != 1)
        throw CipherError("The cipher library refused the key");
}

BlowfishOfb::~BlowfishOfb() = default;

void BlowfishOfb::apply(const char* in, char* out, qsizetype length) {
    while (length > 0) {
        const int piece = static_cast<int>(std::min<qsizetype>(length, INT_MAX / 2));
        int written = 0;
        if (EVP_EncryptUpdate(state_->context, reinterpret_cast<unsigned char*>(out), &written,
                              reinterpret_cast<const unsigned char*>(in), piece) != 1 ||
            written != piece)
            throw CipherError("The cipher library failed");
        in += piece;
        out += piece;
        length -= piece;
    }
}

}  // namespace core
