/*
 * Lets the user pick which results the list shows. Each button passes its Filter to showList.
 * showList stores it in the shared DrillState, closes this dialog and then runs a ResultListWindow
 * modally over this dialog's parent, so exec() returns only after the list has closed.
 */
#include "ui/reports/ResultFilterChooser.h"

#include "core/drill/DrillState.h"
#include "ui/reports/ResultListWindow.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Twips.h"

#include <QPushButton>

ResultFilterChooser::ResultFilterChooser(DrillState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName("ResultFilterChooser");
    setWindowTitle(QStringLiteral("一覧表表示方法"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(3210, 3495));

    knownOnlyButton
        = designButton(this, "knownOnlyButton", twipsRect(840, 360, 1455, 735), QStringLiteral("正解のみ表示"));
    unknownOnlyButton
        = designButton(this, "unknownOnlyButton", twipsRect(840, 1440, 1455, 735), QStringLiteral("不正解のみ表示"));
    allButton = designButton(this, "allButton", twipsRect(840, 2520, 1455, 735), QStringLiteral("すべて表示"));
    connect(knownOnlyButton, &QPushButton::clicked, this, &ResultFilterChooser::listKnown);
    connect(unknownOnlyButton, &QPushButton::clicked, this, &ResultFilterChooser::listUnknown);
    connect(allButton, &QPushButton::clicked, this, &ResultFilterChooser::listAll);

    centreOnScreen(this);
}

void ResultFilterChooser::listKnown() { showList(Filter::Known); }

void ResultFilterChooser::listUnknown() { showList(Filter::Unknown); }

void ResultFilterChooser::listAll() { showList(Filter::All); }

void ResultFilterChooser::showList(Filter filter)
{
    // Stored first, because ResultListWindow::load reads listFilter from the state to choose which
    // records to list.
    m_state.listFilter = filter;
    // This window goes first; the list then opens over the window beneath.
    accept();
    ResultListWindow list(m_state, parentWidget());
    // The grid is filled before exec, so the window opens with its rows already in place.
    list.load();
    list.exec();
}
