#include "core/workspace_json.h"

#include <cstdio>

#include "core/text.h"

namespace tallyforge {

namespace {

// Builds one JSON object at a time; keys come in the order they are added.
class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view name) {
        separate();
        appendString(name);
        m_text += ':';
        m_afterKey = true;
    }
    void string(std::string_view bytes) {
        separate();
        appendString(ToUtf8(bytes));
    }
    void number(int value) {
        separate();
        m_text += std::to_string(value);
    }

    const std::string& text() const { return m_text; }

private:
    void open(char bracket) {
        separate();
        m_text += bracket;
        m_first = true;
    }
    void close(char bracket) {
        m_text += bracket;
        m_first = false;
    }
    void separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_first && !m_text.empty()) {
            m_text += ',';
        }
        m_first = false;
    }
    void appendString(std::string_view utf8) {
        m_text += '"';
        for (const char c : utf8) {
            switch (c) {
                case '"':
                    m_text += "\\\"";
                    break;
                case '\\':
                    m_text += "\\\\";
                    break;
                case '\n':
                    m_text += "\\n";
                    break;
                case '\r':
                    m_text += "\\r";
                    break;
                case '\t':
                    m_text += "\\t";
                    break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char escape[8];
                        std::snprintf(escape, sizeof escape, "\\u%04x", c);
                        m_text += escape;
                    } else {
                        m_text += c;
                    }
            }
        }
        m_text += '"';
    }

    std::string m_text;
    bool m_first = true;
    bool m_afterKey = false;
};

void WriteTable(JsonWriter& json, const Table& table) {
    json.beginArray();
    for (int row = 0; row < table.rowCount(); ++row) {
        json.beginArray();
        for (int col = 0; col < table.colCount(); ++col) {
            json.string(table.cell(col, row));
        }
        json.endArray();
    }
    json.endArray();
}

// Column 0 of a one-column list table, within the row count.
void WriteList(JsonWriter& json, const Table& table) {
    json.beginArray();
    for (int row = 0; row < table.rowCount(); ++row) {
        json.string(table.cell(0, row));
    }
    json.endArray();
}

template <typename Texts>
void WriteStrings(JsonWriter& json, const Texts& texts) {
    json.beginArray();
    for (const std::string& text : texts) {
        json.string(text);
    }
    json.endArray();
}

void WriteTargets(JsonWriter& json, const Workspace& workspace) {
    json.beginArray();
    for (int i = 0; i < kTargetCount; ++i) {
        const Target& target = workspace.targets[i];
        json.beginObject();
        json.key("name");
        json.string(kTargets[i].caption);
        json.key("cpuType");
        json.string(target.cpuType);
        json.key("speedUpOverRtl");
        json.string(target.speedUpOverRtl);
        json.key("labels");
        WriteStrings(json, target.labels);
        json.key("table");
        WriteTable(json, target.table);
        json.endObject();
    }
    json.endArray();
}

void WriteRanking(JsonWriter& json, const Table& table, const std::string& speedUp) {
    json.beginObject();
    json.key("table");
    WriteTable(json, table);
    json.key("speedUpOverRtl");
    json.string(speedUp);
    json.endObject();
}

void WriteAnalyses(JsonWriter& json, const Analyses& results, const JsonAnalyses& chosen) {
    if (chosen.speedVersusSize) {
        json.key("speedVersusSize");
        json.beginObject();
        json.key("table");
        WriteTable(json, results.speedVersusSize);
        json.key("summary");
        WriteStrings(json, SummaryLines(results.speedVersusSizeRuns));
        json.endObject();
    }
    if (chosen.functionsToRemove) {
        json.key("functionsToKeep");
        WriteList(json, results.functionsToKeep);
        json.key("functionsToRemove");
        WriteList(json, results.functionsToRemove);
    }
    if (chosen.subBenchWeights) {
        json.key("subBenchWeights");
        WriteTable(json, results.subBenchWeights);
    }
}

}  // namespace

std::string WorkspaceToJson(const Workspace& workspace, const std::optional<std::string>& error,
                            const JsonAnalyses& analyses, const std::string& errorWhere) {
    JsonWriter json;
    json.beginObject();
    json.key("challengeName");
    json.string(workspace.challenge.name);
    json.key("challengeVersion");
    json.string(workspace.challenge.version);
    json.key("subBenchCount");
    json.number(workspace.challenge.subBenchCount);
    json.key("challengeNameEdit");
    json.string(workspace.challenge.nameEdit);
    json.key("challengeVersionEdit");
    json.string(workspace.challenge.versionEdit);
    json.key("targets");
    WriteTargets(json, workspace);
    json.key("functionSizes");
    WriteTable(json, workspace.functionSizes);
    json.key("penaltyForSize");
    json.string(workspace.rankings.penaltyForSize);
    json.key("blended");
    WriteRanking(json, workspace.rankings.blended, workspace.rankings.blendedSpeedUpOverRtl);
    json.key("blendedSizePenalty");
    WriteRanking(json, workspace.rankings.blendedSizePenalty,
                 workspace.rankings.blendedSizePenaltySpeedUpOverRtl);
    json.key("winners");
    WriteTable(json, workspace.rankings.winners);
    json.key("points");
    WriteTable(json, workspace.rankings.points);
    json.key("listCheck");
    WriteStrings(json, workspace.listCheck);
    WriteAnalyses(json, workspace.analyses, analyses);
    if (error) {
        json.key("error");
        json.string(*error);
        if (!errorWhere.empty()) {
            json.key("errorWhere");
            json.string(errorWhere);
        }
    }
    json.endObject();
    return json.text() + '\n';
}

}  // namespace tallyforge
