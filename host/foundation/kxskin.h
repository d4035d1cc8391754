#pragma once

#include <QHash>
#include <QString>

/// Named values with which the host tunes the look of the library. A colour is "red,green,blue".
class KxSkin
{
public:
    explicit KxSkin(QHash<QString, QString> properties)
        : m_properties(std::move(properties))
    {}

    /// Empty when the skin has no such key.
    QString property(const QString& key) const { return m_properties.value(key); }

private:
    QHash<QString, QString> m_properties;
};
