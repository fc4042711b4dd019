// SPDX-License-Identifier: MIT
#include <QLabel>
#include <QTest>

#include "app/about_form.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

// Constructs the about form and checks that its label named VersionLabel reads "Version " followed
// by the project version macro, joined at compile time.
class TestAboutForm : public QObject {
    Q_OBJECT

private slots:
    void showsTheProjectVersion();
};

void TestAboutForm::showsTheProjectVersion() {
    TAboutForm form;
    const QLabel* version = form.findChild<QLabel*>(u"VersionLabel"_s);
    // A missing label gives null; the check then leaves the test before the text is read.
    QVERIFY(version);
    QCOMPARE(version->text(), u"Version " TALLYFORGE_PROJECT_VERSION ""_s);
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestAboutForm)
#include "about_form_test.moc"
