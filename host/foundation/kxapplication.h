#pragma once

#include "foundation/export.h"
#include "foundation/kxpref.h"
#include "foundation/kxskin.h"

#include <QApplication>

#include <optional>

/// The language notifier: whoever shows texts sets them again on langChanged.
class KXFC_EXPORT KxLang : public QObject
{
    Q_OBJECT

public:
    /// For the host to call once it has installed the translators of another language.
    void announceChange() { emit langChanged(this); }

signals:
    void langChanged(KxLang* lang);
};

/// The application object that a host creates in place of QApplication. The library reaches the
/// preferences, the skin and the language notice through it.
class KXFC_EXPORT KxApplication : public QApplication
{
    Q_OBJECT

public:
    KxApplication(int& argc, char** argv);

    static KxPref* pref();
    static KxLang* lang();

    /// Null when the host has set none.
    static const KxSkin* skin();
    static void setSkin(std::optional<KxSkin> skin);
    /// Empty when there is no skin, or no such key in it.
    static QString skinProperty(const QString& key);

private:
    static KxApplication& self();

    KxPref m_pref;
    KxLang m_lang;
    std::optional<KxSkin> m_skin;
};
