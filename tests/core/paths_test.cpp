// SPDX-License-Identifier: MIT
#include "core/paths.h"

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

TEST(PathsTest, JoinPathAndFileNamePart) {
    // Neither part brings a slash between them, so JoinPath has to put one in.
    EXPECT_EQ(JoinPath("/data/Move", "Move_1.3_FunctionSizes.txt"), "/data/Move/Move_1.3_FunctionSizes.txt");
    EXPECT_EQ(FileNamePart("/data/Move/Move_1.3_FunctionSizes.txt"), "Move_1.3_FunctionSizes.txt");
    // Without a slash there is no folder to cut off.
    EXPECT_EQ(FileNamePart("plain.txt"), "plain.txt");
}

}  // namespace
}  // namespace tallyforge
