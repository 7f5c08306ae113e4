/*
 * Exercises DataGrid, which keeps every cell in one matrix addressed by grid row and column. Its
 * Qt model exposes only the body, shifted up and left by one, and reports row 0 and column 0 as
 * header data. Each test builds a fresh grid and checks one path through that mapping: cell reads
 * and writes, growing and shrinking, widths kept in twips but shown in pixels, alignment codes,
 * user resizing, and what the accessibility tree sees.
 */
#include "ui/widgets/DataGrid.h"

#include "ui/widgets/Twips.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QtTest>

// The grid as the report windows use it: one matrix whose row 0 and
// column 0 are the fixed header row and column.
class DataGridTest : public QObject
{
    Q_OBJECT

private:
    // A null interface gives an empty string, so a missing cell fails the comparison instead of
    // crashing.
    static QString cellText(QAccessibleInterface* cell) { return cell ? cell->text(QAccessible::Name) : QString(); }

private slots:
    void matrixAddressesHeadersAndBody()
    {
        DataGrid grid;
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.columnCount(), 2);
        grid.setColumnCount(4);
        grid.setCellText(0, 0, QStringLiteral("番号"));
        grid.setCellText(0, 3, QStringLiteral("正誤"));
        grid.setCellText(1, 0, QStringLiteral("1"));
        grid.setCellText(1, 2, QStringLiteral("answer   "));
        QCOMPARE(grid.cellText(0, 0), QStringLiteral("番号"));
        QCOMPARE(grid.cellText(0, 3), QStringLiteral("正誤"));
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("answer   "));

        // Row 0 is the horizontal header, column 0 the vertical one, the rest the body.
        QAbstractItemModel* model = grid.model();
        // With 2 rows and 4 columns the model has 1 body row and 3 body columns. Grid cell (1, 2)
        // is therefore model index (0, 1), and grid cell (0, 3) is horizontal header section 2.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("正誤"));
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("answer   "));
        // An empty fixed cell shows nothing, not the section number.
        grid.addRow(QString());
        // addRow made grid row 2, which the model sees as vertical section 1.
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QString());
        // Model index (0, 0) is grid cell (1, 1), so body cells cannot be edited through the view.
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));

        // Outside the matrix: read as empty, writes go nowhere.
        grid.setCellText(3, 0, QStringLiteral("x"));
        grid.setCellText(0, 4, QStringLiteral("x"));
        grid.setCellText(-1, 1, QStringLiteral("x"));
        // The grid is 3 by 4 here, so row 3 and column 4 are each one past the end and -1 is
        // before the start; none of the writes added a row.
        QCOMPARE(grid.cellText(3, 0), QString());
        QCOMPARE(grid.cellText(-1, -1), QString());
        QCOMPARE(grid.rowCount(), 3);
    }

    void addItemAppendsOneRowSplitAtTabs()
    {
        DataGrid grid;
        grid.setColumnCount(3);
        grid.setCellText(1, 1, QStringLiteral("kept"));
        // With 3 columns the tab-split fields fill columns 0 to 2 and the fourth field is dropped.
        // The new row goes after the two already there, so row 1 keeps its text.
        grid.addRow(QStringLiteral("2\tb\tc\textra"));
        grid.addRow(QString());
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("kept"));
        QCOMPARE(grid.cellText(2, 0), QStringLiteral("2"));
        QCOMPARE(grid.cellText(2, 2), QStringLiteral("c"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.cellText(3, c), QString());

        // Fewer columns keep what fits; more rows are added empty.
        grid.setColumnCount(2);
        QCOMPARE(grid.cellText(2, 1), QStringLiteral("b"));
        grid.setRowCount(6);
        QCOMPARE(grid.rowCount(), 6);
        // Six grid rows give 5 model rows; shrinking back to 3 keeps rows 0 to 2 and their text.
        QCOMPARE(grid.model()->rowCount(), 5);
        grid.setRowCount(3);
        QCOMPARE(grid.cellText(2, 0), QStringLiteral("2"));
        QCOMPARE(grid.model()->rowCount(), 2);
    }

    void tensOfThousandsOfRows()
    {
        DataGrid grid;
        grid.setColumnCount(5);
        for (int r = 1; r <= 32768; ++r)
            grid.addRow(QString::number(r));
        // The 2 starting rows plus 32768 added make 32770, so the last added text is in grid row
        // 32769, which is model vertical section 32768.
        QCOMPARE(grid.rowCount(), 32770);
        // Row 1 was there before the first addRow.
        QCOMPARE(grid.cellText(32769, 0), QStringLiteral("32768"));
        QCOMPARE(grid.model()->headerData(32768, Qt::Vertical).toString(), QStringLiteral("32768"));
        // The views hear of the new rows by the time the grid is on screen.
        grid.show();
        QCOMPARE(grid.verticalHeader()->count(), 32769);
        QCOMPARE(grid.model()->rowCount(), 32769);
        grid.addRow(QStringLiteral("one more"));
        // QTRY_COMPARE runs the event loop until the count matches, so the row added while shown
        // may reach the model after addRow returns.
        QTRY_COMPARE(grid.model()->rowCount(), 32770);
        QCOMPARE(grid.model()->headerData(32769, Qt::Vertical).toString(), QStringLiteral("one more"));
    }

    void columnWidthsInTwips()
    {
        DataGrid grid;
        grid.setColumnCount(4);
        grid.setColumnWidth(0, 500);
        grid.setColumnWidth(1, 2800);
        grid.setColumnWidth(2, 3890);
        // What was set reads back; the screen gets whole pixels.
        QCOMPARE(grid.columnWidth(0), 500);
        QCOMPARE(grid.columnWidth(1), 2800);
        QCOMPARE(grid.columnWidth(2), 3890);
        QCOMPARE(grid.columnWidth(3), DataGrid::DefaultColumnWidth);
        // Column 0 is the fixed column drawn by the vertical header, so its width is the header's
        // width. Grid column 2 is model column 1, hence section 1 holds twips(3890).
        QCOMPARE(grid.verticalHeader()->width(), twips(500));
        QCOMPARE(grid.horizontalHeader()->sectionSize(1), twips(3890));
        grid.setColumnWidth(1, -1);
        QCOMPARE(grid.columnWidth(1), DataGrid::DefaultColumnWidth);
    }

    // Each row pairs an alignment code with the Qt flags the model must report. Code 9 chooses by
    // content: left for text, right for a number such as -66.5.
    void alignments_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addRow("centre") << 4 << "abc" << int(Qt::AlignCenter);
        QTest::addRow("left top") << 0 << "abc" << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::addRow("right bottom") << 8 << "12" << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::addRow("general text") << 9 << "abc" << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::addRow("general number") << 9 << "-66.5" << int(Qt::AlignRight | Qt::AlignVCenter);
    }

    void alignments()
    {
        QFETCH(int, alignment);
        QFETCH(QString, text);
        QFETCH(int, expected);
        DataGrid grid;
        grid.setColumnCount(3);
        // The same text goes into a body cell, a header-row cell and a fixed-column cell, and each
        // is aligned by a different call.
        grid.setCellText(1, 1, text);
        grid.setCellText(0, 2, text);
        grid.setCellText(1, 0, text);
        grid.setColumnAlignment(1, alignment);
        grid.setFixedAlignment(2, alignment);
        grid.setColumnAlignment(0, alignment);
        QAbstractItemModel* model = grid.model();
        const auto align = [](const QVariant& v) { return v.toInt(); };
        // Model index (0, 0) is grid cell (1, 1) and follows column 1's alignment. Horizontal
        // section 1 is grid cell (0, 2) and takes column 2's fixed alignment.
        QCOMPARE(align(model->data(model->index(0, 0), Qt::TextAlignmentRole)), expected);
        QCOMPARE(align(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)), expected);
        // Fixed cells follow the column until they have an alignment of their own.
        QCOMPARE(align(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), expected);
        grid.setFixedAlignment(0, DataGrid::AlignCenterCenter);
        QCOMPARE(align(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), int(Qt::AlignCenter));
    }

    void userResizing_data()
    {
        // Read as bits, as the rows show: 1 lets columns be dragged, 2 rows, 3 both.
        QTest::addColumn<int>("allow");
        QTest::addColumn<bool>("columns");
        QTest::addColumn<bool>("rows");
        QTest::addRow("none") << 0 << false << false;
        QTest::addRow("columns") << 1 << true << false;
        QTest::addRow("rows") << 2 << false << true;
        QTest::addRow("both") << 3 << true << true;
    }

    void userResizing()
    {
        QFETCH(int, allow);
        QFETCH(bool, columns);
        QFETCH(bool, rows);
        DataGrid grid;
        grid.setColumnCount(3);
        grid.setRowCount(5);
        grid.setColumnWidth(0, 500);
        grid.setUserResizing(allow);
        QCOMPARE(grid.userResizing(), allow);
        const auto interactive = QHeaderView::Interactive;
        QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0) == interactive, columns);
        QCOMPARE(grid.verticalHeader()->sectionResizeMode(0) == interactive, rows);

        // The fixed column is widened by dragging its right edge.
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The drag starts 2 pixels inside the right edge of the vertical header, which draws fixed
        // column 0, and moves 30 pixels right.
        QWidget* edge = grid.verticalHeader()->viewport();
        const QPoint from(edge->width() - 2, 5);
        QTest::mousePress(edge, Qt::LeftButton, {}, from);
        QTest::mouseMove(edge, from + QPoint(30, 0));
        QTest::mouseRelease(edge, Qt::LeftButton, {}, from + QPoint(30, 0));
        // The header widens by the 30 pixels only when columns may be resized. The width read back
        // is then the new pixel width converted by toTwips, not 500 plus a fixed number.
        QCOMPARE(grid.verticalHeader()->width(), columns ? twips(500) + 30 : twips(500));
        QCOMPARE(grid.columnWidth(0), columns ? int(toTwips(twips(500) + 30)) : 500);
    }

    void cellsReachTheAccessibilityTree()
    {
        DataGrid grid;
        grid.setColumnCount(3);
        grid.setCellText(0, 1, QStringLiteral("問題"));
        grid.setCellText(1, 0, QStringLiteral("1"));
        grid.setCellText(1, 1, QStringLiteral("cat  "));
        grid.setCellText(1, 2, QStringLiteral("正解"));
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(iface);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        // The table interface reports only the 1 by 2 body; the fixed cells come back as each
        // cell's headers.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(cellText(table->cellAt(0, 0)), QStringLiteral("cat  "));
        QCOMPARE(cellText(table->cellAt(0, 1)), QStringLiteral("正解"));
        QAccessibleTableCellInterface* cell = table->cellAt(0, 0)->tableCellInterface();
        QVERIFY(cell);
        const auto columnHeaders = cell->columnHeaderCells();
        const auto rowHeaders = cell->rowHeaderCells();
        QCOMPARE(columnHeaders.size(), 1);
        QCOMPARE(rowHeaders.size(), 1);
        // Body cell (1, 1) has grid cell (0, 1) as its column header and grid cell (1, 0) as its
        // row header.
        QCOMPARE(cellText(columnHeaders.first()), QStringLiteral("問題"));
        QCOMPARE(cellText(rowHeaders.first()), QStringLiteral("1"));
    }
};

QTEST_MAIN(DataGridTest)
#include "DataGridTest.moc"
