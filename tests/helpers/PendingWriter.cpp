// Writes a pending file in the folder given as its first argument, for the tests that kill a
// writer. The second argument, "named", makes it a hidden named file, as on a file system
// without nameless files ("nameless" otherwise).
//
//   FOLDER KIND [exit]  says "ready" once a MiB is written and goes on writing until it is
//                       killed; "exit" ends the program there through exit() instead, as Qt
//                       does when the X connection is lost.
//   FOLDER KIND stop STAGE replace|new NAME
//                       writes "new, whole" and puts it in place of NAME (replace) or as a new
//                       file of that name (new), says "stopped" when the file reaches STAGE
//                       (written, synced, placing, final mode, named) and waits there to be
//                       killed; says "done" if the write never passes that stage.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QString>

#include "platform/PendingFile.h"

namespace {

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

int writeAndStop(const QString& folder, char** argv) {
    using Stage = platform::PendingFile::Stage;
    const std::map<std::string, Stage> stages{{"written", Stage::Written},
                                              {"synced", Stage::Synced},
                                              {"placing", Stage::Placing},
                                              {"final mode", Stage::FinalMode},
                                              {"named", Stage::Named}};
    const auto stage = stages.find(argv[4]);
    if (stage == stages.end()) return 2;
    const QString name = QString::fromLocal8Bit(argv[6]);
    const auto write = [](platform::PendingFile& file) { file.write("new, whole"); };
    platform::PendingFile::atStageForTesting(stage->second, [] {
        say("stopped");
        for (;;) ::pause();
    });
    if (std::strcmp(argv[5], "replace") == 0) {
        platform::PendingFile::replace(QDir(folder).filePath(name), write);
    } else {
        platform::PendingFile file(folder);
        write(file);
        file.commitAsNew(name);
    }
    say("done");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "named") == 0)
        platform::PendingFile::useNamedFilesForTesting(true);
    if (argc > 6 && std::strcmp(argv[3], "stop") == 0) return writeAndStop(folder, argv);
    platform::PendingFile file(folder);
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i) file.write(chunk);
    say("ready");
    if (argc > 3 && std::strcmp(argv[3], "exit") == 0) std::exit(1);
    for (;;) {
        file.write(chunk);
        ::usleep(10000);
    }
}
