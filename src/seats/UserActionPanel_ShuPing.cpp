#include "seats/UserActionPanel_ShuPing.h"

#include "platform/Timer.h"

UserActionPanel_ShuPing::UserActionPanel_ShuPing(QWidget* parent)
    : QWidget(parent)
{
}

void UserActionPanel_ShuPing::OnTimer(Timer* timer) { m_actiontimer = timer; }

void UserActionPanel_ShuPing::ShowCheng(Timer* timer)
{
    m_jichengtimer = timer;
    m_chengOffered = true;
}

void UserActionPanel_ShuPing::HideCheng() { m_chengOffered = false; }

void UserActionPanel_ShuPing::ShowBi(Timer* timer)
{
    m_qiangbitimer = timer;
    m_biOffered = true;
}

void UserActionPanel_ShuPing::HideBi() { m_biOffered = false; }

void UserActionPanel_ShuPing::Hide() { hide(); }
