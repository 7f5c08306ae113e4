#include "ui/drill/DrillWindow.h"

#include "core/drill/DrillOperations.h"
#include "core/scores/ScoreTable.h"
#include "core/system/AppInfo.h"
#include "core/system/FailureMessage.h"
#include "ui/reports/ResultFilterChooser.h"
#include "ui/review/AnswerRecorder.h"
#include "ui/speech/QuestionSpeaker.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FitText.h"
#include "ui/widgets/FixedColours.h"
#include "ui/widgets/KeepOpenOnEscape.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ReadOnlyTextBox.h"
#include "ui/widgets/SvgImage.h"
#include "ui/widgets/TabOrder.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/WindowKeys.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

const QColor Green(0x00, 0xFF, 0x00); // &H0000FF00&
const QColor Red(0xFF, 0x00, 0x00);   // &H000000FF&

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// A fixed background comes with the default desktop's text colour, which
// reads on it under any colour scheme.
void setBackground(QWidget* w, const QColor& colour) { setFixedBoxColours(w, colour); }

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
    setBackground(t, TextBoxGrey);
    return t;
}

} // namespace

DrillWindow::DrillWindow(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("DrillWindow");
    setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　　順表示"));
    // Resizable; the controls keep their places (no layout).
    resize(twipsSize(7200, 6060));

    setNameCaption = designLabel(this, "setNameCaption", twipsRect(120, 240, 975, 375), QStringLiteral("ファイル名："));
    setNameLabel = designLabel(this, "setNameLabel", twipsRect(1080, 240, 2415, 255), QStringLiteral("Sample"));
    sourceCaption = designLabel(this, "sourceCaption", twipsRect(3840, 240, 615, 255), QStringLiteral("Source："));
    sourceCaption->setVisible(false);
    sourceBox = lineBox(this, "sourceBox", twipsRect(4800, 240, 2415, 255), QStringLiteral("Source"), false);

    knownFace = new SvgImage(QStringLiteral(":/smile.svg"), true, this);
    knownFace->setObjectName("knownFace");
    knownFace->setGeometry(twipsRect(2760, 600, 585, 615));
    knownFace->setPictureToolTip(QStringLiteral("ピンポ～ン"));
    knownFace->setVisible(false);
    unknownFace = new SvgImage(QStringLiteral(":/frown.svg"), true, this);
    unknownFace->setObjectName("unknownFace");
    unknownFace->setGeometry(twipsRect(2760, 600, 615, 615));
    unknownFace->setPictureToolTip(QStringLiteral("ブブ～"));
    unknownFace->setVisible(false);

    // Designed with the workspace colour as background, which a push button does not show.
    knownButton = designButton(this, "knownButton", twipsRect(5640, 720, 1335, 615), QStringLiteral("知っている"),
                               QStringLiteral("意味を知っていれば、こちらをクリック"));
    questionCaption = designLabel(this, "questionCaption", twipsRect(240, 960, 975, 255), QStringLiteral("問題："));
    questionBox = readOnlyTextBox(this, "questionBox", twipsRect(480, 1320, 4455, 615), QStringLiteral("問題"));
    unknownButton = designButton(this, "unknownButton", twipsRect(5640, 1800, 1335, 615), QStringLiteral("知らない"),
                                 QStringLiteral("意味を知らなければ、こちらをクリック"));
    answerCaption = designLabel(this, "answerCaption", twipsRect(240, 2160, 855, 255), QStringLiteral("解答："));
    answerBox = readOnlyTextBox(this, "answerBox", twipsRect(480, 2520, 4455, 975), QStringLiteral("解答"));

    undoArrow = new SvgImage(QStringLiteral(":/undo-arrow.svg"), false, this);
    undoArrow->setObjectName("undoArrow");
    undoArrow->setGeometry(twipsRect(6120, 2760, 480, 480));
    undoArrow->setPictureToolTip(QStringLiteral("今『知っている』にした問題を『知らない』にします"));
    undoArrow->setVisible(false);
    undoArrow->setEnabled(false);

    knownCountCaption
        = designLabel(this, "knownCountCaption", twipsRect(5400, 3480, 735, 255), QStringLiteral("正解数："));
    knownCountBox = lineBox(this, "knownCountBox", twipsRect(6240, 3480, 615, 180), QStringLiteral("正解数"), true);
    noteCaption
        = designLabel(this, "noteCaption", twipsRect(240, 3720, 1575, 255), QStringLiteral("その他（例文など）："));

    countsRule = new QFrame(this);
    countsRule->setObjectName("countsRule");
    countsRule->setFrameShape(QFrame::HLine);
    countsRule->setFrameShadow(QFrame::Plain);
    countsRule->setLineWidth(1);
    countsRule->setGeometry(twips(5400), twips(3840), twips(6960) - twips(5400) + 1, 1);
    setDesignWindowText(countsRule, Qt::black);

    questionCountCaption
        = designLabel(this, "questionCountCaption", twipsRect(5400, 4080, 735, 255), QStringLiteral("問題数："));
    questionCountBox
        = lineBox(this, "questionCountBox", twipsRect(6240, 4080, 615, 180), QStringLiteral("問題数"), true);
    noteBox = readOnlyTextBox(this, "noteBox", twipsRect(480, 4080, 4455, 855), QStringLiteral("その他（例文など）"));

    resultListButton = designButton(this, "resultListButton", twipsRect(120, 5400, 1095, 495),
                                    QStringLiteral("一覧表示"), QStringLiteral("正解・不正解の一覧表を表示します"));
    nextButton = designButton(this, "nextButton", twipsRect(3360, 5400, 1095, 495), QStringLiteral("進む"));
    clearMarksButton = designButton(this, "clearMarksButton", twipsRect(4680, 5400, 1095, 495),
                                    QStringLiteral("リフレッシュ"), QStringLiteral("すべての問題を不正解にします"));
    closeButton = designButton(this, "closeButton", twipsRect(6000, 5400, 975, 495), QStringLiteral("閉じる"));

    // No default button: Enter acts only on the button that has the focus.
    for (QPushButton* b : {knownButton, unknownButton, resultListButton, nextButton, clearMarksButton, closeButton})
        b->setDefault(false);

    chainTabOrder({knownButton, nextButton, questionBox, answerBox, noteBox, sourceBox, closeButton, knownCountBox,
                   questionCountBox, clearMarksButton, unknownButton, resultListButton});

    connect(knownButton, &QPushButton::clicked, this, &DrillWindow::markKnown);
    connect(unknownButton, &QPushButton::clicked, this, &DrillWindow::answerUnknown);
    connect(undoArrow, &SvgImage::clicked, this, &DrillWindow::undoMark);
    connect(nextButton, &QPushButton::clicked, this, &DrillWindow::showNext);
    connect(clearMarksButton, &QPushButton::clicked, this, &DrillWindow::clearAllMarks);
    connect(resultListButton, &QPushButton::clicked, this, &DrillWindow::showResultList);
    connect(closeButton, &QPushButton::clicked, this, &DrillWindow::closeAndRecordScore);
    addAnswerKeys();
    // In the free space between the question box and the answer buttons.
    speaker = new QuestionSpeaker(this, twipsRect(5040, 1380, 480, 480));
    connect(questionBox, &QPlainTextEdit::textChanged, this,
            [this] { speaker->showQuestion(questionBox->toPlainText()); });
    connect(this, &QDialog::finished, speaker, &QuestionSpeaker::stop);
    // No cancel button: Esc does not close the window.
    keepOpenOnEscape(this);

    for (QLabel* l : {setNameCaption, sourceCaption, questionCaption, answerCaption, knownCountCaption, noteCaption,
                      questionCountCaption})
        fitCaption(l);

    centreOnScreen(this);
}

bool DrillWindow::start()
{
    DrillResult result;
    if (m_state.order == Order::FileOrder) {
        result = startInFileOrder(m_state);
    } else {
        setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　ランダム表示"));
        result = startShuffled(m_state);
    }
    if (result.failure) {
        // No drill over a set that cannot be read or holds no question.
        showFailure(result.failure);
        return false;
    }

    questionBox->setPlainText(text(result.shown.Question()));
    sourceBox->setText(text(result.shown.Source()));
    sourceBox->setCursorPosition(0); // the start of the source, not its trailing spaces
    showCounts();
    nextButton->setEnabled(false);
    setNameLabel->setText(QString::fromStdString(m_state.paddedFileName));

    if (result.allKnown) {
        warn(QStringLiteral("全問正解です。"));
        knownButton->setEnabled(false);
        unknownButton->setEnabled(false);
    }
    if (knownButton->isEnabled())
        knownButton->setFocus();
    return true;
}

void DrillWindow::markKnown()
{
    const DrillResult result = markCurrentKnown(m_state);
    if (result.failure) {
        // Nothing was marked: the question stays open to try again or to answer otherwise.
        showAnswerFailure(result.failure);
        return;
    }
    knownFace->setVisible(true);
    undoArrow->setVisible(true);
    undoArrow->setEnabled(true);
    showAnswer(result, Green);
    showCounts();
    afterAnswer(result, Answer::Known);
}

void DrillWindow::answerUnknown()
{
    const DrillResult result = revealCurrentAnswer(m_state);
    if (result.failure) {
        showAnswerFailure(result.failure);
        return;
    }
    unknownFace->setVisible(true);
    showAnswer(result, Red);
    afterAnswer(result, Answer::Unknown);
}

void DrillWindow::afterAnswer(const DrillResult& result, Answer answer)
{
    // "進む" first, so the focus can move on to it from the button just disabled.
    nextButton->setEnabled(true);
    if (knownButton->hasFocus() || unknownButton->hasFocus())
        nextButton->setFocus();
    knownButton->setEnabled(false);
    unknownButton->setEnabled(false);
    recordAnswer(result.shown.Question(), answer);

    if (answer == Answer::Known && result.allKnown) {
        tell(QStringLiteral("全問正解です。"));
        nextButton->setEnabled(false);
    }
    if (result.allShown) {
        warn(QStringLiteral("全問表示しました。"));
        nextButton->setEnabled(false);
    }
}

void DrillWindow::undoMark()
{
    if (const FileFailure failure = undoLastMark(m_state)) {
        // The mark stays; the arrow stays to try again, unless the drill lost its place.
        showAnswerFailure(failure);
        if (m_state.currentRecord == 0) {
            undoArrow->setVisible(false);
            undoArrow->setEnabled(false);
        }
        return;
    }
    showCounts();
    undoArrow->setVisible(false);
    undoArrow->setEnabled(false);
    recordAnswer(questionBox->toPlainText().toStdString(), Answer::MarkTakenBack);
}

void DrillWindow::recordAnswer(const std::string& question, Answer answer)
{
    // The history never holds the drill up: a problem is told once per run.
    AnswerRecorder::record(m_state.directory, m_state.paddedFileName, m_state.currentRecord, question, answer,
                           AnswerPlace::Drill);
}

void DrillWindow::showNext()
{
    knownFace->setVisible(false);
    undoArrow->setVisible(false);
    unknownFace->setVisible(false);
    undoArrow->setEnabled(false);
    questionBox->clear();
    // Back on the desktop's button face, with the text colour it pairs with it.
    setButtonFaceBoxColours(answerBox);
    setButtonFaceBoxColours(noteBox);
    answerBox->clear();
    noteBox->clear();

    const DrillResult result = m_state.order == Order::FileOrder ? nextInFileOrder(m_state) : nextShuffled(m_state);
    if (result.failure) {
        // The drill stands where it stood, so that "進む" can be tried again.
        showCounts();
        showFailure(result.failure);
        showNoQuestion();
        nextButton->setEnabled(true);
        return;
    }
    questionBox->setPlainText(text(result.shown.Question()));
    if (result.found) {
        knownButton->setEnabled(true);
        unknownButton->setEnabled(true);
        if (nextButton->hasFocus())
            knownButton->setFocus();
    } else {
        showNoQuestion();
    }
    nextButton->setEnabled(false);
}

void DrillWindow::clearAllMarks()
{
    if (!askYesNo(QStringLiteral("ほんとうにリフレッシュしますか？")))
        return;
    knownFace->setVisible(false);
    undoArrow->setVisible(false);
    unknownFace->setVisible(false);
    undoArrow->setEnabled(false);

    const DrillResult result = clearSetMarks(m_state);
    answerBox->clear();
    noteBox->clear();
    // Back on the desktop's button face, with the text colour it pairs with it.
    setButtonFaceBoxColours(answerBox);
    setButtonFaceBoxColours(noteBox);
    nextButton->setEnabled(false);
    if (result.failure) {
        // The marks may be cleared in part: show the count the file holds and
        // no question; "リフレッシュ" can be tried again.
        questionBox->clear();
        showCounts();
        showFailure(result.failure);
        showNoQuestion();
        return;
    }
    questionBox->setPlainText(text(result.shown.Question()));
    showCounts(); // "0" correct; the count of a set that changed meanwhile
    if (result.found) {
        knownButton->setEnabled(true);
        unknownButton->setEnabled(true);
    } else {
        // A set with no records leaves no question to answer.
        showNoQuestion();
    }
}

void DrillWindow::showResultList()
{
    // The filter chooser and the list it opens; the drill goes on afterwards.
    ResultFilterChooser chooser(m_state, this);
    chooser.exec();
}

void DrillWindow::closeAndRecordScore()
{
    // The window goes first; the score is recorded after it.
    accept();
    if (!m_state.countsKnown) {
        // No counts the file is known to hold: the stored score is kept.
        showFailure(FileFailure::of(FileFailure::Kind::CountsUnknown, m_state.currentSetPath()));
        return;
    }
    if (const FileFailure failure = recordScore(m_state.paddedFileName, m_state.questionCount, m_state.knownCount))
        warn(QString::fromStdString(failureMessage(failure, FileSubject::ScoreTable)));
}

void DrillWindow::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes Enter itself; here it comes from a box.
    if (!swallowEnter(event))
        QDialog::keyPressEvent(event);
}

void DrillWindow::addAnswerKeys()
{
    // F1 is help by convention and F6-F10 convert during composition, so
    // F2-F5 it is, in the order the controls stand from the top right down,
    // the arrow last.
    addWindowKey(this, Qt::Key_F2, [this] { pressIfEnabled(knownButton); });
    addWindowKey(this, Qt::Key_F3, [this] { pressIfEnabled(unknownButton); });
    addWindowKey(this, Qt::Key_F4, [this] { pressIfEnabled(nextButton); });
    addWindowKey(this, Qt::Key_F5, [this] {
        if (undoArrow->isVisibleTo(this) && undoArrow->isEnabled())
            emit undoArrow->clicked();
    });
}

void DrillWindow::showFailure(const FileFailure& failure)
{
    warn(QString::fromStdString(failureMessage(failure, FileSubject::SetFile)));
}

void DrillWindow::showAnswer(const DrillResult& result, const QColor& colour)
{
    answerBox->setPlainText(text(result.shown.Answer()));
    noteBox->setPlainText(text(result.shown.Note()));
    setAnswerColour(colour);
}

void DrillWindow::setAnswerColour(const QColor& colour)
{
    setBackground(answerBox, colour);
    setBackground(noteBox, colour);
}

void DrillWindow::showAnswerFailure(const FileFailure& failure)
{
    showCounts();
    showFailure(failure);
    if (m_state.currentRecord == 0) {
        // The set changed its length meanwhile: a new pass starts with "進む".
        questionBox->clear();
        showNoQuestion();
        nextButton->setEnabled(true);
    }
}

void DrillWindow::showCounts()
{
    knownCountBox->setText(QString::number(m_state.knownCount));
    questionCountBox->setText(QString::number(m_state.questionCount));
}

void DrillWindow::showNoQuestion()
{
    knownButton->setEnabled(false);
    unknownButton->setEnabled(false);
}
