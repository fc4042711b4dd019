// SPDX-License-Identifier: MIT
#include "app/pages.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <array>

#include "app/labelled_grid.h"
#include "app/qt_text.h"
#include "app/speed_versus_size_chart.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Builds the pages of the main window as views of workspace data that they mostly do not own. A
// constructor makes its widgets through helpers such as addGrid and addField, which record the
// widget beside the address of what it shows. refresh() walks these records and copies data into
// widgets; typing in a field or picking a radio item writes the other way and emits fieldEdited.
// The data handed to a page must therefore outlive it and stay at its address. showOutOfDate()
// works from the same records to grey results that are no longer current.
constexpr int kSideColumnWidth = 190;
constexpr int kRadioSideColumnWidth = 260;  // two radio groups side by side
// How the Speed Versus Size page first shares its room: the splitters scale these.
constexpr int kSpeedVersusSizeGridWidth = 490;
constexpr int kSpeedVersusSizeSummaryWidth = 440;
// The upper part starts with 200 of 500, two fifths of the height, and the chart's part with three
// fifths, as far as the widgets' minimum sizes allow.
constexpr int kSpeedVersusSizeTablesHeight = 200;
constexpr int kSpeedVersusSizeChartHeight = 300;

// The column of buttons and fields at the right of a page, packed at its top.
QVBoxLayout* AddSideColumn(QBoxLayout& layout, int width = kSideColumnWidth) {
    auto* column = new QWidget;
    column->setFixedWidth(width);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setAlignment(Qt::AlignTop);
    layout.addWidget(column);
    return columnLayout;
}

// A page of one grid with the side column beside it.
QVBoxLayout* LayOutBesideGrid(WorkspacePage& page, LabelledGrid* grid) {
    auto* layout = new QHBoxLayout(page.body());
    // The side column has a fixed width, so the grid takes all the width a larger window adds.
    layout->addWidget(grid, 1);
    return AddSideColumn(*layout);
}

// The box's lines get a tab stop after each column but the last, as wide as the column's
// widest text, so that all five columns of the summary show side by side.
void SetTabStopsToFit(QTextEdit& box, const std::vector<std::string>& lines) {
    constexpr int kColumns = 5;
    const QFontMetricsF metrics(box.font());
    std::array<qreal, kColumns - 1> widths{};
    for (const std::string& line : lines) {
        const QStringList fields = ToQString(line).split(u'\t');
        // A line with fewer fields counts only for the columns it has; a line without a tab counts
        // whole as the first column.
        for (int column = 0; column < kColumns - 1 && column < fields.size(); ++column) {
            widths[column] = std::max(widths[column], metrics.horizontalAdvance(fields[column]));
        }
    }
    const qreal gap = 2 * metrics.averageCharWidth();
    QList<QTextOption::Tab> tabs;
    qreal position = 0;
    for (const qreal width : widths) {
        // Stops are measured from the left edge, so the widths add up: widths 80, 30, 30 and 50
        // with a gap of 12 give stops at 92, 134, 176 and 238.
        position += width + gap;
        tabs.append(QTextOption::Tab(position, QTextOption::LeftTab));
    }
    // The layout takes each paragraph's own tab stops over the document's.
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    QTextCursor everything(box.document());
    everything.select(QTextCursor::Document);
    // Merging changes the tab stops alone and keeps the rest of each paragraph's format. It
    // reaches only paragraphs already there, so it has to be done again after the text is
    // replaced.
    everything.mergeBlockFormat(format);
}

// Tab enters a radio group at its checked item and leaves it from there; the arrows move
// between the items.
void TabOnlyToChecked(const QButtonGroup& group) {
    for (QAbstractButton* item : group.buttons()) {
        const Qt::FocusPolicy policy = item->focusPolicy();
        // Only the Tab bit is set or cleared, so an item that takes focus by a click goes on doing
        // so.
        item->setFocusPolicy(item->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                               : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

// The order of the array is kept, because addRadioGroup numbers the buttons by position and that
// number becomes the stored choice.
template <size_t N>
QStringList ItemTexts(const std::array<std::string_view, N>& items) {
    QStringList texts;
    for (std::string_view item : items) {
        texts.append(ToQString(item));
    }
    return texts;
}

// The captions the commands give their buttons while they run and when they are done, for lupdate
// to read: TranslatedCaption() translates them.
[[maybe_unused]] const char* const kCommandCaptions[] = {QT_TRANSLATE_NOOP("Captions", "Running"),
                                                         QT_TRANSLATE_NOOP("Captions", "Done")};

}  // namespace

// The caption itself is the key, looked up in the "Captions" context while the program runs. It
// must match the marked source text letter for letter; a caption without a translation comes back
// unchanged.
QString TranslatedCaption(const QString& caption) {
    return QCoreApplication::translate("Captions", caption.toUtf8().constData());
}

// The bar and the body are stacked in a layout of the base class, and a derived page lays out only
// body(). The bar can so appear and go without the page's own layout knowing of it.
WorkspacePage::WorkspacePage(QWidget* parent)
    : QWidget(parent),
      m_outOfDateBar(new QFrame),
      m_outOfDateReason(new QLabel),
      m_catchUpButton(new QPushButton),
      m_body(new QWidget) {
    auto* bar = static_cast<QFrame*>(m_outOfDateBar);
    bar->setObjectName(u"OutOfDateBar"_s);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::ToolTipBase);
    bar->setForegroundRole(QPalette::ToolTipText);
    m_outOfDateReason->setObjectName(u"OutOfDateReason"_s);
    m_outOfDateReason->setWordWrap(true);
    m_outOfDateReason->setForegroundRole(QPalette::ToolTipText);
    m_catchUpButton->setObjectName(u"CatchUpButton"_s);
    // The page does not know which command brings it up to date; it passes the click on as a
    // signal.
    connect(m_catchUpButton, &QPushButton::clicked, this, &WorkspacePage::catchUpClicked);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 3, 3, 3);
    barLayout->addWidget(m_outOfDateReason, 1);
    barLayout->addWidget(m_catchUpButton);
    // Hidden explicitly, which is also what outOfDateReason() tests, so a new page counts as
    // current.
    bar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_body, 1);
}

// An empty reason means that the results are current: the bar goes and the colours come back. The
// reason is passed without a full stop, so "the sizes changed" shows as "Out of date: the sizes
// changed."
void WorkspacePage::showOutOfDate(const QString& reason, const QString& action) {
    m_outOfDateReason->setText(reason.isEmpty() ? QString()
                                                : WorkspacePage::tr("Out of date: ") + reason + u"."_s);
    // One mnemonic for the bar on every page, beside whatever the page's own buttons use.
    m_catchUpButton->setText(WorkspacePage::tr("&Update: ") + action);
    m_outOfDateBar->setVisible(!reason.isEmpty());
    greyResults(!reason.isEmpty());
}

QString WorkspacePage::outOfDateReason() const {
    // isHidden() asks whether the bar itself was hidden. isVisible() would not do, since it is
    // also false for a bar that is shown on a page behind another tab.
    return m_outOfDateBar->isHidden() ? QString() : m_outOfDateReason->text();
}

// Results that are out of date show their text in the disabled colour, a chart faded; the
// page's fields and buttons keep theirs.
void WorkspacePage::greyResults(bool grey) {
    constexpr qreal kFaded = 0.35;
    for (QWidget* view : m_resultViews) {
        // Having an effect or not serves as the record of the present state, so a repeated call
        // changes nothing. The view owns its effect and deletes the old one when another, or null,
        // is set.
        if (grey != (view->graphicsEffect() != nullptr)) {
            auto* fading = grey ? new QGraphicsOpacityEffect : nullptr;
            if (fading != nullptr) {
                fading->setOpacity(kFaded);
            }
            view->setGraphicsEffect(fading);
        }
    }
    std::vector<QWidget*> views;
    for (LabelledGrid* grid : m_grids) {
        views.push_back(&grid->view());
    }
    for (const BoundBox& bound : m_boxes) {
        views.push_back(bound.box);
    }
    for (QWidget* view : views) {
        // Starts from the parent's palette, because the view's own may hold the grey of an earlier
        // call. Each view must have a parent by now, so a text box has to be in a layout before
        // its page is greyed.
        QPalette colours = view->parentWidget()->palette();
        if (grey) {
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
                const QColor greyed = colours.color(QPalette::Disabled, role);
                // Both groups are set, or the text would lose its grey whenever the window gained
                // or lost the focus.
                colours.setColor(QPalette::Active, role, greyed);
                colours.setColor(QPalette::Inactive, role, greyed);
            }
            view->setPalette(colours);
        } else {
            // An empty palette removes the view's own colours, and it inherits them again.
            view->setPalette(QPalette());
        }
    }
}

// Copies from the data to the widgets, through the addresses recorded by the bind and add methods.
// A widget that was never recorded is not touched, so a derived page with more to show overrides
// this and calls it.
void WorkspacePage::refresh() {
    for (const BoundLabel& bound : m_labels) {
        bound.grid->setLabelText(bound.column, ToQString(*bound.text));
    }
    for (LabelledGrid* grid : m_grids) {
        grid->reload();
    }
    for (const BoundField& bound : m_fields) {
        ShowText(*bound.field, *bound.text);
    }
    for (const BoundBox& bound : m_boxes) {
        ShowLines(*bound.box, *bound.lines);
    }
    for (const BoundGroup& bound : m_groups) {
        // A number that no button has leaves the group as it is. Checking another item sets off
        // the handler from addRadioGroup, which stores the same number again and emits
        // fieldEdited.
        if (QAbstractButton* item = bound.group->button(*bound.choice)) {
            item->setChecked(true);
        }
    }
}

// Returns the grid without placing it: the caller puts it in a layout, which gives it a parent.
// Being recorded in m_grids is what has it reloaded by refresh() and greyed by greyResults().
LabelledGrid* WorkspacePage::addGrid(const QString& name, Table& table, Editing editing,
                                     const QString& labelPrefix, const QStringList& labels) {
    auto* grid = new LabelledGrid(name, table, editing, labelPrefix, labels);
    connect(grid, &LabelledGrid::edited, this, &WorkspacePage::tableEdited);
    m_grids.push_back(grid);
    return grid;
}

// Keeps the address of the text, so that the heading follows the data at each refresh. The string
// must not move: a vector that grew after its elements were bound would leave the address
// dangling.
void WorkspacePage::bindLabel(LabelledGrid& grid, int column, const std::string& text) {
    m_labels.push_back({&grid, column, &text});
}

QLineEdit* WorkspacePage::addField(QBoxLayout& layout, const QString& name, const QString& caption,
                                   std::string& text, Editing editing) {
    QLineEdit* field = AddLabeledEdit(layout, name, caption, editing);
    // A field that is not editable gets no handler, so nothing flows from it to the text.
    if (editing == Editing::On) {
        // The reference captured is to the caller's string, not to the parameter, so it is good
        // after this method returns. The string is updated before the signal, so a listener reads
        // the new text.
        connect(field, &QLineEdit::textEdited, this, [this, &text](const QString& typed) {
            text = FromQString(typed);
            emit fieldEdited();
        });
    }
    m_fields.push_back({field, &text});
    return field;
}

// The box shows whatever the vector holds at the next refresh. Its contents may be replaced
// freely, but the vector itself must live as long as the page.
QTextEdit* WorkspacePage::addTextBox(const QString& name, const std::vector<std::string>& lines) {
    QTextEdit* box = MakeTextBox(name);
    m_boxes.push_back({box, &lines});
    return box;
}

QGroupBox* WorkspacePage::addRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                                        int& choice, int columns) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    auto* boxLayout = new QGridLayout(box);
    boxLayout->setVerticalSpacing(2);
    auto* group = new QButtonGroup(box);
    // Rounds up, and the items then fill column by column. Seven items in two columns make (7 + 1)
    // / 2 = 4 rows, and item 5 goes to row 1 of column 1. `columns` must be at least 1; with no
    // items there are 0 rows, but the loop that divides by them does not run.
    const int rows = static_cast<int>((items.size() + columns - 1) / columns);
    for (int item = 0; item < items.size(); ++item) {
        auto* button = new QRadioButton(items[item]);
        // The position is the button's number, the value stored in `choice` and looked up again by
        // refresh().
        group->addButton(button, item);
        boxLayout->addWidget(button, item % rows, item / rows);
    }
    connect(group, &QButtonGroup::idToggled, this, [this, group, &choice](int item, bool checked) {
        // A change toggles two buttons, the one left and the one entered. Only the one entered
        // counts, so a change gives one signal, sent after `choice` holds the new number.
        if (checked) {
            TabOnlyToChecked(*group);
            choice = item;
            emit fieldEdited();
        }
    });
    m_groups.push_back({group, &choice});
    return box;
}

// One class serves every target: the prefix from `info` makes the widgets' names, and the target's
// own labels make the column headings.
TargetPage::TargetPage(const TargetFacts& info, Target& target, QWidget* parent) : WorkspacePage(parent) {
    const QString prefix = ToQString(info.prefix);
    QStringList labels{WorkspacePage::tr("Function Name")};
    for (const std::string& label : target.labels) {
        labels.append(ToQString(label));
    }

    auto* layout = new QVBoxLayout(body());
    LabelledGrid* grid = addGrid(prefix + u"StringGrid"_s, target.table, Editing::Off, prefix, labels);
    for (size_t label = 0; label < target.labels.size(); ++label) {
        // Column 0 holds the function names, so label 0 heads column 1. The binding lets a label
        // that changes later reach its heading at the next refresh.
        bindLabel(*grid, static_cast<int>(label) + 1, target.labels[label]);
    }
    layout->addWidget(grid, 1);
    auto* fields = new QHBoxLayout;
    // Plain fields: what the user corrects here goes into the workbook.
    addField(*fields, prefix + u"CPUTypeLabeledEdit"_s, WorkspacePage::tr("CPU Type"), target.cpuType,
             Editing::On);
    addField(*fields, prefix + u"SpeedUpOverRTLLabeledEdit"_s, WorkspacePage::tr("Speedup Over RTL"),
             target.speedUpOverRtl, Editing::On);
    // The CPU type gets three parts of the width and the speedup one.
    fields->setStretch(0, 3);
    fields->setStretch(1, 1);
    layout->addLayout(fields);
}

// The grid is only shown, but the speedup below the button can be typed over, and what is typed
// goes straight into the rankings. The button is made here without a click handler; whoever runs
// the command connects it.
BlendedPage::BlendedPage(Rankings& rankings, QWidget* parent)
    : WorkspacePage(parent),
      calculateBlendedButton(MakeButton(u"CalculateBlendedButton"_s, WorkspacePage::tr("Ca&lculate"))) {
    QVBoxLayout* side = LayOutBesideGrid(
        *this, addGrid(u"BlendedStringGrid"_s, rankings.blended, Editing::Off, u"Blended"_s,
                       {WorkspacePage::tr("Function Name"), u"Penryn"_s, u"Northwood"_s, u"Yonah"_s,
                        u"Dothan"_s, u"Phenom"_s, u"AMD 64 X2"_s, WorkspacePage::tr("Total")}));
    side->addWidget(calculateBlendedButton);
    addField(*side, u"BlendedSpeedUpOverRTLLabeledEdit"_s, WorkspacePage::tr("Speedup Over RTL"),
             rankings.blendedSpeedUpOverRtl, Editing::On);
}

// Unlike the Blended page, the grid can be edited here. The penalty constant is stored as it is
// typed, so it is already in the rankings when Calculate is clicked.
BlendedSizePenaltyPage::BlendedSizePenaltyPage(Rankings& rankings, QWidget* parent)
    : WorkspacePage(parent),
      calculateBlendedSizePenaltyButton(
          MakeButton(u"CalculateBlendedSizePenaltyButton"_s, WorkspacePage::tr("Ca&lculate"))) {
    QVBoxLayout* side = LayOutBesideGrid(
        *this, addGrid(u"BlendedSizePenaltyStringGrid"_s, rankings.blendedSizePenalty, Editing::On,
                       u"BlendedSizePenalty"_s,
                       {WorkspacePage::tr("Function Name"), u"Penryn"_s, u"Nortwood"_s, u"Yonah"_s,
                        u"Dothan"_s, u"Phenom"_s, u"AMD 64 X2"_s, WorkspacePage::tr("Total"),
                        WorkspacePage::tr("Size"), WorkspacePage::tr("Benchmark")}));
    addField(*side, u"PenaltyForSizeLabeledEdit"_s, WorkspacePage::tr("Penalty For Size Constant"),
             rankings.penaltyForSize, Editing::On);
    side->addWidget(calculateBlendedSizePenaltyButton);
    addField(*side, u"BlendedSizePenaltySpeedUpOverRTLLabeledEdit"_s, WorkspacePage::tr("Speedup Over RTL"),
             rankings.blendedSizePenaltySpeedUpOverRtl, Editing::On);
}

// Two halves of equal width, each a grid with the button that fills it. Both grids show tables of
// the same rankings, so one refresh() brings both up to date.
WinnersPage::WinnersPage(Rankings& rankings, QWidget* parent)
    : WorkspacePage(parent),
      getWinnersButton(MakeButton(u"GetWinnersButton"_s, WorkspacePage::tr("&Get Winners"))),
      givePointsFromAuthorsFileButton(MakeButton(u"GivePointsButton"_s, WorkspacePage::tr("Give &Points"))) {
    auto* winners = new QVBoxLayout;
    winners->addWidget(addGrid(u"WinnersStringGrid"_s, rankings.winners, Editing::Off, u"Winners"_s,
                               {WorkspacePage::tr("Target"), WorkspacePage::tr("Winner Function")}),
                       1);
    winners->addWidget(getWinnersButton, 0, Qt::AlignLeft);

    auto* points = new QVBoxLayout;
    points->addWidget(addGrid(u"PointsStringGrid"_s, rankings.points, Editing::Off, u"Points"_s,
                              {WorkspacePage::tr("Author"), WorkspacePage::tr("Targets"),
                               WorkspacePage::tr("Winners"), WorkspacePage::tr("Points")}),
                      1);
    points->addWidget(givePointsFromAuthorsFileButton, 0, Qt::AlignLeft);

    auto* layout = new QHBoxLayout(body());
    layout->addLayout(winners, 1);
    layout->addLayout(points, 1);
}

FunctionSizesPage::FunctionSizesPage(Table& functionSizes, QWidget* parent) : WorkspacePage(parent) {
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(addGrid(u"FunctionSizesStringGrid"_s, functionSizes, Editing::Off, u"FunctionSizes"_s,
                              {WorkspacePage::tr("Function Name"), WorkspacePage::tr("Size")}));
}

// The table and its summary side by side above the chart, which shares the lower half with
// the choices and the buttons; the user can move the split between the halves and between
// the table and the summary.
SpeedVersusSizePage::SpeedVersusSizePage(Analyses& analyses, QWidget* parent)
    : WorkspacePage(parent),
      calculateSpeedVersusSizeTableButton(MakeButton(u"CalculateSpeedVersusSizeTableButton"_s,
                                                     TranslatedCaption(kCalculateSpeedVersusSizeCaption))),
      loadAndCalculateSpeedVersusSizeButton(
          MakeButton(u"LoadAndDoButton"_s, TranslatedCaption(kLoadAndCalculateSpeedVersusSizeCaption))),
      chart(new SpeedVersusSizeChart),
      m_calculatedChoices(analyses.speedVersusSizeChoices),
      m_runs(analyses.speedVersusSizeRuns) {
    LabelledGrid* grid =
        addGrid(u"StringGrid2"_s, analyses.speedVersusSize, Editing::On, u"StringGrid2"_s,
                {WorkspacePage::tr("Size Penalty"), WorkspacePage::tr("RTL Replacement Winner"),
                 WorkspacePage::tr("Size"), WorkspacePage::tr("Speed"), WorkspacePage::tr("Relative Speed")});
    grid->view().setSelectionBehavior(QAbstractItemView::SelectRows);
    // The chart is neither a grid nor a text box, so it is registered by itself to be faded with
    // the other results.
    addResultView(*chart);
    // The box is bound to a vector of the page's own, which refresh() fills, and not to one in the
    // workspace.
    QTextEdit* summary = addTextBox(u"RichEdit1"_s, m_summary);
    m_summaryBox = summary;
    auto* tables = new QSplitter(Qt::Horizontal);
    tables->addWidget(grid);
    tables->addWidget(summary);
    // Neither the table nor the summary can be dragged down to nothing, where the user might not
    // find it again.
    tables->setChildrenCollapsible(false);
    // Room for the table's five columns and its headings on one line; the summary scrolls.
    tables->setSizes({kSpeedVersusSizeGridWidth, kSpeedVersusSizeSummaryWidth});

    auto* lower = new QWidget;
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(chart, 1);
    QVBoxLayout* side = AddSideColumn(*lowerLayout, kRadioSideColumnWidth);
    auto* groups = new QHBoxLayout;
    // Both groups write to the page's own m_choices. Picking an item leaves the choices kept in
    // `analyses` as they are.
    groups->addWidget(addRadioGroup(u"InstructionsetRadioGroup"_s, WorkspacePage::tr("Instructionset"),
                                    ItemTexts(kInstructionSetItems), m_choices.instructionSet),
                      0, Qt::AlignTop);
    groups->addWidget(addRadioGroup(u"AuthorRadioGroup"_s, WorkspacePage::tr("Author"),
                                    ItemTexts(kAuthorItems), m_choices.author, 2),
                      0, Qt::AlignTop);
    side->addLayout(groups);
    addField(*side, u"PenaltyForSizeLabeledEdit2"_s, WorkspacePage::tr("PenaltyForSize"),
             analyses.speedVersusSizePenalty);
    side->addWidget(calculateSpeedVersusSizeTableButton);
    side->addWidget(loadAndCalculateSpeedVersusSizeButton);

    auto* halves = new QSplitter(Qt::Vertical);
    halves->addWidget(tables);
    halves->addWidget(lower);
    halves->setChildrenCollapsible(false);
    halves->setSizes({kSpeedVersusSizeTablesHeight, kSpeedVersusSizeChartHeight});
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(halves);
}

// The order matters. The summary is made first, because the base class shows what m_summary holds;
// the tab stops come after it, because they are set on the paragraphs of the new text.
void SpeedVersusSizePage::refresh() {
    m_summary = SummaryLines(m_runs);
    WorkspacePage::refresh();
    SetTabStopsToFit(*m_summaryBox, m_summary);
    chart->showRuns(RunsOrNone(m_runs));
}

FunctionsToRemovePage::FunctionsToRemovePage(Analyses& analyses, QWidget* parent)
    : WorkspacePage(parent),
      findFunctionsToRemoveButton(MakeButton(u"RunButton"_s, WorkspacePage::tr("Ca&lculate"))),
      loadAndFindFunctionsToRemoveButton(
          MakeButton(u"LoadAndRunButton"_s, TranslatedCaption(kLoadAndFindFunctionsToRemoveCaption))) {
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(addGrid(u"FunctionsToKeepStringGrid"_s, analyses.functionsToKeep, Editing::Off,
                              u"FunctionsToKeep"_s, {WorkspacePage::tr("Keep")}),
                      1);
    // This grid can be edited, unlike the list of functions to keep, and its edits are announced
    // through tableEdited.
    layout->addWidget(addGrid(u"FunctionsToRemoveStringGrid"_s, analyses.functionsToRemove, Editing::On,
                              u"FunctionsToRemove"_s, {WorkspacePage::tr("Candidates for Removal")}),
                      1);
    auto* removable = new QVBoxLayout;
    removable->setSpacing(1);
    // The grids carry their headings in themselves; the text box has none, so a label stands close
    // above it.
    removable->addWidget(new QLabel(WorkspacePage::tr("Can be Removed")));
    removable->addWidget(addTextBox(u"FunctionsToRemoveRichEdit"_s, analyses.removalText), 1);
    layout->addLayout(removable, 1);

    // The three lists share the width equally, and this column keeps its fixed width beside them.
    QVBoxLayout* side = AddSideColumn(*layout);
    side->addWidget(findFunctionsToRemoveButton);
    side->addWidget(loadAndFindFunctionsToRemoveButton);
}

SubBenchWeightPage::SubBenchWeightPage(Table& subBenchWeights, QWidget* parent)
    : WorkspacePage(parent),
      loadAndCalculateSubBenchWeightsButton(
          MakeButton(u"CalculateButton"_s, WorkspacePage::tr("Ca&lculate"))) {
    LabelledGrid* grid =
        addGrid(u"SubBenchWeightsStringGrid"_s, subBenchWeights, Editing::Off, QString(), {});
    // The last two rows hold no name of their own in the table.
    grid->setRowLabel(kSubBenchSumRow, WorkspacePage::tr("Sum"));
    // Both row labels are set once, here. They are not among the bound labels, so refresh() does
    // not set them again.
    grid->setRowLabel(kSubBenchWeightRow, WorkspacePage::tr("Weight"));
    LayOutBesideGrid(*this, grid)->addWidget(loadAndCalculateSubBenchWeightsButton);
}

}  // namespace tallyforge
