#pragma once

#include "foundation/export.h"

#include <QSettings>

/// The user's preferences, which outlive the run. For the user-interface thread only.
class KXFC_EXPORT KxPref
{
public:
    KxPref();

    QVariant value(const QString& key, const QVariant& defaultValue = {}) const;
    /// Unless writeNow is set, the file is written when the event loop is next idle. False when it was set
    /// and the file could not be written; the value holds for this run all the same.
    bool setValue(const QString& key, const QVariant& value, bool writeNow = false);
    /// As setValue.
    bool remove(const QString& key, bool writeNow = false);
    void clear();

    /// The folder of the host's programs.
    static QString appDir();
    static QString product_name();

private:
    bool written(bool writeNow);

    QSettings m_settings;
    /// QSettings takes in what other instances of the host write, but some values, such as the preview
    /// mode, describe this one's windows.
    QVariantHash m_setInThisRun;
};
