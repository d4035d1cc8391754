#include "foundation/kxapplication.h"
#include "support/kxtest.h"
#include "support/unwritablepreferences.h"

#include <QLockFile>

namespace {

QString lockPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::applicationName(),
                     "preferences")
               .fileName()
           + ".lock";
}

/// A lock as a run leaves it when it is killed at that moment.
void leaveLock(const QByteArray& contents)
{
    QFile lock(lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write(contents);
}

} // namespace

class PreferencesTest : public KxTest
{
    Q_OBJECT

private slots:
    void aLockLeftByAKilledRunCostsTheNextStartNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no number") << QByteArray("\n\n\n");
        // The largest process number that Linux hands out is below this one.
        QTest::newRow("owner gone") << QByteArray("4194305\nkxhost\n\n");
    }
    void aLockLeftByAKilledRunCostsTheNextStartNothing()
    {
        QFETCH(QByteArray, contents);
        KxApplication::pref()->setValue("kept", 7, true);
        leaveLock(contents);

        // Gone before the first write, which would otherwise wait half a minute for it.
        KxPref next;
        QVERIFY(!QFile::exists(lockPath()));
        QCOMPARE(next.value("kept"), 7);
        next.setValue("written", 8, true);

        QVERIFY(!QFile::exists(lockPath()));
        QCOMPARE(KxPref().value("kept"), 7);
        QCOMPARE(KxPref().value("written"), 8);
    }

    void theLockOfALiveRunIsHonoured()
    {
        QLockFile live(lockPath());
        QVERIFY(live.tryLock());
        // However long a run has held it.
        QFile lock(lockPath());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QVERIFY(
            lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));

        KxPref next;
        qint64 owner = 0;
        QString host;
        QString application;
        QVERIFY(live.getLockInfo(&owner, &host, &application));
        QCOMPARE(owner, QCoreApplication::applicationPid());
    }

    void aWriteThatFailsIsReported()
    {
        KxPref& preferences = *KxApplication::pref();
        {
            const UnwritablePreferences readOnly;
            QVERIFY(!preferences.setValue("lost", 1, true));
            QCOMPARE(preferences.value("lost"), 1);
            QVERIFY(!preferences.remove("lost", true));
            QVERIFY(preferences.setValue("later", 2));
        }
        // Once the folder can be written to again, so can the file.
        QVERIFY(preferences.setValue("kept", 3, true));
        QFile file(lockPath().chopped(QByteArray(".lock").size()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(written.contains("kept=3") && written.contains("later=2") && !written.contains("lost"),
                 written.constData());
    }
};

KX_TEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
