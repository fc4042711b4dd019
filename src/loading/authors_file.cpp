#include "loading/authors_file.h"

#include "loading/ini_file.h"

namespace tallyforge {

std::vector<TAuthor> ReadAuthors(const std::string& path) {
    IniFile ini;
    ini.load(path);
    std::vector<TAuthor> authors;
    for (int n = 1;; ++n) {
        const std::string initials = ini.value("Authors", "Initials" + std::to_string(n));
        if (initials.empty()) {
            return authors;
        }
        TAuthor author;
        author.Initials = initials;
        author.Name = ini.value("Authors", "Name" + std::to_string(n));
        authors.push_back(std::move(author));
    }
}

}  // namespace tallyforge
