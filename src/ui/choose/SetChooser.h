#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct DrillState;

// The chooser of the 24 built-in sets: "OK" stores the set's directory and
// file name, closes this window and then shows the order chooser modally.
// Use it modally and on the stack: `SetChooser dialog(state, this); dialog.exec();`.
class SetChooser : public QDialog
{
    Q_OBJECT
public:
    explicit SetChooser(DrillState& state, QWidget* parent = nullptr);

    QGroupBox* setGroup;
    // "初級 (Level 1)", "中級 (Level 2)", "上級 (Level 3)".
    std::array<QLabel*, 3> levelLabels;
    // One per built-in set, in catalogue order: "Level 1 Part 01" first.
    std::array<QRadioButton*, 24> setButtons;
    QPushButton* okButton;

    void confirmChoice();

private:
    DrillState& m_state;
};
