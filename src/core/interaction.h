// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace tallyforge {

// The lists the function sizes check compares, and the lines it found: "name<TAB>Duplicate",
// "name<TAB>Remove" and "name<TAB>Missing".
struct ListComparison {
    std::vector<std::string> functionList;  // AllFunctionsRichEdit
    std::vector<std::string> sizesList;     // FunctionSizesRichEdit
    std::vector<std::string> lines;         // MatchRichEdit
};

// The yes/no questions a command asks. Whoever answers tells them apart by this; the caption and
// the text are only what the person is shown.
enum class Question {
    WriteSizesTemplate,   // the folder has no function sizes file: write a template?
    ShowSizesComparison,  // the function sizes file does not match the result files: show how?
};

// What a command may ask of the person. The window answers with message boxes and the list
// comparison window, the batch mode from its options, tests from a script. No command opens
// a window itself.
class Interaction {
public:
    virtual ~Interaction() = default;

    virtual bool askYesNo(Question question, const std::string& caption, const std::string& text) = 0;
    virtual void showListComparison(const ListComparison& comparison) = 0;
    // Something the person should know that does not stop the command.
    virtual void showWarning(const std::string& text) = 0;
    // How far a long command has got: what it is doing ("Loading Penryn") and, where it can
    // count, how much of that is done (total 0 when it cannot). The window shows it and stays
    // responsive; the batch mode shows it on a terminal. Most callers need not listen.
    virtual void showProgress(const std::string& stage, long long done, long long total) {
        (void)stage;
        (void)done;
        (void)total;
    }
};

}  // namespace tallyforge
