/*
 * Gives window and screen the same 640×960 and paints at once, so a screen is drawn when show()
 * returns.
 */
#include "PhoneWindow.h"

#include <QApplication>

#include "AppTestKit.h"

PhoneWindow::PhoneWindow()
{
    AppTestKit::usePhoneLook();
    m_window.resize(640, 960);
}

void PhoneWindow::show(QWidget* screen)
{
    screen->setGeometry(0, 0, 640, 960);
    m_window.show();
    settle();
}

void PhoneWindow::settle()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    m_window.repaint();
}
