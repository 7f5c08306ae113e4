/*
 * Builds the three filter buttons at fixed design positions and sends every click through
 * showList. showList records the choice in the shared DrillState, closes this window and then runs
 * the result list modally from inside the click handler.
 */
#include "reports/Form5.h"

#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "reports/hyouji.h"

#include <QPushButton>

Form5::Form5(DrillState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName("Form5");
    setWindowTitle(QStringLiteral("一覧表表示方法"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(3210, 3495));

    Command1 = designButton(this, "Command1", twipsRect(840, 360, 1455, 735), QStringLiteral("正解のみ表示"));
    Command2 = designButton(this, "Command2", twipsRect(840, 1440, 1455, 735), QStringLiteral("不正解のみ表示"));
    Command3 = designButton(this, "Command3", twipsRect(840, 2520, 1455, 735), QStringLiteral("すべて表示"));
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form5::Command3_Click);

    centreOnScreen(this);
}

void Form5::Command1_Click() { showList(Filter::Correct); }

void Form5::Command2_Click() { showList(Filter::Incorrect); }

void Form5::Command3_Click() { showList(Filter::All); }

void Form5::showList(Filter filter)
{
    // Set before the list is built, because the list's Form_Load reads ListFilter to choose which
    // records to show.
    m_state.ListFilter = filter;
    // This window goes first; the list then opens over the window beneath.
    accept();
    // Parented on this window's parent rather than on this window, which accept() has already
    // hidden; with no parent the list opens as a top-level window.
    hyouji list(m_state, parentWidget());
    // Filled before exec, so the grid rows and any error box are in place before the list appears.
    list.Form_Load();
    list.exec();
}
