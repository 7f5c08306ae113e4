#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct DrillState;
enum class Order;

// The order chooser: stores DisplayOrder, closes itself and then shows the
// drill window modally, so exec() returns once the drill window has closed.
// Expects SetDirectory and SetFileName to name the set. Use it modally and
// on the stack: `Form4 form(state, this); form.exec();`. The close box starts
// no drill and keeps DisplayOrder.
class Form4 : public QDialog
{
    Q_OBJECT
public:
    explicit Form4(DrillState& state, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Command1; // in file order
    QPushButton* Command2; // shuffled

    void Command1_Click();
    void Command2_Click();

private:
    void startDrill(Order order);

    DrillState& m_state;
};
