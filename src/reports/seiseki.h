#pragma once

#include <QDialog>

class FlexGrid;

// The score table: every stored score with its correct percentage, in
// record order. Loads when created; use it modally and on the stack.
class seiseki : public QDialog
{
    Q_OBJECT
public:
    explicit seiseki(QWidget* parent = nullptr);

    FlexGrid* MSFlexGrid1;

    // Reads the score table into the grid; building the window reads nothing.
    void Form_Load();
};
