#pragma once

#include <QDialog>

class FlexGrid;

// The result list: the current set's questions with their marks, filtered
// by ListFilter. Loads when created; use it modally and on the stack.
class hyouji : public QDialog
{
    Q_OBJECT
public:
    explicit hyouji(QWidget* parent = nullptr);

    FlexGrid* MSFlexGrid1;

private:
    void Form_Load();
};
