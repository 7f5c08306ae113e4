#pragma once

#include <QDialog>

class FlexGrid;
struct DrillState;

// The result list: the current set's questions with their marks, filtered
// by ListFilter. Building it reads nothing; Form_Load fills the grid. Use it
// modally and on the stack:
// `hyouji list(state, this); list.Form_Load(); list.exec();`.
class hyouji : public QDialog
{
    Q_OBJECT
public:
    explicit hyouji(const DrillState& state, QWidget* parent = nullptr);

    FlexGrid* MSFlexGrid1;

    void Form_Load();

private:
    const DrillState& m_state;
};
