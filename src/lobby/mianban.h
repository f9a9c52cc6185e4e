#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class FirstView;
class MyLabel;
class SkinButton;
class SystemSet;
class chat;
class choujiang;
class chongzhi;
class DaLaBa;
class daoju;
class friend_;
class usercenter;
class xinshouzhinan;
class zhidao;

// The system panel over the lobby or the room screen: a menu column on the left (ten pages and
// four actions: customer service, web site, sign-out, quitting) and, on the right, the title, the
// close button and the page area, which shows one page at a time, switched by a text key. It
// remembers only the key asked for last, for the next opening.
class mianban : public QWidget {
    Q_OBJECT
public:
    mianban(FirstView* main, QWidget* parent);

    // The page keys in the order they are tested: key, title, page name.
    struct Page {
        const char* key;
        const char* title;
    };
    static const QList<Page>& pages();

    // Opens on page `key`; the empty key stands for the page asked for last.
    void Show(const QString& key);
    void ShowSystem(const QString& key);
    void ReLogin();

    void btnsystemclose_clickHandler();
    void btnkefu_clickHandler();
    void btnguanwang_clickHandler();
    void btntuichudenglu_clickHandler();
    void btnguanbiyouxi_clickHandler();

    QString defaultshow() const { return m_defaultshow; }
    MyLabel* lbsystem() const { return m_lbsystem; }
    QWidget* systemcaozuo() const { return m_systemcaozuo; }
    SkinButton* button(const QString& id) const { return m_buttons.value(id); }
    SkinButton* closeButton() const { return m_close; }
    // The page shown for `key`, or none.
    QWidget* page(const QString& key) const { return m_pages.value(key); }

    choujiang* comchoujiang() const { return m_comchoujiang; }
    chat* comchat() const { return m_comchat; }
    zhidao* comzhidao() const { return m_comzhidao; }
    friend_* comfriend() const { return m_comfriend; }
    chongzhi* comchongzhi() const { return m_comchongzhi; }
    daoju* comdaoju() const { return m_comdaoju; }
    usercenter* comusercenter() const { return m_comusercenter; }
    SystemSet* comsystemset() const { return m_comsystemset; }
    DaLaBa* comdlb() const { return m_comdlb; }
    xinshouzhinan* comxinshou() const { return m_comxinshou; }

signals:
    // Quitting was confirmed; with nobody listening the application ends itself.
    void exitRequested(int code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinButton* addMenuButton(const QString& id, const QString& label, const QString& skin);
    void leaveLastPage();
    void openPage(const QString& key);

    FirstView* m_main;
    QString m_defaultshow = QStringLiteral("geren");
    MyLabel* m_lbsystem;
    SkinButton* m_close;
    QWidget* m_systemcaozuo;
    QHash<QString, SkinButton*> m_buttons;
    QHash<QString, QWidget*> m_pages;
    choujiang* m_comchoujiang;
    chat* m_comchat;
    zhidao* m_comzhidao;
    friend_* m_comfriend;
    chongzhi* m_comchongzhi;
    daoju* m_comdaoju;
    usercenter* m_comusercenter;
    SystemSet* m_comsystemset;
    DaLaBa* m_comdlb;
    xinshouzhinan* m_comxinshou;
};
