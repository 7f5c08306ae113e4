#pragma once

#include <QDialog>

class QPushButton;
struct DrillState;
enum class Filter;

// Chooses which questions the result list shows: correct, incorrect or all.
// Use it modally and on the stack: `ResultFilterChooser form(state, this); form.exec();`. A button
// stores listFilter, closes this window and then shows the list modally, so
// exec() returns once the list has been closed. The close box shows nothing
// and keeps listFilter.
class ResultFilterChooser : public QDialog
{
    Q_OBJECT
public:
    explicit ResultFilterChooser(DrillState& state, QWidget* parent = nullptr);

    QPushButton* knownOnlyButton;   // correct only
    QPushButton* unknownOnlyButton; // incorrect only
    QPushButton* allButton;         // all

    void listKnown();
    void listUnknown();
    void listAll();

private:
    void showList(Filter filter);

    DrillState& m_state;
};
