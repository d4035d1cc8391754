#pragma once

#include <QObject>

/// Keeps controls from writing back while they are set from the model. It ends by unblocking them all,
/// also those that were blocked before, so guards over the same control do not nest.
class KxSignalsBlocker
{
public:
    [[nodiscard]] explicit KxSignalsBlocker(const QList<QObject*>& objects)
        : m_objects(objects)
    {
        block(true);
    }
    ~KxSignalsBlocker() { block(false); }
    Q_DISABLE_COPY_MOVE(KxSignalsBlocker)

private:
    void block(bool blocked) const
    {
        for (QObject* object : m_objects) {
            if (object)
                object->blockSignals(blocked);
        }
    }

    const QList<QObject*> m_objects;
};
