#pragma once

#include <QWidget>

// The phone's window with one screen of the client filling it, shown with the application's
// look, for the cases that take input through a screen to what it shows.
class PhoneWindow {
public:
    PhoneWindow();

    QWidget* window() { return &m_window; }
    // Makes `screen` (a child of window()) fill the window, and shows it.
    void show(QWidget* screen);
    // Lets the posted events run, then paints the window.
    void settle();

private:
    QWidget m_window;
};
