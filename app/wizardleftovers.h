#pragma once

#include <QObject>
#include <QSet>

#include <map>

class Kx3dWizard;
class KxmTaskItem;

/// Clears away the 3D scripts and index files that the wizard wrote for an item during this run and that
/// the item no longer names: each opening backs up the confirmed script anew, and the library deletes
/// none. A file that a property names is the user's result, and so is anything of an earlier run.
class WizardLeftovers : public QObject
{
public:
    using QObject::QObject;

    /// The scripts and index files that lie in the wizard's folder now. Take them before the wizard is
    /// made, as making it backs up the item's script already.
    static QSet<QString> files();
    /// Clears up once the wizard has gone.
    void watch(const Kx3dWizard& wizard, const KxmTaskItem& item, const QSet<QString>& filesBefore);

private:
    void clearUp(const KxmTaskItem& item, const QSet<QString>& filesBefore);

    /// The files of each item that were new while its wizard was open, and that it named when it quit.
    std::map<const KxmTaskItem*, QSet<QString>> m_written;
};
