#pragma once

#include <QDialog>

#include <string>

enum class Answer;
struct DrillResult;
struct DrillState;
struct FileFailure;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QuestionSpeaker;
class SvgImage;

// The drill window over the set the state names. Building it touches no
// file; start starts the drill. Use it modally and on the stack:
// `DrillWindow drill(state, parent); if (drill.start()) drill.exec();`.
class DrillWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DrillWindow(DrillState& state, QWidget* parent = nullptr);

    QLabel* setNameCaption;
    QLabel* setNameLabel;
    QLabel* sourceCaption;
    QLineEdit* sourceBox;
    SvgImage* knownFace;
    SvgImage* unknownFace;
    QPushButton* knownButton;
    QLabel* questionCaption;
    QPlainTextEdit* questionBox;
    QPushButton* unknownButton;
    QLabel* answerCaption;
    QPlainTextEdit* answerBox;
    SvgImage* undoArrow;
    QLabel* knownCountCaption;
    QLineEdit* knownCountBox;
    QLabel* noteCaption;
    QFrame* countsRule;
    QLabel* questionCountCaption;
    QLineEdit* questionCountBox;
    QPlainTextEdit* noteBox;
    QPushButton* resultListButton;
    QPushButton* nextButton;
    QPushButton* clearMarksButton;
    QPushButton* closeButton;
    // The speaker button beside the question box and F6: say the question.
    QuestionSpeaker* speaker;

    // Starts the drill. False when it could not start: the user has been
    // told, and the window is not to be shown.
    bool start();
    void markKnown();
    void answerUnknown();
    void undoMark();
    void showNext();
    void clearAllMarks();
    void showResultList();
    void closeAndRecordScore();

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
    // Adds the answer to the question on screen to the answer history.
    void recordAnswer(const std::string& question, Answer answer);
    // After either answer: on to 進む, the answer recorded, the end of the set told.
    void afterAnswer(const DrillResult& result, Answer answer);

    DrillState& m_state;
};
