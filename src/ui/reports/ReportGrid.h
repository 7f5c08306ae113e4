#pragma once

#include <QStringList>

#include <initializer_list>

class DataGrid;
class QRect;
class QWidget;

// The grid of the report windows, named "grid": one column per header,
// a header row and a numbering column (the fixed ones) over one empty row,
// the captions and the numbers centred, rows and columns the user may drag.
// widths gives the leading columns their widths in twips; the rest keep the
// grid's default.
DataGrid* reportGrid(QWidget* parent, const QRect& rect, const QStringList& headers, std::initializer_list<int> widths);
