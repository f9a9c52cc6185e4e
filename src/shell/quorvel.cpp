#include "shell/quorvel.h"

#include <QTimer>

#include "app/AppStyle.h"
#include "app/Alert.h"
#include "app/Size.h"
#include "shell/main.h"
#include "platform/Device.h"
#include "platform/ImageView.h"
#include "platform/SlideTransition.h"

quorvel::quorvel(Device* device, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_flipTrans(new SlideTransition(this))
    , m_bounceEasing(QEasingCurve::OutBounce)
    , m_splash(new ImageView(this))
{
    // Private: the splash is shown once, and its picture is let go as soon as the first view is
    // up. It is decoded only if it reaches the screen before then.
    m_splash->setSource(QStringLiteral(":/Images/2015/loadbg.jpg"), ImageView::Sharing::Private);
    setObjectName(QStringLiteral("quorvel"));
    AppStyle::install(this);
    setWindowTitle(QStringLiteral("狼人杀"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The soft keyboard never resizes the application: its size is fixed once shown.
    m_device->attach(this);
    Alert::setHost(this);
}

void quorvel::start()
{
    m_splash->setGeometry(rect());
    m_splash->show();
    // Let the splash reach the screen before the screens are built.
    QTimer::singleShot(0, this, [this] {
        init();
        m_main = new views::main(m_device, this);
        m_main->setGeometry(rect());
        // Nothing is drawn between these lines: the first view replaces the splash on the
        // screen, and the splash's picture is freed before the screens are polished and drawn.
        m_splash->hide();
        m_splash->setPixmap(QPixmap());
        m_main->show();
        m_main->view1_creationCompleteHandler();
        emit started();
        QTimer::singleShot(0, this, [this] { viewnavigatorapplication1_creationCompleteHandler(); });
    });
}

void quorvel::init()
{
    // Fed once: later resizes are not followed, so sizes computed at construction stay true.
    Size::setClient(width(), height());
}

void quorvel::viewnavigatorapplication1_creationCompleteHandler()
{
    m_flipTrans->setEaser(m_bounceEasing);
    m_device->setKeepAwake(true);
}
