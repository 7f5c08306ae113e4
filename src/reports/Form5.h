#pragma once

#include <QDialog>

class QPushButton;
struct DrillState;
enum class Filter;

// Chooses which questions the result list shows: correct, incorrect or all.
// Use it modally and on the stack: `Form5 form(state, this); form.exec();`. A button
// stores ListFilter, closes this window and then shows the list modally, so
// exec() returns once the list has been closed. The close box shows nothing
// and keeps ListFilter.
class Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit Form5(DrillState& state, QWidget* parent = nullptr);

    QPushButton* Command1; // correct only
    QPushButton* Command2; // incorrect only
    QPushButton* Command3; // all

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void showList(Filter filter);

    DrillState& m_state;
};
