/*
 * Picks one random action per call and carries it out, with mouse and key input going through
 * Hand. actAtRandom() chooses between actions on the whole window, a return to the favoured effect
 * and the use of one control. pickControl() draws that control by weight, and use() hands it to
 * the method for its class, which ends in a click, a drag, a turn of the wheel or typing. The
 * choices come from m_dice, so an added or moved draw shifts those after it. Journal notes are
 * written before the input they describe.
 */
#include "walk/actions.h"

#include "effectdata/sourceinfo.h"
#include "effectplayer/kxmmappingutils.h"
#include "framework/base/watermarkgeometry.h"
#include "framework/dialog/kxeffecttabitem.h"
#include "player/kxglvideoplayer.h"
#include "walk/journal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QTreeView>

namespace {

constexpr int kUsualWeight = 8;
constexpr int kRareWeight = 3;
constexpr int kArrowWidth = 8; ///< From a box's right edge into its arrows.

const QList<Qt::Key> kKeys{
    Qt::Key_Left, Qt::Key_Right,   Qt::Key_Up,   Qt::Key_Down,   Qt::Key_PageUp,    Qt::Key_PageDown,
    Qt::Key_Home, Qt::Key_End,     Qt::Key_Plus, Qt::Key_Minus,  Qt::Key_Space,     Qt::Key_Return,
    Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_F2,   Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Delete};

/// Each as often as it has things to try.
const QStringList kInterests = QStringList(2, EffectType::Crop) + QStringList(3, EffectType::Watermark)
                               + QStringList(3, EffectType::Subtitle)
                               + QStringList{EffectType::Color, EffectType::Effect, EffectType::Audio};

template <typename T>
bool is(const QObject* object)
{
    return qobject_cast<const T*>(object);
}

/// How often a widget is used, compared with others; never, unless it is a control.
int weightOf(const QWidget* widget)
{
    // The walk would get nowhere if it kept closing the tool, or left half of the effects switched off.
    static const QHash<QString, int> weights{{"buttonClose", 1},
                                             {"wizardBtnCancel", 2},
                                             {"wizardBtnFinish", 4},
                                             {"wizardBtnBack", 4},
                                             {"wizardBtnNext", 24},
                                             {"addTextWmBtn", 20},
                                             {"addTrackBtn", 20},
                                             {"restoreBtn", 16},
                                             {"radioButton_useOrigianl", 3},
                                             {"radioButton_useUserdefinedSub", 20},
                                             {"previewPlayButton", 12}};
    // An effect that is off gets 24 lots and one that is on gets 1, so the walk tends towards
    // having the effects switched on.
    if (widget->objectName() == "effectItemCheckbox")
        return static_cast<const QAbstractButton*>(widget)->isChecked() ? 1 : 3 * kUsualWeight;
    // Leaves out the inner parts of Qt's own widgets and the line edit of a combo box, since use()
    // works on the whole widget.
    if (widget->objectName().startsWith("qt_") || is<QComboBox>(widget->parent()))
        return 0;
    // A QTreeView is also a QAbstractItemView, so it must be tested first, or it would get 24
    // instead of 3.
    if (is<QTreeView>(widget))
        return kRareWeight;
    if (is<KxGlVideoPlayer>(widget))
        return (widget->window()->inherits("Kx3dWizard") ? 1 : 4) * kUsualWeight;
    if (is<QAbstractItemView>(widget) || is<QLineEdit>(widget))
        return 3 * kUsualWeight;
    if (is<QAbstractSpinBox>(widget) || is<QComboBox>(widget))
        return 2 * kUsualWeight;
    if (is<QAbstractButton>(widget) || is<QSlider>(widget))
        return weights.value(widget->objectName(),
                             widget->objectName().startsWith("preview") ? kRareWeight : kUsualWeight);
    return 0;
}

QString textOf(const QPoint& point)
{
    return QString("%1,%2").arg(point.x()).arg(point.y());
}

/// What the current effect's assistant lets the user drag, in the pixels of the video.
QRect draggableIn(const KxEffectModel& model, const QSize& video)
{
    const QString type = model.currentItem();
    if (type == EffectType::Crop) {
        const auto number = [&](const char* key) { return model.data(key, type, kTypeItem).toInt(); };
        return {number(CropKey::Left), number(CropKey::Top), number(CropKey::Width), number(CropKey::Height)};
    }
    if (type == EffectType::Watermark && model.childCount(type) > 0)
        return Watermark::rectOf(*model.getDataItem(type, std::max(model.currentSubItem(type), 0)));
    // A selected row counts as a strip one pixel high, across the full width, at the row's
    // vertical position.
    if (const int row = model.getItemIndexByKeyValue(type, ItemKey::SelectState, true); row != -1)
        return {0, model.data(SubtitleKey::VPosition, type, row).toInt(), video.width(), 1};
    return {QPoint(), video};
}

} // namespace

Actions::Actions(WalkHost& host, Dice& dice)
    : m_host(host)
    , m_dice(dice)
{}

// Needs an open window. The branches are tried in turn, and each draws only after those above it
// have failed, so the odds compound: a key is hit in one of twelve cases that get that far, not of
// all calls.
void Actions::actAtRandom()
{
    if (m_dice.oneIn(25))
        m_interest = m_dice.pick(kInterests);

    QWidget& window = *m_host.window();
    if (m_dice.oneIn(250)) {
        Journal::note("  hit Escape");
        Hand(window).hit(Qt::Key_Escape);
    } else if (m_dice.oneIn(400)) {
        closeWindow();
    } else if (m_dice.oneIn(100)) {
        Journal::note("  resize the window");
        window.resize(m_dice.between(860, 1100), m_dice.between(640, 800));
    } else if (m_dice.oneIn(12)) {
        hitKey(Hand(window));
    } else if (m_host.model() && m_host.model()->currentItem() != m_interest && !m_dice.oneIn(4)) {
        goToInterest();
    } else if (QWidget* control = pickControl()) {
        use(*control);
    }
}

void Actions::closeWindow()
{
    Journal::note("  close the window");
    m_host.window()->close();
}

void Actions::goToInterest()
{
    Journal::note("  go to " + m_interest);
    const auto rows = m_host.window()->findChildren<KxEffectTabItem*>();
    const QWidget* row = *std::ranges::find(rows, m_interest, &KxEffectTabItem::type);
    Hand(*row).click(row->rect().center());
}

// Lists each usable widget as many times as its weight, then draws one entry. With a button of
// weight 8 and a list of weight 24 there are 32 lots, and the list wins three times in four.
// Returns null if there are no lots.
QWidget* Actions::pickControl()
{
    QWidgetList lots;
    for (QWidget* widget : m_host.window()->findChildren<QWidget*>()) {
        // The subtitle panel works with files only for a host that brings these two out.
        if (widget->objectName() == "addSubFileBtn" || widget->objectName() == "delSubtitleBtn")
            widget->show();
        // A widget can count as visible and still be clipped entirely, for example when scrolled
        // away, where no click reaches it.
        if (widget->isVisible() && widget->isEnabled() && !widget->visibleRegion().isEmpty())
            lots << QWidgetList(weightOf(widget), widget);
    }
    return lots.isEmpty() ? nullptr : m_dice.pick(lots);
}

// The last branch takes line edits, spin boxes and combo boxes. Another class that gets a weight
// in weightOf() needs a branch here, or it is treated as a field to type in.
void Actions::use(QWidget& control)
{
    Journal::note(QString("  on %1 %2").arg(control.metaObject()->className(), control.objectName()));
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        useButton(*button);
    else if (auto* list = qobject_cast<QAbstractItemView*>(&control))
        useList(*list);
    else if (auto* surface = qobject_cast<KxGlVideoPlayer*>(&control))
        useSurface(*surface);
    else if (is<QSlider>(&control))
        useSlider(control);
    else
        useField(control);
}

void Actions::useButton(QAbstractButton& button)
{
    // A check box may be wider than what can be clicked of it.
    const QPoint point(std::min(button.width() / 2, kArrowWidth), button.height() / 2);
    if (m_dice.oneIn(12)) {
        Journal::note("  double-click");
        Hand(button).doubleClick(point);
    } else {
        Hand(button).click(point);
    }
}

void Actions::useSlider(QWidget& slider)
{
    if (m_dice.oneIn(4))
        return turnWheel(slider);
    const auto& bar = static_cast<const QSlider&>(slider);
    // The handle's centre stays 8 pixels clear of either end. For a range of 0 to 100, a value of
    // 50 and a width of 216 this gives 100, and the press lands at 108.
    const int handle = QStyle::sliderPositionFromValue(bar.minimum(), bar.maximum(), bar.value(),
                                                       bar.width() - 2 * kArrowWidth);
    const int x = m_dice.oneIn(3) ? m_dice.below(bar.width()) : handle + kArrowWidth;
    drag(slider, {x, bar.height() / 2}, m_dice.oneIn(5) ? Qt::MiddleButton : Qt::LeftButton);
}

void Actions::useField(QWidget& field)
{
    const Hand hand(field);
    const auto* box = qobject_cast<QComboBox*>(&field);
    if (m_dice.oneIn(5))
        return turnWheel(field);
    // A line edit has no arrows. A combo box that is not editable has nothing to type into, so it
    // goes no further than this.
    if (!is<QLineEdit>(&field) && (m_dice.oneIn(3) || (box && !box->isEditable()))) {
        Journal::note("  click on an arrow");
        // A quarter or three quarters of the way down meets a spin box's up or down arrow: at a
        // height of 24, y is 6 or 18. A combo box has one arrow for both.
        return hand.click({field.width() - kArrowWidth, field.height() * (m_dice.oneIn(2) ? 1 : 3) / 4});
    }
    if (m_dice.oneIn(15)) {
        Journal::note("  right-click");
        return hand.click(field.rect().center(), Qt::RightButton);
    }

    // The click may delete the field or leave the focus elsewhere, so the text is chosen
    // beforehand and the field is then looked at through a guarded pointer.
    const QPointer watched = &field;
    const QString text = textFor(field);
    hand.click({kArrowWidth, field.height() / 2});
    if (!watched || !watched->hasFocus())
        return;
    if (!m_dice.oneIn(4))
        hand.hit(Qt::Key_A, Qt::ControlModifier);
    type(hand, text);
}

QString Actions::textFor(const QWidget& field)
{
    if (field.objectName() == "comboxResolution")
        return m_dice.pick<QString>({"320x240", "101x77", "1x1", "0x0", "64x", "x", "1280x720", "16x900"});
    if (is<QFontComboBox>(&field))
        return m_dice.pick<QString>({"DejaVu Serif", "Dej", "Nonesuch"});
    if (is<QLineEdit>(&field))
        return m_dice.pick<QString>({"Hello", "<b>&%1", " ", "W", "a longer line of text"});
    // Drawing the limit first makes small numbers more frequent than large ones. A limit of 700
    // gives 0 to 699, and one number in eight is negated.
    const int number = m_dice.below(m_dice.pick<int>({10, 100, 100, 700, 3000}));
    return QString::number(m_dice.oneIn(8) ? -number : number);
}

void Actions::type(const Hand& hand, const QString& text)
{
    if (m_dice.oneIn(10)) {
        Journal::note("  erase");
        hand.hit(Qt::Key_Backspace);
    } else {
        Journal::note(QString("  type \"%1\"").arg(text));
        hand.type(text);
    }
    // Half of the time the text stays uncommitted, with the focus still in the field, which
    // checkControl() allows for in editable combo boxes.
    if (m_dice.oneIn(2)) {
        const bool leave = m_dice.oneIn(2);
        Journal::note(leave ? "  hit Tab" : "  hit Return");
        hand.hit(leave ? Qt::Key_Tab : Qt::Key_Return);
    }
}

void Actions::useList(QAbstractItemView& list)
{
    // One more than there are rows, for the empty space below them.
    const int row = m_dice.below(list.model()->rowCount() + 1);
    // The row past the last has no valid index and so an empty rectangle, and a row scrolled out
    // of view is emptied by the intersection. Both fall back to the whole viewport, where the
    // click may land on another row than the one noted.
    QRect place = list.visualRect(list.model()->index(row, 0)) & list.viewport()->rect();
    if (place.isEmpty())
        place = list.viewport()->rect();
    const QPoint point = is<QTreeView>(&list) ? place.center() : m_dice.pointIn(place);

    // The rectangles from visualRect() are in viewport coordinates, so the input goes to the
    // viewport.
    const Hand hand(*list.viewport());
    const bool twice = m_dice.oneIn(4);
    Journal::note(
        QString("  %1 row %2 at %3").arg(twice ? "double-click" : "click").arg(row).arg(textOf(point)));
    if (twice)
        return hand.doubleClick(point);
    hand.click(point);
    if (m_dice.oneIn(3))
        hitKey(hand);
}

void Actions::useSurface(KxGlVideoPlayer& surface)
{
    const Hand hand(surface);
    const QPoint point = m_dice.oneIn(4) ? m_dice.pointIn(surface.rect()) : pickHandle(surface);
    if (m_dice.oneIn(8)) {
        turnWheel(surface);
    } else if (m_dice.oneIn(5)) {
        Journal::note("  double-click at " + textOf(point));
        hand.doubleClick(point);
    } else if (m_dice.oneIn(5)) {
        Journal::note("  click at " + textOf(point));
        hand.click(point);
        hitKey(hand);
    } else {
        drag(surface, point, m_dice.oneIn(4) ? Qt::RightButton : Qt::LeftButton);
    }
}

// Picks one of nine points, three by three, on the draggable rectangle, in video pixels, and maps
// it to the surface. A width of 101 gives the offsets 0, 50 and 100, so the last still lies
// inside. The result is clamped because the rectangle may reach past the surface.
QPoint Actions::pickHandle(const KxGlVideoPlayer& surface)
{
    const int column = m_dice.below(3);
    const int row = m_dice.below(3);
    if (!m_host.model() || surface.frameRect().isEmpty())
        return surface.rect().center();

    const QSize video = displaySize(sourceInfoOf(m_host.item()));
    const QRect rect = draggableIn(*m_host.model(), video);
    const QPoint handle = KxmMappingUtils::mapFromSrcToDispaly(
        video, surface.frameRect(),
        rect.topLeft() + QPoint((rect.width() - 1) * column / 2, (rect.height() - 1) * row / 2));
    return {std::clamp(handle.x(), 0, surface.width() - 1), std::clamp(handle.y(), 0, surface.height() - 1)};
}

// With no moves drawn this is a plain click. The points are not held within the widget.
void Actions::drag(QWidget& widget, const QPoint& start, Qt::MouseButton button)
{
    Journal::note(QString("  press button %1 at %2").arg(int(button)).arg(textOf(start)));
    const Hand hand(widget);
    hand.press(start, button);

    QPoint point = start;
    // One reach serves the whole drag, which makes it a tremble, a short move or a sweep. With 3,
    // each move shifts either coordinate by -3 to 3.
    const int reach = m_dice.pick<int>({3, 40, 250});
    for (int moves = m_dice.below(4); moves > 0; --moves) {
        point += m_dice.pointIn({QPoint(-reach, -reach), QPoint(reach, reach)});
        Journal::note("  drag to " + textOf(point));
        hand.move(point);
        if (m_dice.oneIn(40))
            m_host.interrupt();
        else if (m_dice.oneIn(20))
            hitKey(hand);
    }
    hand.release(point, button);
}

void Actions::turnWheel(QWidget& widget)
{
    const int notches = m_dice.between(1, 4) * (m_dice.oneIn(2) ? 1 : -1);
    Journal::note(QString("  turn the wheel by %1").arg(notches));
    Hand(widget).turnWheel(widget.rect().center(), notches);
}

void Actions::hitKey(const Hand& hand)
{
    const Qt::Key key = m_dice.pick(kKeys);
    // Read before the hit, as the key may move the focus or close the widget.
    const QWidget* focus = QApplication::focusWidget();
    Journal::note(QString("  hit %1 in %2 %3")
                      .arg(QKeySequence(key).toString(), focus ? focus->metaObject()->className() : "nothing",
                           focus ? focus->objectName() : QString()));
    hand.hit(key);
}
