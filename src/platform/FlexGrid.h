#pragma once

#include <QTableView>

class FlexGridModel;

// A read-only grid with one fixed header row and one fixed first column,
// addressed as one matrix: row 0 is the header row, column 0 the fixed
// column. Row 0 is drawn as the horizontal header, column 0 as the vertical
// header and cell (0, 0) in the corner, so both stay in place on scrolling.
// Cells live in a plain text matrix behind a light model, so tens of
// thousands of rows stay cheap.
class FlexGrid : public QTableView
{
    Q_OBJECT
public:
    // Cell alignments (ColAlignment, FixedAlignment).
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9, // text left, numbers right, both centred vertically
    };
    // What the user may drag (AllowUserResizing).
    enum Resizing { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2, flexResizeBoth = 3 };

    // Width of a column that was given none, in twips.
    static constexpr int DefaultColWidth = 960;

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Rows and columns, the fixed ones included; at least 2 each.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 1; }

    // Cell text; out-of-range cells read as empty and ignore writes.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Appends a row at the bottom; tabs in item separate the cells from
    // column 0 on.
    void AddItem(const QString& item);

    // Column width in twips; -1 gives the column the default width again.
    int ColWidth(int col) const;
    void setColWidth(int col, int twipsWidth);

    // Alignment of the body cells of a column, and of the fixed cells.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    int AllowUserResizing() const { return m_resizing; }
    void setAllowUserResizing(int resizing);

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

    FlexGridModel* m_model;
    QWidget* m_corner = nullptr;
    int m_resizing = flexResizeNone;
    // Widths as set in twips, so reading one back gives what was set.
    QList<int> m_colTwips;
    int m_dragStartX = -1;
    int m_dragStartWidth = 0;
};
