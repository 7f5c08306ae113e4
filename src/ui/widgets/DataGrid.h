#pragma once

#include <QTableView>

class DataGridModel;

// A read-only grid with one fixed header row and one fixed first column,
// addressed as one matrix: row 0 is the header row, column 0 the fixed
// column. Row 0 is drawn as the horizontal header, column 0 as the vertical
// header and cell (0, 0) in the corner, so both stay in place on scrolling.
// Cells live in a plain text matrix behind a light model, so tens of
// thousands of rows stay cheap.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    // Cell alignments (columnAlignment, fixedAlignment).
    enum Alignment {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9, // text left, numbers right, both centred vertically
    };
    // What the user may drag (userResizing).
    enum Resizing { ResizeNone = 0, ResizeColumns = 1, ResizeRows = 2, ResizeBoth = 3 };

    // Width of a column that was given none, in twips.
    static constexpr int DefaultColumnWidth = 960;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // rowCount and columns, the fixed ones included; at least 2 each.
    int rowCount() const;
    void setRowCount(int rows);
    int columnCount() const;
    void setColumnCount(int cols);
    int fixedRowCount() const { return 1; }
    int fixedColumnCount() const { return 1; }

    // Cell text; out-of-range cells read as empty and ignore writes.
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString& text);

    // Appends a row at the bottom; tabs in item separate the cells from
    // column 0 on.
    void addRow(const QString& item);

    // Column width in twips; -1 gives the column the default width again.
    int columnWidth(int col) const;
    void setColumnWidth(int col, int twipsWidth);

    // Alignment of the body cells of a column, and of the fixed cells.
    int columnAlignment(int col) const;
    void setColumnAlignment(int col, int alignment);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    int userResizing() const { return m_resizing; }
    void setUserResizing(int resizing);

    // The height a row gets unless the user drags it, in pixels.
    int defaultRowHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyRowHeight();
    void setFixedColumnWidth(int pixels);
    bool nearFixedColumnEdge(QWidget* w, const QPoint& pos) const;

    DataGridModel* m_model;
    QWidget* m_corner = nullptr;
    int m_resizing = ResizeNone;
    // Widths as set in twips, so reading one back gives what was set.
    QList<int> m_colTwips;
    int m_dragStartX = -1;
    int m_dragStartWidth = 0;
};
