/*
 * Shows a text grid on a QTableView whose model keeps one row-major text matrix, row 0 and column
 * 0 included: the body goes to the view's cells, row 0 to the horizontal header, column 0 to the
 * vertical header, and cell (0, 0) to the corner button, which the event filter paints as a header
 * section. That filter, on the corner and the vertical header's viewport, also lets the fixed
 * column's right edge be dragged. Widths are kept in twips in m_colTwips beside the headers'
 * pixels, -1 marking a column whose twips no longer match. Alignment codes become Qt alignments
 * through toQt.
 */
#include "ui/widgets/DataGrid.h"

#include "ui/widgets/Twips.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

Qt::Alignment toQt(int alignment, const QString& text)
{
    // The nine fixed alignments: left, centre or right by alignment / 3,
    // top, centre or bottom by alignment % 3.
    if (alignment >= DataGrid::AlignLeftTop && alignment <= DataGrid::AlignRightBottom) {
        static constexpr Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static constexpr Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // Code 4 gives across[1] | down[1], centred both ways; code 5 gives centred across and
        // bottom.
        return across[alignment / 3] | down[alignment % 3];
    }
    // Any other code follows the text: one that parses as a number aligns right, anything else
    // left, an empty text included, both centred vertically.
    bool number = false;
    text.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Trailing spaces belong to a cell's text but show as nothing; painting
// without them keeps a padded text from being elided for its padding.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only left-aligned text loses its trailing spaces; right-aligned or centred text is
        // painted as stored.
        if (option->displayAlignment & Qt::AlignLeft) {
            qsizetype n = option->text.size();
            // Only plain spaces are stripped; tabs and other white space stay.
            while (n > 0 && option->text.at(n - 1) == QLatin1Char(' '))
                --n;
            option->text.truncate(n);
        }
    }
};

} // namespace

// The text matrix, row 0 and column 0 included. The view sees the body
// (rows and columns from 1) as cells, row 0 as horizontal and column 0 as
// vertical header data.
//
// Appended rows reach the views in one batch, when the event loop next runs
// or the grid is shown: a header view does work in proportion to all rows
// for every insertion it is told of, so a row-by-row load would cost the
// square of the row count.
class DataGridModel : public QAbstractTableModel
{
public:
    // Starts at 2 by 2, row 0 and column 0 plus one body cell, so the views begin with one row and
    // one column.
    explicit DataGridModel(QObject* parent) : QAbstractTableModel(parent) { m_cells.resize(m_rows * m_cols); }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // Tells the views of the rows appended since they last heard.
    void flush()
    {
        if (m_shownRows == m_rows)
            return;
        // View row r is matrix row r + 1: with 2 rows shown and 5 in the matrix, view rows 1 to 3
        // are announced.
        beginInsertRows({}, m_shownRows - 1, m_rows - 2);
        m_shownRows = m_rows;
        endInsertRows();
    }

    // Rows not yet flushed are left out; the views see m_shownRows - 1 rows, the matrix less row
    // 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_shownRows - 1; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols - 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // View (0, 0) is matrix cell (1, 1).
        const int row = index.row() + 1, col = index.column() + 1;
        return cellData(row, col, colAlignment(col), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Horizontal section s is cell (0, s + 1), vertical section s is cell (s + 1, 0); sections
        // past the matrix get no data.
        const int row = orientation == Qt::Horizontal ? 0 : section + 1;
        const int col = orientation == Qt::Horizontal ? section + 1 : 0;
        if (row >= m_rows || col >= m_cols)
            return {};
        // Header sections take the fixed alignment, body cells the column's.
        return cellData(row, col, fixedAlignment(col), role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cells can be selected but hold no editable flag.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // What the view asks a cell for by role: its text, or its alignment.
    QVariant cellData(int row, int col, int alignment, int role) const
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Always a text, even an empty one: a header with no text would
            // show the section number.
            return cell(row, col);
        case Qt::TextAlignmentRole:
            // The cell's own text is passed so that, under a non-fixed code, each cell in a column
            // may align differently.
            return int(toQt(alignment, cell(row, col)));
        default:
            return {};
        }
    }

    QString cell(int row, int col) const
    {
        // Out of range reads as an empty text.
        if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
            return {};
        return m_cells[static_cast<std::size_t>(row) * m_cols + col];
    }

    void setCell(int row, int col, const QString& text)
    {
        // Writes out of range are dropped.
        if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
            return;
        m_cells[static_cast<std::size_t>(row) * m_cols + col] = text;
        if (row >= m_shownRows)
            return; // the views read it when the row reaches them
        // Cell (0, 0) is in no header section, so the model has no signal for it and calls the
        // grid's callback instead.
        if (row == 0 && col == 0)
            cornerChanged();
        else if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else
            emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    }

    void appendRow(const QStringList& texts)
    {
        // Only the first append since the last flush queues one, so a run of appends costs one
        // queued call and one insertion.
        if (m_shownRows == m_rows)
            QMetaObject::invokeMethod(this, &DataGridModel::flush, Qt::QueuedConnection);
        m_cells.resize(m_cells.size() + m_cols);
        const auto first = static_cast<std::size_t>(m_rows) * m_cols;
        // Texts beyond the column count are dropped; missing ones leave empty cells.
        for (int c = 0; c < m_cols && c < texts.size(); ++c)
            m_cells[first + c] = texts[c];
        ++m_rows;
    }

    void setRowCount(int rows)
    {
        // Pending appends are announced first, so the ranges below agree with what the views know.
        flush();
        // Never below 2: row 0 and one body row always remain.
        rows = std::max(rows, 2);
        if (rows > m_rows) {
            // Rows added here reach the views at once, unlike appended ones.
            beginInsertRows({}, m_rows - 1, rows - 2);
            m_rows = m_shownRows = rows;
            m_cells.resize(static_cast<std::size_t>(m_rows) * m_cols);
            endInsertRows();
        } else if (rows < m_rows) {
            // From 5 rows to 3, view rows 2 to 3 go, which are matrix rows 3 and 4.
            beginRemoveRows({}, rows - 1, m_rows - 2);
            m_rows = m_shownRows = rows;
            m_cells.resize(static_cast<std::size_t>(m_rows) * m_cols);
            endRemoveRows();
        }
    }

    void setColumnCount(int cols)
    {
        flush();
        cols = std::max(cols, 2);
        if (cols == m_cols)
            return;
        // The matrix strides by m_cols, so a new column count needs a repacked copy: kept cells
        // move over, new ones start empty.
        std::vector<QString> cells(static_cast<std::size_t>(m_rows) * cols);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                cells[static_cast<std::size_t>(r) * cols + c]
                    = std::move(m_cells[static_cast<std::size_t>(r) * m_cols + c]);
        if (cols > m_cols) {
            beginInsertColumns({}, m_cols - 1, cols - 2);
            // The matrix changes between begin and end, so the views see the old shape before the
            // notice and the new one after.
            m_cells = std::move(cells);
            m_cols = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, cols - 1, m_cols - 2);
            m_cells = std::move(cells);
            m_cols = cols;
            endRemoveColumns();
        }
        // New columns take general alignment and no fixed alignment of their own (-1); on
        // shrinking the tails are cut.
        m_colAlignment.resize(m_cols, DataGrid::AlignGeneral);
        m_fixedAlignment.resize(m_cols, -1);
    }

    // -1 for a column outside the grid.
    int colAlignment(int col) const { return col >= 0 && col < m_cols ? m_colAlignment[col] : -1; }
    // Fixed cells follow the column's alignment until they are given their own.
    int fixedAlignment(int col) const
    {
        if (col < 0 || col >= m_cols)
            return -1;
        return m_fixedAlignment[col] >= 0 ? m_fixedAlignment[col] : m_colAlignment[col];
    }
    void setColumnAlignment(int col, int alignment)
    {
        if (col < 0 || col >= m_cols)
            return;
        m_colAlignment[col] = alignment;
        alignmentChanged(col);
    }
    void setFixedAlignment(int col, int alignment)
    {
        if (col < 0 || col >= m_cols)
            return;
        m_fixedAlignment[col] = alignment;
        alignmentChanged(col);
    }

    // Set by the grid to refresh the corner button; does nothing until then.
    std::function<void()> cornerChanged = [] {};

private:
    // Column 0 is the corner plus the vertical header; any other column is its horizontal section
    // plus its body cells, refreshed for the alignment role only.
    void alignmentChanged(int col)
    {
        if (col == 0) {
            cornerChanged();
            if (m_shownRows > 1)
                emit headerDataChanged(Qt::Vertical, 0, m_shownRows - 2);
        } else {
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
            if (m_shownRows > 1)
                emit dataChanged(index(0, col - 1), index(m_shownRows - 2, col - 1), {Qt::TextAlignmentRole});
        }
    }

    // Rows in the matrix, row 0 included; runs ahead of m_shownRows between an append and the next
    // flush.
    int m_rows = 2;
    int m_shownRows = 2; // rows the views have been told of
    int m_cols = 2;
    std::vector<QString> m_cells;
    std::vector<int> m_colAlignment = std::vector<int>(2, DataGrid::AlignGeneral);
    // -1 means the fixed cells of that column follow its column alignment.
    std::vector<int> m_fixedAlignment = std::vector<int>(2, -1);
};

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new DataGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    // Read only: no action opens an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* top = horizontalHeader();
    top->setMinimumSectionSize(2);
    // Widths are given in twips and set in pixels.
    top->setDefaultSectionSize(twips(DefaultColumnWidth));
    top->setHighlightSections(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* left = verticalHeader();
    left->setMinimumSectionSize(2);
    left->setHighlightSections(false);
    left->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every row is as high as the font asks; nothing measures contents.
    left->setSectionResizeMode(QHeaderView::Fixed);
    top->setSectionResizeMode(QHeaderView::Fixed);
    // Tracking lets the filter show the resize cursor near the fixed column's edge before any
    // button is pressed.
    left->viewport()->setMouseTracking(true);
    left->viewport()->installEventFilter(this);

    // Cell (0, 0) lives in the corner above the fixed column.
    m_corner = findChild<QAbstractButton*>();
    // When no button is found, the corner is neither painted nor draggable here.
    if (m_corner) {
        m_corner->installEventFilter(this);
        m_corner->setMouseTracking(true);
    }
    // Keeps the corner's accessible name and painting in step with cell (0, 0).
    m_model->cornerChanged = [this] {
        if (m_corner) {
            m_corner->setAccessibleName(cellText(0, 0));
            m_corner->update();
        }
    };

    // Neither starting column has stored twips yet.
    m_colTwips = {-1, -1};
    setFixedColumnWidth(twips(DefaultColumnWidth));
    applyRowHeight();
    // When a section's pixels stop matching its stored twips, the twips are dropped, so
    // columnWidth then converts the pixels; a resize made by setColumnWidth matches and keeps
    // them.
    connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        // A drag by the user makes the width in twips follow the pixels.
        const int col = section + 1;
        // The size check guards against a section reported before m_colTwips has grown.
        if (col < m_colTwips.size() && m_colTwips[col] >= 0
            && twips(m_colTwips[col]) != horizontalHeader()->sectionSize(section))
            m_colTwips[col] = -1;
    });
}

DataGrid::~DataGrid() = default;

int DataGrid::rowCount() const { return m_model->rows(); }

void DataGrid::setRowCount(int rows) { m_model->setRowCount(rows); }

int DataGrid::columnCount() const { return m_model->cols(); }

void DataGrid::setColumnCount(int cols)
{
    const int old = m_model->cols();
    m_model->setColumnCount(cols);
    // Follows the model's clamped count; added columns start with no stored twips.
    m_colTwips.resize(m_model->cols());
    for (int c = old; c < m_colTwips.size(); ++c)
        m_colTwips[c] = -1;
}

QString DataGrid::cellText(int row, int col) const { return m_model->cell(row, col); }

void DataGrid::setCellText(int row, int col, const QString& text) { m_model->setCell(row, col, text); }

// Tab separated: "a\tb" fills columns 0 and 1 of a new row, which reaches the views at the next
// flush.
void DataGrid::addRow(const QString& item) { m_model->appendRow(item.split(QLatin1Char('\t'))); }

int DataGrid::columnWidth(int col) const
{
    if (col < 0 || col >= columnCount())
        return 0;
    // The fixed column's width is the vertical header's width.
    const int pixels = col == 0 ? verticalHeader()->width() : horizontalHeader()->sectionSize(col - 1);
    // Stored twips come back unchanged while they still give the shown pixels, so a width set in
    // twips reads back as set despite rounding to pixels.
    if (m_colTwips[col] >= 0 && twips(m_colTwips[col]) == pixels)
        return m_colTwips[col];
    return static_cast<int>(toTwips(pixels));
}

void DataGrid::setColumnWidth(int col, int twipsWidth)
{
    if (col < 0 || col >= columnCount())
        return;
    // A negative width restores the default and forgets any stored twips.
    m_colTwips[col] = twipsWidth < 0 ? -1 : twipsWidth;
    const int pixels = twips(twipsWidth < 0 ? DefaultColumnWidth : twipsWidth);
    if (col == 0)
        setFixedColumnWidth(pixels);
    else
        horizontalHeader()->resizeSection(col - 1, pixels);
}

int DataGrid::columnAlignment(int col) const { return m_model->colAlignment(col); }

void DataGrid::setColumnAlignment(int col, int alignment) { m_model->setColumnAlignment(col, alignment); }

int DataGrid::fixedAlignment(int col) const { return m_model->fixedAlignment(col); }

void DataGrid::setFixedAlignment(int col, int alignment) { m_model->setFixedAlignment(col, alignment); }

void DataGrid::setUserResizing(int resizing)
{
    m_resizing = resizing;
    // Each bit turns on dragging for its own header only.
    horizontalHeader()->setSectionResizeMode(resizing & ResizeColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(resizing & ResizeRows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int DataGrid::defaultRowHeight() const { return fontMetrics().height() + 4; }

void DataGrid::applyRowHeight()
{
    // Font height plus 4 pixels, applied to every row.
    const int height = defaultRowHeight();
    verticalHeader()->setDefaultSectionSize(height);
    // The top header is kept one row high.
    horizontalHeader()->setFixedHeight(height);
}

// At least 2 pixels, the same floor as the headers' sections.
void DataGrid::setFixedColumnWidth(int pixels) { verticalHeader()->setFixedWidth(std::max(pixels, 2)); }

void DataGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // A new font recomputes the row height.
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

void DataGrid::showEvent(QShowEvent* event)
{
    // The first paint shows every row appended so far.
    m_model->flush();
    QTableView::showEvent(event);
}

bool DataGrid::nearFixedColumnEdge(QWidget* w, const QPoint& pos) const
{
    // Only with column resizing on, from 4 pixels inside the right edge to 1 past it: on a widget
    // 100 pixels wide, x from 96 to 101.
    return (m_resizing & ResizeColumns) && pos.x() >= w->width() - 4 && pos.x() <= w->width() + 1;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QTableView::eventFilter(watched, event);

    if (w == m_corner && event->type() == QEvent::Paint) {
        // The corner is drawn as one more header section carrying cell (0, 0).
        QPainter painter(w);
        QStyleOptionHeader option;
        option.initFrom(w);
        option.rect = w->rect();
        // Drawn as a lone section, with no neighbours at either side.
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = cellText(0, 0);
        // The corner takes column 0's fixed alignment.
        option.textAlignment = toQt(fixedAlignment(0), option.text);
        option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        if (w->isEnabled())
            option.state |= QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_Header, &option, &painter, w);
        // Consumed, so the button's own painting does not draw over it.
        return true;
    }

    // The fixed column is the vertical header: its right edge is dragged
    // here, in the corner or beside any row.
    if (w != m_corner && w != verticalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && nearFixedColumnEdge(w, e->position().toPoint())) {
            // A start x of 0 or more marks a drag in progress until release.
            m_dragStartX = e->globalPosition().toPoint().x();
            m_dragStartWidth = verticalHeader()->width();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragStartX >= 0) {
            // Started at x 500 with width 80, a move to x 530 gives width 110.
            const int width = m_dragStartWidth + e->globalPosition().toPoint().x() - m_dragStartX;
            setFixedColumnWidth(width);
            // A dragged width is no longer a twips value.
            m_colTwips[0] = -1;
            return true;
        }
        if (nearFixedColumnEdge(w, e->position().toPoint()))
            w->setCursor(Qt::SplitHCursor);
        else
            w->unsetCursor();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragStartX >= 0) {
            m_dragStartX = -1;
            return true;
        }
        break;
    case QEvent::Leave:
        // During a drag the split cursor stays even when the mouse leaves the widget.
        if (m_dragStartX < 0)
            w->unsetCursor();
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}
