#pragma once

#include "preview/kxmeffecteditassistant.h"

#include <QMap>

/// The assistants of one video surface, one for each effect type that can be edited on the picture. That
/// of the current type gets the surface's input and draws on it.
class SurfaceAssistants
{
public:
    /// The assistants become children of the owner.
    void create(QWidget* surface, QObject* owner);
    void add(const QString& type, KxmEffectEditAssistant* assistant);
    void setModel(KxEffectModel* model);
    void endEditing() const;

    const QString& currentType() const { return m_currentType; }
    void setCurrentType(const QString& type) { m_currentType = type; }

    /// These two do nothing, and the second returns false, unless the current type has an assistant that
    /// can be used.
    void route(QEvent* event) const;
    bool drawHelpLine(QPainter* painter, const QRect& frameRect, const QSize& sourceSize) const;

private:
    KxmEffectEditAssistant* usableAssistant() const;

    QMap<QString, KxmEffectEditAssistant*> m_assistants;
    QString m_currentType;
};
