#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1 and its key, made for these tests alone, so that the
// loopback server can speak HTTPS to the program as the maker's server does.
QSslCertificate loopbackCertificate();
QSslKey loopbackKey();

// Makes every later connection of this process trust the loopback certificate.
void trustLoopbackCertificate();
