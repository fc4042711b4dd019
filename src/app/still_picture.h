// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QStackedWidget>

class QLabel;

namespace tallyforge {

// Holds a widget that reads the workspace whenever it paints or is asked about its contents,
// and in its place, while a command on another thread rewrites the workspace, a picture of it
// as it was: the window goes on painting, and the widget, hidden, reads nothing meanwhile.
class StillPicture : public QStackedWidget {
    Q_OBJECT

public:
    explicit StillPicture(QWidget* live, QWidget* parent = nullptr);

    // The picture takes the widget's place, and the focus if the widget held it.
    void freeze();
    // The widget is back, with the focus where it was.
    void thaw();

private:
    QWidget* m_live;
    QLabel* m_picture;
    QPointer<QWidget> m_focus;
};

}  // namespace tallyforge
