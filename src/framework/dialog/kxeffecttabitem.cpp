/*
 * Draws a row of the effect tree and keeps its look in step with three flags: hovered, unchecked
 * and selected. The mouse, the check box and the tree's signals change these flags through
 * setState, which then has setImage choose the picture. The constructor only stores its arguments
 * and starts listening to the tree; createChild makes the visible parts, so the methods that touch
 * them allow for their absence. A tick goes out as checkStateChanged, and one from outside comes
 * in through slotItemChecked.
 */
#include "framework/dialog/kxeffecttabitem.h"

#include "framework/base/kxlog.h"
#include "framework/dialog/kxeffecttreewidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>

namespace {

constexpr char kLogSource[] = "kxeffecttabitem";

/// Positions among a record's pictures.
enum Picture { NormalPicture = 0, HoverPicture = 2, UncheckedPicture = 3, SelectedPicture = 4 };

} // namespace

KxEffectTabItem::KxEffectTabItem(const char* type, const char* const* images, int count,
                                 KxEffectTreeWidget* tree, QWidget* parent)
    : QFrame(parent)
    , m_type(type)
    , m_images(images, images + count)
    , m_tree(tree)
{
    setObjectName("effectTabItem");
    if (tree)
        connect(tree, &KxEffectTreeWidget::itemChanged, this, &KxEffectTabItem::slotitemSelected);
}

void KxEffectTabItem::createChild(bool checkable, bool, const char* text)
{
    m_text = text;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addSpacing(4);

    if (checkable) {
        m_checkBox = new QCheckBox;
        m_checkBox->setObjectName("effectItemCheckbox");
        // Ticked before the connection below exists, so the starting state is not announced as a
        // change.
        m_checkBox->setChecked(true);
        layout->addWidget(m_checkBox);
        connect(m_checkBox, &QCheckBox::stateChanged, this, &KxEffectTabItem::slotChecked);
    }
    m_pictureLabel = new QLabel;
    layout->addWidget(m_pictureLabel);
    m_textLabel = new QLabel;
    layout->addWidget(m_textLabel, 1);

    // Both calls need the labels made above; without them they would show nothing.
    retranslateUi();
    setImage();
}

void KxEffectTabItem::retranslateUi()
{
    if (m_text)
        setDiplayText(Catalogue::translate(m_text));
}

void KxEffectTabItem::setImage()
{
    // Unchecked outranks selected, and selected outranks hover. A row that is both unchecked and
    // selected has the flags 8 + 16 = 24 and shows picture 3, not 4.
    const Picture picture = m_state & Unchecked  ? UncheckedPicture
                            : m_state & Selected ? SelectedPicture
                            : m_state & Hover    ? HoverPicture
                                                 : NormalPicture;
    // A record with three pictures has none at position 4, so selecting its row is logged and the
    // previous picture stays.
    if (picture >= m_images.size())
        return KX_LOG(kLogSource);
    setImage(m_images[picture]);
}

void KxEffectTabItem::setImage(const QString& path)
{
    if (!m_pictureLabel)
        return;
    if (path.isEmpty())
        return m_pictureLabel->setPixmap({});
    // Drawn at the screen's density, so that a scalable picture is sharp on a dense screen. An icon would do
    // that too, but every new icon leaves its pictures in the application's cache under a key of its own.
    QImageReader reader(path);
    // At a ratio of 1.5 a picture of 20 x 20 is read as 30 x 30 pixels and still takes up 20 x 20
    // in the layout.
    const qreal ratio = devicePixelRatio();
    reader.setScaledSize(reader.size() * ratio);
    QPixmap picture = QPixmap::fromImageReader(&reader);
    picture.setDevicePixelRatio(ratio);
    m_pictureLabel->setPixmap(picture);
}

bool KxEffectTabItem::isCurrentItem()
{
    if (!m_tree) {
        KX_LOG(kLogSource);
        return false;
    }
    // Without a current row the index is invalid and its widget null, so the answer is false.
    return m_tree->indexWidget(m_tree->currentIndex()) == this;
}

bool KxEffectTabItem::isLastItem()
{
    const auto records = Catalogue::records(KxEffectModel::s_EffectItems);
    return !records.empty() && m_type == records.back().name;
}

bool KxEffectTabItem::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        setState(Hover, event->type() == QEvent::Enter);
    return QFrame::event(event);
}

void KxEffectTabItem::setState(State state, bool on)
{
    // An unchanged flag ends here, which saves reading the picture from its file again.
    if (m_state.testFlag(state) == on)
        return;
    m_state.setFlag(state, on);
    setImage();
}

void KxEffectTabItem::slotChecked(int state)
{
    setState(Unchecked, state != Qt::Checked);
    emit checkStateChanged(m_type, state == Qt::Checked);
}

void KxEffectTabItem::slotitemSelected(const QString& type)
{
    const bool selected = type == m_type;
    // One itemChanged reaches the rows connected to the tree, so the old row loses its bold face
    // as the new one gains it. The font is set only when the weight has to change.
    if (m_textLabel && selected != (m_textLabel->font().weight() > QFont::Normal)) {
        QFont font = m_textLabel->font();
        font.setWeight(selected ? QFont::Bold : QFont::Normal);
        m_textLabel->setFont(font);
    }
    setState(Selected, selected);
}

void KxEffectTabItem::slotItemChecked(const QString& type, bool bChecked)
{
    // Setting the state that the box already has emits nothing, so a tick that comes back from the
    // model does not go round again.
    if (type == m_type && m_checkBox)
        m_checkBox->setChecked(bChecked);
}

void KxEffectTabItem::slotItemEntered(const QString& type)
{
    // Entering another row also clears the hover here.
    setState(Hover, type == m_type);
}

void KxEffectTabItem::slotItemLeaved(const QString&)
{
    setState(Hover, false);
}

void KxEffectTabItem::setDiplayText(const QString& text)
{
    if (m_textLabel)
        m_textLabel->setText(text);
}
