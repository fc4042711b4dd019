// SPDX-License-Identifier: MIT
#include "app/still_picture.h"

#include <QApplication>
#include <QLabel>

namespace tallyforge {

using namespace Qt::StringLiterals;

// Swaps the live widget for a grabbed pixmap of itself and back, as two pages of one stack. The
// grab has to come before the page switch, while the widget still stands as the user saw it.
StillPicture::StillPicture(QWidget* live, QWidget* parent)
    : QStackedWidget(parent), m_live(live), m_picture(new QLabel) {
    m_picture->setObjectName(u"StillPicture"_s);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture never holds the window at its size.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    addWidget(m_live);
    addWidget(m_picture);
}

void StillPicture::freeze() {
    m_picture->setPixmap(m_live->grab());
    // Read before the page switch, since hiding the live page moves the focus. The QPointer turns
    // null if that widget is destroyed meanwhile.
    QWidget* focus = QApplication::focusWidget();
    m_focus = m_live->isAncestorOf(focus) ? focus : nullptr;
    setCurrentWidget(m_picture);
    if (m_focus) {
        m_picture->setFocus();
    }
}

void StillPicture::thaw() {
    setCurrentWidget(m_live);
    m_picture->clear();
    if (m_focus) {
        m_focus->setFocus();
    }
}

}  // namespace tallyforge
