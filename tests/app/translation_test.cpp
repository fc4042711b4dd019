// SPDX-License-Identifier: MIT
// The window in German, as a user whose system locale is de_DE sees it: ctest sets LANG.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

#include "app/translations.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

// Starts the main window with the German translation installed and compares captions, widths and
// mnemonics with what a German user should see. The translation is installed once, before the
// first window exists; each test row then gets a new window from init() and loses it in cleanup().
// Controls are looked up by object name, which does not depend on the language. The options dialog
// is a top-level window of its own and is found through the application.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        m_window.emplace();
        m_window->start();
    }
    void cleanup() { m_window.reset(); }
    void buttonsAndDialogsSpeakGerman_data();
    void buttonsAndDialogsSpeakGerman();
    void pageCaptionsSpeakGerman();
    void captionsThatCommandsChangeSpeakGerman();
    void germanCaptionsAreNotCutOff();
    void germanMnemonicsDifferOnEachPage();

private:
    // Walks the application's top-level widgets, since the search in control() covers only what
    // lies below the main form. Ends the test program when no dialog has the name, so callers need
    // no null check.
    QWidget& optionsForm() const {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"OptionsForm"_s) {
                return *window;
            }
        }
        qFatal("no options dialog");
    }
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(m_window->form(), name);
    }

    // Holds a window only between init() and cleanup(); the helpers above dereference it without
    // asking.
    std::optional<testing::MainFormHarness> m_window;
};

// Refuses to go on under another system language, where each later comparison would fail for a
// reason that has nothing to do with the captions. Qt runs this before the first init(), so the
// windows are built with the translation in place.
void TestTranslation::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QLocale::system().language() == QLocale::German, "the test runs under LANG=de_DE.UTF-8");
    InstallTranslations(*qApp, QStringLiteral(TALLYFORGE_TRANSLATIONS_FOLDER));
}

// The expected captions contain the ampersand, so a row also fixes which letter is the mnemonic.
// Both windows have a CloseBitBtn; the prefix in the tag keeps their rows apart.
void TestTranslation::buttonsAndDialogsSpeakGerman_data() {
    QTest::addColumn<bool>("inOptions");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const struct {
        bool inOptions;
        QString name;
        QString caption;
    } cases[] = {
        {false, u"DoAllButton"_s, u"Alles aus&führen"_s},
        {false, u"LoadAllButton"_s, u"&Alle laden"_s},
        {false, u"LoadFileButton"_s, u"&Datei laden"_s},
        {false, u"CloseBitBtn"_s, u"&Schließen"_s},
        {false, u"CreateSpreadsheetsButton"_s, u"Arbeits&mappe erstellen"_s},
        {false, u"SpeedButton1"_s, u"&Optionen"_s},
        {false, u"ChooseFolderButton"_s, u"Wettbewerbsordner wä&hlen…"_s},
        {false, u"GivePointsButton"_s, u"&Punkte vergeben"_s},
        {true, u"ExcludeRTLFunctionCheckBox"_s, u"RTL-Funktion &ausschließen"_s},
        {true, u"AlsoWriteCsvCheckBox"_s, u"Auch &CSV-Dateien neben die Arbeitsmappe schreiben"_s},
        {true, u"CloseBitBtn"_s, u"&Schließen"_s},
    };
    for (const auto& c : cases) {
        QTest::newRow(qPrintable((c.inOptions ? u"options: "_s : u"main: "_s) + c.name))
            << c.inOptions << c.name << c.caption;
    }
}

void TestTranslation::buttonsAndDialogsSpeakGerman() {
    QFETCH(bool, inOptions);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The cast gives both branches the type QObject, so the reference binds to the window itself.
    const QObject& window = inOptions ? static_cast<QObject&>(optionsForm()) : m_window->form();
    QCOMPARE(testing::FindControl(window, name)->text(), caption);
    if (inOptions) {
        QCOMPARE(optionsForm().windowTitle(), u"Optionen"_s);
    }
}

void TestTranslation::pageCaptionsSpeakGerman() {
    const QTabWidget& pages = *control<QTabWidget>(u"PageControl1"_s);
    QStringList captions;
    for (int page = 0; page < pages.count(); ++page) {
        captions.append(pages.tabText(page));
    }
    // Looks for four captions wherever they stand, so the order of the pages is free; a failure
    // prints the captions found.
    for (const QString& caption :
         {u"Kombiniert"_s, u"Gewinner"_s, u"Funktionsgrößen"_s, u"Entbehrliche Funktionen"_s}) {
        QVERIFY2(captions.contains(caption), qPrintable(captions.join(u", "_s)));
    }
}

// The commands name their captions in English; the buttons show them in German.
void TestTranslation::captionsThatCommandsChangeSpeakGerman() {
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Daten laden u&nd berechnen"_s);
    m_window->folder.copyExample();
    m_window->form().enterFolder(ToQString(m_window->folder.path()));
    m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";
    QTest::mouseClick(control(u"LoadAndDoButton"_s), Qt::LeftButton);
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Fertig"_s);
    // Once the text is "Fertig", the tooltip still tells what the button does, without the
    // ampersand of the caption.
    QCOMPARE(control(u"LoadAndDoButton"_s)->toolTip(), u"Daten laden und berechnen"_s);
}

// Every button and check box of the main window's pages and of the options dialog is at least
// as wide as its German caption needs.
void TestTranslation::germanCaptionsAreNotCutOff() {
    auto& pages = *control<QTabWidget>(u"PageControl1"_s);
    QWidget& options = optionsForm();
    options.show();
    // Hidden buttons are passed over below, so the dialog has to be on the screen before it is
    // checked.
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QStringList cutOff;
    const auto check = [&cutOff](const QWidget& window) {
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            // Other kinds of button, radio buttons among them, are not measured.
            const bool captioned = qobject_cast<const QPushButton*>(button) ||
                                   qobject_cast<const QCheckBox*>(button) ||
                                   qobject_cast<const QToolButton*>(button);
            if (captioned && button->isVisible() && !button->text().isEmpty() &&
                button->width() < button->sizeHint().width()) {
                const QString entry = u"%1 (%2 < %3)"_s.arg(button->text())
                                          .arg(button->width())
                                          .arg(button->sizeHint().width());
                // Buttons outside the pages stay visible on each turn of the page loop and would
                // be listed once per page.
                if (!cutOff.contains(entry)) {
                    cutOff.append(entry);
                }
            }
        }
    };
    for (int page = 0; page < pages.count(); ++page) {
        // The buttons of a page are visible only while it is in front, so each page is brought
        // forward before the whole form is checked.
        pages.setCurrentIndex(page);
        check(m_window->form());
    }
    check(options);
    options.hide();
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(u"; "_s)));
}

// The helper reports a page's button without a mnemonic as well as two that share one, counting
// the bottom bar's buttons on each page.
void TestTranslation::germanMnemonicsDifferOnEachPage() {
    const QStringList clashes = testing::MnemonicClashes(m_window->form());
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u"; "_s)));
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestTranslation)
#include "translation_test.moc"
