#include "choose/Form4.h"

#include "drill/DrillState.h"
#include "drill/Form1.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/KeepOpenOnEscape.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

Form4::Form4(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("Form4");
    setWindowTitle(QStringLiteral("表示方法選択"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(4680, 1755));

    Label1 = fittedLabel(this, "Label1", twipsRect(600, 360, 3375, 495),
                         QStringLiteral("順表示かランダム表示かをお選びください。"));
    // One line as designed; should the font still be too wide, it wraps.
    Label1->setWordWrap(true);

    Command1 = designButton(this, "Command1", twipsRect(600, 960, 1335, 495), QStringLiteral("順表示"));
    Command2 = designButton(this, "Command2", twipsRect(2760, 960, 1335, 495), QStringLiteral("ランダム表示"));
    setTabOrder(Command1, Command2);
    Command1->setFocus();
    // No cancel button: Esc does not close the window.
    keepOpenOnEscape(this);

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);

    centreOnScreen(this);
}

void Form4::Command1_Click() { startDrill(Order::FileOrder); }

void Form4::Command2_Click() { startDrill(Order::Shuffled); }

void Form4::startDrill(Order order)
{
    m_state.DisplayOrder = order;
    // Closed before the drill shows; exec() returns when the drill has closed.
    accept();
    Form1 drill(m_state, parentWidget());
    // A drill that cannot start has said why; its window does not open.
    if (drill.Form_Load())
        drill.exec();
}
