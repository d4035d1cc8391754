/*
 * Keeps one assistant for each effect type and passes input and drawing to that of the current
 * type, provided it says that it can be used. A new model and the end of editing go to all of them
 * instead.
 */
#include "preview/surfaceassistants.h"

#include "preview/kxmcropassistant.h"
#include "preview/kxmsubtitleassistant.h"
#include "preview/kxmwatermarkassistant.h"

#include <QMouseEvent>

void SurfaceAssistants::create(QWidget* surface, QObject* owner)
{
    add(EffectType::Crop, new KxmCropAssistant(surface, owner));
    add(EffectType::Subtitle, new KxmSubtitleAssistant(surface, owner));
    add(EffectType::Watermark, new KxmWatermarkAssistant(surface, owner));
}

void SurfaceAssistants::add(const QString& type, KxmEffectEditAssistant* assistant)
{
    // The map does not own what it holds. A second assistant for a type replaces the first here
    // but does not delete it.
    m_assistants.insert(type, assistant);
}

void SurfaceAssistants::setModel(KxEffectModel* model)
{
    for (KxmEffectEditAssistant* assistant : std::as_const(m_assistants))
        assistant->setModel(model);
}

void SurfaceAssistants::endEditing() const
{
    // Not just the current one, as the type may have changed since the editing began.
    for (KxmEffectEditAssistant* assistant : m_assistants)
        assistant->endEditing();
}

void SurfaceAssistants::route(QEvent* event) const
{
    KxmEffectEditAssistant* assistant = usableAssistant();
    if (!assistant)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        assistant->mousePressEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        assistant->mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        assistant->mouseMoveEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress:
        assistant->keyPressEvent(static_cast<QKeyEvent*>(event));
        break;
    default:
        // Double-clicks, wheel events and key releases, among others, get here.
        assistant->eventProcess(event);
    }
}

bool SurfaceAssistants::drawHelpLine(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) const
{
    KxmEffectEditAssistant* assistant = usableAssistant();
    if (assistant)
        assistant->drawHelpLine(painter, sourceSize, frameRect);
    return assistant;
}

KxmEffectEditAssistant* SurfaceAssistants::usableAssistant() const
{
    // Null for a type without an assistant, such as the empty one before setCurrentType.
    KxmEffectEditAssistant* assistant = m_assistants.value(m_currentType);
    return assistant && assistant->AssistantCanuse() ? assistant : nullptr;
}
