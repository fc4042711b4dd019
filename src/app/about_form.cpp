// SPDX-License-Identifier: MIT
#include "app/about_form.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/controls.h"
#include "app/program_icon.h"
#include "app/qt_text.h"
#include "app/window_placement.h"
#include "core/version.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

// Builds the whole about box in its constructor: a framed panel with the icon beside a column of
// labels, and below it an OK button that closes the dialog through accept(). The labels are
// created without a parent and get one when their layout is joined to that of the panel, which
// then owns them.
TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"AboutForm"_s);
    setWindowTitle(tr("About"));

    auto* icon = new QLabel;
    icon->setObjectName(u"ProgramIcon"_s);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));

    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr("Product Name: Tallyforge")));
    auto* version = new QLabel(tr("Version ") + ToQString(kProgramVersion));
    version->setObjectName(u"VersionLabel"_s);
    texts->addWidget(version);
    texts->addWidget(new QLabel(tr("Made by Brenvik for the organisers of benchmarking challenges.")));
    texts->addWidget(new QLabel(tr("Written by the Tallyforge developers.")));

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(icon, 0, Qt::AlignTop);
    panelLayout->addLayout(texts);

    QPushButton* okButton = MakeButton(u"OKButton"_s, tr("OK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The dialog keeps the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(panel);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);

    // Settles the size before the centring, which would otherwise meet a dialog not yet fitted to
    // its contents.
    adjustSize();
    CentreOnScreen(*this);
}

}  // namespace tallyforge
