#pragma once

// What the tests of the two report windows check alike.
#include "core/sets/Cp932Text.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBox.h"

#include <QtTest>

#include <string>

// A text field of 50 bytes as a grid shows it: padded with spaces.
inline QString field(const std::string& text)
{
    return QString::fromStdString(Cp932::decode(Cp932::fixedWidth(text, 50)));
}

// The window's grid is its child "grid", at place, with these headers, all
// centred, and the first column centred too.
inline void verifyGridAsDesigned(const QWidget& window, const DataGrid* grid, const QRect& place,
                                 const QStringList& headers)
{
    QCOMPARE(window.findChild<DataGrid*>("grid"), grid);
    QCOMPARE(grid->geometry(), place);
    for (int c = 0; c < headers.size(); ++c) {
        QCOMPARE(grid->cellText(0, c), headers[c]);
        QCOMPARE(grid->fixedAlignment(c), int(DataGrid::AlignCenterCenter));
    }
    QCOMPARE(grid->columnAlignment(0), int(DataGrid::AlignCenterCenter));
}

// Every cell of the rows from `first` on, in `columns` columns, is empty.
inline void verifyEmptyRows(const DataGrid& grid, int first, int columns)
{
    for (int r = first; r < grid.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            QCOMPARE(grid.cellText(r, c), QString());
}

// Exactly one message came up since the last look: a warning that says `part`.
inline void verifyOneWarning(const QString& part)
{
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageKind::Warn);
    QVERIFY2(shown[0].text.contains(part), qPrintable(shown[0].text));
}
