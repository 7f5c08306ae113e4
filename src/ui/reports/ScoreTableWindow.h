#pragma once

#include <QDialog>

class DataGrid;

// The score table: every stored score with its correct percentage, in
// record order. Loads when created; use it modally and on the stack.
class ScoreTableWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ScoreTableWindow(QWidget* parent = nullptr);

    DataGrid* grid;

    // Reads the score table into the grid; building the window reads nothing.
    void load();
};
