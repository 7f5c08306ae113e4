#include "ui/widgets/KeepOpenOnEscape.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A dialog with a text box and a default button, with and without the guard.
class KeepOpenOnEscapeTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toTheBox"); // else to the dialog itself
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("result");

        // Without the guard Esc closes, so the rows below can see it.
        QTest::addRow("unguarded Esc") << false << int(Qt::Key_Escape) << true << false << int(QDialog::Rejected);
        QTest::addRow("Esc to the dialog") << true << int(Qt::Key_Escape) << false << true << -1;
        QTest::addRow("Esc left over by the box") << true << int(Qt::Key_Escape) << true << true << -1;
        // The dialog still gets every other key: Enter presses the default button.
        QTest::addRow("Enter") << true << int(Qt::Key_Return) << true << false << int(QDialog::Accepted);
    }

    void keys()
    {
        QFETCH(bool, guarded);
        QFETCH(int, key);
        QFETCH(bool, toTheBox);
        QFETCH(bool, open);
        QFETCH(int, result);

        QDialog dialog;
        auto* box = new QLineEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(0, 40);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        if (guarded)
            keepOpenOnEscape(&dialog);
        dialog.setResult(-1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QTest::keyClick(toTheBox ? static_cast<QWidget*>(box) : &dialog, Qt::Key(key));
        QCOMPARE(dialog.isVisible(), open);
        QCOMPARE(dialog.result(), result);
    }
};

QTEST_MAIN(KeepOpenOnEscapeTest)
#include "KeepOpenOnEscapeTest.moc"
