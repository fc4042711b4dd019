/*
 * Turns an INI file's author section into a list, and a file that fails a check into an exception
 * or a warning. ReadDefaultAuthors only picks the path; ReadAuthors then loads the file, collects
 * the authors and asks for a reason, where an empty reason means success.
 */
#include "loading/authors_file.h"

#include <filesystem>

#include "core/error.h"
#include "loading/ini_file.h"

namespace tallyforge {

namespace {

constexpr const char* kSection = "Authors";

std::vector<TAuthor> AuthorsOf(const IniFile& ini) {
    std::vector<TAuthor> authors;
    // Numbering must have no gaps: with Initials1 and Initials3 alone, the loop stops at n = 2 and
    // gives one author.
    for (int n = 1;; ++n) {
        const std::string initials = ini.value(kSection, "Initials" + std::to_string(n));
        if (initials.empty()) {
            return authors;
        }
        TAuthor author;
        author.initials = initials;
        // A missing name leaves the field empty and still keeps the author.
        author.name = ini.value(kSection, "Name" + std::to_string(n));
        authors.push_back(std::move(author));
    }
}

// Why the file gives no author, said after its path; empty when it gives some.
std::string WhyNoAuthors(const IniFile::Loaded& loaded, const IniFile& ini,
                         const std::vector<TAuthor>& authors) {
    // Tested first because a failed load leaves `ini` empty, which would otherwise be reported as
    // a missing section.
    if (loaded.state != IniFile::State::Read) {
        return loaded.failure;
    }
    if (!loaded.text) {
        return "is not text";
    }
    if (!ini.hasSection(kSection)) {
        return "holds no [Authors] section";
    }
    return authors.empty() ? "holds no author" : "";
}

}  // namespace

AuthorsFile ReadAuthors(const std::string& path, AuthorsFileOrigin origin) {
    IniFile ini;
    const IniFile::Loaded loaded = ini.load(path);
    AuthorsFile file;
    file.authors = AuthorsOf(ini);
    const std::string reason = WhyNoAuthors(loaded, ini, file.authors);
    if (reason.empty()) {
        return file;
    }
    const std::string problem = "The authors file " + path + " " + reason;
    if (origin == AuthorsFileOrigin::Named) {
        throw Error(problem);
    }
    file.warning = problem + ": no author gets points";
    return file;
}

AuthorsFile ReadDefaultAuthors(const std::string& path, const std::string& userPath) {
    std::error_code unknown;  // a place that cannot be looked into counts as holding nothing
    // Existence alone decides: a file at `path` without authors still keeps `userPath` from being
    // tried.
    if (userPath.empty() || std::filesystem::exists(path, unknown)) {
        return ReadAuthors(path, AuthorsFileOrigin::Default);
    }
    if (std::filesystem::exists(userPath, unknown)) {
        return ReadAuthors(userPath, AuthorsFileOrigin::Default);
    }
    AuthorsFile none;
    none.warning =
        "The authors file is neither at " + path + " nor at " + userPath + ": no author gets points";
    return none;
}

}  // namespace tallyforge
