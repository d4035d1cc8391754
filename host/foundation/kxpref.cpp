#include "foundation/kxpref.h"

#include <QGuiApplication>

KxPref::KxPref()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
                 "preferences")
{}

QVariant KxPref::value(const QString& key, const QVariant& defaultValue) const
{
    return m_setInThisRun.value(key, m_settings.value(key, defaultValue));
}

void KxPref::setValue(const QString& key, const QVariant& value, bool writeNow)
{
    m_setInThisRun.insert(key, value);
    m_settings.setValue(key, value);
    if (writeNow)
        m_settings.sync();
}

void KxPref::remove(const QString& key)
{
    m_setInThisRun.remove(key);
    m_settings.remove(key);
}

void KxPref::clear()
{
    m_setInThisRun.clear();
    m_settings.clear();
}

QString KxPref::appDir()
{
    return QCoreApplication::applicationDirPath();
}

QString KxPref::product_name()
{
    return QGuiApplication::applicationDisplayName();
}
