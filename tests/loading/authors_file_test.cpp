// SPDX-License-Identifier: MIT
#include "loading/authors_file.h"

#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/file_reading.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// Section and key names match without regard to case, blanks around a value are dropped, and so is
// a pair of single or double quotes. The first Initials1 wins over the later XXX. Initials3 stands
// in another section, so the numbering ends after 2 and author 4 is not read. An author without a
// Name line gets an empty name.
TEST(AuthorsFileTest, IsReadAsAProfileFile) {
    TempFolder folder;
    const std::string path = folder.write(
        "Authors.Ini",
        "; the authors\n[AUTHORS]\ninitials1 = KRT \nNAME1=\"Author One\"\nInitials1=XXX\nInitials2='MVN'\n"
        "Initials4=BZS\nName4=Author Four\n[Other]\nInitials3=TWF\n");
    const AuthorsFile file = ReadAuthors(path, AuthorsFileOrigin::Named);
    EXPECT_EQ(file.warning, "");
    const std::vector<TAuthor>& authors = file.authors;
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].initials, "KRT");
    EXPECT_EQ(authors[0].name, "Author One");
    EXPECT_EQ(authors[1].initials, "MVN");
    EXPECT_EQ(authors[1].name, "");
}

// One way in which an authors file can be unusable. The file is made by a function because the
// folder it goes into exists only while its case runs.
struct UnusableAuthorsFile {
    const char* name;
    // Makes the file (or what stands at its path) in `folder`; returns the path.
    std::function<std::string(const TempFolder& folder)> make;
    const char* reason;         // as the message says it after the path
    bool unprivileged = false;  // read as an ordinary user, so that permissions apply
};

const UnusableAuthorsFile kUnusableAuthorsFiles[] = {
    {"missing", [](const TempFolder& folder) { return folder.path() + "/Authors.Ini"; }, "does not exist"},
    {"a directory",
     [](const TempFolder& folder) {
         std::filesystem::create_directory(folder.path() + "/Authors.Ini");
         return folder.path() + "/Authors.Ini";
     },
     "is not a regular file"},
    {"a FIFO",
     [](const TempFolder& folder) {
         // Opening a FIFO to read normally waits for a writer, and none comes here. The kind of
         // file must be found out without such a wait, or the test would hang.
         const std::string path = folder.path() + "/Authors.Ini";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "is not a regular file"},
    {"over 1 GiB",
     [](const TempFolder& folder) {
         const std::string path = folder.write("Authors.Ini", "[Authors]\nInitials1=KRT\n");
         // One byte over the limit. The file is lengthened without its content being written,
         // which keeps the case quick, and its readable beginning shows that the size alone is the
         // reason.
         std::filesystem::resize_file(path, kMaxFileSize + 1);
         return path;
     },
     "is larger than 1 GiB, too large to read"},
    {"unreadable",
     [](const TempFolder& folder) {
         // The folder is opened to every user, so that the permissions of the file, and not those
         // of the folder, are what stops the reading.
         std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
         const std::string path = folder.write("Authors.Ini", "[Authors]\nInitials1=KRT\n");
         // A file without permissions can still be read by root, which is why this case is marked
         // to run as an ordinary user.
         std::filesystem::permissions(path, std::filesystem::perms::none);
         return path;
     },
     "cannot be read (Permission denied)", true},
    {"UTF-16",
     [](const TempFolder& folder) {
         // A little-endian byte order mark; below, each ASCII character is followed by a NUL byte.
         // The content would be a good authors file in a one-byte encoding.
         std::string utf16 = "\xFF\xFE";
         for (const char c : std::string_view("[Authors]\r\nInitials1=KRT\r\n")) {
             utf16 += c;
             utf16 += '\0';
         }
         return folder.write("Authors.Ini", utf16);
     },
     "is not text"},
    {"random bytes",
     [](const TempFolder& folder) {
         std::string bytes;
         // A fixed start value and unsigned arithmetic, which wraps around, give the same bytes on
         // every run. The top byte of the state is taken each time.
         unsigned state = 12345;
         for (int i = 0; i < 4096; ++i) {
             state = state * 1103515245u + 12345u;
             bytes += static_cast<char>(state >> 24);
         }
         return folder.write("Authors.Ini", bytes);
     },
     "is not text"},
    {"no section",
     [](const TempFolder& folder) {
         return folder.write("Authors.Ini", "[Writers]\nInitials1=KRT\nName1=A\n");
     },
     "holds no [Authors] section"},
    {"no author",
     [](const TempFolder& folder) {
         // The numbering must start at 1: Initials2 without Initials1 gives no author, and neither
         // does a name without initials.
         return folder.write("Authors.Ini", "[Authors]\nInitials2=KRT\nName1=A\n");
     },
     "holds no author"},
};

// Found by default, an unusable file is a warning that names it and the reason; named by the
// user, the same is an error.
TEST(AuthorsFileTest, AnUnusableFileIsAWarningOrWhenNamedAnError) {
    for (const UnusableAuthorsFile& unusable : kUnusableAuthorsFiles) {
        SCOPED_TRACE(unusable.name);
        TempFolder folder;
        const std::string path = unusable.make(folder);
        // The warning and the error share this text; the warning adds what follows from it, that
        // no author gets points.
        const std::string problem = "The authors file " + path + " " + unusable.reason;
        // Reads the same file both ways. The outcome is returned as well as expected, because
        // HoldsUnprivileged takes the check as a function and its result is what the test goes by.
        const auto check = [&] {
            const AuthorsFile found = ReadAuthors(path, AuthorsFileOrigin::Default);
            // Stays "none" when the call throws nothing, so that a missing error fails the
            // comparison below.
            std::string namedError = "none";
            try {
                ReadAuthors(path, AuthorsFileOrigin::Named);
            } catch (const Error& error) {
                namedError = error.message();
            }
            EXPECT_EQ(found.warning, problem + ": no author gets points");
            EXPECT_EQ(namedError, problem);
            return found.authors.empty() && found.warning == problem + ": no author gets points" &&
                   namedError == problem;
        };
        if (unusable.unprivileged) {
            EXPECT_TRUE(testing::HoldsUnprivileged(check));
        } else {
            EXPECT_TRUE(check());
        }
    }
}

// The first place that holds a file is read, whatever the later ones hold.
TEST(AuthorsFileTest, TheFirstPlaceWithAFileIsRead) {
    TempFolder folder;
    const std::vector<std::string> names{"RESULT", "BESIDE", "CONFIG"};  // each place's author
    std::vector<std::string> places;
    for (const std::string& name : names) {
        std::filesystem::create_directories(folder.path() + "/" + name);
        places.push_back(folder.path() + "/" + name + "/Authors.Ini");
    }
    struct Case {
        std::vector<bool> held;  // at each place
        std::string authors;     // the initials read
    };
    // Three cases hold a file at the first place held and at all later ones, two hold just one
    // file, and the last holds none. Since the initials are the name of the place, they tell which
    // file was read.
    const Case cases[] = {
        {{true, true, true}, "RESULT"},   {{false, true, true}, "BESIDE"},  {{false, false, true}, "CONFIG"},
        {{true, false, false}, "RESULT"}, {{false, true, false}, "BESIDE"}, {{false, false, false}, ""},
    };
    for (const Case& c : cases) {
        std::string held;
        for (size_t i = 0; i < names.size(); ++i) {
            // Clears what the case before may have left at this place. Removing a file that does
            // not exist is no error for std::filesystem::remove.
            std::filesystem::remove(places[i]);
            if (c.held[i]) {
                folder.write(names[i] + "/Authors.Ini", "[Authors]\nInitials1=" + names[i] + "\n");
                held += " " + names[i];
            }
        }
        SCOPED_TRACE("files at:" + held);
        const AuthorsFile file = ReadDefaultAuthors(places);
        EXPECT_EQ(file.authors.empty() ? "" : file.authors[0].initials, c.authors);
        // A warning comes only when no place holds a file, and it then names the places in the
        // order in which they were tried. Three places are separated by commas; two, as in the
        // next test, are not.
        EXPECT_EQ(file.warning, c.authors.empty()
                                    ? "The authors file is neither at " + places[0] + ", nor at " +
                                          places[1] + ", nor at " + places[2] + ": no author gets points"
                                    : "");
    }
}

// Places not known (empty) or given twice are looked at once; a single place says why it gives
// no authors.
TEST(AuthorsFileTest, EachPlaceIsLookedAtOnce) {
    TempFolder folder;
    const std::string only = folder.path() + "/Authors.Ini";
    const std::string other = folder.path() + "/other/Authors.Ini";
    // Without the empty and the repeated entry one place is left, so the message gives its own
    // reason and not the "neither ... nor" wording.
    EXPECT_EQ(ReadDefaultAuthors({only, "", only}).warning,
              "The authors file " + only + " does not exist: no author gets points");
    EXPECT_EQ(ReadDefaultAuthors({only, other, only, ""}).warning,
              "The authors file is neither at " + only + " nor at " + other + ": no author gets points");
}

// Forty authors take the numbering into two digits and show that reading does not end at a small
// fixed count. The list counts from 0, so author 40 is at index 39.
TEST(AuthorsFileTest, ReadsEveryNumberedAuthor) {
    TempFolder folder;
    std::string content = "[Authors]\n";
    for (int n = 1; n <= 40; ++n) {
        content += "Initials" + std::to_string(n) + "=A" + std::to_string(n) + "\n";
        content += "Name" + std::to_string(n) + "=Author " + std::to_string(n) + "\n";
    }
    const std::vector<TAuthor> authors =
        ReadAuthors(folder.write("Authors.Ini", content), AuthorsFileOrigin::Default).authors;
    ASSERT_EQ(authors.size(), 40u);
    EXPECT_EQ(authors[39].initials, "A40");
    EXPECT_EQ(authors[39].name, "Author 40");
}

}  // namespace
}  // namespace tallyforge
