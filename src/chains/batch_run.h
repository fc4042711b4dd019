// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chains/progress_line.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "core/workspace_json.h"
#include "scoring/round_comparison.h"
#include "scoring/speed_versus_size.h"

namespace tallyforge {

// What begins each message the program writes on stderr, and what follows a usage error.
inline constexpr std::string_view kMessagePrefix = "tallyforge: ";
inline constexpr std::string_view kUsageHint = "Try 'tallyforge --help'.\n";
inline constexpr int kUsageExitCode = 2;

// Every output named "-" (kStandardOutput), or leading to the standard output, is written there.
struct BatchOptions {
    std::string resultFolder;
    std::string authorsFile;
    std::string userAuthorsFile;    // read when there is no authorsFile; empty for none
    bool authorsFileNamed = false;  // by the user: then a file without authors fails the run
    bool excludeRtlFunction = false;
    bool createTemplate = false;  // the answer to the template question
    bool writeWorkbook = true;
    WorkbookFormat format = WorkbookFormat::Xls;
    std::string workbookFile;  // empty: in the result folder, by its name
    std::optional<std::string> jsonFile;
    // The results page, with the analyses asked for; written only when every command succeeded.
    std::optional<std::string> htmlFile;
    // One CSV file a sheet into this folder (SaveCsvSheets), written only when every command
    // succeeded.
    std::optional<std::string> csvFolder;
    // The analyses to run after "Do All", in the order of their pages.
    std::optional<SpeedVersusSizeChoices> speedVersusSize;
    // Called once the speed-versus-size table is calculated, before the next analysis; the
    // program saves its chart here. An Error it throws fails the run.
    std::function<void(const Workspace&)> afterSpeedVersusSize;
    std::string chartFile;  // where that callback saves the chart, if anywhere: one of the outputs
    bool functionsToRemove = false;
    bool subBenchWeights = false;  // loads the folder again first, as its button does
    // The earlier round's folder to compare this one with, and the noise band in percent; the
    // comparison goes on the standard output as a table unless another output goes there.
    std::optional<std::string> compareWith;
    double noisePercent = kDefaultNoisePercent;
    // The user's locale, for the same speed-up texts and name order as in the window.
    std::shared_ptr<const TextLocale> locale = std::make_shared<FixedTextLocale>();
    bool quiet = false;          // nothing on `err` but errors: no notes, warnings or progress
    bool errIsTerminal = false;  // then, unless quiet, a progress line shows there while it works
    ProgressLine::Clock progressClock = std::chrono::steady_clock::now;  // the line's, for its interval
};

inline constexpr int kListCheckLinesShown = 20;

// The analyses the options ask for.
JsonAnalyses ChosenAnalyses(const BatchOptions& options);

// "Do All" without a window, and then the analyses asked for: the settings file is neither read
// nor written, the template question is answered from the options, and a list check that
// finds differences is printed to `err` as a warning instead of asking (its first
// kListCheckLinesShown lines; the JSON holds all). As the window does when first shown, the
// challenge fields are first filled from the folder. Returns 0 on success, 1 when a command
// failed (its message on `err`), kUsageExitCode, before anything is read, when its outputs
// clash (OutputsClash). Every message goes to `err`, each beginning with kMessagePrefix, with
// its control bytes escaped; the notes of what was written and the warnings only unless
// quiet. The JSON document, written also after a failure, keeps every text exact. While it
// runs it holds a lock on the folders it saves into; a second run that saves into one of them
// waits, saying so on `err` (unless quiet).
int RunBatch(const BatchOptions& options, std::ostream& err);

}  // namespace tallyforge
