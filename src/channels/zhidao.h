#pragma once

#include "channels/TalkPage.h"

class ZhiDaoServerClass;

// The guide-channel page of the system panel, where players ask the guides for help. A
// player's connection lasts while the page is shown; a guide's from sign-in to sign-out.
class zhidao : public TalkPage {
    Q_OBJECT
public:
    explicit zhidao(QWidget* parent = nullptr);

    ZhiDaoServerClass* zdserver() const { return m_zdserver; }

protected:
    QString lineFor(const QVariantMap& line) const override;

private:
    void onShown();
    void onHidden();

    ZhiDaoServerClass* m_zdserver;
};
