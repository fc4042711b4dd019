#include "loading/authors_file.h"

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
    const std::vector<TAuthor> authors = ReadAuthors(path);
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].Initials, "KRT");
    EXPECT_EQ(authors[0].Name, "Author One");
    EXPECT_EQ(authors[1].Initials, "MVN");
    EXPECT_EQ(authors[1].Name, "");
    EXPECT_TRUE(ReadAuthors(folder.path() + "/missing.ini").empty());
}

TEST(AuthorsFileTest, ReadsEveryNumberedAuthor) {
    TempFolder folder;
    std::string content = "[Authors]\n";
    for (int n = 1; n <= 40; ++n) {
        content += "Initials" + std::to_string(n) + "=A" + std::to_string(n) + "\n";
        content += "Name" + std::to_string(n) + "=Author " + std::to_string(n) + "\n";
    }
    const std::vector<TAuthor> authors = ReadAuthors(folder.write("Authors.Ini", content));
    ASSERT_EQ(authors.size(), 40u);
    EXPECT_EQ(authors[39].Initials, "A40");
    EXPECT_EQ(authors[39].Name, "Author 40");
}

}  // namespace
}  // namespace tallyforge
