#pragma once

#include <QDialog>

class DataGrid;
struct DrillState;

// The result list: the current set's questions with their marks, filtered
// by listFilter. Building it reads nothing; load fills the grid. Use it
// modally and on the stack:
// `ResultListWindow list(state, this); list.load(); list.exec();`.
class ResultListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ResultListWindow(const DrillState& state, QWidget* parent = nullptr);

    DataGrid* grid;

    void load();

private:
    const DrillState& m_state;
};
