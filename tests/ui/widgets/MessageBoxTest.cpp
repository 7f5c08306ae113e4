/*
 * Tests tell, warn and askYesNo in two ways. Against the real QMessageBox, a whenShown callback
 * inspects the box and answers it while it is up. Against MessageBoxTesting's scripted answers,
 * the calls return without a visible box and every message is recorded. openAndAnswer drives the
 * real box and fills Seen, which the data-driven test and the markup test read back. cleanup stops
 * any script, so a script never carries into the next test.
 */
#include "ui/app/Startup.h"
#include "ui/widgets/MessageBox.h"
#include "ModalWindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private:
    // What the real box looked like while it was up.
    struct Seen
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
    };

    // Opens the real box and answers it with `answer`: a button text to
    // click, or "Esc" / "Enter" for a key.
    static bool openAndAnswer(const QString& text, MessageKind kind, const QString& answer, Seen& seen, bool& missed)
    {
        // The callback is set up before the box opens because the answer must come while the
        // opening call still waits, as askYesNo's result below depends on it. missed is handed
        // back for the caller to check.
        whenShown<QMessageBox>(
            [&seen, answer](QMessageBox* box) {
                seen.icon = box->icon();
                for (QAbstractButton* b : box->buttons())
                    seen.buttons << b->text();
                // Left to right as shown.
                std::sort(seen.buttons.begin(), seen.buttons.end(), [box](const QString& a, const QString& b) {
                    auto x = [box](const QString& t) {
                        for (QAbstractButton* button : box->buttons())
                            if (button->text() == t)
                                return button->mapTo(box, QPoint(0, 0)).x();
                        return 0;
                    };
                    return x(a) < x(b);
                });
                seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.format = box->textFormat();
                if (answer == "Esc") {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else if (answer == "Enter") {
                    QTest::keyClick(box, Qt::Key_Return);
                } else {
                    // Any other answer clicks the button whose text matches it exactly, mnemonic
                    // marker included.
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == answer)
                            QTest::mouseClick(b, Qt::LeftButton);
                }
            },
            &missed);
        // Tell and warn have no answer to give back, so they return false; only a question returns
        // the choice.
        switch (kind) {
        case MessageKind::Tell:
            tell(text);
            return false;
        case MessageKind::Warn:
            warn(text);
            return false;
        case MessageKind::AskYesNo:
            break;
        }
        return askYesNo(text);
    }

private slots:
    void initTestCase() { app::initApplication(); }
    void cleanup() { MessageBoxTesting::stop(); }

    void realBoxHasTheIconButtonsAndAnswerOfItsKind_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("yes");

        const QStringList ok{"OK"};
        // The '&' marks each button's keyboard mnemonic.
        const QStringList yesNo{"はい(&Y)", "いいえ(&N)"};
        QTest::addRow("tell") << MessageKind::Tell << "OK" << int(QMessageBox::NoIcon) << ok << false;
        QTest::addRow("tell, Esc") << MessageKind::Tell << "Esc" << int(QMessageBox::NoIcon) << ok << false;
        QTest::addRow("warn") << MessageKind::Warn << "OK" << int(QMessageBox::Warning) << ok << false;
        // A question shows the critical icon and two buttons, Yes left of No; tell has no icon and
        // warn the warning one.
        QTest::addRow("ask, Yes") << MessageKind::AskYesNo << "はい(&Y)" << int(QMessageBox::Critical) << yesNo << true;
        QTest::addRow("ask, No") << MessageKind::AskYesNo << "いいえ(&N)" << int(QMessageBox::Critical) << yesNo
                                 << false;
        QTest::addRow("ask, Enter takes the default No")
            << MessageKind::AskYesNo << "Enter" << int(QMessageBox::Critical) << yesNo << false;
        QTest::addRow("ask, Esc is No") << MessageKind::AskYesNo << "Esc" << int(QMessageBox::Critical) << yesNo
                                        << false;
    }

    void realBoxHasTheIconButtonsAndAnswerOfItsKind()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QString, answer);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(bool, yes);

        Seen seen;
        bool missed = false;
        const bool got = openAndAnswer(QStringLiteral("全問正解です。"), kind, answer, seen, missed);
        QVERIFY(!missed);
        QCOMPARE(int(seen.icon), icon);
        // Buttons compare in left-to-right order, as openAndAnswer sorted them.
        QCOMPARE(seen.buttons, buttons);
        // No is the default of a question, so Enter never answers Yes by accident.
        QCOMPARE(seen.defaultButton, buttons.last());
        QCOMPARE(seen.title, QStringLiteral("Cardeno"));
        QCOMPARE(seen.text, QStringLiteral("全問正解です。"));
        QCOMPARE(got, yes);
    }

    void realBoxShowsMarkupAsPlainText()
    {
        // A file name is outside input: it must not turn into formatting or links.
        const QString prompt = QStringLiteral("問題ファイルを開けません。\n\n/tmp/<b>x</b>.cdq");
        Seen seen;
        bool missed = false;
        openAndAnswer(prompt, MessageKind::Warn, "OK", seen, missed);
        QVERIFY(!missed);
        // Plain text keeps the tags as characters, so the text reads back exactly as given.
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.text, prompt);
    }

    void scriptedAnswersAreReturnedAndEveryBoxIsRecorded()
    {
        using MessageBoxTesting::Answer;
        MessageBoxTesting::start({Answer::Yes, Answer::No});
        QVERIFY(askYesNo("ほんとうにリフレッシュしますか？"));
        QVERIFY(!askYesNo("二つ目"));
        // Script used up: the default button answers.
        QVERIFY(!askYesNo("三つ目"));
        warn("全問表示しました。");
        tell("全問正解です。");
        // Scripted boxes are recorded rather than shown, so no message box is visible afterwards.
        QVERIFY(!visibleWindow<QMessageBox>());

        const auto shown = MessageBoxTesting::takeShown();
        // Five records in call order: the three questions, then the warning and the notice.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown[0].text, QStringLiteral("ほんとうにリフレッシュしますか？"));
        QCOMPARE(shown[0].kind, MessageKind::AskYesNo);
        QCOMPARE(shown[1].title, QStringLiteral("Cardeno"));
        QCOMPARE(shown[3].kind, MessageKind::Warn);
        QCOMPARE(shown[4].kind, MessageKind::Tell);
        // takeShown empties the record, so a second call finds nothing.
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
