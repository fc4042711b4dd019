#pragma once

#include <QString>
#include <QStringList>

#include "chains/batch_run.h"

namespace tallyforge {

// What the command line asks for: the window (on an optional result folder), a batch run,
// or an exit with a text to print (help, version, a usage error).
struct CommandLine {
    enum class Mode { Window, Batch, Exit };
    Mode mode = Mode::Window;
    QString windowFolder;
    QString chartFile;  // where the batch mode saves the speed-versus-size chart, if anywhere
    BatchOptions batch;
    int exitCode = 0;
    QString text;  // printed on stdout for exit code 0, on stderr otherwise
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tallyforge
