#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text_locale.h"
#include "core/workspace.h"
#include "scoring/speed_versus_size.h"

namespace tallyforge {

struct BatchOptions {
    std::string resultFolder;
    std::string authorsFile;
    std::string userAuthorsFile;    // read when there is no authorsFile; empty for none
    bool authorsFileNamed = false;  // by the user: then a file without authors fails the run
    bool excludeRtlFunction = false;
    bool createTemplate = false;  // the answer to the template question
    bool writeWorkbook = true;
    WorkbookFormat format = WorkbookFormat::Xls;
    std::string workbookFile;             // empty: in the result folder, by its name
    std::optional<std::string> jsonFile;  // "-" for `out`
    // The results page, with the analyses asked for; written only when every command succeeded.
    std::optional<std::string> htmlFile;
    // The analyses to run after "Do All", in the order of their pages.
    std::optional<SpeedVersusSizeChoices> speedVersusSize;
    // Called once the speed-versus-size table is calculated, before the next analysis; the
    // program saves its chart here. An Error it throws fails the run.
    std::function<void(const Workspace&)> afterSpeedVersusSize;
    std::vector<std::string> callbackOutputs;  // the files those callbacks save, locked as the others
    bool functionsToRemove = false;
    bool subBenchWeights = false;  // loads the folder again first, as its button does
    // The user's locale, for the same speed-up texts and name order as in the window.
    std::shared_ptr<const TextLocale> locale = std::make_shared<FixedTextLocale>();
    bool quiet = false;          // nothing on `err` but errors
    bool errIsTerminal = false;  // then, unless quiet, a progress line shows there while it works
};

inline constexpr int kListCheckLinesShown = 20;

// "Do All" without a window, and then the analyses asked for: the settings file is neither read
// nor written, the template question is answered from the options, and a list check that
// finds differences is printed to `err` as a warning instead of asking (its first
// kListCheckLinesShown lines; the JSON holds all). As the window does when first shown, the
// challenge fields are first filled from the folder. Returns 0 on success, 1 when a command
// failed (its message on `err`). What goes to `err` has its control bytes escaped; the JSON
// document, written also after a failure, keeps every text exact. While it runs it holds a
// lock on the folders it saves into; a second run that saves into one of them waits, saying
// so on `err` (unless quiet).
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tallyforge
