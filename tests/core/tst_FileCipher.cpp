/*
 * Checks core::filecipher, which streams a file through the cipher into Base64 text followed by a
 * 100-character trailer holding the original name padded with '*'. Tests encrypt and decrypt in a
 * temporary folder and compare the results with mCodebaseStd's whole-file cipher, a stored
 * fixture, rewrapped text and a wrong secret. Others check the trailer's name limits, corrupt
 * inputs, the names given to encrypted and decrypted files, the refusal of anything but regular
 * files, atomic writes and the idle callback. Most files live in dir_, so the rows of one test
 * overwrite the same names in turn.
 */
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "core/CodebaseStd.h"
#include "core/FileCipher.h"
#include "platform/Errors.h"
#include "tests/testsupport/FakeServices.h"
#include "tests/testsupport/FileBytes.h"
#include "tests/testsupport/TestRegistry.h"

using testsupport::readFile;
using testsupport::writeFile;

using namespace core::filecipher;

namespace {

// A fixed seed gives the same bytes on every run.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (auto& byte : bytes) byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Reads only the trailer of a file; readTrailer may throw CorruptFileError, which
// badFilesAreCorrupt expects.
Trailer trailerOf(const QString& path) {
    QFile file(path);
    openForReading(file);
    return readTrailer(file);
}

}  // namespace

// The streaming engine of the encrypted file.
class FileCipher : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Kept for the life of the test object, so every test runs with the fake services in place.
    testsupport::FakeServices fakes_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // Chunk edges included: the stream must give exactly what the whole-file cipher gives.
    void streamsMatchTheWholeFileCipher_data() {
        QTest::addColumn<int>("size");
        // The chunk is a multiple of three, so chunk edges fall on whole Base64 groups. The sizes
        // around it, and four chunks plus 2, leave each remainder at an edge.
        const int chunk = 3 * 256 * 1024;
        for (int size : {0, 1, 2, 3, 4, 1000, chunk - 1, chunk, chunk + 1, 4 * chunk + 2})
            QTest::addRow("%d bytes", size) << size;
    }
    void streamsMatchTheWholeFileCipher() {
        QFETCH(int, size);
        const QByteArray clear = randomBytes(size, size + 7);
        writeFile(path("in.bin"), clear);
        encryptFile(path("in.bin"), path("out.zn4Enc"), "secret", "notes.txt");

        const QByteArray encrypted = readFile(path("out.zn4Enc"));
        // Base64 takes 4 characters per started group of three bytes, plus the 100-character
        // trailer: 1000 bytes give 4 × 334 + 100 = 1436.
        QCOMPARE(encrypted.size(), 4 * ((size + 2) / 3) + 100);
        // The trailer is the name followed by '*' up to 100 characters: 9 for 'notes.txt' and 91
        // stars.
        const QByteArray expected =
            mCodebaseStd::fEncryptZoneText(clear, "secret") + "notes.txt" + QByteArray(91, '*');
        QVERIFY(encrypted == expected);

        const Trailer trailer = decryptFile(path("out.zn4Enc"), path("back.bin"), "secret");
        QCOMPARE(trailer.name, QStringLiteral("notes.txt"));
        QVERIFY(readFile(path("back.bin")) == clear);
    }

    void fixtureDecrypts() {
        // ZANDREL_FIXTURES names the folder holding meeting.zn4Enc and the clear meeting.txt it
        // must decrypt to.
        const QString fixtures = qEnvironmentVariable("ZANDREL_FIXTURES");
        const Trailer trailer =
            decryptFile(fixtures + "/meeting.zn4Enc", path("meeting.out"), "abcd");
        QCOMPARE(trailer.name, QStringLiteral("meeting.txt"));
        QCOMPARE(readFile(path("meeting.out")), readFile(fixtures + "/meeting.txt"));
    }

    void wrappedBase64StillDecrypts() {
        const QByteArray clear = randomBytes(5000, 3);
        writeFile(path("w.bin"), clear);
        encryptFile(path("w.bin"), path("w.zn4Enc"), "abcd", "w.bin");
        QByteArray text = readFile(path("w.zn4Enc"));
        // The last 100 bytes are the trailer. Only the Base64 before it is wrapped, at 76
        // characters with CRLF, and the trailer is put back unchanged.
        const QByteArray trailer = text.right(100);
        text.chop(100);
        QByteArray wrapped;
        for (qsizetype at = 0; at < text.size(); at += 76) wrapped += text.mid(at, 76) + "\r\n";
        writeFile(path("w2.zn4Enc"), wrapped + trailer);
        decryptFile(path("w2.zn4Enc"), path("w.back"), "abcd");
        QVERIFY(readFile(path("w.back")) == clear);
    }

    void wrongSecretGivesGarbageOfTheSameLength() {
        const QByteArray clear = QByteArray("attack at dawn, attack at dawn").repeated(10);
        writeFile(path("g.txt"), clear);
        encryptFile(path("g.txt"), path("g.zn4Enc"), "abcd", "g.txt");
        // A secret one letter off does not make decryption fail: the Base64 still decodes to the
        // same length, so the output has the clear text's size but other bytes.
        decryptFile(path("g.zn4Enc"), path("g.back"), "abce");
        const QByteArray back = readFile(path("g.back"));
        QCOMPARE(back.size(), clear.size());
        QVERIFY(back != clear);
    }

    // Names are counted in code points and always leave at least one "*".
    void trailerKeepsTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("restored");
        QTest::newRow("plain") << "notes.txt"
                               << "notes.txt";
        // The name keeps at most 99 code points, so at least one '*' remains: 95 + 4 = 99 fits
        // whole, while 96 + 4 = 100 loses its last character.
        QTest::newRow("99") << QString(95, 'a') + ".txt" << QString(95, 'a') + ".txt";
        QTest::newRow("100 cut to 99") << QString(96, 'b') + ".txt" << QString(96, 'b') + ".tx";
        QTest::newRow("150 cut to 99") << QString(150, 'c') << QString(99, 'c');
        QTest::newRow("accents") << QStringLiteral("résumé été.txt")
                                 << QStringLiteral("résumé été.txt");
        QTest::newRow("beyond the BMP") << QString::fromUtf8("\xF0\x9F\x94\x92 lock.txt")
                                        << QString::fromUtf8("\xF0\x9F\x94\x92 lock.txt");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x94\x92");
        // A code point beyond the BMP counts once, though it is two UTF-16 units and four UTF-8
        // bytes, so 120 of them are cut to 99.
        QTest::newRow("120 four-byte code points") << emoji.repeated(120) << emoji.repeated(99);
        // Reading back ends the name at its first '*', so a name holding one is cut there, and one
        // starting with '*' comes back empty.
        QTest::newRow("star inside") << "x*y.dat"
                                     << "x";
        QTest::newRow("star first") << "*x.dat"
                                    << "";
    }
    void trailerKeepsTheName() {
        QFETCH(QString, name);
        QFETCH(QString, restored);
        const QByteArray trailer = trailerFor(name);
        // The trailer is 100 code points whatever the name's bytes, so the check counts UCS-4
        // units, not bytes.
        QCOMPARE(QString::fromUtf8(trailer).toUcs4().size(), 100);
        QVERIFY(trailer.endsWith('*'));
        // Four Base64 characters go before the trailer, and the payload found must be those four.
        writeFile(path("t.zn4Enc"), "QUJD" + trailer);
        const Trailer found = trailerOf(path("t.zn4Enc"));
        QCOMPARE(found.name, restored);
        QCOMPARE(found.payload, 4);
    }

    void badFilesAreCorrupt_data() {
        QTest::addColumn<QByteArray>("content");
        // Each row is corrupt: shorter than a trailer, a trailer without '*', or a '*' only before
        // the last 100 characters.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("99 characters") << QByteArray(99, '*');
        QTest::newRow("no star") << QByteArray("QUJD") + QByteArray(100, 'a');
        QTest::newRow("star only before the trailer") << QByteArray("*") + QByteArray(100, 'a');
    }
    void badFilesAreCorrupt() {
        QFETCH(QByteArray, content);
        writeFile(path("bad.zn4Enc"), content);
        QVERIFY_THROWS_EXCEPTION(CorruptFileError, trailerOf(path("bad.zn4Enc")));
        QVERIFY_THROWS_EXCEPTION(CorruptFileError,
                                 decryptFile(path("bad.zn4Enc"), path("bad.out"), "abcd"));
        // A bad trailer stops decryption before any output file is created.
        QVERIFY(!QFile::exists(path("bad.out")));
    }

    void fileOfOnlyTheTrailerDecryptsToAnEmptyFile() {
        // A file that is only a trailer has an empty payload, and decrypting it makes an empty
        // output file, not no file.
        writeFile(path("only.zn4Enc"), trailerFor("empty.txt"));
        QCOMPARE(decryptFile(path("only.zn4Enc"), path("only.out"), "abcd").name,
                 QStringLiteral("empty.txt"));
        QVERIFY(QFile::exists(path("only.out")));
        QCOMPARE(QFileInfo(path("only.out")).size(), 0);
    }

    void encryptedNames_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("one dot") << "report.doc"
                                 << "report.zn4Enc";
        // Everything from the first dot is replaced, so 'archive.tar.gz' keeps only 'archive', and
        // '.profile' keeps nothing before the new extension.
        QTest::newRow("two dots") << "archive.tar.gz"
                                  << "archive.zn4Enc";
        QTest::newRow("no dot") << "README"
                                << "README.zn4Enc";
        QTest::newRow("leading dot") << ".profile"
                                     << ".zn4Enc";
    }
    void encryptedNames() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(encryptedNameFor(input), output);
    }

    void storedNamesStayInTheFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "a.txt"
                               << "a.txt";
        // Names that would be empty or would name the folder or its parent become 'decrypted', and
        // a path keeps only its last part.
        QTest::newRow("empty") << ""
                               << "decrypted";
        QTest::newRow("dot") << "."
                             << "decrypted";
        QTest::newRow("dot dot") << ".."
                                 << "decrypted";
        QTest::newRow("parent path") << "../../etc/passwd"
                                     << "passwd";
        QTest::newRow("absolute") << "/tmp/x.txt"
                                  << "x.txt";
        QTest::newRow("ends in slash") << "dir/"
                                       << "decrypted";
        QTest::newRow("ends in dot dot") << "a/.."
                                         << "decrypted";
        // NUL becomes '_' like the other control characters.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + "b"
                             << "a_b";
        // Control characters (C0, DEL, C1) and the bidirectional controls, which would let a
        // name show as another ("report<RLO>fdp.exe" as a PDF), at each range's bounds.
        const struct {
            char16_t code;
            bool replaced;
        } characters[] = {{0x001F, true},  {0x0020, false}, {0x007E, false}, {0x007F, true},
                          {0x009F, true},  {0x00A0, false}, {0x061B, false}, {0x061C, true},
                          {0x061D, false}, {0x200D, false}, {0x200E, true},  {0x200F, true},
                          {0x2010, false}, {0x2029, false}, {0x202A, true},  {0x202E, true},
                          {0x202F, false}, {0x2065, false}, {0x2066, true},  {0x2069, true},
                          {0x206A, false}};
        // Each entry pairs a code point with whether it must become '_'; neighbouring entries on
        // either side of a range check where that range ends.
        for (const auto& character : characters) {
            const QChar c(character.code);
            QTest::addRow("U+%04X", unsigned(character.code))
                << QStringLiteral("a") + c + "b"
                << QStringLiteral("a") + (character.replaced ? QChar(u'_') : c) + "b";
        }
        QTest::newRow("right-to-left override")
            << QStringLiteral("report\u202Efdp.exe") << "report_fdp.exe";
        // The next start's sweep would take a file of a pending file's name away.
        QTest::newRow("pending file's name") << ".Zandrel-pending-0123456789abcdef"
                                             << "_Zandrel-pending-0123456789abcdef";
        QTest::newRow("pending name recording a mode") << ".Zandrel-pending-0123456789abcdef-0644"
                                                       << "_Zandrel-pending-0123456789abcdef-0644";
        // One hex digit short of a pending name, so its leading dot stays.
        QTest::newRow("one letter short of a pending name") << ".Zandrel-pending-0123456789abcde"
                                                            << ".Zandrel-pending-0123456789abcde";
    }
    void storedNamesStayInTheFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(plainFileName(stored), plain);
    }

    // Only regular files are read: opening a pipe would wait for a writer for ever.
    void notAFileIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
    }
    void notAFileIsRefused() {
        QFETCH(QString, kind);
        QString input = dir_.path();
        if (kind == "pipe") {
            input = path("pipe");
            // mkfifo makes a named pipe in dir_, and a zero result means it was made.
            QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
        }
        QVERIFY_THROWS_EXCEPTION(platform::IOError,
                                 encryptFile(input, path("in.zn4Enc"), "abcd", "x"));
        QVERIFY_THROWS_EXCEPTION(platform::IOError, decryptFile(input, path("out.bin"), "abcd"));
        // A refused input leaves no output behind in either direction.
        QVERIFY(!QFile::exists(path("in.zn4Enc")));
        QVERIFY(!QFile::exists(path("out.bin")));
        // Removing the pipe leaves dir_ without it for later rows and tests; for the folder row
        // there is nothing to remove.
        QFile::remove(path("pipe"));
    }

    // A writer that gives up part-way (a read failure, say) leaves the file that was there as
    // it was, and no half file.
    void abandonedWriteKeepsTheOldFile() {
        QTemporaryDir folder;
        const QString keep = folder.filePath("keep.txt");
        writeFile(keep, "old content");
        // The writer throws after writing part of its output, and writeAtomically lets the
        // exception through to the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeAtomically(keep, [](QIODevice& output) {
                                     output.write("half");
                                     throw std::runtime_error("read failed");
                                 }));
        QCOMPARE(readFile(keep), QByteArray("old content"));
        // Listing hidden entries too shows that no temporary file is left beside keep.txt.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"keep.txt"});
    }

    void unwritableFolderIsAnIOError() {
        writeFile(path("u.txt"), "data");
        // A target in a folder that does not exist gives platform::IOError.
        QVERIFY_THROWS_EXCEPTION(platform::IOError,
                                 encryptFile(path("u.txt"), path("missing/u.zn4Enc"), "abcd", "u"));
    }

    // The caller's thread gets its turns while a file runs.
    void idleRunsWhileAFileRuns() {
        // 8 MiB is many times the chunk size, so the run has room for more than one turn.
        const QByteArray clear = randomBytes(8 << 20, 1);
        writeFile(path("big.bin"), clear);
        int turns = 0;
        encryptFile(path("big.bin"), path("big.zn4Enc"), "abcd", "big.bin", [&turns] { ++turns; });
        QVERIFY(turns > 0);
        // turns keeps counting across both calls; after decryption the check is that the big file
        // comes back whole.
        decryptFile(path("big.zn4Enc"), path("big.back"), "abcd", [&turns] { ++turns; });
        QVERIFY(readFile(path("big.back")) == clear);
    }
};

ZANDREL_TEST(FileCipher);
#include "tst_FileCipher.moc"
