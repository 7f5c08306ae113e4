/*
 * Lets the learner pick one of 24 word sets, shown as radio buttons in a single frame. OK stores
 * the data directory in the shared DrillState, along with a file name made from the checked
 * button's text. It then closes this dialog and runs the order chooser modally with the same
 * state. When nothing is checked and no set name is held yet, it warns and stays open. Escape does
 * not close the dialog; only the close box leaves without a choice.
 */
#include "choose/Dialog.h"

#include "choose/Form4.h"
#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/FitText.h"
#include "platform/KeepOpenOnEscape.h"
#include "platform/MsgBox.h"
#include "platform/ProgramDirectory.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Only a reference is held, so the DrillState must outlive the dialog; frmMain passes its own
// member.
Dialog::Dialog(DrillState& state, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName("Dialog");
    setWindowTitle(QStringLiteral("問題選択"));
    setFixedSize(twipsSize(5700, 5760));

    OKButton = designButton(this, "OKButton", twipsRect(4320, 120, 1215, 375), QStringLiteral("OK"));

    select = place(new QGroupBox(this), "select", twipsRect(120, 120, 4095, 5415));

    Label1[0] = fittedLabel(select, "Label1_0", twipsRect(120, 240, 1215, 255), QStringLiteral("初級 (Level 1)"));
    Label1[1] = fittedLabel(select, "Label1_1", twipsRect(120, 1920, 1215, 255), QStringLiteral("中級 (Level 2)"));
    Label2 = fittedLabel(select, "Label2", twipsRect(2160, 1920, 1335, 255), QStringLiteral("上級 (Level 3)"));

    // Levels 1 and 2 down the left, 240 twips apart; level 3 down the right.
    struct Entry
    {
        QRadioButton** control;
        const char* name;
        const char* caption;
    };
    // This order is both the tab order and the placement order, and options() lists the buttons in
    // the same order.
    const Entry entries[] = {
        {&Option1, "Option1", "Level 1 Part 01"},   {&Option2, "Option2", "Level 1 Part 02"},
        {&Option3, "Option3", "Level 1 Part 03"},   {&Option4, "Option4", "Level 1 Part 04"},
        {&Option5, "Option5", "Level 1 Part 05"},   {&Option6, "Option6", "Level 2 Part 01"},
        {&Option7, "Option7", "Level 2 Part 02"},   {&Option8, "Option8", "Level 2 Part 03"},
        {&Option9, "Option9", "Level 2 Part 04"},   {&Option10, "Option10", "Level 2 Part 05"},
        {&Option11, "Option11", "Level 2 Part 06"}, {&Option12, "Option12", "Level 2 Part 07"},
        {&Option13, "Option13", "Level 2 Part 08"}, {&Option14, "Option14", "Level 2 Part 09"},
        {&Option15, "Option15", "Level 2 Part 10"}, {&Option16, "Option16", "Level 2 Part 11"},
        {&Option17, "Option17", "Level 2 Part 12"}, {&Option18, "Option18", "Level 2 Part 13"},
        {&Option19, "Option19", "Level 3 Part 01"}, {&Option24[1], "Option24_1", "Level 3 Part 02"},
        {&Option21, "Option21", "Level 3 Part 03"}, {&Option22, "Option22", "Level 3 Part 04"},
        {&Option23, "Option23", "Level 3 Part 05"}, {&Option24[0], "Option24_0", "Level 3 Part 06"},
    };
    QWidget* previous = OKButton;
    // The bound must match the count of entries above.
    for (int i = 0; i < 24; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(entries[i].caption), select);
        option->setObjectName(entries[i].name);
        // For example, i = 7 gives y = 2160 + 240 × 2 = 2640 in the left column, and i = 20 gives
        // the same y in the right column.
        if (i < 5)
            option->setGeometry(twipsRect(360, 480 + 240 * i, 2055, 255));
        else if (i < 18)
            option->setGeometry(twipsRect(360, 2160 + 240 * (i - 5), 2055, 255));
        else
            option->setGeometry(twipsRect(2400, 2160 + 240 * (i - 18), 1575, 255));
        *entries[i].control = option;
        fitCaption(option);
        // Chains the tab order from OK through each button in entry order.
        setTabOrder(previous, option);
        previous = option;
    }
    // All 24 share the frame, so they form one exclusive group.

    // The focus starts on "OK"; no button is the default.
    OKButton->setDefault(false);
    OKButton->setFocus();
    // No cancel button: only the close box leaves without a choice.
    keepOpenOnEscape(this);
    connect(OKButton, &QPushButton::clicked, this, &Dialog::OKButton_Click);

    centreOnScreen(this);
}

QList<QRadioButton*> Dialog::options() const
{
    // Same order as the entries in the constructor.
    return {Option1,  Option2,  Option3,  Option4,     Option5,  Option6,  Option7,  Option8,
            Option9,  Option10, Option11, Option12,    Option13, Option14, Option15, Option16,
            Option17, Option18, Option19, Option24[1], Option21, Option22, Option23, Option24[0]};
}

void Dialog::OKButton_Click()
{
    DrillState& state = m_state;
    // Set on every OK, even when the click then stops for lack of a choice.
    state.SetDirectory = dataDirectory();
    QRadioButton* chosen = nullptr;
    // In the exclusive group, at most one button is checked; the loop keeps the last checked one
    // it finds.
    for (QRadioButton* option : options())
        if (option->isChecked())
            chosen = option;
    if (chosen) {
        // The name is the button's current text plus ".cdq"; a button reading "Level 2 Part 03"
        // gives "Level 2 Part 03.cdq". A set name kept from an earlier OK is replaced.
        state.setSetFileName((chosen->text() + QStringLiteral(".cdq")).toStdString());
    } else if (!state.hasSetName()) {
        // Nothing chosen in this run yet: there is no set to drill.
        MsgBox(QStringLiteral("問題を選択してください。"), vbExclamation);
        // Returning here leaves the dialog open for a choice.
        return;
    }
    // Closed before the order chooser shows; exec() returns when it has closed.
    accept();
    // Given this dialog's parent, not the dialog itself, because the dialog has just been closed.
    Form4 order(state, parentWidget());
    order.exec();
}
