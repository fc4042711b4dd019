#include "loading/authors_file.h"

#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

TEST(AuthorsFileTest, IsReadAsAProfileFile) {
    TempFolder folder;
    const std::string path = folder.write(
        "Authors.Ini",
        "; the authors\n[AUTHORS]\ninitials1 = KRT \nNAME1=\"Author One\"\nInitials1=XXX\nInitials2='MVN'\n"
        "Initials4=BZS\nName4=Author Four\n[Other]\nInitials3=TWF\n");
    const AuthorsFile file = ReadAuthors(path);
    EXPECT_EQ(file.warning, "");
    const std::vector<TAuthor>& authors = file.authors;
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].initials, "KRT");
    EXPECT_EQ(authors[0].name, "Author One");
    EXPECT_EQ(authors[1].initials, "MVN");
    EXPECT_EQ(authors[1].name, "");
}

// No authors, said with the file's name; anything but a regular file fails.
TEST(AuthorsFileTest, AMissingOrUnreadableFileGivesNoAuthorsAndAWarning) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string missing = folder.path() + "/Authors.Ini";
    const AuthorsFile none = ReadAuthors(missing);
    EXPECT_TRUE(none.authors.empty());
    EXPECT_EQ(none.warning, "The authors file " + missing + " does not exist: no author gets points");

    const std::string closed = folder.write("Closed.Ini", "[Authors]\nInitials1=KRT\n");
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    EXPECT_TRUE(testing::HoldsUnprivileged([&closed] {
        const AuthorsFile file = ReadAuthors(closed);
        return file.authors.empty() &&
               file.warning == "The authors file " + closed + " cannot be read: no author gets points";
    }));

    const std::string fifo = folder.path() + "/Fifo.Ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW_MSG(ReadAuthors(fifo), fifo + " is not a regular file");
}

// The user's file stands in only where there is none at the first place.
TEST(AuthorsFileTest, TheOtherPlaceIsReadWhenTheFirstHasNoFile) {
    TempFolder folder;
    const std::string first = folder.path() + "/beside/Authors.Ini";
    const std::string other = folder.path() + "/config/Authors.Ini";
    std::filesystem::create_directories(folder.path() + "/beside");
    std::filesystem::create_directories(folder.path() + "/config");
    struct Case {
        bool atFirst;
        bool atOther;
        std::string authors;
        std::string warning;
    };
    const Case cases[] = {
        {true, true, "FIRST", ""},
        {true, false, "FIRST", ""},
        {false, true, "OTHER", ""},
        {false, false, "",
         "The authors file is neither at " + first + " nor at " + other + ": no author gets points"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(first);
        std::filesystem::remove(other);
        if (c.atFirst) {
            folder.write("beside/Authors.Ini", "[Authors]\nInitials1=FIRST\n");
        }
        if (c.atOther) {
            folder.write("config/Authors.Ini", "[Authors]\nInitials1=OTHER\n");
        }
        const AuthorsFile file = ReadAuthors(first, other);
        SCOPED_TRACE(std::string(c.atFirst ? "a file" : "no file") + " at the first place, " +
                     (c.atOther ? "a file" : "no file") + " at the other");
        EXPECT_EQ(file.warning, c.warning);
        EXPECT_EQ(file.authors.empty() ? "" : file.authors[0].initials, c.authors);
    }
}

TEST(AuthorsFileTest, ReadsEveryNumberedAuthor) {
    TempFolder folder;
    std::string content = "[Authors]\n";
    for (int n = 1; n <= 40; ++n) {
        content += "Initials" + std::to_string(n) + "=A" + std::to_string(n) + "\n";
        content += "Name" + std::to_string(n) + "=Author " + std::to_string(n) + "\n";
    }
    const std::vector<TAuthor> authors = ReadAuthors(folder.write("Authors.Ini", content)).authors;
    ASSERT_EQ(authors.size(), 40u);
    EXPECT_EQ(authors[39].initials, "A40");
    EXPECT_EQ(authors[39].name, "Author 40");
}

}  // namespace
}  // namespace tallyforge
