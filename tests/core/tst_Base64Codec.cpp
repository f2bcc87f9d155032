/*
 * Checks core::base64 against Qt's own toBase64. encode must give the same single line, and decode
 * must read it back. decode must also skip anything outside the alphabet and still read short or
 * unpadded ends. The streaming Decoder, fed in any piece size, must give what one decode gives.
 * Each test is data-driven, with its rows added in the _data slot of the same name.
 */
#include <QRandomGenerator>
#include <QTest>

#include "core/Base64.h"
#include "tests/testsupport/TestRegistry.h"

// The one Base64 codec: one line out, anything readable in, in one piece or many.
class Base64Codec : public QObject {
    Q_OBJECT
private slots:
    void encodeMatchesTheStandard_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("1") << QByteArray("f");
        QTest::newRow("2") << QByteArray("fo");
        QTest::newRow("3") << QByteArray("foo");
        QTest::newRow("binary") << QByteArray("\0\xff\x80\x7f\x01", 5);
        // 100001 bytes leave two over after whole groups of three, so this text also ends in one
        // '='.
        QTest::newRow("large") << QByteArray(100001, '\xa5');
    }
    void encodeMatchesTheStandard() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(core::base64::encode(bytes), bytes.toBase64());
        QCOMPARE(core::base64::decode(bytes.toBase64()), bytes);
    }

    void decodeReadsWhatItCan_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("only junk") << QByteArray(" \r\n*!") << QByteArray();
        QTest::newRow("wrapped") << QByteArray("aGVsbG8g\r\nd29y\nbGQ=\n")
                                 << QByteArray("hello world");
        QTest::newRow("junk inside") << QByteArray("a G*V!s b~G8=") << QByteArray("hello");
        // Unpadded ends: seven characters give five bytes, six give four, and a single leftover
        // character holds fewer than eight bits and adds nothing.
        QTest::newRow("no padding, 3 left") << QByteArray("aGVsbG8") << QByteArray("hello");
        QTest::newRow("no padding, 2 left") << QByteArray("aGVsbA") << QByteArray("hell");
        QTest::newRow("lone last character") << QByteArray("aGVsb") << QByteArray("hel");
        QTest::newRow("padding only") << QByteArray("====") << QByteArray();
        // Padding does not stop the read: decoding goes on after it, so two padded texts joined
        // give both.
        QTest::newRow("joined after padding") << QByteArray("aGk=aGk=") << QByteArray("hihi");
        QTest::newRow("non-ASCII junk") << QString("aGk=é").toUtf8() << QByteArray("hi");
    }
    void decodeReadsWhatItCan() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(core::base64::decode(text), bytes);
    }

    // Streaming in odd pieces equals the one-shot decode, junk and padding included, also
    // for texts longer than the decoder's internal slices.
    void streamingEqualsOneShot_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("size");
        for (int piece : {1, 2, 3, 5, 7, 64, 1001})
            QTest::addRow("%d of 5000", piece) << piece << 5000;
        QTest::addRow("100003 of 700000") << 100003 << 700000;
    }
    void streamingEqualsOneShot() {
        QFETCH(int, piece);
        QFETCH(int, size);
        QByteArray bytes(size, Qt::Uninitialized);
        // A fixed seed gives each row the same bytes on every run.
        QRandomGenerator random(7);
        for (char& c : bytes) c = static_cast<char>(random.bounded(256));
        const QByteArray line = bytes.toBase64();
        QByteArray text;
        // Wrapping at 60 characters with CRLF puts junk between groups, and the odd piece sizes
        // make these line ends fall at shifting offsets inside the pieces.
        for (qsizetype at = 0; at < line.size(); at += 60) text += line.mid(at, 60) + "\r\n";
        text += "aGk=";  // a second, padded text right after the first
        const QByteArray whole = core::base64::decode(text);
        QCOMPARE(whole, bytes + "hi");
        core::base64::Decoder decoder;
        QByteArray streamed;
        for (qsizetype at = 0; at < text.size(); at += piece)
            streamed += decoder.feed(text.mid(at, piece));
        // finish() returns what the fed pieces left undecoded, so only feed plus finish can be
        // compared with the one-shot result.
        streamed += decoder.finish();
        QCOMPARE(streamed, whole);
    }
};

ZANDREL_TEST(Base64Codec);
#include "tst_Base64Codec.moc"
