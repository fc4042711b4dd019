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

}  // namespace tallyforge::testing
