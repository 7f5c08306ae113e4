#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct DrillState;
enum class Order;

// The order chooser: stores order, closes itself and then shows the
// drill window modally, so exec() returns once the drill window has closed.
// Expects directory and paddedFileName to name the set. Use it modally and
// on the stack: `OrderChooser form(state, this); form.exec();`. The close box starts
// no drill and keeps order.
class OrderChooser : public QDialog
{
    Q_OBJECT
public:
    explicit OrderChooser(DrillState& state, QWidget* parent = nullptr);

    QLabel* promptLabel;
    QPushButton* fileOrderButton; // in file order
    QPushButton* shuffledButton;  // shuffled

    void startInFileOrder();
    void startShuffled();

private:
    void startDrill(Order order);

    DrillState& m_state;
};
