// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/error.h"

namespace tallyforge::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // Writes `content` byte for byte to `name` inside the folder and returns its path.
    std::string write(const std::string& name, std::string_view content) const;
    // Copies the files of a folder under tests/data (or any absolute folder but the example's)
    // into this one.
    void copyFrom(const std::string& folder) const;
    // Copies the input files of the example challenge examples/Move, and nothing that running
    // the program on that folder left there.
    void copyExample() const;

private:
    std::string m_path;
};

// tests/data/<name>
std::string TestData(const std::string& name);
// <source tree>/<relative>
std::string SourcePath(const std::string& relative);
std::string ReadFile(const std::string& path);
// How often `part` occurs in `text`, overlapping occurrences counted.
size_t Count(const std::string& text, const std::string& part);

// Runs `check` in a child process that, when the tests run as root, first becomes an
// unprivileged user, so that file permissions apply. True when `check` returned true.
bool HoldsUnprivileged(const std::function<bool()>& check);

}  // namespace tallyforge::testing

// Expects `statement` to throw tallyforge::Error with exactly the message `expected`. A statement that
// throws nothing or another exception is a failure that names the statement.
#define EXPECT_THROW_MSG(statement, expected)    \
    TALLYFORGE_EXPECT_ERROR(statement, expected, \
                            EXPECT_EQ(error_.message(), std::string(expected)) << #statement)

// The same, and the Error names the place `place`.
#define EXPECT_THROW_AT(statement, expected, place)                                           \
    TALLYFORGE_EXPECT_ERROR(statement, expected,                                              \
                            EXPECT_EQ(error_.message(), std::string(expected)) << #statement; \
                            EXPECT_EQ(error_.where(), std::string(place)) << #statement)

// Runs `checks` on the Error `error_` that `statement` throws.
#define TALLYFORGE_EXPECT_ERROR(statement, expected, checks)                                 \
    do {                                                                                     \
        try {                                                                                \
            statement;                                                                       \
            ADD_FAILURE() << #statement << " threw nothing; expected Error: " << (expected); \
        } catch (const ::tallyforge::Error& error_) {                                        \
            checks;                                                                          \
        } catch (const std::exception& other_) {                                             \
            ADD_FAILURE() << #statement << " threw another exception: " << other_.what();    \
        } catch (...) {                                                                      \
            ADD_FAILURE() << #statement << " threw something that is not an exception";      \
        }                                                                                    \
    } while (false)
