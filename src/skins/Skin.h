#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

class TextLabel;

// The look of one control: a widget laid over its host that draws the host's pictures and label
// for the state the host is in. A skin holds no logic: the host writes its label into
// `labelDisplay` and switches the state by name; the skin decides how each state looks.
// Skins ignore the mouse, so touches reach the host underneath.
class Skin : public QWidget {
    Q_OBJECT
public:
    // The states of a push button, and of a radio button or check box, in declared order.
    static const QStringList ButtonStates;
    static const QStringList ToggleStates;

    Skin(const QString& skinClass, const QStringList& states, QWidget* parent = nullptr);

    QString skinClass() const { return m_skinClass; }
    QStringList states() const { return m_states; }
    // A new skin stands in its first declared state until its host sets one.
    QString currentState() const { return m_state; }
    // Names the skin does not declare are ignored.
    void setCurrentState(const QString& state);

    // The label part, or none when the skin draws no text.
    virtual TextLabel* labelDisplay() const { return nullptr; }
    // The picture drawn now, as a resource path (":/..."), or empty.
    virtual QString currentPicture() const { return {}; }

    // The size the skin wants for its content, not below its minimum.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return minimumSize(); }

    // Design units to pixels, as the design grid converts them; installed by the application.
    static int scale(double designUnits);
    static void setScale(std::function<int(double)> scale);
    // Makes the label part of the skins; the application installs its own label class.
    static TextLabel* makeLabel(QWidget* parent);
    static void setLabelFactory(std::function<TextLabel*(QWidget*)> factory);

protected:
    virtual void applyState(const QString& state) = 0;
    virtual QSize contentSize() const = 0;
    // Places the parts in the skin's current box.
    virtual void layoutParts() {}
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Keeps the label part placed whenever it fits itself to a new text.
    void watchLabel(TextLabel* label);

private:
    QString m_skinClass;
    QStringList m_states;
    QString m_state;
};
