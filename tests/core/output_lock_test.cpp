// SPDX-License-Identifier: MIT
#include "core/output_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// A second run that saves into a folder another run holds waits until that run is done.
TEST(OutputLockTest, AnOutputLockWaitsForTheRunThatHoldsTheFolder) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const OutputLock lock({folder.path()}, [](const std::string&) { ::_exit(2); });
        ::write(ready[1], "x", 1);
        ::usleep(200'000);
        folder.write("done", "");
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::vector<std::string> waitedFor;
    {
        // The same folder twice, by two names: locked once, not waiting for itself.
        const OutputLock lock({folder.path(), folder.path() + "/."},
                              [&waitedFor](const std::string& path) { waitedFor.push_back(path); });
        EXPECT_TRUE(std::filesystem::exists(folder.path() + "/done")) << "the lock was taken while held";
    }
    int status = -1;
    EXPECT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(waitedFor.size(), 1u);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace tallyforge
