// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "app/pages.h"
#include "core/round_comparison.h"
#include "core/table.h"

class QDoubleSpinBox;

namespace tallyforge {

// The comparison of the loaded round with an earlier one: each ranking's changes, the winners
// and the points old and new, the RTL function's drift and the noise band of the next
// comparison. It shows the comparison as the workbook's Comparison sheet lays it out.
class ComparisonPage : public WorkspacePage {
    Q_OBJECT

public:
    ComparisonPage(const std::optional<RoundComparison>& comparison, Settings& settings,
                   char decimalSeparator, QWidget* parent = nullptr);

    void refresh() override;

    QPushButton* const compareWithEarlierRoundButton;
    QDoubleSpinBox* const noiseBandBox;

private:
    void showSummary();
    void showDrift();

    const std::optional<RoundComparison>& m_comparison;
    const Settings& m_settings;
    char m_decimalSeparator;
    Table m_changes;
    Table m_winners;
    Table m_points;
    QLabel* m_summary;
    QLabel* m_drift;
};

}  // namespace tallyforge
