#include "loading/authors_file.h"

#include "loading/ini_file.h"

namespace tallyforge {

namespace {

std::string NoAuthorsWarning(const std::string& path, IniFile::State state) {
    const std::string reason = state == IniFile::State::Missing ? "does not exist" : "cannot be read";
    return "The authors file " + path + " " + reason + ": no author gets points";
}

}  // namespace

AuthorsFile ReadAuthors(const std::string& path, const std::string& otherPath) {
    IniFile ini;
    AuthorsFile file;
    IniFile::State state = ini.load(path);
    const bool lookedFurther = state == IniFile::State::Missing && !otherPath.empty();
    if (lookedFurther) {
        state = ini.load(otherPath);
    }
    if (state == IniFile::State::Missing && lookedFurther) {
        file.warning =
            "The authors file is neither at " + path + " nor at " + otherPath + ": no author gets points";
        return file;
    }
    if (state != IniFile::State::Read) {
        file.warning = NoAuthorsWarning(lookedFurther ? otherPath : path, state);
        return file;
    }
    for (int n = 1;; ++n) {
        const std::string initials = ini.value("Authors", "Initials" + std::to_string(n));
        if (initials.empty()) {
            return file;
        }
        TAuthor author;
        author.initials = initials;
        author.name = ini.value("Authors", "Name" + std::to_string(n));
        file.authors.push_back(std::move(author));
    }
}

}  // namespace tallyforge
