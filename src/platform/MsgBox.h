#pragma once

#include <QList>
#include <QString>

// Message box with the classic button and icon codes: buttons in the low
// bits (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel), icon 16 stop, 32 question, 48 exclamation, 64 information,
// 256/512 make the second/third button the default. Returns the answer code:
// 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No. The one place in
// the program that builds a message box.
int MsgBox(const QString& prompt, int code = 0, const QString& title = QString());

// The codes the program uses.
enum MsgBoxCode {
    vbOKOnly = 0,       // OK, no icon
    vbExclamation = 48, // exclamation icon, OK
    vbYesNoStop = 276,  // Yes and No, stop icon, No the default (4 + 16 + 256)
};

enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Tests script the answers and read back every box instead of showing one.
namespace MsgBoxTesting {
struct Shown
{
    QString prompt;
    int code = 0;
    QString title;
};
// From now on no box opens: each call takes the next scripted answer, or
// the default button's answer when none is left.
void start(const QList<int>& answers = {});
void stop();
bool active();
QList<Shown> shown();
// The shown boxes so far, then forgets them.
QList<Shown> takeShown();

// Scripted answers while this lives (start, then stop when it goes).
class Script
{
public:
    explicit Script(const QList<int>& answers = {}) { start(answers); }
    ~Script() { stop(); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
};
} // namespace MsgBoxTesting
