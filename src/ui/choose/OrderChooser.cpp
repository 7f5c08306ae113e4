#include "ui/choose/OrderChooser.h"

#include "core/drill/DrillState.h"
#include "ui/drill/DrillWindow.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/KeepOpenOnEscape.h"
#include "ui/widgets/Twips.h"

#include <QLabel>
#include <QPushButton>

OrderChooser::OrderChooser(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("OrderChooser");
    setWindowTitle(QStringLiteral("表示方法選択"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(4680, 1755));

    promptLabel = fittedLabel(this, "promptLabel", twipsRect(600, 360, 3375, 495),
                              QStringLiteral("順表示かランダム表示かをお選びください。"));
    // One line as designed; should the font still be too wide, it wraps.
    promptLabel->setWordWrap(true);

    fileOrderButton = designButton(this, "fileOrderButton", twipsRect(600, 960, 1335, 495), QStringLiteral("順表示"));
    shuffledButton
        = designButton(this, "shuffledButton", twipsRect(2760, 960, 1335, 495), QStringLiteral("ランダム表示"));
    setTabOrder(fileOrderButton, shuffledButton);
    fileOrderButton->setFocus();
    // No cancel button: Esc does not close the window.
    keepOpenOnEscape(this);

    connect(fileOrderButton, &QPushButton::clicked, this, &OrderChooser::startInFileOrder);
    connect(shuffledButton, &QPushButton::clicked, this, &OrderChooser::startShuffled);

    centreOnScreen(this);
}

void OrderChooser::startInFileOrder() { startDrill(Order::FileOrder); }

void OrderChooser::startShuffled() { startDrill(Order::Shuffled); }

void OrderChooser::startDrill(Order order)
{
    m_state.order = order;
    // Closed before the drill shows; exec() returns when the drill has closed.
    accept();
    DrillWindow drill(m_state, parentWidget());
    // A drill that cannot start has said why; its window does not open.
    if (drill.start())
        drill.exec();
}
