/*
 * Builds every message box from a numeric code: the low three bits pick the button set, mask 0x70
 * picks the icon and bits 8 and 9 pick the default button. MsgBox shows the box modally and maps
 * the clicked button back to its answer code. A process-wide test state, switched on by
 * MsgBoxTesting::start, makes MsgBox record each prompt and return scripted answers instead of
 * opening a window.
 */
#include "platform/MsgBox.h"

#include "platform/AppInfo.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// MsgBox and the testing functions share this one instance, and stop resets all of it to defaults.
struct TestState
{
    bool active = false;
    QList<int> answers;
    QList<MsgBoxTesting::Shown> shown;
};

TestState& testState()
{
    static TestState s;
    return s;
}

struct ButtonSpec
{
    int answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

QList<ButtonSpec> buttonsFor(int code)
{
    static const ButtonSpec ok{vbOK, "OK", QMessageBox::AcceptRole};
    static const ButtonSpec cancel{vbCancel, "キャンセル", QMessageBox::RejectRole};
    static const ButtonSpec abort{vbAbort, "中止(&A)", QMessageBox::RejectRole};
    static const ButtonSpec retry{vbRetry, "再試行(&R)", QMessageBox::AcceptRole};
    static const ButtonSpec ignore{vbIgnore, "無視(&I)", QMessageBox::AcceptRole};
    static const ButtonSpec yes{vbYes, "はい(&Y)", QMessageBox::YesRole};
    static const ButtonSpec no{vbNo, "いいえ(&N)", QMessageBox::NoRole};
    // Low-bit values 6 and 7 fall to the default case and give OK alone, as 0 does.
    switch (code & 0x7) {
    case 1:
        return {ok, cancel};
    case 2:
        return {abort, retry, ignore};
    case 3:
        return {yes, no, cancel};
    case 4:
        return {yes, no};
    case 5:
        return {retry, cancel};
    default:
        return {ok};
    }
}

int defaultIndex(int code, int buttonCount)
{
    // For vbYesNoStop (276), (276 & 0x300) >> 8 is 1, which selects the second button, No. An
    // index beyond the button set, such as 2 with Yes/No, falls back to the first button.
    const int index = (code & 0x300) >> 8;
    return index < buttonCount ? index : 0;
}

QMessageBox::Icon iconFor(int code)
{
    // Only these four exact values give an icon. A mixed value such as 80 (64 + 16) gives no icon.
    switch (code & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MsgBox(const QString& prompt, int code, const QString& title)
{
    // An empty title is replaced by the application's title.
    const QString caption = title.isEmpty() ? QString::fromUtf8(ApplicationTitle) : title;
    const auto buttons = buttonsFor(code);
    const int defaultButton = defaultIndex(code, static_cast<int>(buttons.size()));

    auto& t = testState();
    if (t.active) {
        t.shown.append({prompt, code, caption});
        // A scripted answer is returned as given, even if the box has no such button. When the
        // script has run out, the default button's answer is returned.
        return t.answers.isEmpty() ? buttons[defaultButton].answer : t.answers.takeFirst();
    }

    // Owned by the active window, unless that one is already closing.
    QWidget* owner = QApplication::activeWindow();
    if (owner && !owner->isVisible())
        owner = nullptr;
    QMessageBox box(iconFor(code), caption, prompt, QMessageBox::NoButton, owner);
    // Prompts carry file names: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // Wide enough that a short prompt still leaves room for the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(twips(3600), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    QList<QPushButton*> pushButtons;
    for (const auto& button : buttons)
        pushButtons.append(box.addButton(QString::fromUtf8(button.text), button.role));
    box.setDefaultButton(pushButtons[defaultButton]);
    // Esc answers Cancel where there is one, else the only button; never Yes.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == vbCancel || buttons.size() == 1)
            box.setEscapeButton(pushButtons[i]);
    box.exec();
    // When the box closes without one of these buttons, indexOf finds nothing and yields -1.
    const int clicked = static_cast<int>(pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    if (clicked >= 0)
        return buttons[clicked].answer;
    // Closed without a button (Esc with no cancel button): the safe answer.
    return buttons.size() == 1 ? vbOK : (code & 0x7) == 4 ? vbNo : vbCancel;
}

namespace MsgBoxTesting {

void start(const QList<int>& answers)
{
    auto& t = testState();
    t.active = true;
    t.answers = answers;
    t.shown.clear();
}

void stop() { testState() = TestState(); }
bool active() { return testState().active; }
QList<Shown> shown() { return testState().shown; }

QList<Shown> takeShown()
{
    QList<Shown> s;
    // Swapping empties the stored list but leaves recording switched on.
    s.swap(testState().shown);
    return s;
}

} // namespace MsgBoxTesting
