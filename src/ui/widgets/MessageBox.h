#pragma once

#include <QList>
#include <QString>

// The program's message boxes, titled with the application title. The one
// place that builds a message box.

// A message with an OK button and no icon.
void tell(const QString& text);
// A warning: exclamation icon, OK.
void warn(const QString& text);
// A question that needs care: stop icon, "はい" and "いいえ", "いいえ" the
// default and the answer of Esc. True for "はい".
bool askYesNo(const QString& text);

// Which of the three a box was.
enum class MessageKind { Tell, Warn, AskYesNo };

// Tests script the answers and read back every box instead of showing one.
namespace MessageBoxTesting {
enum class Answer { Yes, No };
struct Shown
{
    QString text;
    MessageKind kind = MessageKind::Tell;
    QString title;
};
// From now on no box opens: each question takes the next scripted answer,
// or "いいえ" when none is left.
void start(const QList<Answer>& answers = {});
void stop();
bool active();
QList<Shown> shown();
// The shown boxes so far, then forgets them.
QList<Shown> takeShown();
// "text (tell|warn|askYesNo)", for comparing lists of boxes in tests.
QString describe(const Shown& shown);

// Scripted answers while this lives (start, then stop when it goes).
class Script
{
public:
    explicit Script(const QList<Answer>& answers = {}) { start(answers); }
    ~Script() { stop(); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
};
} // namespace MessageBoxTesting
