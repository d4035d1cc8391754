#pragma once

#include <QStringList>

class QWidget;

/// What a person would find wrong with the window as it is laid out now: a visible control that lies on
/// another one, that is cut off by the window or by a widget that holds it, or that is squeezed below the
/// smallest size it asks for. One line a fault, naming the controls; empty when there is none.
///
/// Controls are the leaves that a person reads or works: buttons, boxes, sliders, labels, lists, and any
/// widget without children of its own, such as a video surface. What a control holds, such as the editor
/// of a spin box or the rows of a list, is its own; a control may lie on a widget that holds it.
QStringList layoutFaults(const QWidget& window);
