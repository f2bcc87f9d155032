#pragma once

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <QByteArray>

// The cipher text as OpenSSL's own Blowfish in output feedback gives it, keyed with the
// secret's UTF-8 bytes from the fixed initial vector, in Qt's Base64: none of it the program's.
inline QByteArray referenceCipherText(const QByteArray& clear, const QByteArray& key) {
    static const bool loaded =
        OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default");
    if (!loaded) return "no Blowfish";
    const unsigned char iv[8] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    EVP_CIPHER* blowfish = EVP_CIPHER_fetch(nullptr, "BF-OFB", nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    QByteArray out(clear.size(), Qt::Uninitialized);
    int written = 0;
    const bool ok =
        blowfish && context &&
        EVP_EncryptInit_ex2(context, blowfish, nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_key_length(context, int(key.size())) == 1 &&
        EVP_EncryptInit_ex2(context, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                            iv, nullptr) == 1 &&
        EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(clear.data()),
                          int(clear.size())) == 1;
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(blowfish);
    return ok && written == clear.size() ? out.toBase64() : QByteArray("no reference");
}
