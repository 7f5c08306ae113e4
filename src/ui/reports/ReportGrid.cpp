/*
 * Builds the grid that the report windows share. It has one column per header, with the captions
 * in row 0. Column 0 and the captions are centred, rows and columns can be resized, and the widths
 * go to the leading columns in order.
 */
#include "ui/reports/ReportGrid.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Fonts.h"

DataGrid* reportGrid(QWidget* parent, const QRect& rect, const QStringList& headers, std::initializer_list<int> widths)
{
    DataGrid* grid = place(new DataGrid(parent), "grid", rect);
    grid->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    grid->setColumnCount(static_cast<int>(headers.size()));
    // The header row plus one empty row.
    grid->setRowCount(2);

    grid->setColumnAlignment(0, DataGrid::AlignCenterCenter);
    grid->setUserResizing(DataGrid::ResizeBoth);
    int c = 0;
    for (const int width : widths)
        grid->setColumnWidth(c++, width);
    for (c = 0; c < headers.size(); ++c) {
        grid->setFixedAlignment(c, DataGrid::AlignCenterCenter);
        grid->setCellText(0, c, headers[c]);
    }
    return grid;
}
