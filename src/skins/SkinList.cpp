#include "skins/SkinList.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "skins/Skin.h"
#include "skins/TextLabel.h"
#include "skins/TileLayout.h"

namespace {

const QString Column = QStringLiteral("fangjianliebiao");
const QString Tiles = QStringLiteral("xingxiangliebiao");
// Rows are 10 pixels apart on every screen.
constexpr int RowGap = 10;
constexpr int MinRowCount = 5;
// A press that moves further than this is a drag of the list, not a tap on a row.
constexpr int TapSlop = 12;
// m_pressed while a press on the space between or below the rows waits for its release.
constexpr int SpacePressed = -2;

QWidget* defaultRenderer(const QVariant& item, QWidget* parent)
{
    auto* label = Skin::makeLabel(parent);
    const QVariantMap map = item.toMap();
    label->setText(map.contains(QStringLiteral("label")) ? map.value(QStringLiteral("label")).toString()
                                                         : item.toString());
    return label;
}

} // namespace

SkinList::SkinList(QWidget* parent)
    : QScrollArea(parent)
    , m_group(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_group->setAutoFillBackground(false);
    m_group->setObjectName(QStringLiteral("dataGroup"));
    // The rows stay at least 1 pixel inside the list's edges.
    m_group->setContentsMargins(1, 1, 1, 1);
    setWidget(m_group);
    m_group->installEventFilter(this);
    setSkinClass(Column);
}

SkinList::SkinList(const QString& skinClass, QWidget* parent)
    : SkinList(parent)
{
    setSkinClass(skinClass);
}

QStringList SkinList::skinClasses()
{
    return {Column, Tiles};
}

void SkinList::setSkinClass(const QString& skinClass)
{
    const QString name = skinClass == Tiles ? Tiles : Column;
    if (name == m_skinClass && m_layout)
        return;
    m_skinClass = name;
    delete m_layout;
    if (name == Tiles) {
        m_layout = new TileLayout(Skin::scale(10), RowGap, m_group);
    } else {
        auto* column = new QVBoxLayout(m_group);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(RowGap);
        m_layout = column;
    }
    rebuild();
}

void SkinList::setItemRenderer(ItemRenderer renderer)
{
    m_renderer = std::move(renderer);
    rebuild();
}

void SkinList::setDataProvider(const QVariantList& data)
{
    m_data = data;
    m_selected = -1;
    rebuild();
}

int SkinList::verticalGap() const
{
    return RowGap;
}

int SkinList::horizontalGap() const
{
    auto* tiles = qobject_cast<TileLayout*>(m_layout);
    return tiles ? tiles->horizontalGap() : 0;
}

void SkinList::rebuild()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    m_pressed = -1;
    // Showing a row inside a shown group lays out every row before it again: the rows are shown
    // while the group is hidden, and the group lays them out once when it shows again.
    const bool groupShown = !m_group->isHidden();
    m_group->hide();
    for (const QVariant& item : std::as_const(m_data)) {
        QWidget* row = m_renderer ? m_renderer(item, m_group) : defaultRenderer(item, m_group);
        if (!row)
            continue;
        row->setParent(m_group);
        row->installEventFilter(this);
        for (QWidget* child : row->findChildren<QWidget*>())
            child->installEventFilter(this);
        m_layout->addWidget(row);
        row->show();
        m_rows << row;
    }
    if (auto* column = qobject_cast<QVBoxLayout*>(m_layout))
        column->addStretch(1);
    if (groupShown)
        m_group->show();
    m_group->updateGeometry();
    updateGeometry();
}

bool SkinList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QScrollArea::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == m_group) {
        // Presses on a row reach the group too, passed up by the row: only the space counts.
        for (QWidget* row : std::as_const(m_rows))
            if (row->geometry().contains(mouse->position().toPoint()))
                return QScrollArea::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = SpacePressed;
            m_pressAt = mouse->globalPosition().toPoint();
        } else if (m_pressed == SpacePressed
                   && (mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() <= TapSlop) {
            m_pressed = -1;
            emit spaceClick();
        }
        return QScrollArea::eventFilter(watched, event);
    }
    int index = -1;
    for (auto* w = qobject_cast<QWidget*>(watched); w && index < 0; w = w->parentWidget())
        index = int(m_rows.indexOf(w));
    if (index < 0)
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = index;
        m_pressAt = mouse->globalPosition().toPoint();
    } else if (index >= 0 && index == m_pressed
               && (mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() <= TapSlop) {
        m_pressed = -1;
        m_selected = index;
        emit itemClick(index, m_data.value(index));
    }
    return false;
}

QSize SkinList::sizeHint() const
{
    int width = 0;
    for (QWidget* row : m_rows)
        width = std::max(width, QWidgetItem(row).sizeHint().width());
    if (m_skinClass == Tiles)
        return QSize(width, m_layout->sizeHint().height()) + QSize(2, 2);
    // Given no height, the column asks for at least five rows.
    const int rowHeight = m_rows.isEmpty() ? 0 : QWidgetItem(m_rows.first()).sizeHint().height();
    const int rows = std::max(MinRowCount, int(m_rows.size()));
    return {width + 2, rows * rowHeight + (rows - 1) * RowGap + 2};
}
