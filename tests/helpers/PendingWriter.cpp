// Writes a pending file in the folder given as its first argument, says "ready" once a MiB is
// written, and goes on writing until it is killed. A second argument "named" makes it a hidden
// named file, as on a file system without nameless files; a third, "exit", ends the program
// there through exit(), as Qt does when the X connection is lost.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QString>

#include "platform/PendingFile.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (argc > 2 && std::strcmp(argv[2], "named") == 0)
        platform::PendingFile::useNamedFilesForTesting(true);
    platform::PendingFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i) file.write(chunk);
    std::puts("ready");
    std::fflush(stdout);
    if (argc > 3 && std::strcmp(argv[3], "exit") == 0) std::exit(1);
    for (;;) {
        file.write(chunk);
        ::usleep(10000);
    }
}
