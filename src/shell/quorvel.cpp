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
    , m_splash(new ImageView(QStringLiteral(":/Images/2015/loadbg.jpg"), ImageView::Scale::Letterbox, this))
{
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
        m_main->show();
        m_splash->hide();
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
