#pragma once

#include <string>

#include <gtest/gtest.h>

namespace tallyforge::testing {

// The JSON data block of a results page.
inline std::string DataBlock(const std::string& page) {
    const std::string opening = "<script type=\"application/json\" id=\"report-data\">";
    const size_t begin = page.find(opening);
    EXPECT_NE(begin, std::string::npos);
    const size_t from = begin + opening.size();
    return page.substr(from, page.find("</script>", from) - from);
}

// The part of a results page that shows without a script.
inline std::string Core(const std::string& page) {
    const size_t begin = page.find("<body>");
    return page.substr(begin, page.find("<script", begin) - begin);
}

}  // namespace tallyforge::testing
