#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

/// While one lives, the preferences file cannot be written, as on a read-only disk: a folder stands in its
/// place, which keeps out even the superuser, for whom no permission counts.
class UnwritablePreferences
{
public:
    UnwritablePreferences()
    {
        QFile::remove(m_path);
        QDir().mkpath(m_path);
    }
    ~UnwritablePreferences() { QDir(m_path).removeRecursively(); }
    Q_DISABLE_COPY_MOVE(UnwritablePreferences)

private:
    const QString m_path = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                     QCoreApplication::applicationName(), "preferences")
                               .fileName();
};
