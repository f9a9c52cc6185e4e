#pragma once

#include <QWidget>

class QButtonGroup;
class SkinRadioButton;
class myself;
class updateuserinfo;
class userxingxiang;

// The personal centre page of the system panel: three tabs over three pages, of which one is
// shown: the player's record, the profile editor and the avatar shop. It holds no data of its
// own; it only decides which page shows and when a page is told to load.
class usercenter : public QWidget {
    Q_OBJECT
public:
    explicit usercenter(QWidget* parent = nullptr);

    // Opens on the first tab, reloading the record, whatever tab was left last.
    void Show();

    void btnself_clickHandler();
    void btnupdate_clickHandler();
    void btnxingxiang_clickHandler();

    SkinRadioButton* btnself() const { return m_btnself; }
    SkinRadioButton* btnupdate() const { return m_btnupdate; }
    SkinRadioButton* btnxingxiang() const { return m_btnxingxiang; }
    QButtonGroup* groupbuttons() const { return m_groupbuttons; }
    myself* commyself() const { return m_commyself; }
    updateuserinfo* comupdate() const { return m_comupdate; }
    userxingxiang* comxingxiang() const { return m_comxingxiang; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinRadioButton* addTab(const QString& id, const QString& label);

    SkinRadioButton* m_btnself;
    SkinRadioButton* m_btnupdate;
    SkinRadioButton* m_btnxingxiang;
    QButtonGroup* m_groupbuttons;
    QWidget* m_stack;
    myself* m_commyself;
    updateuserinfo* m_comupdate;
    userxingxiang* m_comxingxiang;
};
