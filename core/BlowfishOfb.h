#pragma once

#include <QByteArrayView>
#include <memory>
#include <stdexcept>

namespace core {

// The cipher library refused a key or an operation.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Blowfish in 64-bit output feedback from the program's fixed initial vector. Successive
// apply() calls continue one keystream, so a file can be enciphered chunk by chunk; the same
// call deciphers. Throws CipherError when the library fails.
class BlowfishOfb {
public:
    explicit BlowfishOfb(QByteArrayView key);
    ~BlowfishOfb();
    BlowfishOfb(const BlowfishOfb&) = delete;
    BlowfishOfb& operator=(const BlowfishOfb&) = delete;

    void apply(const char* in, char* out, qsizetype length);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace core
