// SPDX-License-Identifier: MIT
#include <QAbstractItemModelTester>
#include <QTest>

#include <string>

#include "app/qt_text.h"
#include "app/table_model.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

// Checks a TableModel against the Table behind it: reloading, editing, alignment and copying. Each
// test builds its own table and model, so no state passes between tests. Where a test changes the
// table's size it calls reload() before it looks at the model again. Table takes the column before
// the row and QModelIndex the row before the column, so setCell(2, 1) and index(1, 2) mean the
// same cell.
class TestTableModel : public QObject {
    Q_OBJECT

private slots:
    void passesTheModelTesterThroughReloads();
    void followsTheTableOnReload();
    void writesEditsBackOnlyWhereTheGridAllowsThem_data();
    void writesEditsBackOnlyWhereTheGridAllowsThem();
    void alignsNumbersRightAndNamesLeft_data();
    void alignsNumbersRightAndNamesLeft();
    void copiesTheRectangleAroundTheCellsAsTabSeparatedRows();
};

void TestTableModel::passesTheModelTesterThroughReloads() {
    Table table(3, 2);
    table.setCell(2, 1, "Move_KRT_SSE2_1");
    TableModel model(table, Editing::On);
    // The tester listens to the model's signals from here on, so a reload that breaks the rules of
    // QAbstractItemModel fails the test without a check of its own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    table.setColCount(8);
    table.setRowCount(40);
    model.reload();
    // Row 39, column 7 is the last cell of 40 rows by 8 columns, so the edit succeeds only if the
    // reload took in both new counts.
    QVERIFY(model.setData(model.index(39, 7), u"5594"_s));
    table.setRowCount(0);
    model.reload();
    // A table set to no rows still shows one.
    QCOMPARE(model.rowCount(), 1);
}

// The model keeps no copy: a table a command rewrote shows as it now is, hidden cells too.
void TestTableModel::followsTheTableOnReload() {
    Table table(2, 3);
    table.setCell(1, 2, "Zürich");
    TableModel model(table, Editing::Off);
    QCOMPARE(model.data(model.index(2, 1)).toString(), u"Zürich"_s);

    table.setRowCount(1);
    model.reload();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 2);

    table.setRowCount(3);
    table.setCell(0, 0, "\xC4rger");  // Latin-1, not UTF-8
    model.reload();
    // The row was cut off and brought back in between: shrinking hides cells, it does not clear
    // them.
    QCOMPARE(model.data(model.index(2, 1)).toString(), u"Zürich"_s);
    QCOMPARE(model.data(model.index(0, 0)).toString(), u"Ärger"_s);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

void TestTableModel::writesEditsBackOnlyWhereTheGridAllowsThem_data() {
    QTest::addColumn<bool>("editable");
    QTest::newRow("BlendedSizePenaltyStringGrid") << true;
    QTest::newRow("PenrynStringGrid") << false;
}

void TestTableModel::writesEditsBackOnlyWhereTheGridAllowsThem() {
    QFETCH(bool, editable);
    Table table(2, 2);
    table.setCell(1, 1, "old");
    TableModel model(table, editable ? Editing::On : Editing::Off);
    const QModelIndex cell = model.index(1, 1);

    QCOMPARE(model.flags(cell).testFlag(Qt::ItemIsEditable), editable);
    QCOMPARE(model.setData(cell, u"Größe"_s), editable);
    // The table receives UTF-8: C3 B6 is ö and C3 9F is ß. The literal is split before the e,
    // which would otherwise be read as one more hex digit after 9F.
    QCOMPARE(table.cell(1, 1), editable ? std::string("Gr\xC3\xB6\xC3\x9F"
                                                      "e")
                                        : std::string("old"));
}

void TestTableModel::alignsNumbersRightAndNamesLeft_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    const QStringList numbers{u"5594"_s, u"-3"_s, u"2.06"_s, u"2,06"_s, u"0"_s, u"1.234568E+007"_s, u" 54"_s};
    const QStringList names{
        u"Move_KRT_SSE2_1"_s, u"AMD 64 X2"_s, u"c"_s, u""_s, u"1-3"_s, u"2."_s, u"SSE3"_s, u"12 ms"_s};
    for (const QString& text : numbers) {
        QTest::newRow(qPrintable(text)) << text << true;
    }
    for (const QString& text : names) {
        // The quotes keep the tag of the empty text from being empty itself.
        QTest::newRow(qPrintable(u"name '"_s + text + u"'"_s)) << text << false;
    }
}

void TestTableModel::alignsNumbersRightAndNamesLeft() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    Table table(1, 1);
    table.setCell(0, 0, FromQString(text));
    TableModel model(table, Editing::Off);

    const auto alignment = Qt::Alignment(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt());
    QCOMPARE(alignment & Qt::AlignHorizontal_Mask, number ? Qt::AlignRight : Qt::AlignLeft);
    QCOMPARE(alignment & Qt::AlignVertical_Mask, Qt::AlignVCenter);
}

// Pasted into a spreadsheet, each cell lands where it stands in the grid.
void TestTableModel::copiesTheRectangleAroundTheCellsAsTabSeparatedRows() {
    Table table(4, 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            table.setCell(col, row, std::to_string(10 * row + col));
        }
    }
    TableModel model(table, Editing::Off);

    QCOMPARE(model.tabSeparatedText({}), QString());
    QCOMPARE(model.tabSeparatedText({model.index(2, 1)}), u"21\n"_s);
    // The cells come in no particular order and span rows 1 to 3 and columns 1 to 3. Row 1 gives
    // 11, 12 and a blank, row 2 two blanks and 23, row 3 a blank, 32 and a blank; cells inside the
    // rectangle that were not asked for stay empty.
    QCOMPARE(
        model.tabSeparatedText({model.index(3, 2), model.index(1, 1), model.index(1, 2), model.index(2, 3)}),
        u"11\t12\t\n\t\t23\n\t32\t\n"_s);
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestTableModel)
#include "table_model_test.moc"
