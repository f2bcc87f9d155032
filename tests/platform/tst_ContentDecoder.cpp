#include <QRandomGenerator>
#include <QTest>

#include "platform/ContentDecoder.h"
#include "tests/testsupport/Packed.h"
#include "tests/testsupport/RandomCuts.h"
#include "tests/testsupport/TestRegistry.h"

namespace {

// What the decoder made of the packed bytes pushed in as they came.
struct Unpacked {
    QByteArray bytes;
    bool failed = false;
    bool atEnd = false;
};

// The packed bytes whole or in random pieces, after the first `first` bytes alone (none when 0).
Unpacked unpack(platform::ContentDecoder& decoder, const QByteArray& packed, bool whole,
                qsizetype first) {
    Unpacked out;
    QList<QByteArray> pieces = testsupport::cutAtRandom(packed.sliced(first), whole, 50);
    if (first > 0) pieces.prepend(packed.first(first));
    for (const QByteArray& piece : pieces) {
        decoder.push(piece);
        // Small pulls, so that a piece takes several.
        while (!decoder.needsInput()) out.bytes += decoder.pull(whole ? 64 * 1024 : 333);
        if (decoder.failed()) break;
    }
    out.failed = decoder.failed();
    out.atEnd = decoder.atEnd();
    return out;
}

QByteArray sample() {
    QByteArray bytes(20000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // Text-like, so that it packs into a stream of many blocks.
    for (char& byte : bytes) byte = char('a' + generator.bounded(8));
    return bytes;
}

}  // namespace

// The unpacker gives back exactly what the server packed, in any pieces, and tells a whole
// packed stream from one cut short, a corrupt one, and a coding it does not know.
class ContentDecoder : public QObject {
    Q_OBJECT

private slots:
    void unpacks_data() {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<bool>("decoded");  // false: no decoder, the body is taken as it is
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QByteArray>("unpacked");
        QTest::addColumn<int>("first");  // bytes pushed alone before the rest, 0: none

        const QByteArray body = sample();
        const QByteArray gzipped = gzip(body);
        QTest::newRow("no coding") << QByteArray() << body << false << false << false << body << 0;
        QTest::newRow("identity") << QByteArray("identity") << body << false << false << false
                                  << body << 0;
        QTest::newRow("gzip") << QByteArray("gzip") << gzipped << true << false << true << body
                              << 0;
        QTest::newRow("x-gzip, in capitals")
            << QByteArray(" X-GZIP ") << gzipped << true << false << true << body << 0;
        QTest::newRow("gzip, two members") << QByteArray("gzip") << gzipped + gzip("tail") << true
                                           << false << true << body + "tail" << 0;
        QTest::newRow("gzip, cut short") << QByteArray("gzip") << gzipped.chopped(1) << true
                                         << false << false << QByteArray() << 0;
        QTest::newRow("gzip, cut inside its data")
            << QByteArray("gzip") << gzipped.first(gzipped.size() / 2) << true << false << false
            << QByteArray() << 0;
        QTest::newRow("gzip, corrupt") << QByteArray("gzip") << QByteArray("\x1f\x8b\x09garbage")
                                       << true << true << false << QByteArray() << 0;
        QTest::newRow("gzip, bytes after its end") << QByteArray("gzip") << gzipped + "garbage"
                                                   << true << true << false << QByteArray() << 0;
        QTest::newRow("deflate, zlib's wrapper") << QByteArray("deflate") << deflateBody(body, true)
                                                 << true << false << true << body << 0;
        QTest::newRow("deflate, bare") << QByteArray("deflate") << deflateBody(body, false) << true
                                       << false << true << body << 0;
        QTest::newRow("deflate, bare, cut short")
            << QByteArray("deflate") << deflateBody(body, false).chopped(2) << true << false
            << false << QByteArray() << 0;
        // The wrapper is told from two bytes, however the first ones come.
        QTest::newRow("deflate, zlib's wrapper, its first byte alone")
            << QByteArray("deflate") << deflateBody(body, true) << true << false << true << body
            << 1;
        QTest::newRow("deflate, bare, its first byte alone")
            << QByteArray("deflate") << deflateBody(body, false) << true << false << true << body
            << 1;
        // Few packed bytes that unpack to much: zlib holds unpacked bytes (a long repeat being
        // copied) after the last packed byte is in, and every one of them must come out.
        for (const qsizetype more : {1, 3, 5, 8, 13, 21, 34}) {
            const qsizetype size = 524288 + more;
            const QByteArray run(size, 'a');
            QTest::addRow("deflate, bare, %lld bytes of one letter", qlonglong(size))
                << QByteArray("deflate") << deflateBody(run, false) << true << false << true << run
                << 0;
        }
        QTest::newRow("deflate, one byte") << QByteArray("deflate") << QByteArray("x") << true
                                           << false << false << QByteArray() << 0;
        QTest::newRow("identity, then gzip")
            << QByteArray("identity, gzip") << gzipped << true << false << true << body << 0;
        // Packed twice over: not unpacked at all, rather than saved half packed.
        QTest::newRow("gzip twice") << QByteArray("gzip, gzip") << gzip(gzipped) << true << true
                                    << false << QByteArray() << 0;
        QTest::newRow("gzip, then deflate")
            << QByteArray("gzip,deflate") << deflateBody(gzipped, true) << true << true << false
            << QByteArray() << 0;
        QTest::newRow("an unknown coding")
            << QByteArray("br") << gzipped << true << true << false << QByteArray() << 0;
    }
    void unpacks() {
        QFETCH(QByteArray, coding);
        QFETCH(QByteArray, packed);
        QFETCH(bool, decoded);
        QFETCH(bool, failed);
        QFETCH(bool, atEnd);
        QFETCH(QByteArray, unpacked);
        QFETCH(int, first);
        for (const bool whole : {true, false}) {
            const std::unique_ptr<platform::ContentDecoder> decoder =
                platform::ContentDecoder::forCoding(coding);
            QCOMPARE(bool(decoder), decoded);
            if (!decoder) continue;
            const Unpacked out = unpack(*decoder, packed, whole, first);
            QCOMPARE(out.failed, failed);
            QCOMPARE(out.atEnd, atEnd);
            // A body cut short gives what it holds so far: the start of the whole.
            if (!atEnd && !failed)
                QVERIFY(body().startsWith(out.bytes));
            else if (!failed)
                QVERIFY(out.bytes == unpacked);
        }
    }

    // Pieces in and pulls out of every small size give the same body: a piece that unpacks to
    // exactly what a pull takes leaves zlib holding nothing, which is no corrupt stream.
    void anySizesInAndOut_data() {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QByteArray>("unpacked");
        const std::pair<const char*, QByteArray> bodies[] = {
            {"one byte", QByteArray("x")},
            {"text", sample().first(3000)},
            {"a run of one letter", QByteArray(3000, 'a')}};
        for (const auto& [name, body] : bodies) {
            QTest::addRow("gzip, %s", name) << QByteArray("gzip") << gzip(body) << body;
            QTest::addRow("deflate, zlib's wrapper, %s", name)
                << QByteArray("deflate") << deflateBody(body, true) << body;
            QTest::addRow("deflate, bare, %s", name)
                << QByteArray("deflate") << deflateBody(body, false) << body;
        }
    }
    void anySizesInAndOut() {
        QFETCH(QByteArray, coding);
        QFETCH(QByteArray, packed);
        QFETCH(QByteArray, unpacked);
        for (const qsizetype in : {1, 2, 3, 7})
            for (const qsizetype out : {1, 2, 5, 333}) {
                const auto decoder = platform::ContentDecoder::forCoding(coding);
                QByteArray bytes;
                for (qsizetype at = 0; at < packed.size() && !decoder->failed(); at += in) {
                    decoder->push(packed.mid(at, in));
                    while (!decoder->needsInput()) bytes += decoder->pull(out);
                }
                const QByteArray sizes =
                    QByteArray::number(in) + " in, " + QByteArray::number(out) + " out";
                QVERIFY2(!decoder->failed() && decoder->atEnd(), sizes);
                QVERIFY2(bytes == unpacked, sizes);
            }
    }

private:
    static QByteArray body() { return sample(); }
};

ZANDREL_TEST(ContentDecoder);
#include "tst_ContentDecoder.moc"
