/*
 * Checks platform::HttpResponse against a table of raw replies: each row gives the reply's bytes,
 * how the connection ended, and the expected state, body, start of the problem text and
 * Content-Encoding value. readsReplies feeds each reply twice, once whole and once in random
 * pieces from testsupport::cutAtRandom, joining what each feed call returns into the body, then
 * reports the connection's end only when the row says it closed. The rows cover length framing,
 * chunked framing, bodies framed by the close, informational heads, bounds on lines and heads, and
 * how repeated or continued fields combine. The End enum and head() only build inputs.
 */
#include <QTest>

#include "platform/HttpResponse.h"
#include "tests/testsupport/RandomCuts.h"
#include "tests/testsupport/TestRegistry.h"

using State = platform::HttpResponse::State;

namespace {

// How the connection stands once the reply's bytes are in.
enum End {
    // With this value readsReplies never calls endOfInput, so the reader must decide from the
    // bytes alone.
    Open,         // still open
    // Maps to endOfInput(false).
    Closed,       // ended without proof: a bare close, as a dying server or anyone on the way
    // Maps to endOfInput(true).
    ClosedByTls,  // ended with TLS's closing message
};

// Joins the status line, the fields (each already ending in CRLF) and the blank line's CRLF;
// head("Content-Length: 11\r\n") gives "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n".
QByteArray head(const QByteArray& fields, const QByteArray& statusLine = "HTTP/1.1 200 OK") {
    return statusLine + "\r\n" + fields + "\r\n";
}

}  // namespace

// The reply reader takes bytes as they come, in any pieces, and says where the body ends, or
// why there is no whole reply.
class HttpResponse : public QObject {
    Q_OBJECT

private slots:
    // The End and State values are held as ints in their columns and compared as ints in
    // readsReplies.
    void readsReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem");    // the start of it
        QTest::addColumn<QByteArray>("coding");  // the Content-Encoding read, null: none

        const QByteArray hello = "hello world";
        // Exactly the head bound in bytes, so any line holding it together with a prefix is longer
        // than the bound.
        const QByteArray longLine(platform::HttpResponse::kMaxHeadBytes, 'x');
        // Sizes are hex: 5 and 6 give "hello" and " world", eleven bytes equal to hello; the
        // ";name=value" extension must be skipped, and "0\r\n\r\n" is the last chunk with an empty
        // field section.
        const QByteArray chunks = "5\r\nhello\r\n6;name=value\r\n world\r\n0\r\n\r\n";
        // One mebibyte with no length, for a close-delimited body cut well short.
        const QByteArray unsized(1048576, 'u');

        // The length ends the body.
        QTest::newRow("length") << head("Content-Length: 11\r\n") + hello << int(Open)
                                << int(State::Complete) << hello << "" << QByteArray();
        // Declares 5 of the 11 bytes sent: only "hello" comes out and the rest is ignored, still
        // Complete.
        QTest::newRow("length, more after")
            << head("Content-Length: 5\r\n") + hello << int(Open) << int(State::Complete)
            << QByteArray("hello") << "" << QByteArray();
        // 20 declared, 11 arrive: the 11 are still given out, along with the problem.
        QTest::newRow("length, cut short")
            << head("Content-Length: 20\r\n") + hello << int(Closed) << int(State::CutShort)
            << hello << "The connection closed before" << QByteArray();
        // Even TLS's closing message does not make a body shorter than its length whole.
        QTest::newRow("length, cut short by a TLS close")
            << head("Content-Length: 20\r\n") + hello << int(ClosedByTls) << int(State::CutShort)
            << hello << "The connection closed before" << QByteArray();
        // Bare LF line ends are read like CRLF.
        QTest::newRow("length, bare line feeds")
            << QByteArray("HTTP/1.1 200 OK\nContent-Length: 11\n\n") + hello << int(Open)
            << int(State::Complete) << hello << "" << QByteArray();
        // Repeated lengths that agree, on two lines or in one list, are taken as one.
        QTest::newRow("same length twice")
            << head("Content-Length: 11\r\nContent-Length: 11\r\n") + hello << int(Open)
            << int(State::Complete) << hello << "" << QByteArray();
        QTest::newRow("same length twice on one line")
            << head("Content-Length: 11, 11\r\n") + hello << int(Open) << int(State::Complete)
            << hello << "" << QByteArray();
        // Lengths that disagree give no body bytes at all, since expected body is empty.
        QTest::newRow("two different lengths")
            << head("Content-Length: 11\r\nContent-Length: 5\r\n") + hello << int(Open)
            << int(State::Malformed) << QByteArray() << "Two lengths" << QByteArray();
        QTest::newRow("two different lengths on one line")
            << head("Content-Length: 5, 11\r\n") + hello << int(Open) << int(State::Malformed)
            << QByteArray() << "Two lengths" << QByteArray();
        // Trailing non-digits make the value unreadable, not 11.
        QTest::newRow("a malformed length")
            << head("Content-Length: 11x\r\n") + hello << int(Open) << int(State::Malformed)
            << QByteArray() << "A malformed length" << QByteArray();
        // A close after the full length is fine even without TLS, since the length framed the
        // body.
        QTest::newRow("HTTP/1.0, length")
            << head("Content-Length: 11\r\n", "HTTP/1.0 200 OK") + hello << int(Closed)
            << int(State::Complete) << hello << "" << QByteArray();

        // Chunks end at the last chunk and the end of the fields after it.
        QTest::newRow("chunked") << head("Transfer-Encoding: chunked\r\n") + chunks << int(Open)
                                 << int(State::Complete) << hello << "" << QByteArray();
        // Chunked wins over the Content-Length of 3 and is matched without regard to case.
        QTest::newRow("chunked, in any case, over a length")
            << head("Content-Length: 3\r\nTransfer-Encoding: Chunked\r\n") + chunks << int(Open)
            << int(State::Complete) << hello << "" << QByteArray();
        // chopped(2) drops the empty field section's CRLF, so a trailer field and its blank line
        // follow the last chunk.
        QTest::newRow("chunked, fields after the last chunk")
            << head("Transfer-Encoding: chunked\r\n") + chunks.chopped(2) + "X-Sum: 1\r\n\r\n"
            << int(Open) << int(State::Complete) << hello << "" << QByteArray();
        // A TLS close cannot stand in for the missing last chunk.
        QTest::newRow("chunked, no last chunk")
            << head("Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n"
            << int(ClosedByTls) << int(State::CutShort) << QByteArray("hello")
            << "The connection closed before" << QByteArray();
        // Every chunk arrived, but the blank line ending the fields after the last chunk did not,
        // so the bare close still cuts it short.
        QTest::newRow("chunked, fields after the last chunk cut short")
            << head("Transfer-Encoding: chunked\r\n") + chunks.chopped(2) << int(Closed)
            << int(State::CutShort) << hello << "The connection closed before" << QByteArray();
        // Size 3 against five data bytes: "hel" comes out before the reader finds "lo" where a
        // line end belongs.
        QTest::newRow("chunked, a chunk longer than its size")
            << head("Transfer-Encoding: chunked\r\n") + "3\r\nhello\r\n0\r\n\r\n"
            << int(Open) << int(State::Malformed) << QByteArray("hel") << "A chunk longer"
            << QByteArray();
        // The line end after a chunk's data is all that may follow it.
        QTest::newRow("chunked, a chunk's data followed by more than a line end")
            << head("Transfer-Encoding: chunked\r\n") + "3\r\nhelx\n0\r\n\r\n"
            << int(Open) << int(State::Malformed) << QByteArray("hel") << "A chunk longer"
            << QByteArray();
        // A sign is not a hex digit, so no body comes out.
        QTest::newRow("chunked, a malformed size")
            << head("Transfer-Encoding: chunked\r\n") + "-5\r\nhello\r\n0\r\n\r\n"
            << int(Open) << int(State::Malformed) << QByteArray() << "A malformed chunk size"
            << QByteArray();
        // The size line never ends, so only the line bound stops the reader.
        QTest::newRow("chunked, a size line without end")
            << head("Transfer-Encoding: chunked\r\n") + "5;" + longLine << int(Open)
            << int(State::Malformed) << QByteArray() << "A line or head longer" << QByteArray();
        QTest::newRow("chunked, a field after the last chunk without end")
            << head("Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\nX-Sum: " + longLine
            << int(Open) << int(State::Malformed) << QByteArray("hello") << "A line or head longer"
            << QByteArray();
        // Each line is short, so only a bound on the whole field section after the last chunk
        // stops it: 4000 lines of 19 bytes make 76,000 bytes.
        QTest::newRow("chunked, fields after the last chunk without end")
            << head("Transfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n" +
                   QByteArray("X-Sum: 1234567890\r\n").repeated(4000)
            << int(Open) << int(State::Malformed) << QByteArray("hello") << "A line or head longer"
            << QByteArray();
        // Chunked framing is accepted under HTTP/1.0 too.
        QTest::newRow("HTTP/1.0, chunked")
            << head("Transfer-Encoding: chunked\r\n", "HTTP/1.0 200 OK") + chunks << int(Open)
            << int(State::Complete) << hello << "" << QByteArray();

        // A transfer coding other than chunked alone is never taken for chunks, however it is
        // written.
        for (const QByteArray& lines :
             {QByteArray("gzip"), QByteArray("chunked, gzip"), QByteArray("gzip, chunked"),
              QByteArray("chunked, chunked"), QByteArray("chunked / gzip"),
              QByteArray("chunked / chunked")}) {
            QByteArray fields = "Transfer-Encoding: " + lines + "\r\n";
            // " / " marks a second field line, so "chunked / gzip" becomes "Transfer-Encoding:
            // chunked\r\nTransfer-Encoding: gzip\r\n"; the row keeps the unsplit text as its name.
            fields.replace(" / ", "\r\nTransfer-Encoding: ");
            QTest::addRow("Transfer-Encoding: %s", lines.constData())
                << head(fields) + chunks << int(Open) << int(State::Malformed) << QByteArray()
                << "The transfer coding" << QByteArray();
        }

        // A body framed by the connection's end alone is whole only when TLS closed it.
        QTest::newRow("no length, TLS close")
            << head("") + hello << int(ClosedByTls) << int(State::Complete) << hello << ""
            << QByteArray();
        // State Body: still waiting for more, with the bytes so far already given out.
        QTest::newRow("no length, still open")
            << head("") + hello << int(Open) << int(State::Body) << hello << "" << QByteArray();
        QTest::newRow("no length, bare close")
            << head("") + hello << int(Closed) << int(State::CutShort) << hello
            << "The connection closed before" << QByteArray();
        // The 400,000 bytes received come out before the bare close marks the reply cut short.
        QTest::newRow("no length, cut short after 400,000 of 1,048,576 bytes")
            << head("") + unsized.first(400000) << int(Closed) << int(State::CutShort)
            << unsized.first(400000) << "The connection closed before" << QByteArray();
        QTest::newRow("HTTP/1.0, no length, bare close")
            << head("", "HTTP/1.0 200 OK") + hello << int(Closed) << int(State::CutShort) << hello
            << "The connection closed before" << QByteArray();
        // Closed with the head whole but no body byte.
        QTest::newRow("closed right after the head")
            << head("") << int(Closed) << int(State::CutShort) << QByteArray()
            << "The connection closed before" << QByteArray();
        // A close inside the head is short even when TLS sent its closing message.
        QTest::newRow("closed within the head")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << int(ClosedByTls)
            << int(State::CutShort) << QByteArray() << "The connection closed before"
            << QByteArray();

        // Only the whole of what was asked for is a reply: not a part, not nothing.
        QTest::newRow("partial") << head("Content-Range: bytes 0-10/100\r\nContent-Length: 11\r\n",
                                         "HTTP/1.1 206 Partial Content") +
                                        hello
                                 << int(Open) << int(State::Malformed) << QByteArray()
                                 << "A partial reply" << QByteArray();
        // 204, a zero length, an empty chunked body and an empty TLS-closed body all count as no
        // reply.
        QTest::newRow("no content")
            << head("", "HTTP/1.1 204 No Content") << int(Open) << int(State::Malformed)
            << QByteArray() << "An empty reply" << QByteArray();
        QTest::newRow("empty, length 0")
            << head("Content-Length: 0\r\n") << int(Open) << int(State::Malformed) << QByteArray()
            << "An empty reply" << QByteArray();
        QTest::newRow("empty, chunked") << head("Transfer-Encoding: chunked\r\n") + "0\r\n\r\n"
                                        << int(Open) << int(State::Malformed) << QByteArray()
                                        << "An empty reply" << QByteArray();
        QTest::newRow("empty, TLS close") << head("") << int(ClosedByTls) << int(State::Malformed)
                                          << QByteArray() << "An empty reply" << QByteArray();
        // A redirect or an error without a body is whole; its status tells what it is.
        QTest::newRow("redirect, length 0")
            << head("Location: /b\r\nContent-Length: 0\r\n", "HTTP/1.1 302 Found") << int(Open)
            << int(State::Complete) << QByteArray() << "" << QByteArray();

        // Heads before the real one, and bounds on heads.
        QTest::newRow("informational heads first")
            << head("", "HTTP/1.1 100 Continue") +
                   head("Link: </a>; rel=preload\r\n", "HTTP/1.1 103 Early Hints") +
                   head("Content-Length: 11\r\n") + hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray();
        // An informational head's fields are its own, not the reply's.
        QTest::newRow("a length in an informational head")
            << head("Content-Length: 5\r\n", "HTTP/1.1 100 Continue") +
                   head("Content-Length: 11\r\n") + hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray();
        // The 103 head's Content-Encoding must not be reported: the expected coding is null.
        QTest::newRow("a coding in an informational head")
            << head("Content-Encoding: gzip\r\n", "HTTP/1.1 103 Early Hints") +
                   head("Content-Length: 11\r\n") + hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray();
        // Each 100 head is 25 bytes and none ends the run, so 3000 of them (75,000 bytes) must hit
        // the bound across heads, not per head.
        QTest::newRow("informational heads without end")
            << head("", "HTTP/1.1 100 Continue").repeated(3000) << int(Open)
            << int(State::Malformed) << QByteArray() << "A line or head longer" << QByteArray();
        QTest::newRow("a head line without end")
            << "HTTP/1.1 200 OK\r\nX-Filler: " + longLine << int(Open) << int(State::Malformed)
            << QByteArray() << "A line or head longer" << QByteArray();
        // "HTTP/2 200" is not read as a status line the reader accepts.
        QTest::newRow("no status line")
            << head("Content-Length: 11\r\n", "HTTP/2 200") + hello << int(Open)
            << int(State::Malformed) << QByteArray() << "No HTTP status line" << QByteArray();
        // A space inside the field name makes the line malformed.
        QTest::newRow("a malformed field")
            << head("Content Length: 11\r\n") + hello << int(Open) << int(State::Malformed)
            << QByteArray() << "A malformed header field" << QByteArray();

        // A line that continues a field needs a field before it.
        QTest::newRow("a continued line first")
            << head(" continued\r\nContent-Length: 11\r\n") + hello << int(Open)
            << int(State::Malformed) << QByteArray() << "A malformed header field" << QByteArray();
        // The tab-started line joins the one before it; the expected value shows the fold read as
        // a single space after the comma.
        QTest::newRow("a continued field")
            << head("Content-Length: 11\r\nContent-Encoding: identity,\r\n\tgzip\r\n") + hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray("identity, gzip");
        // A field on several lines reads as one list.
        QTest::newRow("packed") << head("Content-Encoding: gzip\r\nContent-Length: 11\r\n") + hello
                                << int(Open) << int(State::Complete) << hello << ""
                                << QByteArray("gzip");
        // Field names match without regard to case, and values join with ", " in the order
        // received.
        QTest::newRow("packed, named twice")
            << head("Content-Encoding: gzip\r\ncontent-encoding: gzip\r\nContent-Length: 11\r\n") +
                   hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray("gzip, gzip");
        // Lines of one field join even with another field between them.
        QTest::newRow("packed, identity then gzip")
            << head(
                   "Content-Encoding: identity\r\nContent-Length: 11\r\nContent-Encoding: "
                   "gzip\r\n") +
                   hello
            << int(Open) << int(State::Complete) << hello << "" << QByteArray("identity, gzip");
    }
    void readsReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(int, end);
        QFETCH(int, state);
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        QFETCH(QByteArray, coding);
        // Whole gives one piece; false gives random cuts, so every boundary inside heads, sizes
        // and line ends gets a chance.
        for (const bool whole : {true, false}) {
            platform::HttpResponse response;
            QByteArray got;
            // feed returns only the body bytes newly known, so joining them across pieces must
            // equal the expected body.
            for (const QByteArray& piece : testsupport::cutAtRandom(reply, whole))
                got += response.feed(piece);
            // Open rows skip this call entirely; the argument tells a TLS close from a bare one.
            if (end != Open) response.endOfInput(end == ClosedByTls);
            // Message showing state and problem, so a failure names the row's cut and what the
            // reader said.
            const QByteArray seen = (whole ? "whole: state " : "in pieces: state ") +
                                    QByteArray::number(int(response.state())) + ", problem \"" +
                                    response.problem().toUtf8() + "\"";
            QVERIFY2(int(response.state()) == state, seen.constData());
            // An empty expected problem demands no problem at all; otherwise only the start must
            // match.
            QVERIFY2(problem.isEmpty() ? response.problem().isEmpty()
                                       : response.problem().startsWith(problem),
                     seen.constData());
            QVERIFY2(got == body, seen.constData());
            // The field is asked for in lower case; a null QByteArray is expected when no
            // Content-Encoding was read.
            QCOMPARE(response.field("content-encoding"), coding);
        }
    }
};

ZANDREL_TEST(HttpResponse);
#include "tst_HttpResponse.moc"
