/*
 * Turns Escape and the window's close request into one backKey signal, and ends the program
 * through a replaceable handler. The filters that attach installs feed eventFilter, which consumes
 * the events it turns into a signal.
 */
#include "platform/Device.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

Device::Device(QObject* parent)
    : QObject(parent)
{
}

void Device::attach(QWidget* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // Escape reaches the focused child first; watch the whole program to see it there too.
        qApp->installEventFilter(this);
    }
}

void Device::exit(int code)
{
    if (m_exitHandler) {
        m_exitHandler(code);
        return;
    }
    QCoreApplication::exit(code);
}

bool Device::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        emit backKey();
        return true;
    }
    // The window is watched by both filters; returning true ends the delivery, so one press does
    // not signal twice.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Escape pressed in another top-level window passes through untouched.
        if (m_window && widget && widget->window() == m_window) {
            emit backKey();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
