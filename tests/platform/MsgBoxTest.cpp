/*
 * Checks MsgBox two ways: by letting it open a real QMessageBox and answering it through
 * whenShown, and by scripting answers with MsgBoxTesting so no box appears. The real-box slots
 * record the box's icon, button captions in screen order, default button, title, text and text
 * format into a Seen. They then compare these, and MsgBox's return value, with a data table. After
 * each test, cleanup stops any script so scripted answers cannot carry into the next test.
 */
#include "app/Module1.h"
#include "platform/MsgBox.h"
#include "ModalWindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class MsgBoxTest : public QObject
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
    static int openAndAnswer(const QString& prompt, int code, const QString& title, const QString& answer, Seen& seen,
                             bool& missed)
    {
        // The callback must be in place before MsgBox is called, because the call returns only
        // with the box's answer.
        whenShown<QMessageBox>(
            [&seen, answer](QMessageBox* box) {
                seen.icon = box->icon();
                for (QAbstractButton* b : box->buttons())
                    seen.buttons << b->text();
                // Left to right as shown.
                std::sort(seen.buttons.begin(), seen.buttons.end(), [box](const QString& a, const QString& b) {
                    // Looks a caption up again to find its button's left edge inside the box. The
                    // list is sorted by these x positions so it follows the screen, not the order
                    // buttons() gives; a caption with no button sorts as 0.
                    auto x = [box](const QString& t) {
                        for (QAbstractButton* button : box->buttons())
                            if (button->text() == t)
                                return button->mapTo(box, QPoint(0, 0)).x();
                        return 0;
                    };
                    return x(a) < x(b);
                });
                // An empty string when the box has no default button.
                seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.format = box->textFormat();
                // Esc and Enter go to the box as key presses, so the box's own escape and default
                // handling choose the answer. Any other answer clicks each button with that
                // caption.
                if (answer == "Esc") {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else if (answer == "Enter") {
                    QTest::keyClick(box, Qt::Key_Return);
                } else {
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == answer)
                            QTest::mouseClick(b, Qt::LeftButton);
                }
            },
            &missed);
        // Returns once the click or key from the callback has closed the box, giving MsgBox's code
        // for that answer.
        return MsgBox(prompt, code, title);
    }

private slots:
    void initTestCase() { Module1::initApplication(); }
    // Stops any scripted answers after every test, so the next test starts unscripted.
    void cleanup() { MsgBoxTesting::stop(); }

    // Per these rows: code 0 gives no icon and OK, 48 a warning and OK, and 276 a critical icon
    // with two buttons, the second being the default. Esc on a one-button box still returns OK,
    // while on 276 it answers as the second button. An empty title shows the default title in
    // shownTitle.
    void realBoxHasTheIconButtonsAndAnswerOfItsCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("result");

        const QStringList ok{"OK"};
        const QStringList yesNo{"はい(&Y)", "いいえ(&N)"};
        QTest::addRow("0, no title") << 0 << ""
                                     << "OK" << int(QMessageBox::NoIcon) << ok << "OK"
                                     << "Cardeno" << int(vbOK);
        QTest::addRow("0, Esc") << 0 << ""
                                << "Esc" << int(QMessageBox::NoIcon) << ok << "OK"
                                << "Cardeno" << int(vbOK);
        QTest::addRow("48, exclamation") << 48 << ""
                                         << "OK" << int(QMessageBox::Warning) << ok << "OK"
                                         << "Cardeno" << int(vbOK);
        QTest::addRow("276, Yes") << 276 << "Cardeno"
                                  << "はい(&Y)" << int(QMessageBox::Critical) << yesNo << "いいえ(&N)"
                                  << "Cardeno" << int(vbYes);
        QTest::addRow("276, No") << 276 << "Cardeno"
                                 << "いいえ(&N)" << int(QMessageBox::Critical) << yesNo << "いいえ(&N)"
                                 << "Cardeno" << int(vbNo);
        QTest::addRow("276, Enter takes the default No")
            << 276 << ""
            << "Enter" << int(QMessageBox::Critical) << yesNo << "いいえ(&N)"
            << "Cardeno" << int(vbNo);
        QTest::addRow("276, Esc is No") << 276 << ""
                                        << "Esc" << int(QMessageBox::Critical) << yesNo << "いいえ(&N)"
                                        << "Cardeno" << int(vbNo);
        QTest::addRow("own title") << 48 << "確認"
                                   << "OK" << int(QMessageBox::Warning) << ok << "OK"
                                   << "確認" << int(vbOK);
    }

    void realBoxHasTheIconButtonsAndAnswerOfItsCode()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, answer);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(QString, shownTitle);
        QFETCH(int, result);

        Seen seen;
        bool missed = false;
        const int got = openAndAnswer(QStringLiteral("全問正解です。"), code, title, answer, seen, missed);
        QVERIFY(!missed);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.defaultButton, defaultButton);
        QCOMPARE(seen.title, shownTitle);
        QCOMPARE(seen.text, QStringLiteral("全問正解です。"));
        QCOMPARE(got, result);
    }

    void realBoxShowsMarkupAsPlainText()
    {
        // A file name is outside input: it must not turn into formatting or links.
        const QString prompt = QStringLiteral("問題ファイルを開けません。\n\n/tmp/<b>x</b>.cdq");
        Seen seen;
        bool missed = false;
        openAndAnswer(prompt, 48, QString(), "OK", seen, missed);
        QVERIFY(!missed);
        // PlainText rather than AutoText keeps the angle-bracketed name from being read as markup,
        // and the text must come back unchanged.
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.text, prompt);
    }

    // MsgBoxTesting::start queues answers that MsgBox returns in turn without showing a box, and
    // it records each call for takeShown.
    void scriptedAnswersAreReturnedAndEveryBoxIsRecorded()
    {
        MsgBoxTesting::start({vbYes, vbNo});
        QCOMPARE(MsgBox("ほんとうにリフレッシュしますか？", 276, "Cardeno"), int(vbYes));
        QCOMPARE(MsgBox("二つ目", 276), int(vbNo));
        // Script used up: the default button answers.
        QCOMPARE(MsgBox("三つ目", 276), int(vbNo));
        QCOMPARE(MsgBox("全問表示しました。", 48), int(vbOK));
        // A call with only a prompt is recorded with code 0, as shown[4] checks below.
        QCOMPARE(MsgBox("全問正解です。"), int(vbOK));
        // No real box was left open by the scripted calls.
        QVERIFY(!visibleWindow<QMessageBox>());

        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown[0].prompt, QStringLiteral("ほんとうにリフレッシュしますか？"));
        QCOMPARE(shown[0].code, 276);
        QCOMPARE(shown[1].title, QStringLiteral("Cardeno")); // no title given
        QCOMPARE(shown[3].code, 48);
        QCOMPARE(shown[4].code, 0);
        // takeShown empties the record, so a second call returns nothing.
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
    }
};

QTEST_MAIN(MsgBoxTest)
#include "MsgBoxTest.moc"
