// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace tallyforge {

// The about box: the program icon, the product name and two notices.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace tallyforge
