#pragma once

#include <QEasingCurve>
#include <QWidget>

class Device;
class SlideTransition;
class ImageView;

namespace views {
class main;
}

// The application: a phone-sized window that shows the splash picture while it starts, feeds
// the design grid once, then hosts the first view `main` for the whole run.
class quorvel : public QWidget {
    Q_OBJECT
public:
    explicit quorvel(Device* device, QWidget* parent = nullptr);

    views::main* firstView() const { return m_main; }
    SlideTransition* flipTrans() const { return m_flipTrans; }
    QEasingCurve bounceEasing() const { return m_bounceEasing; }

    // Starts the program proper: init, the first view, then one event-loop turn later the
    // transitions and keep-awake.
    void start();

signals:
    // The first view is built and shown.
    void started();

private:
    void init();
    void viewnavigatorapplication1_creationCompleteHandler();

    Device* m_device;
    SlideTransition* m_flipTrans;
    QEasingCurve m_bounceEasing;
    ImageView* m_splash; // letterboxed over the window's black
    views::main* m_main = nullptr;
};
