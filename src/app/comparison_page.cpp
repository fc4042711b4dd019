// SPDX-License-Identifier: MIT
#include "app/comparison_page.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/labelled_grid.h"
#include "app/qt_text.h"
#include "app/readable_colours.h"
#include "spreadsheet/sheet_layout.h"

namespace tallyforge {

namespace {

// The headings of the Comparison sheet's table `index`: the changes, the winners, the points.
QStringList Headings(const SheetLayout& sheet, size_t index) {
    // The headings come from the sheet layout itself, so the page's columns carry the same names
    // in the same order as the sheet's.
    QStringList headings;
    for (const SheetColumn& column : sheet.tables[index].columns) {
        headings.push_back(ToQString(column.heading));
    }
    return headings;
}

// With the decimal separator the tables show.
QString Percent(double value, char decimalSeparator) {
    // QString::number writes a point whatever the locale, so replacing it is enough: 2.5 with a
    // comma as separator becomes "2,50%".
    return QString::number(value, 'f', 2).replace(u'.', QLatin1Char(decimalSeparator)) + u"%"_s;
}

}  // namespace

// Builds the controls, the two labels and the three grids, and fills them through refresh() at the
// end. The page keeps references to the comparison and the settings instead of copies, so both
// have to outlive it, and a comparison that changes later shows only after another refresh().
ComparisonPage::ComparisonPage(const std::optional<RoundComparison>& comparison, Settings& settings,
                               char decimalSeparator, QWidget* parent)
    : WorkspacePage(parent),
      compareWithEarlierRoundButton(MakeButton(u"CompareWithButton"_s, tr("Co&mpare With…"),
                                               tr("Choose the earlier round's folder and compare with it"))),
      noiseBandBox(new QDoubleSpinBox),
      m_comparison(comparison),
      m_settings(settings),
      m_decimalSeparator(decimalSeparator),
      m_summary(new QLabel),
      m_drift(new QLabel) {
    noiseBandBox->setObjectName(u"NoiseBandSpinBox"_s);
    // The box clamps to this range and rounds to two decimals, so the values that reach the
    // settings from it lie between 0 and 100.
    noiseBandBox->setRange(0, 100);
    noiseBandBox->setDecimals(2);
    noiseBandBox->setSingleStep(0.5);
    noiseBandBox->setSuffix(u" %"_s);
    noiseBandBox->setToolTip(tr("A change within this band counts as none (\"~\") in the next comparison"));
    // The lambda captures the constructor's parameter because m_settings is const. It also runs
    // when refresh() sets a different value in the box, and then writes back the value as the box
    // holds it.
    connect(noiseBandBox, &QDoubleSpinBox::valueChanged, this,
            [&settings](double percent) { settings.noisePercent = percent; });

    auto* controls = new QHBoxLayout;
    controls->addWidget(compareWithEarlierRoundButton);
    controls->addSpacing(16);
    auto* noiseCaption = new QLabel(tr("&Noise band"));
    // The caption's mnemonic moves the focus to its buddy, the spin box.
    noiseCaption->setBuddy(noiseBandBox);
    controls->addWidget(noiseCaption);
    controls->addWidget(noiseBandBox);
    controls->addStretch();

    m_summary->setObjectName(u"ComparisonSummaryLabel"_s);
    m_summary->setWordWrap(true);
    m_drift->setObjectName(u"DriftWarningLabel"_s);
    m_drift->setWordWrap(true);
    QFont bold = m_drift->font();
    bold.setBold(true);
    m_drift->setFont(bold);
    addResultView(*m_summary);
    addResultView(*m_drift);

    // The changes across the page, as they have the most columns; the winners and the points
    // side by side under them.
    const SheetLayout empty = ComparisonSheet(RoundComparison{}, m_decimalSeparator);
    // The headings are taken from the layout of an empty comparison, so they stand over the grids
    // before there is anything to compare. The index given to Headings must match the table that
    // refresh() copies into the same grid: 0 for the changes, 1 for the winners, 2 for the points.
    auto* winnersAndPoints = new QHBoxLayout;
    winnersAndPoints->addWidget(addGrid(u"ComparisonWinnersStringGrid"_s, m_winners, Editing::Off,
                                        u"ComparisonWinners"_s, Headings(empty, 1)),
                                3);
    winnersAndPoints->addWidget(addGrid(u"ComparisonPointsStringGrid"_s, m_points, Editing::Off,
                                        u"ComparisonPoints"_s, Headings(empty, 2)),
                                2);

    auto* layout = new QVBoxLayout(body());
    layout->addLayout(controls);
    layout->addWidget(m_summary);
    layout->addWidget(m_drift);
    layout->addWidget(
        addGrid(u"ComparisonStringGrid"_s, m_changes, Editing::Off, u"Comparison"_s, Headings(empty, 0)), 3);
    // The stretch factors share the spare height 3 to 2 between the changes and the row below;
    // within that row the winners and the points share the width 3 to 2 as well.
    layout->addLayout(winnersAndPoints, 2);
    // Comes last, as it uses the spin box, the labels and the tables set up above.
    refresh();
}

void ComparisonPage::refresh() {
    noiseBandBox->setValue(m_settings.noisePercent);
    static const RoundComparison kNone;
    const SheetLayout sheet = ComparisonSheet(m_comparison ? *m_comparison : kNone, m_decimalSeparator);
    // The contents are assigned into the members that addGrid was given, so the tables stay the
    // same objects; the base class's refresh() follows once they and the labels are up to date.
    m_changes = *sheet.tables[0].table;
    m_winners = *sheet.tables[1].table;
    m_points = *sheet.tables[2].table;
    showSummary();
    showDrift();
    WorkspacePage::refresh();
}

void ComparisonPage::showSummary() {
    if (!m_comparison) {
        m_summary->setText(
            tr("No comparison yet: \"Compare With…\" loads this round and an earlier one and "
               "shows what changed."));
        return;
    }
    const RoundComparison& comparison = *m_comparison;
    // One arg() call with all the texts replaces the places in a single pass, so a folder name
    // that contains "%1" is left as it is. The band shown is the one stored in the comparison,
    // which can differ from the spin box, whose value counts for the next one.
    m_summary->setText(tr("%1 %2 (%3) compared with %4 (%5). A change within %6 shows as \"~\"; the largest "
                          "changes come first.")
                           .arg(ToQString(comparison.challengeName), ToQString(comparison.newVersion),
                                FromSystemBytes(comparison.newFolder), ToQString(comparison.oldVersion),
                                FromSystemBytes(comparison.oldFolder),
                                Percent(comparison.noisePercent, m_decimalSeparator)));
}

void ComparisonPage::showDrift() {
    QStringList drifts;
    if (m_comparison) {
        for (const RankingComparison& ranking : m_comparison->rankings) {
            if (!ranking.rtlDrift) {
                continue;
            }
            // From a figure of 0 the change has no percentage.
            drifts.push_back(ranking.rtlChangePercent
                                 ? tr("%1 by %2")
                                       .arg(ToQString(ranking.name),
                                            Percent(*ranking.rtlChangePercent, m_decimalSeparator))
                                 : ToQString(ranking.name));
        }
    }
    // Without a comparison, or with no ranking that drifted, the list is empty and the label
    // hides; its text is set all the same but not seen.
    m_drift->setVisible(!drifts.isEmpty());
    m_drift->setText(tr("Drift: the RTL function changed beyond the noise band on %1. The machine or the "
                        "benchmark changed there, so its changes say little.")
                         .arg(drifts.join(u", "_s)));
    QPalette colours = m_drift->palette();
    // The dark red is adapted to the window's background at each refresh, always starting from the
    // same red, so that repeated calls do not shift the colour further.
    colours.setColor(QPalette::WindowText, ReadableOn(QColor(Qt::darkRed), colours.color(QPalette::Window)));
    m_drift->setPalette(colours);
}

}  // namespace tallyforge
