/*
 * Changes the language while the effect dialog and the 3D wizard are open, and checks that their
 * texts follow and their settings stay. MarkedLanguage puts marks around each text it is asked
 * for, snapshotOf() records a window, and differences() and untranslated() find what went wrong
 * between two records. initTestCase() first lets lupdate collect the texts from the sources, so
 * that verifyLanguageReaches() also finds a text that is shown but was not extracted. The tests
 * compare model, item or script before and after, because a change of language must not count as
 * an edit.
 */
#include "app/effecttool.h"
#include "app/itemjson.h"
#include "effectdata/subtitleplacement.h"
#include "effectplayer/kxmeffectpreviewwidget.h"
#include "foundation/kxapplication.h"
#include "framework/base/hostmode.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "support/testmodel.h"
#include "support/watermarkrows.h"
#include "task/converttaskproductinfo.h"
#include "threed/wizardfixture.h"

#include <QFontComboBox>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

/// A context and a source text.
using Message = std::pair<QString, QString>;

/// While it lives, the language is one that writes each of our texts as «text».
class MarkedLanguage : public QTranslator
{
public:
    MarkedLanguage()
    {
        // The translator is in place before the change is announced, so a listener that fetches
        // its texts at once already gets the marked ones.
        QCoreApplication::installTranslator(this);
        KxApplication::lang()->announceChange();
    }

    ~MarkedLanguage() override
    {
        // Removed here and not left to the destructor of QTranslator, which runs only after this
        // body and so after the announcement.
        QCoreApplication::removeTranslator(this);
        KxApplication::lang()->announceChange();
    }

    // No file is loaded, so QTranslator would call itself empty, and installTranslator() sends no
    // LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* text, const char*, int) const override
    {
        // Tells the contexts of Qt from ours. "QLineEdit" matches and is left alone. "QObject" is
        // let through by the lookahead, and "QtColorComboBox" has a small letter after the Q, so
        // both are treated as ours.
        static const QRegularExpression contextOfQt("^Q(?!Object$)[A-Z]");
        // A null string means that this translator has no translation, and Qt shows its own text
        // unmarked and unrecorded.
        if (contextOfQt.match(context).hasMatch())
            return {};
        const QMutexLocker lock(&m_mutex);
        m_asked.insert({context, text});
        return "«" + QString(text) + "»";
    }

    QSet<Message> asked() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_asked;
    }

private:
    mutable QMutex m_mutex; ///< The decoding thread translates too.
    // Mutable because translate() is const in QTranslator but has to note what it was asked.
    mutable QSet<Message> m_asked;
};

/// All that a window shows or could show, by where it stands: texts as QString, other values as they are.
using Snapshot = QVariantMap;

void addRows(Snapshot& snapshot, const QString& place, const QAbstractItemModel& rows)
{
    // Takes the first column of the top level. The tool tip of the third row is filed under "place
    // row 2 role 3".
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (const int role : {Qt::DisplayRole, Qt::ToolTipRole})
            snapshot[QString("%1 row %2 role %3").arg(place).arg(row).arg(role)] =
                rows.index(row, 0).data(role);
    }
}

Snapshot snapshotOf(QWidget& window)
{
    Snapshot snapshot{{"title", window.windowTitle()}};
    // findChildren() searches at any depth but leaves out the window itself, so that is put in
    // front. Hidden widgets and objects that are no widgets are included.
    for (const QObject* object : QObjectList{&window} + window.findChildren<QObject*>()) {
        // The debug text contains the address, which keeps unnamed objects apart. Two snapshots
        // can therefore be compared only while the same objects live.
        const QString place = QDebug::toString(object);
        // An object without such a property gives an invalid value. It is stored too, but it is no
        // QString and reads as empty, so neither check below stumbles over it.
        for (const char* name : {"text", "toolTip", "placeholderText", //
                                 "value", "checked", "currentIndex", "currentRow", "enabled", "visible"})
            snapshot[place + ' ' + name] = object->property(name);
        // Where this text is cut depends on the language. The tool tip has all of it.
        if (object->objectName() == "chkAutoRotation")
            snapshot.remove(place + " text");

        const auto* box = qobject_cast<const QComboBox*>(object);
        const auto* view = qobject_cast<const QAbstractItemView*>(object);
        // A font box lists the fonts of the system, whose names are not ours to translate.
        if (box && !qobject_cast<const QFontComboBox*>(box))
            addRows(snapshot, place, *box->model());
        else if (view && view->window() == &window)
            addRows(snapshot, place, *view->model());
    }
    return snapshot;
}

/// One line for each place that shows something else, marks aside.
QStringList differences(const Snapshot& before, const Snapshot& after)
{
    static const QRegularExpression marks("[«»]");
    QStringList lines;
    // Walks the places of the first snapshot. A place that has gone reads as empty in the second
    // one, and a place that is new there is not looked at.
    for (const auto& [place, value] : before.asKeyValueRange()) {
        const QString now = after.value(place).toString();
        // "Crop" and "«Crop»" count as equal. remove() changes the string it is called on, so it
        // works on a copy and the report shows the marks.
        if (QString(now).remove(marks) != value.toString())
            lines << QString(R"(%1: "%2" became "%3")").arg(place, value.toString(), now);
    }
    return lines;
}

/// One line for each text with a word that is neither translated nor the same in every language.
QStringList untranslated(const Snapshot& snapshot)
{
    // These parts are cut out before the search for words. The marks are matched as tightly as
    // possible: "«A» or «B»" leaves " or ", which is reported, whereas one long match would
    // swallow it.
    static const QRegularExpression neutral(
        R"(«.*?»|<.*?>|\S*\.(mkv|png|srt)|Hello|Subtitle 1|aac|URL|kbps|N/A|startTime)");
    // Two ASCII letters in a row make a word, so "«Rate» 128 kbps" passes once the neutral unit is
    // gone, and a single letter passes too.
    static const QRegularExpression word("[A-Za-z]{2}");
    QStringList lines;
    for (const auto& [place, value] : snapshot.asKeyValueRange()) {
        if (value.typeId() == QMetaType::QString && value.toString().remove(neutral).contains(word))
            lines << place + ": " + value.toString();
    }
    return lines;
}

QList<QVariantMap> valuesOf(const KxEffectModel& model)
{
    QList<QVariantMap> values;
    for (const QString& type : model.types()) {
        // Starts at kTypeItem, so the settings of a type are taken along with those of its rows.
        for (int index = kTypeItem; index < model.childCount(type); ++index)
            values << model.getDataItem(type, index)->values();
    }
    return values;
}

/// The dialog with all its panels, on an item with every kind of row and with values that are not the first
/// in their boxes.
struct DialogFixture
{
    // The values are written to the item before the tool opens the dialog, so the panels have to
    // load them. Selecting the types one after another makes the dialog show each panel once, and
    // Watermark stays selected.
    DialogFixture()
    {
        using namespace EffectType;
        KxEffectModel& stored = *items.at(0).data()->effectData();
        stored.setData(CropKey::KeepAspectRatio, true, Crop, kTypeItem);
        stored.setData(CropKey::AspectRatio, CropRatio::Wide, Crop, kTypeItem);
        stored.setData(ColorKey::Brightness, 20, Color, kTypeItem);
        stored.setData(ItemKey::CheckState, true, Effect, 1);
        stored.addDataItem(Watermark, textRow("Hello"));
        // Row 0 is the text added just before. The picture comes after it, which makes the text
        // the first row of the list and the picture the last.
        stored.setData(WatermarkKey::FontStyle, FontStyleName::Bold, Watermark, 0);
        stored.setData(WatermarkKey::FontColor, QColor(1, 2, 3), Watermark, 0);
        stored.addDataItem(Watermark,
                           pictureRow({8, 8, 40, 30}, {40, 30}, writePicture("logo.png", {40, 30})));
        stored.addDataItem(Subtitle, {{SubtitleKey::FromFile, true},
                                      {SubtitleKey::Url, "/words.srt"},
                                      {SubtitleKey::DisplayName, "words.srt"},
                                      {SubtitleKey::FontStyle, FontStyleName::Italic},
                                      {SubtitleKey::FrameColor, QColor(4, 5, 6)}});
        stored.setOwnDefaults(Subtitle, 1, subtitlePlacement(items.at(0).data()->videoSize()));
        const QString music = QDir::temp().filePath("music.mkv");
        // QFile::copy() does not replace an existing file, so a later fixture can go on with the
        // copy that an earlier one made.
        QFile::copy(KX_SAMPLE, music);
        stored.addDataItem(Audio, {{AudioKey::IsFile, true},
                                   {AudioKey::Url, music},
                                   {AudioKey::DisplayName, "music.mkv"},
                                   {AudioKey::SampleRate, "48000"}});

        (new EffectTool(items, &window))->open(items.at(0));
        dialog = child<KxEffectEditDialog>(window);
        preview = child<KxmEffectPreviewWidget>(*dialog);
        for (const char* type : {Audio, Subtitle, Effect, Color, Crop, Watermark})
            dialog->selectCurrentItem(type);
        showActive(*dialog);
    }

    // Declared before the window and so destroyed after it: the items are still there while the
    // window takes down the tool and the dialog. The two pointers below own nothing.
    ItemList items{{probeVideo(KX_SAMPLE, nullptr).value()}};
    QWidget window;
    KxEffectEditDialog* dialog = nullptr;
    KxmEffectPreviewWidget* preview = nullptr;
};

} // namespace

// A macro, because QVERIFY2 has to return from the test function itself. The argument is evaluated
// twice and must have no side effects.
#define VERIFY_NONE(lines) QVERIFY2((lines).isEmpty(), qPrintable('\n' + (lines).join('\n')))

class LanguagesTest : public KxTest
{
    Q_OBJECT

    /// What a translator is given to translate.
    QSet<Message> m_extracted;

    /// Changes the language and changes it back. The window must have asked for texts in just these contexts.
    void verifyLanguageReaches(QWidget& window, QStringList contexts) const
    {
        const Snapshot english = snapshotOf(window);
        {
            // Lives to the end of the block, so the last snapshot is taken after the language has
            // gone. This also holds when a check fails, since the return destroys it.
            const MarkedLanguage language;
            // Delivers the events that the change has posted, so that delayed updates are in the
            // snapshot too.
            QCoreApplication::processEvents();
            const Snapshot marked = snapshotOf(window);
            // The first list finds texts that stayed English, the second finds values that changed
            // and texts that differ by more than their marks. A failure returns from this function
            // only, and the calling test goes on.
            VERIFY_NONE(untranslated(marked) + differences(english, marked));

            QStringList notExtracted;
            QStringList askedContexts;
            for (const Message& message : language.asked()) {
                askedContexts << message.first;
                if (!m_extracted.contains(message))
                    notExtracted << message.first + ": " + message.second;
            }
            VERIFY_NONE(notExtracted);
            askedContexts.removeDuplicates();
            askedContexts.sort();
            contexts.sort();
            // Both lists are sorted and free of duplicates, so a context that was never asked for
            // fails just like one that is not expected.
            QCOMPARE(askedContexts, contexts);
        }
        QVERIFY(snapshotOf(window) == english);
    }

private slots:
    void initTestCase()
    {
        QFile file(QDir::temp().filePath("texts.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(KX_SOURCE_DIR);
        lupdate.start(KX_LUPDATE_PROGRAM,
                      {"-silent", "-I", ".", "app", "host", "src", "-ts", file.fileName()});
        // Without a time limit, as lupdate reads three source folders.
        QVERIFY(lupdate.waitForFinished(-1));
        // Any output on the error channel fails the test, so a warning counts as well as an error.
        QCOMPARE(lupdate.readAllStandardError(), "");
        QVERIFY(file.open(QIODevice::ReadOnly));

        QString context;
        // In a ts file the name of a context comes before its messages, so the last name read
        // belongs to each source text that follows it.
        for (QXmlStreamReader xml(&file); !xml.atEnd(); xml.readNext()) {
            if (xml.isStartElement() && xml.name() == u"name")
                context = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == u"source")
                m_extracted.insert({context, xml.readElementText()});
        }
    }

    void aLanguageReachesTheWholeDialog_data()
    {
        QTest::addColumn<bool>("discsInMovies");
        QTest::addColumn<bool>("lastRows");
        QTest::newRow("streams and a text") << false << false;
        QTest::newRow("files and a picture") << false << true;
        QTest::newRow("discs in movies") << true << false;
    }
    void aLanguageReachesTheWholeDialog()
    {
        QFETCH(bool, discsInMovies);
        QFETCH(bool, lastRows);
        // Set before the fixture is made, so that the dialog is built in this mode.
        if (discsInMovies) {
            KxHostMode::s_appfor = KxHostMode::Movies;
            ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::DiscRipping);
        }
        const DialogFixture fixture;
        // In the watermark list, for example, the first row is the text and the last one the
        // picture, so the two rows of data show different editors.
        for (KxEffectListWidget* list : fixture.dialog->findChildren<KxEffectListWidget*>())
            list->setCurrentRow(lastRows ? list->count() - 1 : 0);
        // Opening and decoding go on in the background. Something that arrived between two
        // snapshots would look like an effect of the language.
        QTRY_VERIFY(fixture.preview->isOpened() && fixture.preview->receiverThread()->isSettled());
        const KxEffectModel& model = *fixture.preview->model();
        const QList<QVariantMap> values = valuesOf(model);
        NoticeLog notices(model);

        // The list has to match exactly: a panel that brings a new context needs an entry here.
        verifyLanguageReaches(*fixture.dialog,
                              {"effectDialog", "KxEffectEditDialog", "EffectEditModel", "QtColorComboBox",
                               "KxEffectEditPlayer", "KxMediaPreviewWidget",         //
                               "EffectCropSetting", "KxCropSettingWidget",           //
                               "EffectBCSSetting", "KxBCSSettingWidget",             //
                               "EffectEffectsSetting", "KxEffectsSettingWidget",     //
                               "EffectWatermarkSetting", "KxWatermarkSettingWidget", //
                               "EffectSubtitleSetting", "KxSubtitleSettingWidget",   //
                               "EffectAudioSetting", "KxAudioSettingWidget"});

        // The log would show a value that was written and set back again, which a comparison of
        // the values alone would miss.
        QCOMPARE(notices.take(), QStringList());
        QCOMPARE(valuesOf(model), values);
        QVERIFY(!child(*fixture.dialog, "buttonApply")->isEnabled());
    }

    void aDialogOpensInTheCurrentLanguage()
    {
        // The reverse order of the other tests: the language is there first, so the texts set
        // while the dialog is built are checked.
        const MarkedLanguage language;
        const DialogFixture fixture;
        VERIFY_NONE(untranslated(snapshotOf(*fixture.dialog)));
    }

    void theHintOfAnOpenEditorNeverBecomesTheWatermark()
    {
        const DialogFixture fixture;
        child<QAbstractButton>(*fixture.dialog, "addTextWmBtn")->click();
        // The editor gets the focus through the event loop, so it is awaited. The cast below
        // relies on this check.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* editor = static_cast<QLineEdit*>(QApplication::focusWidget());

        // Changes the language while the editor is open with its hint, which must then appear in
        // the new language.
        const MarkedLanguage language;
        QCOMPARE(editor->text(), "«Input Watermark Text...»");
        QTest::keyClicks(editor, "a");

        const KxEffectModel& model = *fixture.preview->model();
        // The typed letter has to replace the hint. If the translated hint were taken for input,
        // the text would be longer than "a".
        QVERIFY(model.haveSameItem(EffectType::Watermark, WatermarkKey::Text, "a"));
    }

    void aLanguageReachesEveryPageOfTheWizard_data()
    {
        // The way to a page, as the object names of the buttons to click. The introduction is
        // reached by going on and coming back.
        QTest::addColumn<QString>("buttons");
        QTest::newRow("introduction") << "btn2dto3d wizardBtnBack";
        QTest::newRow("2D to 3D") << "btn2dto3d btnVSplit chkSwap";
        QTest::newRow("source layout") << "btn3dto3d btnVSplitHalf";
        QTest::newRow("3D to 3D") << "btn3dto3d btnHSplit wizardBtnNext";
    }
    void aLanguageReachesEveryPageOfTheWizard()
    {
        QFETCH(QString, buttons);
        const WizardFixture fixture;
        fixture.click(buttons);
        KxMediaPreviewWidget& preview = *fixture.wizard->previewWidget();
        // A running preview would change its position between the snapshots, so it is paused and
        // its thread has to come to rest first.
        preview.pause();
        QTRY_VERIFY(preview.receiverThread()->isSettled());
        const QByteArray item = itemToJson(fixture.item);
        const QString script = fixture.currentScript();

        verifyLanguageReaches(*fixture.wizard,
                              {"Kx3dWizard", "infro", "Kx3DDialog", "QObject", "KxMediaPreviewWidget"});

        QCOMPARE(itemToJson(fixture.item), item);
        QCOMPARE(fixture.currentScript(), script);
    }
};

KX_TEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
