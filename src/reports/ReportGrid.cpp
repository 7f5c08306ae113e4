/*
 * Creates the grid that the report windows share. It has one column per header, row 0 for the
 * headers and one data row, a centred first column, and columns the user can resize.
 */
#include "reports/ReportGrid.h"

#include "platform/Controls.h"
#include "platform/FlexGrid.h"
#include "platform/Fonts.h"

FlexGrid* reportGrid(QWidget* parent, const QRect& rect, const QStringList& headers, std::initializer_list<int> widths)
{
    FlexGrid* grid = place(new FlexGrid(parent), "MSFlexGrid1", rect);
    grid->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    grid->setCols(static_cast<int>(headers.size()));
    grid->setRows(2);

    grid->setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    grid->setAllowUserResizing(FlexGrid::flexResizeBoth);
    int c = 0;
    // Widths are applied from column 0 in order; with fewer widths than headers, the later columns
    // keep the grid's own width.
    for (const int width : widths)
        grid->setColWidth(c++, width);
    for (c = 0; c < headers.size(); ++c) {
        grid->setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);
        grid->setTextMatrix(0, c, headers[c]);
    }
    return grid;
}
