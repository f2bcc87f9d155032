#include "core/Base64.h"
#include "core/BlowfishOfb.h"
#include "core/CodebaseStd.h"

namespace mCodebaseStd {

namespace {

// One fresh cipher per call, so every call starts from the initial vector.
QByteArray applyCipher(const QByteArray& bytes, const QString& secret) {
    core::BlowfishOfb cipher(secret.toUtf8());
    QByteArray out(bytes.size(), Qt::Uninitialized);
    cipher.apply(bytes.constData(), out.data(), bytes.size());
    return out;
}

}  // namespace

// Only a failure of the cipher itself is reported; every clear text, "Fail" included,
// round-trips.
QByteArray fEncryptZoneText(const QByteArray& text, const QString& secret) {
    try {
        return core::base64::encode(applyCipher(text, secret));
    } catch (const core::CipherError&) {
        sDisplayWarningMessage(QStringLiteral("Encryption Failed ..."));
        return text;
    }
}

QByteArray fDecryptZoneText(const QByteArray& text, const QString& secret) {
    try {
        return applyCipher(core::base64::decode(text), secret);
    } catch (const core::CipherError&) {
        sDisplayWarningMessage(QStringLiteral("Decryption Failed ..."));
        return text;
    }
}

}  // namespace mCodebaseStd
