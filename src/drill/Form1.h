#pragma once

#include <QDialog>

struct DrillResult;
struct DrillState;
struct FileFailure;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SvgImage;

// The drill window over the set the state names. Building it touches no
// file; Form_Load starts the drill. Use it modally and on the stack:
// `Form1 drill(state, parent); if (drill.Form_Load()) drill.exec();`.
class Form1 : public QDialog
{
    Q_OBJECT
public:
    explicit Form1(DrillState& state, QWidget* parent = nullptr);

    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label2;
    QLineEdit* Text4;
    SvgImage* Image1;
    SvgImage* Image3;
    QPushButton* Command1;
    QLabel* Label1;
    QPlainTextEdit* Text1;
    QPushButton* Command5;
    QLabel* Label3;
    QPlainTextEdit* Text2;
    SvgImage* Image2;
    QLabel* Label6;
    QLineEdit* Text5;
    QLabel* Label5;
    QFrame* Line1;
    QLabel* Label4;
    QLineEdit* Text6;
    QPlainTextEdit* Text3;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command4;

    // Starts the drill. False when it could not start: the user has been
    // told, and the window is not to be shown.
    bool Form_Load();
    void Command1_Click();
    void Command5_Click();
    void Image2_Click();
    void Command3_Click();
    void Command2_Click();
    void Command6_Click();
    void Command4_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFailure(const FileFailure& failure);
    // An answer failed: the counts the file holds, and nothing to answer if
    // the drill lost its place.
    void showAnswerFailure(const FileFailure& failure);
    void showAnswer(const DrillResult& result, const QColor& colour);
    void setAnswerColour(const QColor& colour);
    // Nothing on screen to answer: the answer buttons stay off.
    void showNoQuestion();
    // The counts as the drill state has them after an operation.
    void showCounts();
    // The answer keys: each acts as a click on its control, and only when
    // that control would take the click.
    void addAnswerKeys();

    DrillState& m_state;
};
