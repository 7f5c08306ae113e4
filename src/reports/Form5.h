#pragma once

#include <QDialog>

class QPushButton;

// Chooses which questions the result list shows: correct, incorrect or all.
// Use it modally and on the stack: `Form5 form(this); form.exec();`. A button
// stores ListFilter, closes this window and then shows the list modally, so
// exec() returns once the list has been closed. The close box shows nothing
// and keeps ListFilter.
class Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    QPushButton* Command1; // correct only, ListFilter "1"
    QPushButton* Command2; // incorrect only, ListFilter "2"
    QPushButton* Command3; // all, ListFilter "3"

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void showList(const char* filter);
};
