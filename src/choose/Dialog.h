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
// Use it modally and on the stack: `Dialog dialog(state, this); dialog.exec();`.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(DrillState& state, QWidget* parent = nullptr);

    QGroupBox* select;
    // Control arrays keep their index in the object name: "Label1_0", "Option24_1".
    std::array<QLabel*, 2> Label1;
    QLabel* Label2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QRadioButton* Option7;
    QRadioButton* Option8;
    QRadioButton* Option9;
    QRadioButton* Option10;
    QRadioButton* Option11;
    QRadioButton* Option12;
    QRadioButton* Option13;
    QRadioButton* Option14;
    QRadioButton* Option15;
    QRadioButton* Option16;
    QRadioButton* Option17;
    QRadioButton* Option18;
    QRadioButton* Option19;
    QRadioButton* Option21;
    QRadioButton* Option22;
    QRadioButton* Option23;
    std::array<QRadioButton*, 2> Option24;
    QPushButton* OKButton;

    // The option buttons in catalogue order, "Level 1 Part 01" first.
    QList<QRadioButton*> options() const;

    void OKButton_Click();

private:
    DrillState& m_state;
};
