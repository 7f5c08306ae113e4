#include "ui/widgets/MessageBox.h"

#include "core/system/AppInfo.h"
#include "ui/widgets/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace {

using MessageBoxTesting::Answer;

struct TestState
{
    bool active = false;
    QList<Answer> answers;
    QList<MessageBoxTesting::Shown> shown;
};

TestState& testState()
{
    static TestState s;
    return s;
}

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warn:
        return QMessageBox::Warning;
    case MessageKind::AskYesNo:
        return QMessageBox::Critical;
    case MessageKind::Tell:
        break;
    }
    return QMessageBox::NoIcon;
}

// Owned by the active window, unless that one is already closing. Where the
// desktop tells no window it is active (a Wayland compositor without a
// keyboard, or the focus elsewhere), the window the learner is working in:
// the modal one on top, else the main window. The box then comes up over it.
QWidget* messageOwner()
{
    const auto shown = [](QWidget* w) { return w && w->isVisible() ? w : nullptr; };
    if (QWidget* active = shown(QApplication::activeWindow()))
        return active;
    if (QWidget* modal = shown(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// Shows the box and says whether "はい" was chosen.
bool show(const QString& text, MessageKind kind)
{
    const QString title = QString::fromUtf8(ApplicationTitle);
    auto& t = testState();
    if (t.active) {
        t.shown.append({text, kind, title});
        return kind == MessageKind::AskYesNo && !t.answers.isEmpty() && t.answers.takeFirst() == Answer::Yes;
    }

    QMessageBox box(iconFor(kind), title, text, QMessageBox::NoButton, messageOwner());
    // Texts carry file names: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // Wide enough that a short text still leaves room for the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(twips(3600), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    if (kind != MessageKind::AskYesNo) {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return false;
    }
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

void tell(const QString& text) { show(text, MessageKind::Tell); }

void warn(const QString& text) { show(text, MessageKind::Warn); }

bool askYesNo(const QString& text) { return show(text, MessageKind::AskYesNo); }

namespace MessageBoxTesting {

void start(const QList<Answer>& answers)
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
    s.swap(testState().shown);
    return s;
}

QString describe(const Shown& shown)
{
    const char* kind = shown.kind == MessageKind::Warn ? "warn"
        : shown.kind == MessageKind::AskYesNo          ? "askYesNo"
                                                       : "tell";
    return QStringLiteral("%1 (%2)").arg(shown.text, QLatin1String(kind));
}

} // namespace MessageBoxTesting
