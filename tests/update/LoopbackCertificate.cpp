#include "tests/update/LoopbackCertificate.h"

#include <QSslConfiguration>

QSslCertificate loopbackCertificate() {
    return QSslCertificate(QByteArrayLiteral(R"(-----BEGIN CERTIFICATE-----
MIIBTzCB9qADAgECAhQf38NNE5zd0t2ybxsO06yiddSa6zAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjk5OTEyMzEw
MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABC5FS+jS6wFomUqMRCOnCkm4D5VupF47vfAdtvmzJTTIDeudYE+RTjOi
87VFUb68SQlTTcW7J+w1cjV3qJXJIV6jJDAiMA8GA1UdEwEB/wQFMAMBAf8wDwYD
VR0RBAgwBocEfwAAATAKBggqhkjOPQQDAgNIADBFAiEAphKdc6s+Hl20K88CJ84t
7C5wADkAwbe3UpaEoovm7ZkCIHzcO6SZXjZs2o+ZbNuNRpxVIpXov0VSGTLJ7b9v
C7IU
-----END CERTIFICATE-----)"));
}

QSslKey loopbackKey() {
    return QSslKey(QByteArrayLiteral(R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgbj64HFr6nI47y+PL
4yJp//R919pTaIQhypzHDBZBU9KhRANCAAQuRUvo0usBaJlKjEQjpwpJuA+VbqRe
O73wHbb5syU0yA3rnWBPkU4zovO1RVG+vEkJU03FuyfsNXI1d6iVySFe
-----END PRIVATE KEY-----)"),
                   QSsl::Ec);
}

void trustLoopbackCertificate() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (configuration.caCertificates().contains(loopbackCertificate())) return;
    configuration.addCaCertificate(loopbackCertificate());
    QSslConfiguration::setDefaultConfiguration(configuration);
}
