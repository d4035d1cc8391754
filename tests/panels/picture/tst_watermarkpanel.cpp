/*
 * Tests the watermark panel, from adding texts and pictures to editing, moving, deleting and
 * restoring them. PanelFixture fills a model, gives it to a panel and shows that in an active
 * window; the tests then click and type like a user and read the model back. Dialogs are answered
 * by ExpectedBoxes, whose answers are queued before the action that opens them. A large share
 * deals with picture files that have to be refused, with a message and without adding a row, and
 * HangGuard watches those that could block.
 */
#include "framework/base/preferences.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "framework/widgets/qtcolorcombobox.h"
#include "panels/picture/kxwatermarksettingwidget.h"
#include "support/expectedboxes.h"
#include "support/hostilepictures.h"
#include "support/refusedfiles.h"
#include "support/settingsmenu.h"
#include "support/testmodel.h"
#include "support/watermarkrows.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolTip>
#include <QTranslator>

using namespace WatermarkKey;

namespace {

constexpr char kNoPicture[] = "The selected file is not a valid picture file, please choose another one.";
constexpr char kTooLarge[] = "The selected picture is too large, please choose a smaller one.";

struct PanelFixture
{
    explicit PanelFixture(const QList<QVariantMap>& rows = {}, const QSize& video = {720, 480})
    {
        // The rows go in before the panel gets the model, so it meets them as stored items. The
        // window has to be active at the end because type() and press() send their keys to the
        // focus widget, which is null without one.
        for (const QVariantMap& row : rows)
            model->addDataItem(EffectType::Watermark, row);
        panel.setSourceInfo(makeSourceInfo(video));
        panel.setModel(model.get());
        showActive(panel);
    }

    QVariant value(const QString& key, int row = 0) const
    {
        return model->data(key, EffectType::Watermark, row);
    }
    int rowCount() const { return model->childCount(EffectType::Watermark); }
    QSize size() const { return storedRect(*model, 0).size(); }
    QSpinBox* spin(const QString& name) const { return child<QSpinBox>(panel, name); }
    QCheckBox* checkBox(int row) const { return child<QCheckBox>(*list->rowWidget(row)); }
    void click(const QString& name) const { child<QAbstractButton>(panel, name)->click(); }

    void addPictures(const QStringList& paths, const QString& message = {}) const
    {
        // The answers are queued first, since the file dialog opens inside the click. A message is
        // expected just when the caller names one.
        ExpectedBoxes boxes;
        boxes.files(paths);
        if (!message.isEmpty())
            boxes.message(message);
        click("addImageWmBtn");
    }

    /// Those of the buttons and of a few of a row's controls that can be used.
    QString enabledControls() const
    {
        QStringList names;
        for (const char* name : {"addTextWmBtn", "delWmBtn", "moveUpBtn", "moveDownBtn", "hPosSlider",
                                 "styleComboBox", "widthspinBox", "restoreBtn"}) {
            // Visibility counts too, because the text and picture controls take turns:
            // styleComboBox shows for a text and widthspinBox for a picture.
            if (child(panel, name)->isEnabled() && child(panel, name)->isVisible())
                names << name;
        }
        return names.join(' ');
    }

    std::unique_ptr<KxEffectModel> model = makeModel();
    KxWatermarkSettingWidget panel{EffectType::Watermark, nullptr, nullptr};
    KxEffectListWidget* list = child<KxEffectListWidget>(panel);
};

void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

void typeOver(QWidget* field, const QString& text)
{
    field->setFocus();
    // Selects the old text first, so the first key replaces it and the field passes through each
    // partly typed value.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString& name, const QByteArray& contents)
{
    // The destructor closes the file on return, so its contents are on disk before the path is
    // used. A later call with the same name overwrites it.
    QFile file(QDir::temp().filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return file.fileName();
}

/// Qt's picture readers warn of the broken files that they are given, each in its own way.
struct QuietReaders
{
    // The filter rules hold for the whole process, so the destructor clears them again. An
    // instance needs a name to last to the end of its test.
    QuietReaders() { QLoggingCategory::setFilterRules("*.warning=false"); }
    ~QuietReaders() { QLoggingCategory::setFilterRules({}); }
};

struct Shouting : QTranslator
{
    // A QTranslator with nothing loaded counts as empty, and installing an empty one sends no
    // LanguageChange event.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* text, const char*, int) const override
    {
        // Upper case tells a translated text from one that bypassed the translator.
        return QString(text).toUpper();
    }
};

} // namespace

class WatermarkPanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void aNewTextIsSizedForTheVideo_data()
    {
        QTest::addColumn<int>("videoHeight");
        QTest::addColumn<int>("fontSize");
        // A twelfth of the height gives 1080 / 12 = 90, but smaller videos get more than that: 14
        // instead of 13 for 156, 26 instead of 25 for 300, and 12 for 100, where a twelfth is
        // about 8.
        for (const auto& [height, size] : {std::pair{100, 12}, {156, 14}, {300, 26}, {1080, 90}})
            QTest::addRow("%d", height) << height << size;
    }
    void aNewTextIsSizedForTheVideo()
    {
        QFETCH(int, videoHeight);
        PanelFixture wm({}, {720, videoHeight});
        wm.click("addTextWmBtn");
        QTEST(wm.value(FontSize).toInt(), "fontSize");
    }

    void textIsTypedInTheListAndAnEmptyOneIsUsedAgain()
    {
        PanelFixture wm;
        wm.click("addTextWmBtn");
        press(Qt::Key_Return);
        wm.checkBox(0)->click();
        // Moves the empty text from row 0 to row 1, so the next click has to search for it. The
        // row count of 2 below proves that it was used again.
        wm.model->insertDataItem(EffectType::Watermark, textRow("other"), 0);

        wm.click("addTextWmBtn");
        type("a<i>%2");
        QCOMPARE(wm.rowCount(), 2);
        QCOMPARE(wm.list->currentRow(), 1);
        // The typed text goes into rich text, so its angle brackets are escaped. Its %2 must come
        // through as typed and not be taken for a placeholder.
        QCOMPARE(wm.list->item(1)->toolTip(),
                 "Type:  <b>Text Watermark</b><br>Content:  <b>a&lt;i&gt;%2</b>");

        // The key Up does not end the typing: the exclamation mark still lands in the text of row
        // 1. After Return, F2 opens the text of row 0.
        press(Qt::Key_Up);
        type("!");
        press(Qt::Key_Return);
        QCOMPARE(wm.value(Text, 0), "other");
        QCOMPARE(wm.value(Text, 1), "a<i>%2!");
        QVERIFY(wm.checkBox(0)->isChecked() && wm.checkBox(1)->isChecked());

        press(Qt::Key_F2);
        type("s");
        QCOMPARE(wm.value(Text, 0), "others");
    }

    void aNewPictureIsFittedToTheVideosWidth_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("larger") << QSize(1440, 960) << QSize(720, 480);
        // Only the width is fitted: 100 * 720 / 800 = 90, while the picture of 600 rows stays
        // taller than the video's 480. In the last row 0.36 of a pixel is raised to 1.
        QTest::newRow("wider") << QSize(800, 100) << QSize(720, 90);
        QTest::newRow("only taller") << QSize(300, 600) << QSize(300, 600);
        QTest::newRow("one pixel high") << QSize(2000, 1) << QSize(720, 1);
    }
    void aNewPictureIsFittedToTheVideosWidth()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, fitted);
        PanelFixture wm;
        wm.addPictures({writePicture("logo.png", original)});
        QCOMPARE(wm.size(), fitted);
        // The fitted size counts as the picture's default, so a new picture doesn't read as
        // changed, and restoring returns to that size.
        QCOMPARE(menuEntries(wm.panel), MenuState::AtFactoryDefaults);

        wm.spin("widthspinBox")->stepDown();
        QCOMPARE(wm.size().width(), fitted.width() - 1);
        QVERIFY(wm.size().height() > 0);
        chooseEntry(wm.panel, "Restore Defaults");
        QCOMPARE(wm.size(), fitted);
    }

    void aPictureFittedBelowItsMinimumShowsItsSize()
    {
        PanelFixture wm({}, {64, 48});
        wm.addPictures({writePicture("banner.png", {900, 30})});
        // 30 * 64 / 900 = 2.13 gives a height of 2. The box has to show it, although a height set
        // by hand stops at 16.
        QCOMPARE(QSize(wm.spin("widthspinBox")->value(), wm.spin("heightSpinBox")->value()), QSize(64, 2));
    }

    void eachChosenPictureGoesOnTop()
    {
        const QuietReaders quiet;
        PanelFixture wm;
        const QString second = writePicture("b<%2>.png", {600, 150});
        // The broken file in the middle must not stop the one behind it. Each good picture is put
        // at row 0, so the last one chosen ends on top and current.
        wm.addPictures({writePicture("a.png", {8, 8}), writeFile("notes.png", "text"), second},
                       "Some files are not valid picture files and failed to load.");
        QCOMPARE(wm.rowCount(), 2);
        QCOMPARE(wm.value(ImageUrl), second);
        // The reader recognised this file by its contents, so no format needs to be stored.
        QVERIFY(!wm.value(ImageFormat).isValid());
        QCOMPARE(wm.list->currentRow(), 0);

        // The tool tip holds the thumbnail itself: naming the file would have it read by its name.
        const QString url = QDir::tempPath() + "/b&lt;%2&gt;.png";
        const QString toolTip = wm.list->item(0)->toolTip();
        // The thumbnail of 600 by 150 is halved to 300 by 75. The decoded data is checked as well
        // as the stated size, as a large picture could be embedded behind small numbers.
        const QRegularExpressionMatch thumbnail =
            QRegularExpression("^<p align=\"center\"><img src=\"data:image/png;base64,([^\"]+)\" width=300 "
                               "height=75></p><hr>(.*)$")
                .match(toolTip);
        QVERIFY2(thumbnail.hasMatch(), qPrintable(toolTip));
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(thumbnail.captured(1).toLatin1())).size(),
                 QSize(300, 75));
        QCOMPARE(thumbnail.captured(2), "Type: <b>Picture Watermark</b><br><nobr>URL: <b>" + url
                                            + "</b></nobr><br>Original Size: <b>600 x 150");

        ExpectedBoxes boxes;
        boxes.dialog([](QDialog& dialog) {
            // The cast to a reference throws if another kind of dialog opens. The chooser should
            // start in the folder of the pictures added before.
            const auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            QCOMPARE(chooser.directory(), QDir::temp());
            QCOMPARE(chooser.nameFilters().first(),
                     "Supported Files (*.bmp *.jpg *.jpeg *.png *.gif *.tiff)");
        });
        QTest::keyClick(wm.list, Qt::Key_Insert);
    }

    void aTruncatedPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* suffix : {"bmp", "gif", "jpg", "png", "tiff"})
            QTest::newRow(suffix) << QString("watermark.") + suffix;
    }
    void aTruncatedPictureIsRefused()
    {
        const QuietReaders quiet;
        QFETCH(QString, name);
        const QByteArray whole = contentsOf(clipPath(name));
        PanelFixture wm;
        // Cutting off just 200 bytes leaves the beginning intact, so looking at the start of a
        // file is not enough to refuse it. The cast gives the list elements one common type.
        for (const qsizetype length : {whole.size() / 2, whole.size() - 200, qsizetype(0)})
            wm.addPictures({writeFile(name, whole.left(length))}, kNoPicture);
        QCOMPARE(wm.rowCount(), 0);

        wm.addPictures({writeFile(name, whole)});
        // Extra bytes behind a complete picture are no reason to refuse it.
        wm.addPictures({writeFile(name, whole + "with a trailer")});
        QCOMPARE(wm.rowCount(), 2);
        QCOMPARE(wm.size(), QSize(320, 200));
    }

    void aFormatThatHadToBeNamedIsRemembered()
    {
        const QuietReaders quiet;
        // A one-pixel Targa picture. Without its suffix, nothing in front tells what it is.
        const QByteArray targa = QByteArray::fromHex("000002 0000000000 00000000 0100 0100 1800 00ff00")
                                 + QByteArray(8, 0) + "TRUEVISION-XFILE." + '\0';
        const QString path = writeFile("logo.dat", targa);
        PanelFixture wm;
        wm.addPictures({path});
        QCOMPARE(wm.size(), QSize(1, 1));
        // The format had to be found by trying, and it is stored so that the file can be read
        // again later.
        QCOMPARE(wm.value(ImageFormat), "tga");
    }

    void aPictureTooLargeToLoadIsRefused()
    {
        // One bit a pixel keeps this image at 18 MB, while 4 bytes a pixel would take 576 MB. A
        // new QImage holds undefined data, so it is filled, which also lets the PNG compress well.
        QImage huge(12000, 12000, QImage::Format_Mono);
        huge.fill(0);
        const QString path = QDir::temp().filePath("huge.png");
        QVERIFY(huge.save(path));
        PanelFixture wm;
        wm.addPictures({path}, kTooLarge);
        QCOMPARE(wm.rowCount(), 0);
    }

    void aPictureThatRefersToOtherFilesIsRefused_data() { HostilePictures::addRows(m_hostile.referring()); }
    void aPictureThatRefersToOtherFilesIsRefused()
    {
        QFETCH(QString, path);
        const HangGuard guard("Adding a picture");
        PanelFixture wm;
        wm.addPictures({path},
                       "The selected picture refers to other files, please choose one that holds all it "
                       "shows.");
        QCOMPARE(wm.rowCount(), 0);
        // The counterpart that holds all it shows must still be accepted, so the kind of file
        // alone is no reason to refuse.
        wm.addPictures({m_hostile.selfContained()});
        QCOMPARE(wm.size(), QSize(40, 30));
    }

    void aFileFarLargerThanItsPictureIsRefusedAtOnce_data()
    {
        HostilePictures::addRows(m_hostile.longTailed());
    }
    void aFileFarLargerThanItsPictureIsRefusedAtOnce()
    {
        QFETCH(QString, path);
        // Reading to the end of such a file could take very long, so the size has to be judged
        // before that.
        const HangGuard guard("Adding a picture");
        PanelFixture wm;
        wm.addPictures({path}, kTooLarge);
        QCOMPARE(wm.rowCount(), 0);
    }

    void aPictureThatIsNoRegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        for (const RefusedFiles::File& file : m_refused.specialFiles())
            QTest::newRow(file.row) << file.path << file.reason;
    }
    void aPictureThatIsNoRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // Something that is no regular file may block its reader without end, so a refusal must
        // come before the attempt to read. The reason differs with the kind of file.
        const HangGuard guard("Adding a picture");
        PanelFixture wm;
        wm.addPictures({path}, reason);
        QCOMPARE(wm.rowCount(), 0);
    }

    void aStoredPictureThatBecameNoRegularFileShowsNoThumbnail()
    {
        const HangGuard guard("Showing the tool tip");
        for (const RefusedFiles::File& file : m_refused.specialFiles()) {
            // The path goes straight into the model, past the checks made when a picture is added.
            // This stands for a file that was replaced after it was stored.
            PanelFixture wm({pictureRow({0, 0, 40, 40}, {8, 8}, file.path)});
            const QRect row = wm.list->visualItemRect(wm.list->item(0));
            // Item views answer tool tip events in their viewport, so the event is sent there and
            // not to the list.
            QHelpEvent hover(QEvent::ToolTip, row.center(), wm.list->viewport()->mapToGlobal(row.center()));
            QApplication::sendEvent(wm.list->viewport(), &hover);
            QTRY_VERIFY(QToolTip::isVisible());
            // The picture of a tool tip is read when the tool tip is drawn.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // Qt's tool tip window has no public class, so it is found by name. grab() draws
                // it at once.
                if (window->inherits("QTipLabel"))
                    window->grab();
            }
            QVERIFY2(!QToolTip::text().contains("<img"), file.row);
            QToolTip::hideText();
        }
    }

    void selectingShowsTheStoredValuesAndWritesNothing()
    {
        QVariantMap text = textRow("text", {500, 400}, 33);
        // Inserting one map into another replaces the values of keys that exist, so these take the
        // place of what textRow() set.
        text.insert({{FontColor, QColor(1, 2, 3)}, {FontStyle, "Bold"}, {Transparency, 70}});
        PanelFixture wm(
            {text, pictureRow({-30, 300, 50, 25}, {200, 100}), pictureRow({5000, 0, 9, 9}, {9, 9})});
        NoticeLog notices(*wm.model);
        const QSpinBox* const hPos = wm.spin("hPosSpinBox");

        wm.list->setCurrentRow(0);
        QCOMPARE(QPoint(hPos->value(), child<QSlider>(wm.panel, "vPosSlider")->value()), QPoint(500, 400));
        QCOMPARE(wm.spin("transSpinBox")->value(), 70);
        QCOMPARE(child<QComboBox>(wm.panel, "sizeComboBox")->currentText(), "33");
        QCOMPARE(child<QComboBox>(wm.panel, "styleComboBox")->currentText(), "Bold");
        QCOMPARE(child<QtColorComboBox>(wm.panel)->currentColor(), QColor(1, 2, 3));

        wm.list->setCurrentRow(2);
        // A stored position far outside the video is shown as it is, since clamping it to the
        // range would change the item.
        QCOMPARE(hPos->value(), 5000);
        wm.list->setCurrentRow(1);
        // The range lets the picture just leave the video: its width of 50 and 4 more to the left,
        // the video's 720 and 4 more to the right. It has to shrink again after the 5000 of the
        // row before.
        QCOMPARE(QList({hPos->minimum(), hPos->value(), hPos->maximum()}), QList({-54, -30, 724}));
        QCOMPARE(notices.take(), QStringList());

        wm.spin("hPosSpinBox")->stepUp();
        QCOMPARE(notices.take(), QStringList("Watermark[1] wm_hposition=-29"));
    }

    void theControlsWriteIntoTheCurrentRow()
    {
        PanelFixture wm({textRow("first"), textRow("second")});
        wm.list->setCurrentRow(1);
        NoticeLog notices(*wm.model);
        child<QSlider>(wm.panel, "transSlider")->setValue(100);
        child<QSlider>(wm.panel, "vPosSlider")->setValue(400);
        QTest::keyClick(child(wm.panel, "styleComboBox"), Qt::Key_Down);
        // The keys pass through 1, 10 and 100. As 1 is below the smallest size of 6 it is not
        // written, so the notices show 10 and 100.
        typeOver(child(wm.panel, "sizeComboBox"), "100");
        {
            ExpectedBoxes boxes;
            boxes.color(QColor(1, 2, 3));
            // The last entry of the list opens the colour dialog. The colour chosen there is
            // written to the row and also remembered in the preferences.
            QTest::keyClick(child(wm.panel, "colorComboBox"), Qt::Key_End);
        }
        QCOMPARE(notices.take(),
                 QStringList({"Watermark[1] wm_transparency=100", "Watermark[1] wm_vposition=400",
                              "Watermark[1] wm_fontstyle=Italic", "Watermark[1] wm_fontsize=10",
                              "Watermark[1] wm_fontsize=100", "Watermark[1] wm_fontcolor=#010203"}));
        QCOMPARE(KxApplication::pref()->value(PrefKey::WatermarkColors), QVariantList{QColor(1, 2, 3)});

        child<QFontComboBox>(wm.panel)->setCurrentFont(QFont("DejaVu Serif"));
        QCOMPARE(wm.value(FontName, 1).value<QFont>().family(), "DejaVu Serif");

        ExpectedBoxes boxes;
        boxes.message("The number must be between 6 and 1600.");
        // A size too small is kept back while typing. Return brings the message, and the row keeps
        // its 100.
        typeOver(child(wm.panel, "sizeComboBox"), "5");
        QTest::keyClick(child(wm.panel, "sizeComboBox"), Qt::Key_Return);
        QCOMPARE(wm.value(FontSize, 1), 100);
    }

    void aKeptRatioTiesTheSidesTogether()
    {
        PanelFixture wm({pictureRow({-250, 0, 300, 200}, {300, 200})});
        wm.list->setCurrentRow(0);
        // At 3:2 the height for 100 is 66.67, rounded to 67, and 67 rows call for 100.5, rounded
        // to 101. The left is pulled from -250 to -104, which is 4 more than the width of 100 that
        // was set.
        wm.spin("widthspinBox")->setValue(100);
        QCOMPARE(storedRect(*wm.model, 0), QRect(-104, 0, 101, 67));

        // On the way to 405 lies 40, which must not be adjusted to 41 under the user's fingers.
        typeOver(wm.spin("widthspinBox"), "+405");
        QCOMPARE(wm.size(), QSize(405, 270));
        wm.spin("heightSpinBox")->setFocus();
        press(Qt::Key_Up);
        // The side being edited leads: 271 * 3 / 2 = 406.5, rounded to 407. One step down returns
        // to 270 and thus to 405.
        QCOMPARE(wm.size(), QSize(407, 271));
        press(Qt::Key_Down);

        wm.click("KeepARcheckBox");
        // With the sides untied the width stays, and the height stops at its minimum of 16. Tying
        // them again derives the height from the width: 405 * 2 / 3 = 270.
        wm.spin("heightSpinBox")->setValue(1);
        QCOMPARE(wm.size(), QSize(405, 16));
        wm.click("KeepARcheckBox");
        QCOMPARE(wm.size(), QSize(405, 270));
        // The minimum height of 16 at 3:2 asks for a width of at least 24. The upper limit is
        // twice the picture's 300.
        QCOMPARE(QPoint(wm.spin("widthspinBox")->minimum(), wm.spin("widthspinBox")->maximum()),
                 QPoint(24, 600));
    }

    void onAVideoOfUnknownSizeTheSlidersKeepTheirRange()
    {
        PanelFixture wm({pictureRow({30, 500, 80, 40}, {80, 40})}, {0, 0});
        wm.list->setCurrentRow(0);
        // A range made from a video of 0 by 0 would pull 30 and 500 towards 0. Single steps must
        // still start from the stored values.
        wm.spin("hPosSpinBox")->stepUp();
        wm.spin("vPosSpinBox")->stepDown();
        QCOMPARE(storedRect(*wm.model, 0).topLeft(), QPoint(31, 499));
    }

    void aPictureOfUnknownSizeIsNotResized()
    {
        // An original width of 0 leaves no ratio and no default size. The size stays through the
        // step, the check box and the restore, while the position does go back to 30, 30.
        PanelFixture wm({pictureRow({0, 0, 80, 40}, {0, 900})});
        wm.list->setCurrentRow(0);
        wm.spin("widthspinBox")->stepUp();
        wm.click("KeepARcheckBox");
        wm.click("KeepARcheckBox");
        chooseEntry(wm.panel, "Restore Defaults");
        QCOMPARE(storedRect(*wm.model, 0), QRect(30, 30, 80, 40));
    }

    void theControlsFollowTheCurrentRowAndTheEffectsSwitch()
    {
        PanelFixture wm;
        QCOMPARE(wm.enabledControls(), "addTextWmBtn restoreBtn");
        wm.model->addDataItem(EffectType::Watermark, textRow("text"));
        wm.model->addDataItem(EffectType::Watermark, pictureRow({0, 0, 9, 9}, {9, 9}));
        QCOMPARE(wm.enabledControls(), "addTextWmBtn delWmBtn moveUpBtn hPosSlider widthspinBox restoreBtn");

        // Space switches the picture's row off. Its own controls go, but the row can still be
        // moved and deleted.
        QTest::keyClick(wm.list, Qt::Key_Space);
        QCOMPARE(wm.enabledControls(), "addTextWmBtn delWmBtn moveUpBtn restoreBtn");
        QTest::keyClick(wm.list, Qt::Key_Up);
        QTest::keyClick(wm.list, Qt::Key_Space);
        const QString onText = "addTextWmBtn delWmBtn moveDownBtn hPosSlider styleComboBox restoreBtn";
        QCOMPARE(wm.enabledControls(), onText);

        wm.panel.slotSetEnable(false);
        // A change in the model makes the panel update its controls, which must not enable them
        // while the effect is switched off.
        wm.model->setData(Transparency, 5, EffectType::Watermark, 0);
        QCOMPARE(wm.enabledControls(), "");
        wm.panel.slotSetEnable(true);
        QCOMPARE(wm.enabledControls(), onText);

        wm.checkBox(1)->click();
        QCOMPARE(wm.list->currentRow(), 1);
        QVERIFY(wm.model->isChecked(EffectType::Watermark, 1));
    }

    void movingAndDeletingKeepTheModelsCurrentRow()
    {
        PanelFixture wm({textRow("a"), textRow("b"), textRow("c")});
        // Joins the texts in the model's order to its current row, so bac1 means that a is now
        // second and still current. Without rows the index -1 stands alone.
        const auto state = [&] {
            QString rows;
            for (int row = 0; row < wm.list->count(); ++row)
                rows += wm.value(Text, row).toString();
            return rows + QString::number(wm.model->currentSubItem(EffectType::Watermark));
        };
        wm.list->setCurrentRow(0);
        wm.click("moveDownBtn");
        QCOMPARE(state(), "bac1");
        QVERIFY(wm.list->item(1)->toolTip().endsWith("<b>a</b>"));
        // The row that moves up takes over as current. When the last one is deleted, the row
        // before it does.
        wm.click("delWmBtn");
        QCOMPARE(state(), "bc1");
        press(Qt::Key_Backspace);
        QCOMPARE(state(), "b0");
        press(Qt::Key_Backspace);
        // With no row left, the key must do nothing.
        press(Qt::Key_Backspace);
        QCOMPARE(state(), "-1");
    }

    void theSettingsMenuActsOnTheCurrentRow()
    {
        PanelFixture wm({textRow("other", {5, 5}), textRow("text")});
        wm.list->setCurrentRow(1);
        QCOMPARE(menuEntries(wm.panel), MenuState::AtFactoryDefaults);
        // Written past the controls: the menu has to compare what the model holds, not what was
        // done in the panel.
        wm.model->setData(FontSize, 30, EffectType::Watermark, 1);
        QCOMPARE(menuEntries(wm.panel), MenuState::Changed);
        wm.spin("transSpinBox")->setValue(20);

        ExpectedBoxes boxes;
        boxes.message("Are you sure you want to save the watermark settings as defaults?", QMessageBox::Yes);
        chooseEntry(wm.panel, "Save As Default Settings");
        wm.click("addTextWmBtn");
        // The new text takes the saved size and transparency. It enters at row 0, so the two older
        // rows become 1 and 2.
        QCOMPARE(QList({wm.value(FontSize), wm.value(Transparency)}), QVariantList({30, 20}));
        QCOMPARE(menuEntries(wm.panel), MenuState::AtSavedDefaults);

        wm.checkBox(0)->click();
        QCOMPARE(menuEntries(wm.panel), "(Restore Defaults)|(Save As Default Settings)|"
                                        "(Restore Factory Defaults)||(Apply to All Items)");
        wm.list->setCurrentRow(2);
        boxes.message("Are you sure you want to restore the watermark settings to factory defaults?",
                      QMessageBox::Yes);
        chooseEntry(wm.panel, "Restore Factory Defaults");
        // The factory size follows from the video's height, 480 / 12 = 40. The text itself is no
        // setting and stays, and so does the position of row 1.
        QCOMPARE(QList({wm.value(FontSize, 2), wm.value(Transparency, 2), wm.value(Text, 2)}),
                 QVariantList({40, 0, "text"}));
        QCOMPARE(wm.value(HPosition, 1), 5);
        QCOMPARE(wm.list->currentRow(), 2);

        const QSignalSpy applied(wm.model.get(), &KxEffectModel::settingsApplied);
        boxes.message("Are you sure you want to apply these watermark settings to all items?\n"
                      "(Note: the action cannot be undone!)",
                      QMessageBox::Yes);
        chooseEntry(wm.panel, "Apply to All Items");
        QCOMPARE(applied.count(), 1);
    }

    void anotherLanguageChangesTheTextsButNotWhatIsStored()
    {
        PanelFixture wm({textRow("")});
        // Destroying a QTranslator removes it from the application, so the texts of later tests
        // are not affected.
        Shouting translator;
        QCoreApplication::installTranslator(&translator);
        wm.panel.retranslateUi();

        QCOMPARE(child(wm.panel, "delWmBtn")->toolTip(), "DELETE SELECTED WATERMARK");
        QVERIFY(wm.list->item(0)->toolTip().startsWith("TYPE:"));
        wm.click("addTextWmBtn");
        QCOMPARE(child<QLineEdit>(*wm.list)->text(), "INPUT WATERMARK TEXT...");
        auto* style = child<QComboBox>(wm.panel, "styleComboBox");
        QTest::keyClick(style, Qt::Key_End);
        QCOMPARE(style->currentText(), "BOLD ITALIC");
        // The list shows the translated style, but the plain name is stored, so an item means the
        // same in another language.
        QCOMPARE(wm.value(FontStyle), "Bold Italic");
    }

private:
    // Both live as long as the test object, so the paths put into the data rows are still there
    // when the tests use them.
    const RefusedFiles m_refused;
    const HostilePictures m_hostile;
};

KX_TEST_MAIN(WatermarkPanelTest)
#include "tst_watermarkpanel.moc"
