#include "report/page_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Count;

TEST(PageDataTest, OnlyPlainIntegersBecomeNumbers) {
    const Table table =
        testing::MakeTable({{"12", "007", "-0", "1.5", "1234567890123456"}, {"-3", "1", "1", "2", "1"}});
    PagePart part("t", "T");
    part.tables.push_back(TablePart(table, {"a", "b", "c", "d", "e"}));
    const std::string json = PageDataJson({}, {part});
    EXPECT_NE(
        json.find("\"columns\":[{\"n\":[12,-3]},{\"t\":[1,2]},{\"t\":[3,2]},{\"t\":[4,5]},{\"t\":[6,2]}]"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"texts\":[\"\",\"007\",\"1\",\"-0\",\"1.5\",\"2\",\"1234567890123456\"]"),
              std::string::npos)
        << json;
}

TEST(PageDataTest, EachTextIsKeptOnceWithItsAuthor) {
    const Table table =
        testing::MakeTable({{"Move_KRT_SSE2_1", "Penryn"}, {"Move_IA32_BZS_1"}, {"Move_KRT_SSE2_1"}});
    PagePart part("t", "T");
    part.tables = {TablePart(table, {"Name", "Target"}), TablePart(table, {"Name", "Target"})};
    const std::string json = PageDataJson({}, {part});
    EXPECT_EQ(Count(json, "\"Move_KRT_SSE2_1\""), 1u) << json;
    EXPECT_NE(json.find("\"texts\":[\"\",\"Move_KRT_SSE2_1\",\"Move_IA32_BZS_1\",\"Penryn\"],"
                        "\"authors\":[\"BZS\",\"KRT\"],\"textAuthors\":[-1,1,0,-1]"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace tallyforge
