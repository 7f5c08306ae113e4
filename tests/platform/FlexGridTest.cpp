/*
 * Drives a FlexGrid through its matrix interface and checks what its Qt model, header views and
 * accessibility interface then show. Each slot builds a fresh grid and writes cells with
 * setTextMatrix or AddItem. It then compares TextMatrix reads with the model, where row 0 and
 * column 0 come out as header data and the body shifts up and left by one. Column widths are set
 * and read in twips and compared with pixel sizes through twips() and toTwips(). Each data-driven
 * slot takes its rows from the _data slot of the same name, as QtTest requires.
 */
#include "platform/FlexGrid.h"

#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QtTest>

// The grid as the report windows use it: one matrix whose row 0 and
// column 0 are the fixed header row and column.
class FlexGridTest : public QObject
{
    Q_OBJECT

private:
    // Gives an empty string for a null cell, so a missing accessible cell fails the comparison
    // rather than being dereferenced.
    static QString cellText(QAccessibleInterface* cell) { return cell ? cell->text(QAccessible::Name) : QString(); }

private slots:
    void matrixAddressesHeadersAndBody()
    {
        FlexGrid grid;
        // A fresh grid is 2 by 2: one header row, one header column and a single body cell.
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 2);
        grid.setCols(4);
        grid.setTextMatrix(0, 0, QStringLiteral("番号"));
        grid.setTextMatrix(0, 3, QStringLiteral("正誤"));
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        grid.setTextMatrix(1, 2, QStringLiteral("answer   "));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("番号"));
        QCOMPARE(grid.TextMatrix(0, 3), QStringLiteral("正誤"));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("answer   "));

        // Row 0 is the horizontal header, column 0 the vertical one, the rest the body.
        QAbstractItemModel* model = grid.model();
        // With 2 rows and 4 columns the model reports Rows()-1 = 1 row and Cols()-1 = 3 columns.
        // So matrix (1, 2) is model index (0, 1), and matrix (0, 3) is horizontal section 2.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("正誤"));
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("answer   "));
        // An empty fixed cell shows nothing, not the section number.
        grid.AddItem(QString());
        // The empty AddItem added matrix row 2, which is vertical section 1.
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QString());
        // The model does not offer body cells for editing.
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));

        // Outside the matrix: read as empty, writes go nowhere.
        grid.setTextMatrix(3, 0, QStringLiteral("x"));
        grid.setTextMatrix(0, 4, QStringLiteral("x"));
        // A negative index is dropped just like one past the end.
        grid.setTextMatrix(-1, 1, QStringLiteral("x"));
        QCOMPARE(grid.TextMatrix(3, 0), QString());
        QCOMPARE(grid.TextMatrix(-1, -1), QString());
        // Still 3 rows: writing past the last row does not add one.
        QCOMPARE(grid.Rows(), 3);
    }

    // AddItem splits its text at tabs into the new row's cells from column 0 on. Pieces beyond
    // Cols() are dropped, and an empty string still adds a row of empty cells.
    void addItemAppendsOneRowSplitAtTabs()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setTextMatrix(1, 1, QStringLiteral("kept"));
        // Four pieces for three columns: "2", "b" and "c" land in row 2, and "extra" has nowhere
        // to go.
        grid.AddItem(QStringLiteral("2\tb\tc\textra"));
        grid.AddItem(QString());
        // The 2 starting rows plus two AddItem calls.
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("kept"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("c"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.TextMatrix(3, c), QString());

        // Fewer columns keep what fits; more rows are added empty.
        grid.setCols(2);
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("b"));
        grid.setRows(6);
        QCOMPARE(grid.Rows(), 6);
        // The model counts body rows only, so 6 matrix rows give 5.
        QCOMPARE(grid.model()->rowCount(), 5);
        grid.setRows(3);
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
        // Shrinking to 3 rows drops rows 3 to 5 but keeps row 2's cells.
        QCOMPARE(grid.model()->rowCount(), 2);
    }

    // Appends 32768 rows, one more than the largest 16-bit signed value. It then checks that the
    // last rows are stored, reported by the model and shown by the header.
    void tensOfThousandsOfRows()
    {
        FlexGrid grid;
        grid.setCols(5);
        for (int r = 1; r <= 32768; ++r)
            grid.AddItem(QString::number(r));
        // The 2 starting rows plus 32768 added.
        QCOMPARE(grid.Rows(), 32770);
        // Row 1 was there before the first AddItem.
        QCOMPARE(grid.TextMatrix(32769, 0), QStringLiteral("32768"));
        // Matrix row 32769 is vertical section 32768, whose text is that row's fixed cell.
        QCOMPARE(grid.model()->headerData(32768, Qt::Vertical).toString(), QStringLiteral("32768"));
        // The views hear of the new rows by the time the grid is on screen.
        grid.show();
        // Once shown, the header has one section for each of the 32769 body rows.
        QCOMPARE(grid.verticalHeader()->count(), 32769);
        QCOMPARE(grid.model()->rowCount(), 32769);
        grid.AddItem(QStringLiteral("one more"));
        // QTRY_COMPARE runs the event loop while it polls, so a row added after show() may reach
        // the model only once pending events are handled.
        QTRY_COMPARE(grid.model()->rowCount(), 32770);
        QCOMPARE(grid.model()->headerData(32769, Qt::Vertical).toString(), QStringLiteral("one more"));
    }

    // Widths are stored in twips exactly as set. Column 0 sets the vertical header's pixel width,
    // and every later column sets the horizontal section one below its matrix number.
    void columnWidthsInTwips()
    {
        FlexGrid grid;
        grid.setCols(4);
        grid.setColWidth(0, 500);
        grid.setColWidth(1, 2800);
        grid.setColWidth(2, 3890);
        // What was set reads back; the screen gets whole pixels.
        QCOMPARE(grid.ColWidth(0), 500);
        QCOMPARE(grid.ColWidth(1), 2800);
        QCOMPARE(grid.ColWidth(2), 3890);
        // Column 3 was never set, so it reads the grid's default.
        QCOMPARE(grid.ColWidth(3), FlexGrid::DefaultColWidth);
        QCOMPARE(grid.verticalHeader()->width(), twips(500));
        QCOMPARE(grid.horizontalHeader()->sectionSize(1), twips(3890));
        // A negative width brings back the default instead of being stored.
        grid.setColWidth(1, -1);
        QCOMPARE(grid.ColWidth(1), FlexGrid::DefaultColWidth);
    }

    // Each row gives an alignment code, the cell text and the Qt flags expected back. The two rows
    // for code 9 expect plain text on the left and a number such as -66.5 on the right.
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
        FlexGrid grid;
        grid.setCols(3);
        // The same text goes into a body cell, a header-row cell and a fixed-column cell, so each
        // is aligned by what it holds.
        grid.setTextMatrix(1, 1, text);
        grid.setTextMatrix(0, 2, text);
        grid.setTextMatrix(1, 0, text);
        grid.setColAlignment(1, alignment);
        grid.setFixedAlignment(2, alignment);
        grid.setColAlignment(0, alignment);
        QAbstractItemModel* model = grid.model();
        const auto align = [](const QVariant& v) { return v.toInt(); };
        // Matrix (1, 1) is model index (0, 0), and the header-row cell of matrix column 2 is
        // horizontal section 1.
        QCOMPARE(align(model->data(model->index(0, 0), Qt::TextAlignmentRole)), expected);
        QCOMPARE(align(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)), expected);
        // Fixed cells follow the column until they have an alignment of their own.
        QCOMPARE(align(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), expected);
        // An alignment of the fixed cell's own now takes over from column 0's alignment for
        // vertical section 0.
        grid.setFixedAlignment(0, FlexGrid::flexAlignCenterCenter);
        QCOMPARE(align(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), int(Qt::AlignCenter));
    }

    // Per these rows, 1 makes the column sections interactive, 2 the row sections, and 3 both.
    void userResizing_data()
    {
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
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(5);
        grid.setColWidth(0, 500);
        grid.setAllowUserResizing(allow);
        QCOMPARE(grid.AllowUserResizing(), allow);
        const auto interactive = QHeaderView::Interactive;
        // Both headers are checked at section 0: horizontal section 0 is matrix column 1, and
        // vertical section 0 is body row 1.
        QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0) == interactive, columns);
        QCOMPARE(grid.verticalHeader()->sectionResizeMode(0) == interactive, rows);

        // The fixed column is widened by dragging its right edge.
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QWidget* edge = grid.verticalHeader()->viewport();
        // Two pixels in from the vertical header's right edge, on its first row, where a drag
        // resizes it.
        const QPoint from(edge->width() - 2, 5);
        QTest::mousePress(edge, Qt::LeftButton, {}, from);
        QTest::mouseMove(edge, from + QPoint(30, 0));
        QTest::mouseRelease(edge, Qt::LeftButton, {}, from + QPoint(30, 0));
        // When columns may be resized, the header grows by the 30-pixel drag and ColWidth(0) reads
        // that back converted to twips. Otherwise both stay as set.
        QCOMPARE(grid.verticalHeader()->width(), columns ? twips(500) + 30 : twips(500));
        QCOMPARE(grid.ColWidth(0), columns ? int(toTwips(twips(500) + 30)) : 500);
    }

    // The body reaches assistive tools as a 1 by 2 table, and each cell names the header-row and
    // fixed-column cells that label it.
    void cellsReachTheAccessibilityTree()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setTextMatrix(0, 1, QStringLiteral("問題"));
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        grid.setTextMatrix(1, 1, QStringLiteral("cat  "));
        grid.setTextMatrix(1, 2, QStringLiteral("正解"));
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(iface);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        // Row 0 and column 0 are headers, so matrix (1, 1) is table cell (0, 0).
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
        // Body cell (0, 0) takes its column header from matrix (0, 1) and its row header from
        // matrix (1, 0).
        QCOMPARE(cellText(columnHeaders.first()), QStringLiteral("問題"));
        QCOMPARE(cellText(rowHeaders.first()), QStringLiteral("1"));
    }
};

// QTEST_MAIN supplies main() and creates the application object the widgets need.
QTEST_MAIN(FlexGridTest)
#include "FlexGridTest.moc"
