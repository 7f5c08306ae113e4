#pragma once

#include "core/review/ReviewPlan.h"

#include <QDialog>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QuestionSpeaker;
class QPushButton;

// 今日の復習: every card due today in the sets of the data directory, most
// overdue first, one at a time: the question, then on "答えを見る" the answer
// and the note, then 知っている or 知らない, which set or clear the card's
// mark in its set as the drill would. Use it modally and on the stack:
// `ReviewWindow review(parent); if (review.start()) review.exec();`.
class ReviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReviewWindow(QWidget* parent = nullptr);

    // Reads the history and the sets. False when there is nothing to review
    // or the history cannot be read: the learner has been told, and the
    // window is not to be shown.
    bool start();

    QLabel* setNameLabel;
    QLabel* remainingLabel;
    QLabel* questionLabel;
    QPlainTextEdit* questionBox;
    QLabel* answerLabel;
    QPlainTextEdit* answerBox;
    QLabel* noteLabel;
    QPlainTextEdit* noteBox;
    QPushButton* showAnswerButton;
    QPushButton* knownButton;
    QPushButton* unknownButton;
    QLabel* noticeLabel;
    QPushButton* closeButton;
    // The speaker button beside the question, F6, and saying each new question.
    QuestionSpeaker* speaker;

    void showAnswer();
    void markKnown();
    void answerUnknown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showNextCard();
    // Sets or clears the mark as the answer says, records it and goes on.
    void answer(Answer given);
    void skip(const CardKey& card, CardPlace place);
    void finish();
    void showRemaining();
    void addKeys();

    std::string m_directory;
    std::vector<DueCard> m_due;
    std::size_t m_next = 0;
    // The card on screen.
    CardKey m_card;
    bool m_showing = false;
    QStringList m_skipped;
};

// "M月D日" of one of the learner's calendar days.
QString dayText(std::int32_t day);
