/*
 * Checks the drill window's speaker button, the F6 key and the setting that says each new
 * question, against a fake sound device that records what is said instead of playing it. Each test
 * writes a small set, turns it into drill choices and starts a DrillWindow over it. A new settings
 * directory per test keeps the setting off unless a test turns it on. Messages are read and
 * cleared through MessageBoxTesting, and the data-driven tests repeat the same steps for each
 * device kind and question.
 */
#include "core/drill/DrillState.h"
#include "core/system/ProgramDirectory.h"
#include "speech/Synthesizer.h"
#include "ui/app/Startup.h"
#include "ui/drill/DrillWindow.h"
#include "ui/speech/QuestionSpeaker.h"
#include "ui/speech/SpeechPlayer.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"
#include "ScopedEnv.h"
#include "SetBuilder.h"
#include "StartedWindow.h"
#include "TestProgramPlaces.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using Device = SpeechPlayer::FakeDeviceForTesting::Device;

// Needed so QTest columns and QFETCH can carry the device kind.
Q_DECLARE_METATYPE(Device)

// The drill window's speaker button, F6 and the setting that says each new
// question, on a fake sound device.
class DrillWindowSpeechTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TestProgramPlaces> m_dir;
    DrillState m_state;

    std::string setPath() const { return m_dir->file("set.cdq"); }

    // The drill window over these questions in file order, loaded and active.
    std::unique_ptr<DrillWindow> openDrill(const std::vector<std::string>& questions)
    {
        std::vector<Q> qs;
        for (const auto& q : questions)
            qs.push_back({q});
        // Marks the last question as the end; questions must not be empty, since back() of an
        // empty vector is undefined.
        qs.back().end = true;
        writeSet(setPath(), qs);
        m_state = drillChoices(m_dir->path(), "set.cdq");
        return started(std::make_unique<DrillWindow>(m_state));
    }
    static QToolButton* speakButton(const DrillWindow& f) { return f.findChild<QToolButton*>("speakButton"); }
    // Sent to the window handle, not to a widget, as a real key press arrives.
    static void press(DrillWindow& f, Qt::Key key) { QTest::keyClick(f.windowHandle(), key); }
    static QStringList spoken() { return SpeechPlayer::FakeDeviceForTesting::spoken(); }
    static QStringList prompts()
    {
        QStringList list;
        // Each a warning, with its exclamation icon.
        for (const auto& s : MessageBoxTesting::takeShown())
            list << (s.kind == MessageKind::Warn ? s.text : MessageBoxTesting::describe(s));
        return list;
    }

private slots:
    void initTestCase() { app::initApplication(); }

    void init()
    {
        // With a settings store of the test's own: speaking each question is off.
        m_dir.emplace();
    }

    void cleanup() { m_dir.reset(); }

    void buttonStandsInFreeSpaceAndIsDrawnFromTheVector()
    {
        // Built, not loaded: no set, no file, no device touched.
        DrillWindow form(m_state);
        QToolButton* button = speakButton(form);
        QVERIFY(button);
        QCOMPARE(button->geometry(), twipsRect(5040, 1380, 480, 480));
        // Only direct children of the window are checked, and none may overlap the button.
        for (QWidget* other : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != button)
                QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("発音"));
        // Out of the designed tab order.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // Nothing on screen yet: nothing to say.
        QVERIFY(!button->isEnabled());
        // A vector picture: as large as asked for, however large.
        QCOMPARE(button->icon().pixmap(QSize(256, 256)).size(), QSize(256, 256));
        QVERIFY(!button->icon().pixmap(QSize(256, 256)).toImage().isNull());
    }

    void buttonAndKeyFollowTheQuestionAndTheDevice_data()
    {
        QTest::addColumn<Device>("device");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("said"); // empty: the button is off
        QTest::addColumn<QString>("tip");
        QTest::addRow("English") << Device::Present << "apple"
                                 << "apple"
                                 << "発音";
        // Only the English part of a mixed question is said.
        QTest::addRow("English after Japanese") << Device::Present << "りんご apple"
                                                << "apple"
                                                << "発音";
        QTest::addRow("Japanese only") << Device::Present << "りんご"
                                       << ""
                                       << "発音できません。この問題には英語の部分がありません。";
        QTest::addRow("no device") << Device::None << "apple"
                                   << ""
                                   << "発音できません。サウンドデバイスが見つかりません。";
    }

    void buttonAndKeyFollowTheQuestionAndTheDevice()
    {
        QFETCH(Device, device);
        QFETCH(QString, question);
        QFETCH(QString, said);
        QFETCH(QString, tip);
        SpeechPlayer::FakeDeviceForTesting fake(device);
        auto form = openDrill({question.toStdString(), "next"});
        QVERIFY(form);
        QToolButton* button = speakButton(*form);
        // The button is on exactly when there is something to say.
        QCOMPARE(button->isEnabled(), !said.isEmpty());
        QCOMPARE(button->toolTip(), tip);
        // Nothing is said unasked.
        QVERIFY(spoken().isEmpty());

        press(*form, Qt::Key_F6);
        QTest::mouseClick(button, Qt::LeftButton);
        // F6 and the click each say the word once, hence two entries.
        QCOMPARE(spoken(), said.isEmpty() ? QStringList() : (QStringList{said, said}));
        // With a modifier the key is not ours.
        press(*form, Qt::Key_F6);
        QTest::keyClick(form->windowHandle(), Qt::Key_F6, Qt::ShiftModifier);
        // Shift+F6 is ignored, so only the plain F6 adds the third.
        QCOMPARE(spoken().size(), said.isEmpty() ? 0 : 3);

        // The drill is untouched, by keys and clicks alike, and asks nothing.
        press(*form, Qt::Key_F2);
        QCOMPARE(marksOf(setPath()), std::string("10"));
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
        QCOMPARE(form->questionBox->toPlainText().trimmed(), QStringLiteral("next"));
        // The next question, "next", is English, so the button is on whenever a device exists,
        // even after the Japanese-only row.
        QVERIFY(button->isEnabled() == (device != Device::None));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }

    void eachNewQuestionIsSaidWhenTheSettingIsOn_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addRow("on") << true;
        QTest::addRow("off") << false;
    }

    void eachNewQuestionIsSaidWhenTheSettingIsOn()
    {
        QFETCH(bool, on);
        // Set before the window is built, so it already holds for the first question.
        QuestionSpeaker::setSpeakEachQuestion(on);
        SpeechPlayer::FakeDeviceForTesting fake(Device::Present);
        auto form = openDrill({"apple", "りんご", "cat"});
        QVERIFY(form);
        // With the setting on, only the first question is said when the window opens.
        QCOMPARE(spoken(), on ? QStringList{"apple"} : QStringList());
        // Each F3, F4 pair moves on one question: apple, then りんご, then cat.
        press(*form, Qt::Key_F3);
        press(*form, Qt::Key_F4);
        // Nothing to say: not said, and the button is off.
        QVERIFY(!speakButton(*form)->isEnabled());
        press(*form, Qt::Key_F3);
        press(*form, Qt::Key_F4);
        QCOMPARE(spoken(), on ? (QStringList{"apple", "cat"}) : QStringList());
        // A new question cuts off the last one's word; its own is always said.
        if (on)
            QTRY_VERIFY(SpeechPlayer::FakeDeviceForTesting::played() >= 1);
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }

    void noSpeechWithTheSettingOnIsToldOncePerRun_data()
    {
        QTest::addColumn<Device>("device");
        QTest::addColumn<QString>("message");
        QTest::addRow("no device") << Device::None << "サウンドデバイスが見つかりません。";
        QTest::addRow("no voice") << Device::Present << "英語の音声（Flite の cmu_us_slt）が見つかりません。";
    }

    void noSpeechWithTheSettingOnIsToldOncePerRun()
    {
        QFETCH(Device, device);
        QFETCH(QString, message);
        QuestionSpeaker::setSpeakEachQuestion(true);
        // With a device present, a missing voice is what fails; with no device, the device is.
        std::optional<Synthesizer::VoiceMissingForTesting> noVoice;
        if (device == Device::Present)
            noVoice.emplace();
        SpeechPlayer::FakeDeviceForTesting fake(device);
        // Two drills in one run: the warning comes only with the first.
        for (int drill = 1; drill <= 2; ++drill) {
            auto form = openDrill({"apple", "cat"});
            QVERIFY(form);
            QCOMPARE(prompts(),
                     drill == 1 ? QStringList{message + "\n発音はできませんが、ドリルはこのまま続けられます。"}
                                : QStringList());
            QVERIFY(!speakButton(*form)->isEnabled());
            // The tooltip repeats the reason on every drill, even though the warning came only
            // once.
            QCOMPARE(speakButton(*form)->toolTip(), QStringLiteral("発音できません。") + message);
            press(*form, Qt::Key_F2);
            press(*form, Qt::Key_F4);
            QCOMPARE(form->questionBox->toPlainText().trimmed(), QStringLiteral("cat"));
            QVERIFY(prompts().isEmpty());
            form->close();
        }
        QVERIFY(spoken().isEmpty());
    }

    void aDeviceFailingInUseTurnsSpeechOffAndSaysSoOnce()
    {
        SpeechPlayer::FakeDeviceForTesting fake(Device::Failing);
        auto form = openDrill({"apple", "cat"});
        QVERIFY(form);
        QToolButton* button = speakButton(*form);
        QVERIFY(button->isEnabled());
        press(*form, Qt::Key_F6);
        // The failure shows up only once playing has been tried, hence the retry.
        QTRY_VERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("発音できません。サウンドデバイスで音声を再生できません。"));
        QCOMPARE(prompts(),
                 QStringList{"サウンドデバイスで音声を再生できません。\n"
                             "発音はできませんが、ドリルはこのまま続けられます。"});
        // The key does nothing now, the next question is not offered, the drill goes on.
        press(*form, Qt::Key_F6);
        press(*form, Qt::Key_F3);
        press(*form, Qt::Key_F4);
        QCOMPARE(form->questionBox->toPlainText().trimmed(), QStringLiteral("cat"));
        QVERIFY(!button->isEnabled());
        // Only the first attempt reached the device.
        QCOMPARE(spoken(), QStringList{"apple"});
        QVERIFY(prompts().isEmpty());
    }
};

QTEST_MAIN(DrillWindowSpeechTest)
#include "DrillWindowSpeechTest.moc"
