#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Timer.h"

// The player panel that opens over the table when a seat is tapped. For now it holds what the
// room screen hands it: its phase countdown and the two 40-second windows (the sheriff's
// successor, the hunter's shot), which the panel reads when it opens and never drives.
class UserActionPanel_ShuPing : public QWidget {
    Q_OBJECT
public:
    explicit UserActionPanel_ShuPing(QWidget* parent = nullptr);

    void OnTimer(Timer* timer);
    void ShowCheng(Timer* timer);
    void HideCheng();
    void ShowBi(Timer* timer);
    void HideBi();
    void Hide();

    Timer* actiontimer() const { return m_actiontimer; }
    Timer* jichengtimer() const { return m_jichengtimer; }
    Timer* qiangbitimer() const { return m_qiangbitimer; }
    // Whether the panel's successor and shot buttons may show (until the room screen hides them).
    bool chengOffered() const { return m_chengOffered; }
    bool biOffered() const { return m_biOffered; }

private:
    QPointer<Timer> m_actiontimer;
    QPointer<Timer> m_jichengtimer;
    QPointer<Timer> m_qiangbitimer;
    bool m_chengOffered = false;
    bool m_biOffered = false;
};
