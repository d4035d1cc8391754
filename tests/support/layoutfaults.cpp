/*
 * Measures a laid-out window and reports faults as text. visibleControls collects the controls
 * with their full and their clipped rectangles, both in window coordinates so that they can be
 * compared across parents. layoutFaults then checks each control for clipping and for its smallest
 * size, and each pair for overlap. Nothing is changed or laid out anew, so the window must have
 * its final geometry before the call.
 */
#include "support/layoutfaults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

bool isOfControlClass(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget)
           || qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QComboBox*>(&widget)
           || qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractScrollArea*>(&widget)
           || qobject_cast<const QLineEdit*>(&widget);
}

bool isControl(const QWidget& widget)
{
    // findChildren searches all levels, so a plain container with any widget inside is no control,
    // while an empty one is.
    return isOfControlClass(widget) || widget.findChildren<QWidget*>().isEmpty();
}

/// Such as the editor of a spin box, or the rows of a list, which shows only a part of them by design.
bool isInsideControl(const QWidget& widget, const QWidget& window)
{
    // The walk stops at the window itself, so the widget must be a descendant of it; otherwise the
    // walk would run past the topmost parent into a null pointer.
    for (const QWidget* above = widget.parentWidget(); above != &window; above = above->parentWidget()) {
        if (isOfControlClass(*above))
            return true;
    }
    return false;
}

struct Control
{
    // Not owned; valid only as long as the window keeps its children.
    const QWidget* widget;
    QRect rect;    ///< In the window.
    QRect visible; ///< What the widgets that hold it leave of it.
};

// Falls back to the first 20 characters of the text when a label or button has no object name, so
// that a fault can still be traced to its control.
QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            name = '"' + label->text().left(20) + '"';
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            name = '"' + button->text().left(20) + '"';
    }
    return QString("%1 %2").arg(widget->metaObject()->className(), name);
}

QString describe(const QRect& rect)
{
    return QString::asprintf("(%d,%d %dx%d)", rect.x(), rect.y(), rect.width(), rect.height());
}

QList<Control> visibleControls(const QWidget& window)
{
    QList<Control> controls;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Dialogs and popups are children too but lie outside the window's area. isVisibleTo asks
        // whether the widget would show if the window did, so a window not yet shown can be
        // examined.
        if (widget->isWindow() || !widget->isVisibleTo(&window) || !isControl(*widget)
            || isInsideControl(*widget, window))
            continue;
        const QRect rect(widget->mapTo(&window, QPoint()), widget->size());
        QRect visible = rect;
        // Each holder cuts off what sticks out of it. A control at x 350, 100 wide, in a holder
        // that spans 0 to 399 keeps a visible width of 50.
        for (const QWidget* above = widget->parentWidget(); above != &window; above = above->parentWidget())
            visible &= QRect(above->mapTo(&window, QPoint()), above->size());
        visible &= window.rect();
        controls.append({widget, rect, visible});
    }
    return controls;
}

// An explicit minimum wins over the hints. Ignored must be tested before the shrink flag, which it
// also contains. With a hint of 80 and a minimum hint of 60, a Preferred policy gives 60 and a
// Fixed one 80.
int leastLength(QSizePolicy::Policy policy, int hint, int minimumHint, int minimum)
{
    if (minimum > 0)
        return minimum;
    if (policy == QSizePolicy::Ignored)
        return 0;
    return policy & QSizePolicy::ShrinkFlag ? minimumHint : std::max(hint, minimumHint);
}

/// As a layout reckons it. A label that wraps its words needs the height of its lines at its width.
QSize smallestSize(const QWidget& widget)
{
    const QSize hint = widget.sizeHint();
    const QSize minimumHint = widget.minimumSizeHint();
    const QSizePolicy policy = widget.sizePolicy();
    QSize smallest(
        leastLength(policy.horizontalPolicy(), hint.width(), minimumHint.width(), widget.minimumWidth()),
        leastLength(policy.verticalPolicy(), hint.height(), minimumHint.height(), widget.minimumHeight()));
    // Uses the width the widget has now, so a label squeezed narrow asks for more lines and thus
    // more height.
    if (widget.hasHeightForWidth())
        smallest.setHeight(widget.heightForWidth(widget.width()));
    return smallest.boundedTo(widget.maximumSize());
}

} // namespace

QStringList layoutFaults(const QWidget& window)
{
    const QList<Control> controls = visibleControls(window);
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const Control& control = controls[i];
        if (control.visible != control.rect)
            faults << nameOf(control.widget) + ' ' + describe(control.rect) + " is cut to "
                          + describe(control.visible);
        const QSize smallest = smallestSize(*control.widget);
        // The size differs from its expansion only if a side is too short: 100x20 against a
        // smallest 80x24 expands to 100x24 and is a fault, while 100x30 stays as it is.
        if (control.widget->size().expandedTo(smallest) != control.widget->size())
            faults << nameOf(control.widget) + ' ' + describe(control.rect) + " is squeezed below "
                          + QString::asprintf("%dx%d", smallest.width(), smallest.height());
        // Starting after i reports each pair once and spares a control the comparison with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const Control& other = controls[j];
            if (control.widget->isAncestorOf(other.widget) || other.widget->isAncestorOf(control.widget))
                continue;
            // Only visible parts count, so a control that is clipped away entirely overlaps
            // nothing. Neighbours that merely touch do not intersect.
            if (control.visible.intersects(other.visible))
                faults << nameOf(control.widget) + ' ' + describe(control.rect) + " lies on "
                              + nameOf(other.widget) + ' ' + describe(other.rect);
        }
    }
    return faults;
}
