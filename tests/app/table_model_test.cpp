#include <QAbstractItemModelTester>
#include <QTest>

#include "app/table_model.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

class TestTableModel : public QObject {
    Q_OBJECT

private slots:
    void passesTheModelTesterThroughReloads();
    void followsTheTableOnReload();
    void writesEditsBackOnlyWhereTheGridAllowsThem_data();
    void writesEditsBackOnlyWhereTheGridAllowsThem();
};

void TestTableModel::passesTheModelTesterThroughReloads() {
    Table table(3, 2);
    table.setCell(2, 1, "Move_KRT_SSE2_1");
    TableModel model(table, Editing::On);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    table.setColCount(8);
    table.setRowCount(40);
    model.reload();
    QVERIFY(model.setData(model.index(39, 7), u"5594"_s));
    table.setRowCount(0);
    model.reload();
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
    QCOMPARE(table.cell(1, 1), editable ? std::string("Gr\xC3\xB6\xC3\x9F"
                                                      "e")
                                        : std::string("old"));
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestTableModel)
#include "table_model_test.moc"
