// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "chains/batch_run.h"

namespace tallyforge {

// What the command line asks for: the window (on an optional result folder), a batch run,
// the help with Qt's options (which needs the window's application), or an exit with a text to
// print (help, version, a usage error).
struct CommandLine {
    enum class Mode { Window, Batch, HelpAll, Exit };
    Mode mode = Mode::Window;
    QString windowFolder;
    QString chartFile;  // where the batch mode saves the speed-versus-size chart, if anywhere
    BatchOptions batch;
    int exitCode = 0;
    QString text;  // printed on stdout for exit code 0, on stderr otherwise
};

// Whether the arguments may still hold Qt's own options, which the window's application takes
// out when it starts: then options the program does not know ask for the window, whose
// arguments are read again once the application has started.
enum class QtOptions { MayFollow, Taken };

CommandLine ParseCommandLine(const QStringList& arguments, QtOptions qtOptions);

// The bash completion script of the program's options: their names, folders, files, .ini files
// or the words of a choice for their values, and folders for the window's FOLDER.
QString BashCompletionScript();

// Prints the help with Qt's standard options on stdout and ends the program with exit code 0,
// as Qt's help does. Needs the window's application, whose options it lists.
void ShowHelpWithQtOptions();

}  // namespace tallyforge
