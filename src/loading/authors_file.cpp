// SPDX-License-Identifier: MIT
#include "loading/authors_file.h"

#include <algorithm>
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

// "neither at A nor at B", "neither at A, nor at B, nor at C", ...
std::string NeitherAt(const std::vector<std::string>& places) {
    std::string text = "neither";
    for (size_t i = 0; i < places.size(); ++i) {
        text += (i == 0 ? " at " : places.size() > 2 ? ", nor at " : " nor at ") + places[i];
    }
    return text;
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

AuthorsFile ReadDefaultAuthors(const std::vector<std::string>& places) {
    std::vector<std::string> looked;
    for (const std::string& place : places) {
        if (!place.empty() && std::find(looked.begin(), looked.end(), place) == looked.end()) {
            looked.push_back(place);
        }
    }
    // One place: the warning says why the file there gives no authors.
    if (looked.size() == 1) {
        return ReadAuthors(looked.front(), AuthorsFileOrigin::Default);
    }
    std::error_code unknown;  // a place that cannot be looked into counts as holding nothing
    for (const std::string& place : looked) {
        if (std::filesystem::exists(place, unknown)) {
            return ReadAuthors(place, AuthorsFileOrigin::Default);
        }
    }
    AuthorsFile none;
    none.warning = "The authors file is " + NeitherAt(looked) + ": no author gets points";
    return none;
}

}  // namespace tallyforge
