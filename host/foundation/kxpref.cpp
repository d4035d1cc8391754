#include "foundation/kxpref.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A run writes its number into the lock a moment after creating it, so an unreadable lock is only left
// alone for that moment. QSettings waits half a minute before it gives up on one.
constexpr auto kUnreadableLockAge = 100ms;
constexpr auto kLockWait = 2 * kUnreadableLockAge;

/// Clears a lock that a killed run left behind. One that a live run holds stays: its owner keeps a
/// system lock on the file, without which none is removed.
void removeStaleLock(const QString& settingsFile)
{
    const QString path = settingsFile + ".lock";
    if (!QFileInfo::exists(path))
        return;
    QLockFile lock(path);
    lock.setStaleLockTime(kUnreadableLockAge);
    if (lock.tryLock(kLockWait))
        lock.unlock();
}

} // namespace

KxPref::KxPref()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
                 "preferences")
{
    removeStaleLock(m_settings.fileName());
}

QVariant KxPref::value(const QString& key, const QVariant& defaultValue) const
{
    return m_setInThisRun.value(key, m_settings.value(key, defaultValue));
}

bool KxPref::setValue(const QString& key, const QVariant& value, bool writeNow)
{
    m_setInThisRun.insert(key, value);
    m_settings.setValue(key, value);
    return written(writeNow);
}

bool KxPref::remove(const QString& key, bool writeNow)
{
    m_setInThisRun.remove(key);
    m_settings.remove(key);
    return written(writeNow);
}

bool KxPref::written(bool writeNow)
{
    if (!writeNow)
        return true;
    m_settings.sync();
    // A folder that cannot be written to shows only in the status, which keeps the first failure for good.
    // A second instance on the file shares what waits to be written, and tells of this attempt alone.
    QSettings attempt(m_settings.fileName(), m_settings.format());
    attempt.sync();
    return attempt.status() == QSettings::NoError;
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
