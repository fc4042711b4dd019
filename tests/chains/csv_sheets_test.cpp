// SPDX-License-Identifier: MIT
#include "spreadsheet/csv_sheets.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "support/process.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

// Each text goes through a one-cell table, so the expected output is the heading row and one
// field. A field is quoted for a comma, quote, line break or leading space, with inner quotes
// doubled. A text a spreadsheet could take for a formula also gets a leading apostrophe: "-12"
// stays a number, while "-x" and "+1" are disarmed.
TEST(CsvSheetsTest, NumbersStayPlainAndTextsAreQuotedOrDisarmedWhereNeeded) {
    // `text` is the cell as the table holds it; `csv` is the field's exact bytes, without the line
    // end that follows it.
    struct Case {
        std::string text;
        std::string csv;
    };
    const Case cases[] = {
        {"Move_KRT_SSE2_1", "Move_KRT_SSE2_1"},
        {"1234", "1234"},
        {"-12", "-12"},
        {"2,26", "2.26"},  // a ratio written with the locale's decimal comma
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded", "\" padded\""},
        {"=1+1", "\"'=1+1\""},
        {"@SUM(A1:A2)", "\"'@SUM(A1:A2)\""},
        {"+1", "\"'+1\""},
        {"-x", "\"'-x\""},
        {"Caf\xE9", "Caf\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Table table = testing::MakeTable({{c.text}});
        // The block starts at sheet column 1 and points to `table`, so the table has to outlive
        // the call to SheetCsv. The sheet's title does not appear in the CSV.
        const SheetLayout sheet{"S", "Title", true, {{1, {{"Heading", 10}}, &table, 0}}, {}, {}};
        // The second argument is the decimal sign of the texts, not the field separator: with ','
        // the text "2,26" becomes 2.26, and fields are still parted by commas.
        EXPECT_EQ(SheetCsv(sheet, ','), "Heading\r\n" + c.csv + "\r\n");
    }
}

// The blocks cover columns 1 to 2 and column 4, and the fact stands in column 5. Column 3 belongs
// to none of them and must still come out as an empty field, or the later cells would shift left.
TEST(CsvSheetsTest, TablesAndFactsKeepTheirColumns) {
    const Table left = testing::MakeTable({{"a", "1"}, {"b", "2"}});
    const Table right = testing::MakeTable({{"c"}});
    // The fact is set field by field: GCC 12 takes a braced one's strings for uninitialised at -O3.
    SheetFact speedUp;
    speedUp.col = 5;
    speedUp.column.heading = "Speedup over RTL";
    speedUp.value = "2.26";
    const SheetLayout sheet{
        "S",       "Title", true, {{1, {{"Name", 10}, {"N", 10}}, &left, 0}, {4, {{"Other", 10}}, &right, 0}},
        {speedUp}, {}};
    // The second row has five fields like the first: "b" and "2", the gap, the right table that
    // has run out of rows, and the fact, whose value stands in the first data row alone.
    EXPECT_EQ(SheetCsv(sheet, '.'), "Name,N,,Other,Speedup over RTL\r\na,1,,c,2.26\r\nb,2,,,\r\n");
}

// The example's CSV files, with every analysis, into `folder`.
void WriteExampleCsv(const std::string& folder) {
    testing::TempFolder results;
    results.copyExample();
    BatchOptions options;
    options.resultFolder = results.path();
    options.authorsFile = results.path() + "/Authors.Ini";
    options.writeWorkbook = false;
    options.csvFolder = folder;
    options.speedVersusSize = SpeedVersusSizeChoices{5, 0};
    options.functionsToRemove = true;
    options.subBenchWeights = true;
    std::ostringstream err;
    // A failing ASSERT returns from this helper but not from the test that called it, so callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(RunBatch(options, err), 0) << err.str();
}

// The example's files, with every analysis, read back by Python's csv module; the folder they
// go into is made.
TEST(CsvSheetsTest, PythonReadsEverySheetBackToTheSameCells) {
    testing::TempFolder parent;
    const std::string folder = parent.path() + "/Move CSV";
    ASSERT_NO_FATAL_FAILURE(WriteExampleCsv(folder));
    // newline='' leaves line ends to the csv module, and strict=True makes bad quoting an error,
    // which ends the script with a nonzero exit code. The row count printed includes the heading
    // row.
    const std::string script =
        "import csv, sys\n"
        "for name in sys.argv[1:]:\n"
        "    with open(name, newline='', encoding='utf-8') as f:\n"
        "        rows = list(csv.reader(f, strict=True))\n"
        "    print(name.rsplit('/', 1)[1], len(rows), len(rows[0]), rows[0][0], rows[1][0], sep='|')\n";
    // With -c, Python puts "-c" in sys.argv[0], so the file names start at sys.argv[1].
    std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
    for (const std::string name : {"Penryn", "BlendedSizePenalty", "Winners", "SubBenchWeight"}) {
        argv.push_back(folder + "/" + name + ".csv");
    }
    const testing::ProcessResult read = testing::RunProcess(argv);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out,
              "Penryn.csv|35|7|Function Name|Move_KRT_SSSE3_1\n"
              "BlendedSizePenalty.csv|32|12|Function Name|Move_KRT_SSE2_3_a\n"
              "Winners.csv|17|7|Target|Penryn\n"
              "SubBenchWeight.csv|9|4|Target|Penryn\n");
    // Four files are read above; counting the folder's entries also catches a sheet that is
    // missing or one too many.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 12);
}

// LibreOffice reads the example's files and one of awkward texts to the cells Python's csv
// module reads: the same texts, the numbers as numbers, no formula.
TEST(CsvSheetsTest, LibreOfficeReadsEverySheetBackToTheCellsPythonReads) {
    if (!std::filesystem::exists("/usr/bin/soffice")) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    testing::TempFolder csv;
    ASSERT_NO_FATAL_FAILURE(WriteExampleCsv(csv.path()));
    const Table texts = testing::MakeTable({{"=1+1", "2,26"},
                                            {"@SUM(A1:A2)", "-12"},
                                            {"say \"hi\", twice", "1234"},
                                            {"two\nlines", ""},
                                            {" padded ", "-x"},
                                            {"Caf\u00e9", "+1"}});
    const SheetLayout sheet{"Texts", "Title", true, {{1, {{"Text", 10}, {"Number", 10}}, &texts, 0}}, {}, {}};
    // Written before the folder is listed, so that this sheet goes through the same conversion and
    // comparison as the example's twelve.
    csv.write("Texts.csv", SheetCsv(sheet, ','));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(csv.path())) {
        files.push_back(entry.path().string());
    }
    ASSERT_EQ(files.size(), 13U);

    // Holds the converted workbooks and a LibreOffice profile of its own, which keeps the
    // conversion apart from the user's settings and from an instance already running.
    const testing::TempFolder office;
    // Comma-separated, quoted by ", UTF-8, from the first row.
    std::vector<std::string> convert{
        "/usr/bin/soffice", "-env:UserInstallation=file://" + office.path() + "/profile",
        "--headless",       "--infilter=CSV:44,34,76,1",
        "--convert-to",     "xlsx",
        "--outdir",         office.path()};
    convert.insert(convert.end(), files.begin(), files.end());
    const testing::ProcessResult converted = testing::RunProcess(convert);
    ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;

    std::vector<std::string> compare{"/usr/bin/python3", testing::SourcePath("tests/chains/csv_read_back.py"),
                                     office.path()};
    compare.insert(compare.end(), files.begin(), files.end());
    const testing::ProcessResult read = testing::RunProcess(compare);
    EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
    // Searching backwards from position 0 can match at the very start alone, so this is a "starts
    // with" test; what follows the comma is left open.
    EXPECT_EQ(read.out.rfind("13 files read alike, ", 0), 0U) << read.out;
}

}  // namespace
}  // namespace tallyforge
