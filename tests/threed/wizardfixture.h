/*
 * Supplies an item and an open wizard to the tests in this folder, with buttons pressed by object
 * name and results read back from the item. The constructor fills the item and then opens the
 * wizard; after that a test goes on with reopen, which resets the same wizard, or openAnew, which
 * replaces it.
 */
#pragma once

#include "support/kxtest.h"
#include "task/kxmtaskitem.h"
#include "threed/kx3dwizard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

inline QString fileText(const QString& path)
{
    // A file that cannot be opened gives the same empty string as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// A conversion item with its wizard open.
struct WizardFixture
{
    explicit WizardFixture(const QSize& size = {1280, 720}, const QString& requestedSize = {},
                           const QString& path = clipPath("flash.mkv"))
        : item(KxmConvertTaskUtils::encodeUrl(path))
    {
        // The size is the one given here and is not read from the clip, so tests can claim any
        // source.
        item.data()->setVideoSize(size);
        item.data()->setConvertParam("s", requestedSize);
        item.setCurFrameRate(25);
        openAnew();
    }

    void openAnew()
    {
        // The new wizard is built before the old one is destroyed, so for a moment both work on
        // the item.
        wizard = std::make_unique<Kx3dWizard>(&item);
        QObject::connect(wizard.get(), &Kx3dWizard::sglQuit, [this](KxmTaskItem* quit) {
            QCOMPARE(quit, &item);
            ++quits;
        });
        showActive(*wizard);
    }

    void reopen()
    {
        wizard->resetItem(&item);
        showActive(*wizard);
    }

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return child<T>(*wizard, name);
    }

    /// Presses the buttons of these names, separated by blanks.
    void click(const QString& names) const
    {
        for (const QString& name : names.split(' ')) {
            auto* button = find<QAbstractButton>(name);
            // Looked up just before its own press, so an earlier button may reveal a later one. A
            // failure leaves this function but not the calling test.
            QVERIFY2(button->isVisible(), qPrintable(name));
            button->click();
        }
    }

    QComboBox* sizeBox() const { return find<QComboBox>("comboxResolution"); }
    // A text that is not in the list gives index -1, which clears the selection.
    void pickSize(const QString& text) const { sizeBox()->setCurrentIndex(sizeBox()->findText(text)); }

    /// Without pressing Return.
    void typeSize(const QString& text) const
    {
        sizeBox()->setFocus();
        sizeBox()->lineEdit()->selectAll();
        QTest::keyClicks(sizeBox(), text);
    }

    QVariant value(const QString& key) const { return item.data()->propValue(key); }
    QVariant modelValue(const QString& key) const
    {
        return item.data()->effectData()->data(key, "Effect", -1);
    }
    QString currentScript() const { return fileText(value("current_3deffect_avs_url").toString()); }
    QString confirmedScript() const { return fileText(value("3deffect_avs_url").toString()); }

    /// The size of one view that the current script makes.
    QString scriptSize() const
    {
        // Takes the width up to the next blank and the height up to the end of the line, giving
        // for example "720x576".
        const QString script = currentScript();
        return script.section("OutputWidth=", 1).section(' ', 0, 0) + 'x'
               + script.section("OutputHeight=", 1).section('\n', 0, 0);
    }

    KxmTaskItem item;
    // Declared after the item, so it is destroyed first and never outlives what it points to.
    std::unique_ptr<Kx3dWizard> wizard;
    int quits = 0;
};
