// SPDX-License-Identifier: MIT
// A whole result folder through the batch run, alone or compared with an earlier round.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "chains/batch_run.h"
#include "fuzz_targets.h"
#include "json_check.h"
#include "scoring/speed_versus_size.h"
#include "scratch.h"
#include "workbook_header.h"

namespace tallyforge::fuzz {

namespace {

// The options the first byte of the input chooses, one bit each; the three high bits also pick
// the speed-versus-size items.
BatchOptions OptionsFromByte(unsigned char bits, const std::string& folder, bool writeWorkbook) {
    // Bits above 16 serve twice: bits 32 and 64 switch analyses on and are also part of the item
    // index. With the byte 0xB0, bit 16 asks for speed versus size, bits >> 5 is 5, and bit 32
    // turns functionsToRemove on as well.
    BatchOptions options;
    options.resultFolder = folder;
    options.authorsFile = folder + "/Authors.Ini";
    options.excludeRtlFunction = (bits & 1) != 0;
    options.createTemplate = (bits & 2) != 0;
    options.format = (bits & 4) != 0 ? WorkbookFormat::Xlsx : WorkbookFormat::Xls;
    if ((bits & 8) != 0) {
        options.locale = std::make_shared<FixedTextLocale>(',');
    }
    // The analyses, the speed-versus-size one for the items the high bits pick.
    if ((bits & 16) != 0) {
        // Three bits give 0 to 7, and the remainder keeps that inside each list whatever its
        // length.
        options.speedVersusSize =
            SpeedVersusSizeChoices{(bits >> 5) % static_cast<int>(kInstructionSetItems.size()),
                                   (bits >> 5) % static_cast<int>(kAuthorItems.size())};
    }
    options.functionsToRemove = (bits & 32) != 0;
    options.subBenchWeights = (bits & 64) != 0;
    options.writeWorkbook = writeWorkbook;
    // CheckRun dereferences jsonFile without testing it, so every run needs it set.
    options.jsonFile = folder + "/workspace.json";
    return options;
}

void CheckRun(const BatchOptions& options, int exitCode, const std::string& err) {
    Require(exitCode == 0 || exitCode == 1, "the batch run exited with " + std::to_string(exitCode));
    const std::string json = ReadWholeFile(*options.jsonFile);
    Require(IsValidJson(json), "the JSON document is not valid JSON");
    // Inside a string every quote follows a backslash, so this is the key.
    const bool saysError = json.find(",\"error\":") != std::string::npos;
    Require(saysError == (exitCode == 1), "the JSON's error does not match the exit code");
    if (exitCode == 0) {
        Require((json.find(",\"speedVersusSize\":") != std::string::npos) ==
                        options.speedVersusSize.has_value() &&
                    (json.find(",\"functionsToKeep\":") != std::string::npos) == options.functionsToRemove &&
                    (json.find(",\"subBenchWeights\":") != std::string::npos) == options.subBenchWeights,
                "the JSON does not hold the analyses asked for");
        Require((json.find(",\"comparison\":") != std::string::npos) == options.compareWith.has_value(),
                "the JSON does not hold the comparison asked for");
    }
    if (exitCode == 1) {
        Require(!err.empty(), "a failed run said nothing");
        return;
    }
    // The note of the workbook is the last line on stderr.
    const std::string said = std::string(kMessagePrefix) + "Workbook written to ";
    const size_t note = err.rfind(said);
    if (!options.writeWorkbook) {
        Require(note == std::string::npos, "a run without a workbook said it wrote one");
        return;
    }
    Require(note != std::string::npos && (note == 0 || err[note - 1] == '\n') && err.ends_with("\n"),
            "the run did not say where the workbook went");
    const size_t path = note + said.size();
    CheckWorkbookHeader(err.substr(path, err.size() - path - 1), options.format);
}

// The line that ends the later round's files and begins those of the earlier round it is
// compared with.
constexpr std::string_view kEarlierRound = "\n@@@ EARLIER\n";
constexpr std::string_view kEarlierFolder = "earlier";

// While it lives, the standard output goes nowhere: a comparison writes its table there.
class StandardOutputSilenced {
public:
    StandardOutputSilenced() : m_saved(::dup(STDOUT_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        Require(m_saved >= 0 && null >= 0 && ::dup2(null, STDOUT_FILENO) >= 0, "cannot silence stdout");
        ::close(null);
    }
    ~StandardOutputSilenced() {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    StandardOutputSilenced(const StandardOutputSilenced&) = delete;
    StandardOutputSilenced& operator=(const StandardOutputSilenced&) = delete;

private:
    int m_saved;
};

}  // namespace

// An input holding kEarlierRound compares the folder of the files before it with the folder of
// those after it, which the run only reads.
void Folder(std::string_view input) {
    if (input.empty()) {
        return;
    }
    const auto bits = static_cast<unsigned char>(input[0]);
    const std::string_view rounds = input.substr(1);
    const size_t split = rounds.find(kEarlierRound);
    const std::vector<InputFile> files =
        SplitIntoFiles(rounds.substr(0, split), "Move_1.3_Benchmark_Penryn.txt");
    const std::vector<InputFile> earlierFiles =
        split == std::string_view::npos
            ? std::vector<InputFile>()
            : SplitIntoFiles(rounds.substr(split + kEarlierRound.size()), "Move_1.2_Benchmark_Penryn.txt");
    for (const bool writeWorkbook : {false, true}) {
        const std::string& folder = Scratch::fresh();
        for (const InputFile& file : files) {
            Scratch::write(file.name, file.content);
        }
        BatchOptions options = OptionsFromByte(bits, folder, writeWorkbook);
        if (split != std::string_view::npos) {
            const std::string earlier = folder + "/" + std::string(kEarlierFolder);
            std::filesystem::create_directory(earlier);
            for (const InputFile& file : earlierFiles) {
                Scratch::write(std::string(kEarlierFolder) + "/" + file.name, file.content);
            }
            options.compareWith = earlier;
        }
        std::ostringstream err;
        const StandardOutputSilenced silenced;
        const int exitCode = RunBatch(options, err);
        CheckRun(options, exitCode, err.str());
    }
}

}  // namespace tallyforge::fuzz
