/*
 * Gives static access to the state that the one application object holds; each call goes through
 * self(), which aborts when that object is missing or of another class.
 */
#include "foundation/kxapplication.h"

KxApplication::KxApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

KxApplication& KxApplication::self()
{
    auto* application = qobject_cast<KxApplication*>(instance());
    if (!application)
        qFatal("The host's application object must be a KxApplication.");
    return *application;
}

KxPref* KxApplication::pref()
{
    return &self().m_pref;
}

KxLang* KxApplication::lang()
{
    return &self().m_lang;
}

const KxSkin* KxApplication::skin()
{
    const std::optional<KxSkin>& skin = self().m_skin;
    // The pointer leads into m_skin itself, so don't keep it across setSkin.
    return skin ? &*skin : nullptr;
}

void KxApplication::setSkin(std::optional<KxSkin> skin)
{
    self().m_skin = std::move(skin);
}

QString KxApplication::skinProperty(const QString& key)
{
    return skin() ? skin()->property(key) : QString();
}
