/*
 * Checks core::BlowfishOfb against known answers, and checks that its keystream carries on across
 * calls. It then tests the mCodebaseStd wrappers, which encrypt into one line of Base64 and
 * decrypt back. They must produce deterministic output of the expected length and round-trip any
 * text or secret. A wrong secret must pass silently, and whitespace in the cipher text must be
 * tolerated. When the cipher refuses a key, the wrapper returns the input unchanged and shows a
 * warning, with a Caution dock badge that is then cleared.
 */
#include <QTest>

#include "core/Base64.h"
#include "core/BlowfishOfb.h"
#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/TestRegistry.h"

// Blowfish in output feedback as one line of Base64, and its failure reports.
class TextCipher : public QObject {
    Q_OBJECT
private slots:
    void init() { mCodeBaseGlv::sReset(); }

    void knownAnswers_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("clear");
        QTest::addColumn<QByteArray>("cipher");
        // The clear text is 29 bytes, its trailing zero byte included, and the expected cipher is
        // 29 bytes too: this mode adds no padding.
        QTest::newRow("16-byte key") << QByteArray::fromHex("0123456789ABCDEFF0E1D2C3B4A59687")
                                     << QByteArray("7654321 Now is the time for \0", 29)
                                     << QByteArray::fromHex(
                                            "E73214A2822139CA62B343CC5B65587310DD908D0C241B2263C2"
                                            "CF80DA");
        // This raw answer is the same one helloWorldCipherText expects from the wrapper, so the
        // wrapper is this apply step followed by Base64.
        QTest::newRow("4-byte key") << QByteArray("abcd") << QByteArray("hello world")
                                    << QByteArray::fromBase64("bUquwdpL+KPBiFw=");
    }
    void knownAnswers() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, clear);
        QFETCH(QByteArray, cipher);
        core::BlowfishOfb blowfish(key);
        // The output starts uninitialised, so any byte that apply leaves unwritten shows up as a
        // mismatch.
        QByteArray out(clear.size(), Qt::Uninitialized);
        blowfish.apply(clear.constData(), out.data(), clear.size());
        // Comparing in hex makes a failure print readable bytes.
        QCOMPARE(out.toHex(), cipher.toHex());
    }

    void helloWorldCipherText() {
        testsupport::FakeServices fakes;
        QCOMPARE(mCodebaseStd::fEncryptZoneText("hello world", "abcd"),
                 QByteArray("bUquwdpL+KPBiFw="));
        QCOMPARE(mCodebaseStd::fDecryptZoneText("bUquwdpL+KPBiFw=", "abcd"),
                 QByteArray("hello world"));
    }

    // The keystream continues across calls, so any chunking gives the same bytes.
    void chunkingGivesTheSameBytes_data() {
        QTest::addColumn<int>("piece");
        for (int piece : {1, 3, 7, 8, 9, 4096, 65537})
            QTest::newRow(qPrintable(QString::number(piece))) << piece;
    }
    void chunkingGivesTheSameBytes() {
        QFETCH(int, piece);
        QByteArray clear(200000, Qt::Uninitialized);
        // The bytes vary along the buffer, so a keystream that restarted or slipped at a chunk
        // border would give different output.
        for (int i = 0; i < clear.size(); ++i) clear[i] = static_cast<char>(i * 131 + i / 7);
        QByteArray whole(clear.size(), Qt::Uninitialized);
        core::BlowfishOfb("a secret key").apply(clear.constData(), whole.data(), clear.size());
        QByteArray chunked(clear.size(), Qt::Uninitialized);
        core::BlowfishOfb cipher("a secret key");
        // Piece sizes 1, 3, 7 and 9 cross the 8-byte block borders. For 65537, three whole pieces
        // cover 196611 bytes, and qMin cuts the last one to 3389.
        for (qsizetype at = 0; at < clear.size(); at += piece)
            cipher.apply(clear.constData() + at, chunked.data() + at,
                         qMin<qsizetype>(piece, clear.size() - at));
        QCOMPARE(chunked, whole);
    }

    void roundTrips_data() {
        QTest::addColumn<QByteArray>("clear");
        QTest::addColumn<QString>("secret");
        QByteArray large(40000, Qt::Uninitialized);
        for (int i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251);
        // Empty clear text gives empty cipher text, since (0 + 2) / 3 * 4 is 0.
        QTest::newRow("empty") << QByteArray() << "abcd";
        QTest::newRow("one byte") << QByteArray("x") << "abcd";
        QTest::newRow("many kilobytes") << large << "abcdefghijklmnop";
        // Clear texts spelling fail, in any case, must round-trip like any other text and raise no
        // warning.
        QTest::newRow("fail") << QByteArray("fail") << "abcd";
        QTest::newRow("Fail") << QByteArray("Fail") << "abcd";
        QTest::newRow("FAIL") << QByteArray("FAIL") << "abcdefghijklmnop";
        QTest::newRow("non-ASCII text") << QString("Grüße, 日本語 ✓").toUtf8() << "abcd";
        QTest::newRow("non-ASCII secret") << QByteArray("meeting at noon") << "Schlüssel€日本";
        QTest::newRow("16 four-byte characters") << QByteArray("text") << QString("😀").repeated(16);
    }
    void roundTrips() {
        QFETCH(QByteArray, clear);
        QFETCH(QString, secret);
        testsupport::FakeServices fakes;
        const QByteArray cipher = mCodebaseStd::fEncryptZoneText(clear, secret);
        // This is padded Base64 length. For example, 11 bytes give 13 / 3 * 4 = 16 characters, and
        // 40000 bytes give 53336.
        QCOMPARE(cipher.size(), (clear.size() + 2) / 3 * 4);
        QVERIFY(!cipher.contains('\n'));
        // Encrypting twice gives the same text, so each call starts the keystream afresh from the
        // secret.
        QCOMPARE(mCodebaseStd::fEncryptZoneText(clear, secret), cipher);
        QCOMPARE(mCodebaseStd::fDecryptZoneText(cipher, secret), clear);
        QVERIFY(fakes.messages->shown.isEmpty());
    }

    // A wrong secret is not detected: same length, other bytes, no message.
    void wrongSecretGivesOtherBytes() {
        testsupport::FakeServices fakes;
        const QByteArray clear("the meeting is at noon");
        const QByteArray cipher = mCodebaseStd::fEncryptZoneText(clear, "abcdefgh");
        // The secret differs only in its last character.
        const QByteArray wrong = mCodebaseStd::fDecryptZoneText(cipher, "abcdefgX");
        // Nothing checks the key, so the output keeps the clear text's length and no warning
        // appears.
        QCOMPARE(wrong.size(), clear.size());
        QVERIFY(wrong != clear);
        QVERIFY(fakes.messages->shown.isEmpty());
    }

    // Wrapped or dirtied cipher text still decrypts.
    void wrappedCipherTextDecrypts() {
        testsupport::FakeServices fakes;
        const QByteArray clear(300, 'q');
        QByteArray cipher = mCodebaseStd::fEncryptZoneText(clear, "abcd");
        // This inserts CR LF after every 76 characters of the 400-character text; the step is 78
        // because each insertion adds two characters.
        for (qsizetype at = 76; at < cipher.size(); at += 78) cipher.insert(at, "\r\n");
        // The spaces and trailing newline around the text must be ignored as well.
        QCOMPARE(mCodebaseStd::fDecryptZoneText(" " + cipher + " \n", "abcd"), clear);
    }

    // Only a failure of the cipher is reported: the input comes back unchanged after the
    // warning. An empty key is one the cipher refuses.
    void cipherFailureWarnsAndReturnsInput_data() {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("warning");
        QTest::newRow("encrypt, empty key") << true << ""
                                            << "Encryption Failed ...";
        QTest::newRow("decrypt, empty key") << false << ""
                                            << "Decryption Failed ...";
        // A 73-character key is refused, just as the empty key is.
        QTest::newRow("encrypt, key over 72 bytes")
            << true << QString(73, 'k') << "Encryption Failed ...";
    }
    void cipherFailureWarnsAndReturnsInput() {
        QFETCH(bool, encrypt);
        QFETCH(QString, secret);
        QFETCH(QString, warning);
        testsupport::FakeServices fakes;
        // The platform code is set as start-up sets it under the fakes, before the warning path
        // runs.
        mCodeBaseGlv::SETpPlatform("M");
        const QByteArray input("bUquwdpL+KPBiFw=");
        const QByteArray result = encrypt ? mCodebaseStd::fEncryptZoneText(input, secret)
                                          : mCodebaseStd::fDecryptZoneText(input, secret);
        // On failure, the caller gets its own input back, not a partial result.
        QCOMPARE(result, input);
        QCOMPARE(fakes.messages->explanations(), QStringList{warning});
        QCOMPARE(fakes.messages->shown.first().message, QString("WARNING:"));
        // The badge shows Caution while the warning is up and is cleared to None afterwards.
        QCOMPARE(fakes.desktop->badges,
                 (QList{platform::DockBadge::Caution, platform::DockBadge::None}));
    }
};

ZANDREL_TEST(TextCipher);
#include "tst_TextCipher.moc"
