#pragma once

#include <QWidget>

struct AlertEvent;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class SkinButton;
class SkinRadioButton;

// The profile editor tab of the personal centre: sex, nickname and password on one form, saved
// with one confirmed request. The nickname and the sex follow the signed-in user's record one
// way; what the player typed is never written back into the record.
class updateuserinfo : public QWidget {
    Q_OBJECT
public:
    explicit updateuserinfo(QWidget* parent = nullptr);

    void UpdateInfo();
    void UpdateInfoBack(const QString& data);

    SkinRadioButton* cbNan() const { return m_cbNan; }
    SkinRadioButton* cbNv() const { return m_cbNv; }
    QLineEdit* txtNickName() const { return m_txtNickName; }
    QLineEdit* txtOldPWD() const { return m_txtOldPWD; }
    QLineEdit* txtNewPWD() const { return m_txtNewPWD; }
    QLineEdit* txtNewPWD1() const { return m_txtNewPWD1; }
    SkinButton* saveButton() const { return m_save; }

private:
    // A captioned field in a row of its own, added to `column`.
    QLineEdit* addField(QBoxLayout* column, const QString& label, const QString& id, int maxLength, bool password,
                        QHBoxLayout** row = nullptr);
    void bindUser();
    void onConfirm(const AlertEvent& event, int sex, const QString& nickName);

    SkinRadioButton* m_cbNan;
    SkinRadioButton* m_cbNv;
    QButtonGroup* m_sexgroup;
    QLineEdit* m_txtNickName = nullptr;
    QLineEdit* m_txtOldPWD = nullptr;
    QLineEdit* m_txtNewPWD = nullptr;
    QLineEdit* m_txtNewPWD1 = nullptr;
    SkinButton* m_save;
};
