// The eight help topics: fixed texts in our own words, each an ordered list of
// paragraphs. The captions of the main window, its toolbar and its menus are quoted exactly.

#include <QPlainTextEdit>

#include "windows/wHelp.h"

namespace {

// Shared by Encrypting Text and Decrypting Text (their second paragraph).
QString sharedSecretParagraph() {
    // The two file topics do not call this but spell out its first sentence themselves, so a
    // change here reaches only the two text topics.
    return QStringLiteral(
        "Type the shared secret, the key of the encryption, into the \"Shared Secret\" field at "
        "the bottom left of the window. Both sides must use exactly the same secret.");
}

// Shared by Encrypting a File and Decrypting a File (their last paragraph).
QString feedbackParagraph() {
    // Used as the last paragraph, so with the file topics' false flag it is the one piece that
    // ends without an empty line.
    return QStringLiteral(
        "The feedback area at the bottom right of the window reports when the operation is "
        "finished.");
}

QStringList overview() {
    // Built anew on every call; topicText and hOverview both read it, so the text lookup and the
    // window show the same paragraphs.
    return {
        QStringLiteral("Zandrel is a small, simple utility that encrypts and decrypts text and "
                       "files. It is made for more than one operating system, so the person you "
                       "write to can use it on theirs."),
        QStringLiteral("Zandrel encrypts text with the Blowfish cipher, using keys of up to 128 "
                       "bits. The encrypted text can be pasted into an e-mail, saved as a file and "
                       "attached to one, or copied anywhere else you like. The recipient opens it "
                       "with Zandrel too, provided they hold the shared secret that was used to "
                       "encrypt it."),
        QStringLiteral("Why is this needed? Along its way an e-mail can be read as easily as a "
                       "postcard, which many companies and people cannot accept. Public-key "
                       "systems protect mail well, but they are complex to set up. Encrypting "
                       "with a shared-secret utility such as Zandrel is the simple answer."),
        QStringLiteral("The makers of Zandrel also publish other small utilities for everyday "
                       "privacy. Choose \"Visit Our Website\" in the Help menu to see them, and "
                       "\"Check For Updates ...\" in the File menu to get the newest Zandrel."),
    };
}

QStringList quickStart() {
    // Six paragraphs, one step each; the table's true flag gives the last step an empty line after
    // it too.
    return {
        QStringLiteral("After downloading, unpack the archive (your operating system may do this "
                       "by itself), move Zandrel to a convenient place on your disk, and start it "
                       "by double-clicking it."),
        QStringLiteral("Type the shared secret into the \"Shared Secret\" field at the bottom "
                       "left of the window. It may have 4 to 16 characters, for example: "
                       "Tea4Two@Noon#Sky"),
        QStringLiteral("Type your message into the \"Clear Text\" area, or paste it there (a "
                       "right-click offers Paste)."),
        QStringLiteral("Choose \"Encrypt\" on the toolbar."),
        QStringLiteral("Copy the encrypted text from the \"Cipher Text\" area into an e-mail or "
                       "a document. Or save it as a document with the toolbar's \"Save\" button "
                       "and attach that file to an e-mail to the other party."),
        QStringLiteral("To decrypt, open an encrypted document with the toolbar's \"Open\" "
                       "button, or paste the encrypted text into the \"Cipher Text\" area. Type "
                       "the shared secret and choose \"Decrypt\" on the toolbar to see the "
                       "decrypted text."),
    };
}

QStringList encrypting() {
    // Four paragraphs; with the false flag the text ends right after the sentence about saving,
    // with no line end.
    return {
        QStringLiteral("Type or paste the text into the \"Clear Text\" area."),
        sharedSecretParagraph(),
        QStringLiteral("Choose the \"Encrypt\" button on the toolbar. The encrypted text then "
                       "appears in the \"Cipher Text\" area."),
        QStringLiteral("Paste the cipher text into a document or an e-mail, or save it as a file "
                       "with the toolbar's \"Save\" button."),
    };
}

QStringList decrypting() {
    return {
        QStringLiteral("Paste the encrypted text into the \"Cipher Text\" area. Text that was "
                       "saved as a file is opened with the toolbar's \"Open\" button."),
        sharedSecretParagraph(),
        QStringLiteral("Choose the \"Decrypt\" button on the toolbar. The decrypted text then "
                       "appears in the \"Clear Text\" area."),
        QStringLiteral("You can then print the text or have it read aloud with the toolbar's "
                       "\"Print\" or \"Speak\" button."),
    };
}

QStringList encryptingFile() {
    // The first paragraph repeats only the first sentence of sharedSecretParagraph, as its own
    // literal, so editing that function leaves this topic as it is.
    return {
        QStringLiteral("Type the shared secret, the key of the encryption, into the \"Shared "
                       "Secret\" field at the bottom left of the window."),
        QStringLiteral("Choose the toolbar button \"Encrypt File\" or the menu item \"Encrypt a "
                       "File\"."),
        QStringLiteral("Choose the file to encrypt, then the name of the encrypted file that "
                       "results."),
        feedbackParagraph(),
    };
}

QStringList decryptingFile() {
    // Mirrors encryptingFile step by step, adding one sentence about the suggested name; its first
    // paragraph is likewise a literal of its own.
    return {
        QStringLiteral("Type the shared secret, the key of the encryption, into the \"Shared "
                       "Secret\" field at the bottom left of the window."),
        QStringLiteral("Choose the toolbar button \"Decrypt File\" or the menu item \"Decrypt a "
                       "File\"."),
        QStringLiteral("Choose the file to decrypt, then the name of the decrypted file. Zandrel "
                       "suggests the name the file had before it was encrypted."),
        feedbackParagraph(),
    };
}

QStringList createEmail() {
    // A single paragraph: being the first, it is followed by an empty line whatever the table's
    // flag says.
    return {
        QStringLiteral("The toolbar's \"Email\" button opens your default e-mail program with a "
                       "new message that has a fitting subject line and the contents of the "
                       "\"Cipher Text\" area as its body."),
    };
}

QStringList copyToClipboard() {
    return {
        QStringLiteral("The toolbar's \"Clipboard\" button copies the contents of the \"Cipher "
                       "Text\" area to the system clipboard, ready to be pasted anywhere."),
    };
}

// One table row: the caption that topicNames lists and topicText looks up, the function that
// yields the paragraphs, and the trailing line-end rule passed to piece.
struct Topic {
    QString name;
    // A plain function pointer, called on each lookup, so the table keeps no paragraph text
    // itself.
    QStringList (*paragraphs)();
    bool lineEndsAfterLast;
};

const QList<Topic>& topics() {
    // A function-local static, built on first use and alive for the rest of the program, which
    // lets findTopic return pointers into it; the row order is the order of topicNames.
    static const QList<Topic> list{
        {QStringLiteral("Overview"), overview, true},
        {QStringLiteral("Quick Start"), quickStart, true},
        {QStringLiteral("Encrypting Text"), encrypting, false},
        {QStringLiteral("Encrypting a File"), encryptingFile, false},
        {QStringLiteral("Decrypting Text"), decrypting, false},
        {QStringLiteral("Decrypting a File"), decryptingFile, false},
        {QStringLiteral("Create Email Message"), createEmail, true},
        {QStringLiteral("Copy to Clipboard"), copyToClipboard, true},
    };
    return list;
}

// Exact, case-sensitive comparison with the first match winning; a name not in the table, such as
// "overview" in lower case, gives null.
const Topic* findTopic(const QString& name) {
    for (const Topic& topic : topics())
        if (topic.name == name) return &topic;
    return nullptr;
}

// The platform's line ending as one character: the field stores "\n" on every platform.
const QString EOL = QStringLiteral("\n");

// Paragraph i with the line ends that follow it: every paragraph but the last is followed by
// an empty line; the last one too in the topics that say so, and always when it is the only one.
QString piece(const QStringList& paragraphs, qsizetype i, bool lineEndsAfterLast) {
    // Worked case: Encrypting Text has four paragraphs and the flag false, so pieces 0 to 2 end in
    // two line ends and piece 3 in none; with true, all four end in two.
    const bool last = i == paragraphs.size() - 1;
    // The i == 0 term matters only when the first paragraph is also the last; in a longer list
    // !last already holds there.
    const bool lineEnds = i == 0 || !last || lineEndsAfterLast;
    return paragraphs.at(i) + (lineEnds ? EOL + EOL : QString());
}

// The pieces are joined in order; an empty list yields an empty string, and a single paragraph
// yields its text plus two line ends.
QString joinTopic(const QStringList& paragraphs, bool lineEndsAfterLast) {
    QString text;
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        text += piece(paragraphs, i, lineEndsAfterLast);
    return text;
}

}  // namespace

// The captions in the order of the table's rows.
QStringList wHelp::topicNames() {
    QStringList names;
    for (const Topic& topic : topics()) names << topic.name;
    return names;
}

// An unknown name gives an empty string rather than an error; a known one is joined by the same
// piece rule that writeTopic uses, so both lay the paragraphs out alike.
QString wHelp::topicText(const QString& name) {
    const Topic* topic = findTopic(name);
    return topic ? joinTopic(topic->paragraphs(), topic->lineEndsAfterLast) : QString();
}

// Builds the text paragraph by paragraph, each step reading the field back and writing the
// longer text; the first paragraph replaces whatever the field held.
void wHelp::writeTopic(const QStringList& paragraphs, bool lineEndsAfterLast) {
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // An empty list never enters the loop and leaves the field as it was; for i == 0 the
        // field's old text is ignored.
        const QString before = i == 0 ? QString() : edtHelpText->toPlainText();
        edtHelpText->setPlainText(before + piece(paragraphs, i, lineEndsAfterLast));
    }
}

// Each handler passes the same flag as its row in the table; changing one without the other would
// make topicText and the help window lay the topic out differently.
void wHelp::hOverview() {
    writeTopic(overview(), true);
}
void wHelp::hQuickStart() {
    writeTopic(quickStart(), true);
}
// The text and file topics pass false, so their last paragraph ends the field without a line end.
void wHelp::hEncrypting() {
    writeTopic(encrypting(), false);
}
void wHelp::hEncryptingFile() {
    writeTopic(encryptingFile(), false);
}
void wHelp::hDecrypting() {
    writeTopic(decrypting(), false);
}
void wHelp::hDecryptingFile() {
    writeTopic(decryptingFile(), false);
}
void wHelp::hCreateEmail() {
    writeTopic(createEmail(), true);
}
// Like Create Email Message, this topic has one paragraph, so its flag changes nothing: piece ends
// it with two line ends either way.
void wHelp::hCopyToClipboard() {
    writeTopic(copyToClipboard(), true);
}
