#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QWidget>

class MyLabel;
class QButtonGroup;
class SkinRadioButton;

// The role-mark picker of the side panel: the player notes which role he suspects a seat holds.
// Five roles are always offered, the others by the room's version. A tap hands the seat and the
// role to the table and asks for the side panel to close; the picker sends nothing itself.
class biaoJi : public QWidget {
    Q_OBJECT
public:
    explicit biaoJi(QWidget* parent = nullptr);

    // The seat to mark (only its `Position` is read) and the room's version, compared as text.
    // Keeps the selected role.
    void Show(const QJsonObject& TargetUser, const QString& roomversion);
    // Applies the selected role (-1 when none is selected) to the target seat.
    void groups_changeHandler();
    void radiobutton1_clickHandler();

    // The choice of a role code, whether shown now or not; null for a code without one.
    SkinRadioButton* choice(int code) const;
    // The codes of the shown choices, in tile order.
    QList<int> shownCodes() const;

    std::optional<QJsonObject> TargetUser;
    // The mark last applied: `Position` and `Identity`.
    QJsonObject ReturnObect;
    MyLabel* txttitle;
    QButtonGroup* groups;
    SkinRadioButton* rbshouhu;
    SkinRadioButton* rbcunzhang;
    SkinRadioButton* rbaishen;
    SkinRadioButton* rblieren;
    SkinRadioButton* rbbaichi;
    SkinRadioButton* rbhunxueer;
    SkinRadioButton* rbchuidizhe;
    SkinRadioButton* rbgaoseng;
    SkinRadioButton* rbqingchi;
    SkinRadioButton* rbmengzhongren;
    SkinRadioButton* rbbaiyanlang;
    SkinRadioButton* rbpuren;
    SkinRadioButton* rbtianshi;
    SkinRadioButton* rbxiong;
    SkinRadioButton* rbxiannv;
    SkinRadioButton* rbzhoushen;
    SkinRadioButton* rbyehaizi;
    SkinRadioButton* rbdayelang;

signals:
    // The table puts the mark on the seat (code 0: no role, -1: nothing selected).
    void BiaoZhuShenFen(int Position, int Identity);
    void closePanelRequested();

private:
    QList<SkinRadioButton*> m_optional;
};
