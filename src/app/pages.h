// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "core/workspace.h"
#include "scoring/speed_versus_size.h"

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tallyforge {

using namespace Qt::StringLiterals;

class LabelledGrid;
class SpeedVersusSizeChart;

// The designed captions, with their mnemonics, of the buttons whose commands change them, in
// English as the commands give them; the buttons show TranslatedCaption() of them.
inline const QString kCalculateSpeedVersusSizeCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Captions", "CalculateSpeed &Versus Size"));
// Alt+L is "Calculate" on every page and Alt+N loads the folder again and calculates.
inline const QString kLoadAndCalculateSpeedVersusSizeCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Captions", "Load Data A&nd Calculate"));
inline const QString kLoadAndFindFunctionsToRemoveCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Captions", "Load Data a&nd Calculate"));

// A caption above, or one that a command gave its button ("Running", "Done"), in the user's
// language.
QString TranslatedCaption(const QString& caption);

// A page of the main window's page control. Its controls are bound to the workspace tables
// and fields they show, and refresh() shows them again. A page's buttons are public members,
// which the main window connects to its commands and enables.
class WorkspacePage : public QWidget {
    Q_OBJECT

public:
    explicit WorkspacePage(QWidget* parent = nullptr);

    virtual void refresh();

    // Where the page's own controls go, under the out-of-date bar.
    QWidget* body() const { return m_body; }
    // A bar across the top says why the results are out of date, with a button "Update:
    // <action>", and the results under it are greyed; an empty `reason` hides the bar.
    void showOutOfDate(const QString& reason, const QString& action);
    QString outOfDateReason() const;
    // A widget that shows results besides the page's tables and text boxes, greyed with them.
    void addResultView(QWidget& view) { m_resultViews.push_back(&view); }

    LabelledGrid* addGrid(const QString& name, Table& table, Editing editing, const QString& labelPrefix,
                          const QStringList& labels);
    // The grid's label over `column` shows `text`.
    void bindLabel(LabelledGrid& grid, int column, const std::string& text);
    // An editable field writes what the user types back into `text`.
    QLineEdit* addField(QBoxLayout& layout, const QString& name, const QString& caption, std::string& text,
                        Editing editing = Editing::Off);
    QTextEdit* addTextBox(const QString& name, const std::vector<std::string>& lines);
    // The item the user picks goes into `choice`, counted from 0. The items fill `columns`
    // columns, each from the top.
    QGroupBox* addRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                             int& choice, int columns = 1);

signals:
    // The user typed into one of the page's fields or picked an item of its radio groups.
    void fieldEdited();
    // The out-of-date bar's button was clicked.
    void catchUpClicked();
    // The user changed a cell of one of the page's tables.
    void tableEdited();

private:
    struct BoundLabel {
        LabelledGrid* grid;
        int column;
        const std::string* text;
    };
    struct BoundField {
        QLineEdit* field;
        const std::string* text;
    };
    struct BoundBox {
        QTextEdit* box;
        const std::vector<std::string>* lines;
    };
    struct BoundGroup {
        QButtonGroup* group;
        const int* choice;
    };
    void greyResults(bool grey);

    QWidget* m_outOfDateBar;
    QLabel* m_outOfDateReason;
    QPushButton* m_catchUpButton;
    QWidget* m_body;
    std::vector<QWidget*> m_resultViews;  // greyed while the results are out of date
    std::vector<LabelledGrid*> m_grids;
    std::vector<BoundLabel> m_labels;
    std::vector<BoundField> m_fields;
    std::vector<BoundBox> m_boxes;
    std::vector<BoundGroup> m_groups;
};

// One CPU target: its table under "Function Name" and the seven column labels, its CPU type
// and its speed-up over the RTL function.
class TargetPage : public WorkspacePage {
    Q_OBJECT

public:
    TargetPage(const TargetFacts& info, Target& target, QWidget* parent = nullptr);
};

class BlendedPage : public WorkspacePage {
    Q_OBJECT

public:
    explicit BlendedPage(Rankings& rankings, QWidget* parent = nullptr);

    QPushButton* const calculateBlendedButton;
};

class BlendedSizePenaltyPage : public WorkspacePage {
    Q_OBJECT

public:
    explicit BlendedSizePenaltyPage(Rankings& rankings, QWidget* parent = nullptr);

    QPushButton* const calculateBlendedSizePenaltyButton;
};

// The winner of each category beside the authors' points.
class WinnersPage : public WorkspacePage {
    Q_OBJECT

public:
    explicit WinnersPage(Rankings& rankings, QWidget* parent = nullptr);

    QPushButton* const getWinnersButton;
    QPushButton* const givePointsFromAuthorsFileButton;
};

class FunctionSizesPage : public WorkspacePage {
    Q_OBJECT

public:
    explicit FunctionSizesPage(Table& functionSizes, QWidget* parent = nullptr);
};

// The speed-versus-size table, its summary and chart, and the instruction set and author to
// show.
class SpeedVersusSizePage : public WorkspacePage {
    Q_OBJECT

public:
    explicit SpeedVersusSizePage(Analyses& analyses, QWidget* parent = nullptr);

    void refresh() override;

    // What the radio groups show.
    const SpeedVersusSizeChoices& choices() const { return m_choices; }
    // Other items are chosen than those the table, summary and chart were calculated for.
    bool showsOtherChoices() const { return m_choices != m_calculatedChoices; }

    QPushButton* const calculateSpeedVersusSizeTableButton;
    QPushButton* const loadAndCalculateSpeedVersusSizeButton;
    SpeedVersusSizeChart* const chart;

private:
    SpeedVersusSizeChoices m_choices;
    const SpeedVersusSizeChoices& m_calculatedChoices;
    const std::optional<std::vector<WinnerRun>>& m_runs;
    std::vector<std::string> m_summary;  // the summary box's lines
    QTextEdit* m_summaryBox = nullptr;
};

// The functions to keep, the candidates for removal and the text of those that can go.
class FunctionsToRemovePage : public WorkspacePage {
    Q_OBJECT

public:
    explicit FunctionsToRemovePage(Analyses& analyses, QWidget* parent = nullptr);

    QPushButton* const findFunctionsToRemoveButton;
    QPushButton* const loadAndFindFunctionsToRemoveButton;
};

class SubBenchWeightPage : public WorkspacePage {
    Q_OBJECT

public:
    explicit SubBenchWeightPage(Table& subBenchWeights, QWidget* parent = nullptr);

    QPushButton* const loadAndCalculateSubBenchWeightsButton;
};

}  // namespace tallyforge
