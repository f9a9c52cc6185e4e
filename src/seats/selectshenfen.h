#pragma once

#include <QWidget>

class MyLabel;
class SkinButton;
class Timer;

// The thief's card choice: three cards that show nothing but their place and a 15-second count.
// A tap on any card draws the new identity by a fixed rule; when the count runs out the offered
// identity is taken. Either way the code goes to the table, which closes the side panel and
// tells the room server; the choice never hides itself.
class selectshenfen : public QWidget {
    Q_OBJECT
public:
    static constexpr int Seconds = 15;

    explicit selectshenfen(QWidget* parent = nullptr);

    // Offers `DZSF` and counts the full 15 seconds again; the label keeps its last number until
    // the first tick.
    void Show(int DZSF);
    // The tap handler of all three cards: it cannot tell which card was tapped.
    void DoSelectShenFen();
    // Ends a running count without a choice (the player left the room).
    void stop();

    // The pick for a draw u in [0, 1): 1 for a werewolf offer; else 5, the offer or 1 as 2u
    // rounds (halves upwards) to 0, 1 or 2.
    static int pick(int offered, double u);

    int DZSF() const { return m_DZSF; }
    Timer* timer() const { return m_timer; }

    MyLabel* lbtimer;
    SkinButton* btnDZSF;
    QList<SkinButton*> cards;

signals:
    // The table takes the chosen identity code.
    void selected(int identity);

private:
    void OnTimer();
    void OnTimerComplete();

    int m_DZSF = 0;
    Timer* m_timer;
};
