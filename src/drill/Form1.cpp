#include "drill/Form1.h"

#include "data/FailureMessage.h"
#include "data/ScoreTable.h"
#include "drill/DrillOperations.h"
#include "platform/AppInfo.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/FitText.h"
#include "platform/KeepOpenOnEscape.h"
#include "platform/MsgBox.h"
#include "platform/SvgImage.h"
#include "platform/Twips.h"
#include "reports/Form5.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

const QColor LightGrey(0xC0, 0xC0, 0xC0); // &H00C0C0C0&
const QColor Green(0x00, 0xFF, 0x00);     // &H0000FF00&
const QColor Red(0xFF, 0x00, 0x00);       // &H000000FF&

// The desktop's button-face colour, as the application palette has it.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

// A multi-line, read-only box that still takes the focus, as its text can be selected.
QPlainTextEdit* multiLineBox(QWidget* parent, const char* name, const QRect& rect, const QString& accessibleName)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setGeometry(rect);
    t->setReadOnly(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setTabChangesFocus(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setAccessibleName(accessibleName);
    setBackground(t, LightGrey);
    return t;
}

// A borderless one-line box the user may type into; what is typed changes nothing else.
QLineEdit* lineBox(QWidget* parent, const char* name, const QRect& rect, const QString& accessibleName, bool centred)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(rect);
    t->setFrame(false);
    t->setTextMargins(0, 0, 0, 0);
    t->setAccessibleName(accessibleName);
    if (centred)
        t->setAlignment(Qt::AlignCenter);
    setBackground(t, LightGrey);
    return t;
}

} // namespace

Form1::Form1(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　　順表示"));
    // Resizable; the controls keep their places (no layout).
    resize(twipsSize(7200, 6060));

    Label7 = designLabel(this, "Label7", twipsRect(120, 240, 975, 375), QStringLiteral("ファイル名："));
    Label8 = designLabel(this, "Label8", twipsRect(1080, 240, 2415, 255), QStringLiteral("Sample"));
    Label2 = designLabel(this, "Label2", twipsRect(3840, 240, 615, 255), QStringLiteral("Source："));
    Label2->setVisible(false);
    Text4 = lineBox(this, "Text4", twipsRect(4800, 240, 2415, 255), QStringLiteral("Source"), false);

    Image1 = new SvgImage(QStringLiteral(":/smile.svg"), true, this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(twipsRect(2760, 600, 585, 615));
    Image1->setPictureToolTip(QStringLiteral("ピンポ～ン"));
    Image1->setVisible(false);
    Image3 = new SvgImage(QStringLiteral(":/frown.svg"), true, this);
    Image3->setObjectName("Image3");
    Image3->setGeometry(twipsRect(2760, 600, 615, 615));
    Image3->setPictureToolTip(QStringLiteral("ブブ～"));
    Image3->setVisible(false);

    // Designed with the workspace colour as background, which a push button does not show.
    Command1 = designButton(this, "Command1", twipsRect(5640, 720, 1335, 615), QStringLiteral("知っている"),
                            QStringLiteral("意味を知っていれば、こちらをクリック"));
    Label1 = designLabel(this, "Label1", twipsRect(240, 960, 975, 255), QStringLiteral("問題："));
    Text1 = multiLineBox(this, "Text1", twipsRect(480, 1320, 4455, 615), QStringLiteral("問題"));
    Command5 = designButton(this, "Command5", twipsRect(5640, 1800, 1335, 615), QStringLiteral("知らない"),
                            QStringLiteral("意味を知らなければ、こちらをクリック"));
    Label3 = designLabel(this, "Label3", twipsRect(240, 2160, 855, 255), QStringLiteral("解答："));
    Text2 = multiLineBox(this, "Text2", twipsRect(480, 2520, 4455, 975), QStringLiteral("解答"));

    Image2 = new SvgImage(QStringLiteral(":/undo-arrow.svg"), false, this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(twipsRect(6120, 2760, 480, 480));
    Image2->setPictureToolTip(QStringLiteral("今『知っている』にした問題を『知らない』にします"));
    Image2->setVisible(false);
    Image2->setEnabled(false);

    Label6 = designLabel(this, "Label6", twipsRect(5400, 3480, 735, 255), QStringLiteral("正解数："));
    Text5 = lineBox(this, "Text5", twipsRect(6240, 3480, 615, 180), QStringLiteral("正解数"), true);
    Label5 = designLabel(this, "Label5", twipsRect(240, 3720, 1575, 255), QStringLiteral("その他（例文など）："));

    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(twips(5400), twips(3840), twips(6960) - twips(5400) + 1, 1);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::WindowText, Qt::black);
    Line1->setPalette(linePalette);

    Label4 = designLabel(this, "Label4", twipsRect(5400, 4080, 735, 255), QStringLiteral("問題数："));
    Text6 = lineBox(this, "Text6", twipsRect(6240, 4080, 615, 180), QStringLiteral("問題数"), true);
    Text3 = multiLineBox(this, "Text3", twipsRect(480, 4080, 4455, 855), QStringLiteral("その他（例文など）"));

    Command6 = designButton(this, "Command6", twipsRect(120, 5400, 1095, 495), QStringLiteral("一覧表示"),
                            QStringLiteral("正解・不正解の一覧表を表示します"));
    Command3 = designButton(this, "Command3", twipsRect(3360, 5400, 1095, 495), QStringLiteral("進む"));
    Command2 = designButton(this, "Command2", twipsRect(4680, 5400, 1095, 495), QStringLiteral("リフレッシュ"),
                            QStringLiteral("すべての問題を不正解にします"));
    Command4 = designButton(this, "Command4", twipsRect(6000, 5400, 975, 495), QStringLiteral("閉じる"));

    // No default button: Enter acts only on the button that has the focus.
    for (QPushButton* b : {Command1, Command5, Command6, Command3, Command2, Command4})
        b->setDefault(false);

    const QList<QWidget*> tabOrder{Command1, Command3, Text1, Text2,    Text3,    Text4,
                                   Command4, Text5,    Text6, Command2, Command5, Command6};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Image2, &SvgImage::clicked, this, &Form1::Image2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    addAnswerKeys();
    // No cancel button: Esc does not close the window.
    keepOpenOnEscape(this);

    for (QLabel* l : {Label7, Label2, Label1, Label3, Label6, Label5, Label4})
        fitCaption(l);

    centreOnScreen(this);
}

bool Form1::Form_Load()
{
    DrillResult result;
    if (m_state.DisplayOrder == Order::FileOrder) {
        result = StartSequential(m_state);
    } else {
        setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　ランダム表示"));
        result = StartRandom(m_state);
    }
    if (result.failure) {
        // No drill over a set that cannot be read or holds no question.
        showFailure(result.failure);
        return false;
    }

    Text1->setPlainText(text(result.shown.Question()));
    Text4->setText(text(result.shown.Source()));
    Text4->setCursorPosition(0); // the start of the source, not its trailing spaces
    showCounts();
    Command3->setEnabled(false);
    Label8->setText(QString::fromStdString(m_state.SetFileName));

    if (result.AllCorrect) {
        MsgBox(QStringLiteral("全問正解です。"), vbExclamation);
        Command1->setEnabled(false);
        Command5->setEnabled(false);
    }
    if (Command1->isEnabled())
        Command1->setFocus();
    return true;
}

void Form1::Command1_Click()
{
    const DrillResult result = MarkCorrect(m_state);
    if (result.failure) {
        // Nothing was marked: the question stays open to try again or to answer otherwise.
        showAnswerFailure(result.failure);
        return;
    }
    Image1->setVisible(true);
    Image2->setVisible(true);
    Image2->setEnabled(true);
    showAnswer(result, Green);
    showCounts();
    // "進む" first, so the focus can move on to it from the button just disabled.
    Command3->setEnabled(true);
    if (Command1->hasFocus() || Command5->hasFocus())
        Command3->setFocus();
    Command1->setEnabled(false);
    Command5->setEnabled(false);

    if (result.AllCorrect) {
        MsgBox(QStringLiteral("全問正解です。"), vbOKOnly);
        Command3->setEnabled(false);
    }
    if (result.AllShown) {
        MsgBox(QStringLiteral("全問表示しました。"), vbExclamation);
        Command3->setEnabled(false);
    }
}

void Form1::Command5_Click()
{
    const DrillResult result = RevealAnswer(m_state);
    if (result.failure) {
        showAnswerFailure(result.failure);
        return;
    }
    Image3->setVisible(true);
    showAnswer(result, Red);
    Command3->setEnabled(true);
    if (Command1->hasFocus() || Command5->hasFocus())
        Command3->setFocus();
    Command1->setEnabled(false);
    Command5->setEnabled(false);

    if (result.AllShown) {
        MsgBox(QStringLiteral("全問表示しました。"), vbExclamation);
        Command3->setEnabled(false);
    }
}

void Form1::Image2_Click()
{
    if (const FileFailure failure = UndoCorrect(m_state)) {
        // The mark stays; the arrow stays to try again, unless the drill lost its place.
        showAnswerFailure(failure);
        if (m_state.CurrentRecord == 0) {
            Image2->setVisible(false);
            Image2->setEnabled(false);
        }
        return;
    }
    showCounts();
    Image2->setVisible(false);
    Image2->setEnabled(false);
}

void Form1::Command3_Click()
{
    Image1->setVisible(false);
    Image2->setVisible(false);
    Image3->setVisible(false);
    Image2->setEnabled(false);
    Text1->clear();
    setAnswerColour(buttonFace());
    Text2->clear();
    Text3->clear();

    const DrillResult result = m_state.DisplayOrder == Order::FileOrder ? NextSequential(m_state) : NextRandom(m_state);
    if (result.failure) {
        // The drill stands where it stood, so that "進む" can be tried again.
        showCounts();
        showFailure(result.failure);
        showNoQuestion();
        Command3->setEnabled(true);
        return;
    }
    Text1->setPlainText(text(result.shown.Question()));
    if (result.found) {
        Command1->setEnabled(true);
        Command5->setEnabled(true);
        if (Command3->hasFocus())
            Command1->setFocus();
    } else {
        showNoQuestion();
    }
    Command3->setEnabled(false);
}

void Form1::Command2_Click()
{
    if (MsgBox(QStringLiteral("ほんとうにリフレッシュしますか？"), vbYesNoStop, QString::fromUtf8(ApplicationTitle))
        != vbYes)
        return;
    Image1->setVisible(false);
    Image2->setVisible(false);
    Image3->setVisible(false);
    Image2->setEnabled(false);

    const DrillResult result = RefreshSet(m_state);
    Text2->clear();
    Text3->clear();
    setAnswerColour(buttonFace());
    Command3->setEnabled(false);
    if (result.failure) {
        // The marks may be cleared in part: show the count the file holds and
        // no question; "リフレッシュ" can be tried again.
        Text1->clear();
        showCounts();
        showFailure(result.failure);
        showNoQuestion();
        return;
    }
    Text1->setPlainText(text(result.shown.Question()));
    showCounts(); // "0" correct; the count of a set that changed meanwhile
    if (result.found) {
        Command1->setEnabled(true);
        Command5->setEnabled(true);
    } else {
        // A set with no records leaves no question to answer.
        showNoQuestion();
    }
}

void Form1::Command6_Click()
{
    // The filter chooser and the list it opens; the drill goes on afterwards.
    Form5 chooser(m_state, this);
    chooser.exec();
}

void Form1::Command4_Click()
{
    // The window goes first; the score is recorded after it.
    accept();
    if (!m_state.countsKnown) {
        // No counts the file is known to hold: the stored score is kept.
        showFailure(FileFailure::of(FileFailure::Kind::CountsUnknown, m_state.currentSetPath()));
        return;
    }
    if (const FileFailure failure = RecordScore(m_state.SetFileName, m_state.QuestionCount, m_state.CorrectCount))
        MsgBox(QString::fromStdString(failureMessage(failure, FileSubject::ScoreTable)), vbExclamation);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // No default button. A focused button takes Enter itself; here it comes
    // from a box, and the dialog would press the button that last had the
    // focus (Qt's auto-default), answering without the user meaning to.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form1::addAnswerKeys()
{
    // With a Japanese input method on, letters, digits and punctuation go into
    // the composition and never reach the window; function keys pass through
    // when nothing is being composed. F1 is help by convention and F6-F10
    // convert during composition, so F2-F5 it is, in the order the controls
    // stand from the top right down, the arrow last. A window shortcut comes
    // before the focused control, so the keys work from the text boxes too;
    // with a modifier (Alt+F4) the key is not ours.
    auto key = [this](Qt::Key k, auto act) {
        auto* shortcut = new QShortcut(QKeySequence(k), this, act, Qt::WindowShortcut);
        // A held key answers once, not once per repeat.
        shortcut->setAutoRepeat(false);
    };
    // Through the button, synchronously: the very click, and the next key
    // pressed already sees the window it left.
    auto press = [](QPushButton* b) {
        if (b->isEnabled())
            b->click();
    };
    key(Qt::Key_F2, [this, press] { press(Command1); });
    key(Qt::Key_F3, [this, press] { press(Command5); });
    key(Qt::Key_F4, [this, press] { press(Command3); });
    key(Qt::Key_F5, [this] {
        if (Image2->isVisibleTo(this) && Image2->isEnabled())
            emit Image2->clicked();
    });
}

void Form1::showFailure(const FileFailure& failure)
{
    MsgBox(QString::fromStdString(failureMessage(failure, FileSubject::SetFile)), vbExclamation);
}

void Form1::showAnswer(const DrillResult& result, const QColor& colour)
{
    Text2->setPlainText(text(result.shown.Answer()));
    Text3->setPlainText(text(result.shown.Note()));
    setAnswerColour(colour);
}

void Form1::setAnswerColour(const QColor& colour)
{
    setBackground(Text2, colour);
    setBackground(Text3, colour);
}

void Form1::showAnswerFailure(const FileFailure& failure)
{
    showCounts();
    showFailure(failure);
    if (m_state.CurrentRecord == 0) {
        // The set changed its length meanwhile: a new pass starts with "進む".
        Text1->clear();
        showNoQuestion();
        Command3->setEnabled(true);
    }
}

void Form1::showCounts()
{
    Text5->setText(QString::number(m_state.CorrectCount));
    Text6->setText(QString::number(m_state.QuestionCount));
}

void Form1::showNoQuestion()
{
    Command1->setEnabled(false);
    Command5->setEnabled(false);
}
