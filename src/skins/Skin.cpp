/*
 * Holds the state and sizing common to the skins, plus two replaceable hooks: the unit conversion
 * and the label maker. The host calls setCurrentState, which hands a real change to the subclass's
 * applyState and asks for a repaint. Resizing, showing and a label's refit all lead to
 * layoutParts. Both hooks act only on later calls, so they should be installed before skins are
 * built.
 */
#include "skins/Skin.h"

#include <cmath>

#include "skins/TextLabel.h"

namespace {

// A function-local static is built on first use, so the hook works whatever order other files'
// statics are initialised in.
std::function<int(double)>& scaleFunction()
{
    // Until the application installs the design grid, one design unit is one pixel.
    static std::function<int(double)> scale = [](double v) { return int(std::trunc(v)); };
    return scale;
}

std::function<TextLabel*(QWidget*)>& labelFactory()
{
    static std::function<TextLabel*(QWidget*)> factory;
    return factory;
}

} // namespace

// Order matters: the first entry is a new skin's state, here "disabled".
const QStringList Skin::ButtonStates = {QStringLiteral("disabled"), QStringLiteral("down"), QStringLiteral("over"),
                                        QStringLiteral("up")};
const QStringList Skin::ToggleStates = {
    QStringLiteral("disabledAndSelected"), QStringLiteral("downAndSelected"), QStringLiteral("overAndSelected"),
    QStringLiteral("upAndSelected"),       QStringLiteral("disabled"),        QStringLiteral("down"),
    QStringLiteral("over"),                QStringLiteral("up")};

// applyState is still pure virtual at this point, so a subclass has to apply the starting state in
// its own constructor.
Skin::Skin(const QString& skinClass, const QStringList& states, QWidget* parent)
    : QWidget(parent)
    , m_skinClass(skinClass)
    , m_states(states)
    , m_state(states.value(0))
{
    setObjectName(skinClass);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Skin::setCurrentState(const QString& state)
{
    if (state == m_state || !m_states.contains(state))
        return;
    m_state = state;
    applyState(state);
    update();
}

QSize Skin::sizeHint() const
{
    return contentSize().expandedTo(minimumSize());
}

int Skin::scale(double designUnits)
{
    return scaleFunction()(designUnits);
}

void Skin::setScale(std::function<int(double)> scale)
{
    scaleFunction() = std::move(scale);
}

TextLabel* Skin::makeLabel(QWidget* parent)
{
    if (labelFactory())
        return labelFactory()(parent);
    return new TextLabel(parent, scale(22));
}

void Skin::setLabelFactory(std::function<TextLabel*(QWidget*)> factory)
{
    labelFactory() = std::move(factory);
}

void Skin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void Skin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutParts();
}

void Skin::watchLabel(TextLabel* label)
{
    // Passing this as context ends the connection with the skin. The label's size feeds
    // contentSize, so the parent layout is told as well.
    connect(label, &TextLabel::fitted, this, [this] {
        layoutParts();
        updateGeometry();
    });
}
