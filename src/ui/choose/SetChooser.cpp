#include "ui/choose/SetChooser.h"

#include "core/drill/DrillState.h"
#include "core/system/ProgramDirectory.h"
#include "ui/choose/OrderChooser.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FitText.h"
#include "ui/widgets/KeepOpenOnEscape.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

SetChooser::SetChooser(DrillState& state, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName("Dialog");
    setWindowTitle(QStringLiteral("問題選択"));
    setFixedSize(twipsSize(5700, 5760));

    okButton = designButton(this, "okButton", twipsRect(4320, 120, 1215, 375), QStringLiteral("OK"));

    setGroup = place(new QGroupBox(this), "setGroup", twipsRect(120, 120, 4095, 5415));

    levelLabels[0]
        = fittedLabel(setGroup, "levelLabel1", twipsRect(120, 240, 1215, 255), QStringLiteral("初級 (Level 1)"));
    levelLabels[1]
        = fittedLabel(setGroup, "levelLabel2", twipsRect(120, 1920, 1215, 255), QStringLiteral("中級 (Level 2)"));
    levelLabels[2]
        = fittedLabel(setGroup, "levelLabel3", twipsRect(2160, 1920, 1335, 255), QStringLiteral("上級 (Level 3)"));

    // Levels 1 and 2 down the left, 240 twips apart; level 3 down the right.
    constexpr int Parts[] = {5, 13, 6};
    QWidget* previous = okButton;
    int i = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int part = 1; part <= Parts[level - 1]; ++part, ++i) {
            auto* button = new QRadioButton(QStringLiteral("Level %1 Part %2").arg(level).arg(part, 2, 10, QChar('0')),
                                            setGroup);
            button->setObjectName(QStringLiteral("setButton%1").arg(i + 1));
            if (i < 5)
                button->setGeometry(twipsRect(360, 480 + 240 * i, 2055, 255));
            else if (i < 18)
                button->setGeometry(twipsRect(360, 2160 + 240 * (i - 5), 2055, 255));
            else
                button->setGeometry(twipsRect(2400, 2160 + 240 * (i - 18), 1575, 255));
            setButtons[i] = button;
            fitCaption(button);
            setTabOrder(previous, button);
            previous = button;
        }
    }
    // All 24 share the frame, so they form one exclusive group.

    // The focus starts on "OK"; no button is the default.
    okButton->setDefault(false);
    okButton->setFocus();
    // No cancel button: only the close box leaves without a choice.
    keepOpenOnEscape(this);
    connect(okButton, &QPushButton::clicked, this, &SetChooser::confirmChoice);

    centreOnScreen(this);
}

void SetChooser::confirmChoice()
{
    DrillState& state = m_state;
    state.directory = dataDirectory();
    QRadioButton* chosen = nullptr;
    for (QRadioButton* option : setButtons)
        if (option->isChecked())
            chosen = option;
    if (chosen) {
        state.setFileName((chosen->text() + QStringLiteral(".cdq")).toStdString());
    } else if (!state.hasFileName()) {
        // Nothing chosen in this run yet: there is no set to drill.
        warn(QStringLiteral("問題を選択してください。"));
        return;
    }
    // Closed before the order chooser shows; exec() returns when it has closed.
    accept();
    OrderChooser order(state, parentWidget());
    order.exec();
}
