#pragma once

#include <QImage>
#include <QWidget>

// The phone's screen for the targets that show what they read: a window laid out and polished
// as when shown, but kept off the offscreen desktop.
class FuzzScreen : public QWidget {
public:
    FuzzScreen()
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(640, 960);
    }

    // A page of the screen, where the program places its pages.
    template <class Page>
    Page* page()
    {
        auto* made = new Page(this);
        made->setGeometry(0, 0, 600, 900);
        return made;
    }

    // Paints onto one canvas the size of the screen, made once: a fresh picture per input would
    // cost more than the painting.
    static void paint(QWidget* widget)
    {
        static QImage canvas(640, 960, QImage::Format_ARGB32_Premultiplied);
        widget->render(&canvas);
    }
};
