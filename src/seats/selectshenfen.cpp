/*
 * Offers three equivalent cards against a countdown and emits one identity code. Show stores the
 * offer and restarts the timer; then either a tap draws a code through pick, or the timer's
 * completion emits the offer unchanged. Both paths stop the timer before emitting.
 */
#include "seats/selectshenfen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "skins/SkinButton.h"

selectshenfen::selectshenfen(QWidget* parent)
    : QWidget(parent)
    , m_timer(new Timer(1000, Seconds, this))
{
    setObjectName(QStringLiteral("comselectshenfen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignCenter);

    auto* prompt = new QHBoxLayout;
    prompt->setAlignment(Qt::AlignCenter);
    auto* before = new MyLabel(this);
    before->setText(QStringLiteral("请在"));
    lbtimer = new MyLabel(this);
    lbtimer->setObjectName(QStringLiteral("lbtimer"));
    lbtimer->setColor(0xFF0000);
    auto* after = new MyLabel(this);
    after->setText(QStringLiteral("秒内选择身份"));
    for (MyLabel* part : {before, lbtimer, after})
        prompt->addWidget(part);
    outer->addLayout(prompt);

    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignCenter);
    const QStringList labels{QStringLiteral("第一张"), QStringLiteral("第二张"), QStringLiteral("第三张")};
    for (const QString& label : labels) {
        auto* card = new SkinButton(QStringLiteral("MainButton"), label, this);
        card->setFixedHeight(Size::GetWidth(59));
        column->addWidget(card, 0, Qt::AlignHCenter);
        connect(card, &SkinButton::clicked, this, &selectshenfen::DoSelectShenFen);
        cards.append(card);
    }
    // The middle card gets a member and an object name of its own, but it behaves like the other
    // two.
    btnDZSF = cards.at(1);
    btnDZSF->setObjectName(QStringLiteral("btnDZSF"));
    outer->addLayout(column, 1);

    connect(m_timer, &Timer::timer, this, &selectshenfen::OnTimer);
    connect(m_timer, &Timer::timerComplete, this, &selectshenfen::OnTimerComplete);
}

void selectshenfen::Show(int DZSF)
{
    m_DZSF = DZSF;
    // The reset makes a count still running from an earlier offer start over instead of carrying
    // on.
    m_timer->reset();
    m_timer->setRepeatCount(Seconds);
    m_timer->start();
}

void selectshenfen::OnTimer()
{
    // Shows the seconds left: with a current count of 1 the label reads 14, with 15 it reads 0.
    lbtimer->setText(QString::number(m_timer->repeatCount() - m_timer->currentCount()));
}

void selectshenfen::OnTimerComplete()
{
    m_timer->stop();
    emit selected(m_DZSF);
}

int selectshenfen::pick(int offered, double u)
{
    if (offered == 1)
        return 1;
    // For an offer of 4, u = 0.1 gives floor(0.7) = 0 and so 5; u = 0.5 gives floor(1.5) = 1 and
    // so 4; u = 0.8 gives floor(2.1) = 2 and so 1. Over an even draw that is a quarter, a half and
    // a quarter.
    const int r = static_cast<int>(std::floor(2.0 * u + 0.5));
    if (r == 0)
        return 5;
    return r == 1 ? offered : 1;
}

void selectshenfen::DoSelectShenFen()
{
    const int code = pick(m_DZSF, Random::next());
    // Stopped before the signal, so the countdown cannot complete later and emit a second
    // identity.
    m_timer->stop();
    emit selected(code);
}

void selectshenfen::stop() { m_timer->stop(); }
