#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

struct BatchOptions {
    std::string resultFolder;
    std::string authorsFile;
    bool excludeRtlFunction = false;
    bool createTemplate = false;  // the answer to the template question
    bool writeWorkbook = true;
    WorkbookFormat format = WorkbookFormat::Xls;
    std::optional<std::string> jsonFile;  // "-" for `out`
    // The user's locale, for the same speed-up texts and name order as in the window.
    std::shared_ptr<const TextLocale> locale = std::make_shared<FixedTextLocale>();
};

// "Do All" without a window: the settings file is neither read nor written, the template
// question is answered from the options, and a list check that finds differences is printed
// to `err` as a warning instead of asking. Returns 0 on success, 1 when a command failed
// (its message on `err`). What goes to `err` has its control bytes escaped; the JSON document,
// written also after a failure, keeps every text exact.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tallyforge
