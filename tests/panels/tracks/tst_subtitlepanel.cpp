/*
 * Drives the subtitle panel by clicks and keys on widgets found by object name, and compares its
 * rows, its controls and the changes that reach the effect model. Fixture builds a model with the
 * given streams, empties the notice log and only then binds the panel, so the first take in a test
 * shows what happened from binding on. Taking the log also empties it, so each later check covers
 * only the steps since the one before. Dialogs are announced through ExpectedBoxes before the step
 * that opens them.
 */
#include "effectdata/subtitleplacement.h"
#include "framework/base/hostmode.h"
#include "framework/base/preferences.h"
#include "framework/widgets/kxeffectlistwidget.h"
#include "panels/tracks/kxsubtitlesettingwidget.h"
#include "support/expectedboxes.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"
#include "support/testmodel.h"
#include "task/converttaskproductinfo.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

using namespace SubtitleKey;
using EffectType::Subtitle;

namespace {

// A 720x576 video shown at 16:9 is 576 * 16 / 9 = 1024 pixels wide. Tracks are fitted to this
// displayed size, not to the stored one.
constexpr QSize kPicture(1024, 576);
constexpr char kSrt[] = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
constexpr char kAss[] = "[Script Info]\n[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n";

void useDiscLine()
{
    // The line belongs to a singleton, so the switch also affects a panel that is already built;
    // defaultRules depends on that.
    ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::DiscRipping);
}

/// The panel on an anamorphic video with streams, each given by the values that set it apart.
struct Fixture
{
    explicit Fixture(const QList<QVariantMap>& streams = {})
    {
        for (const QVariantMap& stream : streams) {
            const int row = model->childCount(Subtitle);
            model->addDataItem(Subtitle, {{DisplayName, QString("Stream %1").arg(row)}});
            // Defaults fitted to the picture go in before the stream's own values, so that those
            // values stand as edits against them.
            model->setOwnDefaults(Subtitle, row, subtitlePlacement(kPicture));
            model->replaceData(Subtitle, row, stream);
        }
        notices.take();
        panel.setSourceInfo(makeSourceInfo({720, 576}, 16.0 / 9));
        panel.setModel(model.get());
        showActive(panel);
    }

    QString file(const QString& name, const QByteArray& content = kSrt) const
    {
        QFile file(folder.filePath(name));
        // The local QFile closes on return, so the content is on disk before the caller uses the
        // path.
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    void add(const QStringList& paths, const QString& message = {})
    {
        // The chooser comes first and the message after it. Both must be queued before the click,
        // which returns only when they are closed. An empty list of paths stands for choosing
        // nothing.
        ExpectedBoxes boxes;
        boxes.files(paths);
        if (!message.isEmpty())
            boxes.message(message);
        click("addSubFileBtn");
    }

    void click(const QString& name) { child<QAbstractButton>(panel, name)->click(); }
    void clickCheckBox(int row) const { child<QCheckBox>(*list->rowWidget(row))->click(); }
    QComboBox* box(const QString& name) { return child<QComboBox>(panel, name); }
    bool isEnabled(const QString& name) { return child(panel, name)->isEnabled(); }
    QVariant value(const QString& key, int row = 0) const { return model->data(key, Subtitle, row); }

    void type(const QString& name, const QString& text)
    {
        box(name)->setFocus();
        box(name)->lineEdit()->selectAll();
        QTest::keyClicks(box(name), text);
    }

    /// Each row's text, after a "+" when its box is ticked and a ">" when it is current.
    QStringList rows() const
    {
        // A row holds more than one label, one of them marking a file or a stream; the name is in
        // the last. The star before a file's name is part of that text.
        QStringList rows;
        for (int row = 0; row < list->count(); ++row) {
            const QWidget& widget = *list->rowWidget(row);
            rows << QString(row == list->currentRow() ? ">" : "")
                        + (child<QCheckBox>(widget)->isChecked() ? "+" : "")
                        + widget.findChildren<QLabel*>().last()->text();
        }
        return rows;
    }

    // The menu is read without being opened, so the panel has to keep its entries up to date by
    // itself.
    QList<QAction*> entries() { return child<QPushButton>(panel, "restoreBtn")->menu()->actions(); }

    QAction* entry(const QString& text)
    {
        // The text has to match an entry exactly, because the result of the search is dereferenced
        // as it comes.
        const QList<QAction*> actions = entries();
        return *std::ranges::find(actions, text, &QAction::text);
    }

    QStringList enabledEntries()
    {
        QStringList texts;
        for (const QAction* action : entries()) {
            if (action->isEnabled() && !action->isSeparator())
                texts << action->text();
        }
        return texts;
    }

    // Order matters here: notices and panel work on model and are destroyed before it, and list is
    // looked up inside the finished panel.
    QTemporaryDir folder;
    std::unique_ptr<KxEffectModel> model = makeModel();
    NoticeLog notices{*model};
    KxSubtitleSettingWidget panel{Subtitle, nullptr, nullptr};
    KxEffectListWidget* list = child<KxEffectListWidget>(panel);
};

const QVariantMap kChosen{{ItemKey::CheckState, true}, {ItemKey::SelectState, true}};
const QVariantMap kChosenAndStyled{{ItemKey::CheckState, true}, {UseCustomStyle, true}};

class BracketTranslator : public QTranslator
{
public:
    // No file is loaded, so the base class would report an empty translator, and Qt would announce
    // no change of language on installing it.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        return QString("[%1: %2]").arg(context, text);
    }
};

} // namespace

class SubtitlePanelTest : public KxTest
{
    Q_OBJECT

private slots:
    void bindingShowsTheCheckedTrackAndChangesNothing()
    {
        // The checked track becomes the current row although it is not the first. Three of its
        // values have no match in the controls: an unknown font family, a colour outside the list
        // and a frame colour that is no colour, shown as Black. None of them may be written back.
        Fixture f({{},
                   {{ItemKey::CheckState, true},
                    {UseCustomStyle, true},
                    {SaveAsStream, false},
                    {FontName, QFont("No Such Family")},
                    {FontSize, 37},
                    {FontStyle, "Bold"},
                    {FontColor, QColor(1, 2, 3)},
                    {FrameColor, "no colour"},
                    {VPosition, 500}}});

        QCOMPARE(f.rows(), QStringList({"Stream 0", ">+Stream 1"}));
        QCOMPARE(f.notices.take(), QStringList());
        QCOMPARE(f.box("sizeComboBox")->currentText(), "37");
        QCOMPARE(f.box("styleComboBox")->currentText(), "Bold");
        QCOMPARE(f.box("ColorComboBox")->currentData(), QColor(1, 2, 3));
        QCOMPARE(f.box("FrameColorComboBox")->currentText(), "Black");
        QCOMPARE(child<QSpinBox>(f.panel, "vPosSpinBox")->value(), 500);
        QCOMPARE(child<QSlider>(f.panel, "vPosSlider")->maximum(), 576);
        QVERIFY(child<QRadioButton>(f.panel, "radioButton_useUserdefinedSub")->isChecked());
        QVERIFY(!child<QCheckBox>(f.panel, "checkBox_saveAsStream")->isChecked());
        QVERIFY(!KxApplication::pref()->value(PrefKey::SubtitleColors).isValid());

        const auto next = makeModel();
        // This track is selected but not checked: the panel makes no row current and clears the
        // selection in the model. The old track's 37 must not stay in the size box.
        next->addDataItem(Subtitle, {{DisplayName, "Other"}, {ItemKey::SelectState, true}});
        NoticeLog nextNotices(*next);
        f.panel.setModel(next.get());
        QCOMPARE(f.rows(), QStringList{"Other"});
        QCOMPARE(nextNotices.take(), QStringList{"Subtitle[0] _selectstate=false"});
        QCOMPARE(f.notices.take(), QStringList());
        QCOMPARE(f.box("sizeComboBox")->currentText(), "22");
        QVERIFY(!f.isEnabled("radioButton_useOrigianl"));
        QCOMPARE(f.enabledEntries(), QStringList());

        f.panel.setModel(nullptr);
        QCOMPARE(f.rows(), QStringList());
        QVERIFY(!f.isEnabled("restoreBtn"));
    }

    void atMostOneTrackIsChecked()
    {
        Fixture f({kChosen, {{ItemKey::SelectState, false}}});

        // 0 and 2 are Qt::Unchecked and Qt::Checked. The old track is cleared before the new one
        // is set, so the model never holds two checked tracks in between.
        f.clickCheckBox(1);
        QCOMPARE(f.rows(), QStringList({"Stream 0", ">+Stream 1"}));
        QCOMPARE(f.notices.take(),
                 QStringList({"Subtitle[0] _checkstate=0", "Subtitle[0] _selectstate=false",
                              "Subtitle[1] _checkstate=2", "Subtitle[1] _selectstate=true"}));

        // Moving by key reports nothing to the model; only the change of check state by the space
        // bar does.
        QTest::keyClick(f.list, Qt::Key_Up);
        QTest::keyClick(f.list, Qt::Key_Space);
        QCOMPARE(f.rows(), QStringList({">+Stream 0", "Stream 1"}));
        QCOMPARE(f.notices.take(), QStringList({"Subtitle[1] _checkstate=0", "Subtitle[0] _checkstate=2"}));

        // Return toggles too, and having no checked track is allowed.
        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(f.rows(), QStringList({">Stream 0", "Stream 1"}));
        QVERIFY(!f.panel.hasChecked());
    }

    void addedFilesBecomeTracksThatSuitThePicture()
    {
        Fixture f({QVariantMap()});
        const QString movie = f.file("MOVIE.SRT");
        f.add({movie, f.file("b.ass", kAss)});

        // The first added file gets the check mark and the last one becomes current. Row 1 still
        // has its select state set in the model although the list stands on row 2, so the two can
        // differ.
        QCOMPARE(f.rows(), QStringList({"Stream 0", "+* MOVIE.SRT", ">* b.ass"}));
        // The codec is in lower case even for MOVIE.SRT, and the horizontal position is the middle
        // of the picture, 1024 / 2 = 512.
        const QVariantMap expected{{Url, movie},       {TempFile, false},    {FromFile, true},
                                   {CodecName, "srt"}, {SaveAsStream, true}, {ItemKey::SelectState, true},
                                   {Width, 1024},      {Height, 576},        {HPosition, 512},
                                   {VPosition, 547},   {FontSize, 20}};
        for (const auto& [key, value] : expected.asKeyValueRange())
            QCOMPARE(f.value(key, 1), value);
        QCOMPARE(f.value(CodecName, 2), "ass");
        QVERIFY(f.panel.currentIsDefault(1));
        QVERIFY(f.list->rowWidget(0)->findChild<QLabel*>("effectedit_subtitle_embeded"));
        QVERIFY(f.list->rowWidget(1)->findChild<QLabel*>("effectedit_subtitle_custom"));

        // Adding a path that already has a row makes no second one; that row is checked and made
        // current again.
        f.clickCheckBox(1);
        f.list->setCurrentRow(0);
        f.add({movie});
        QCOMPARE(f.rows(), QStringList({"Stream 0", ">+* MOVIE.SRT", "* b.ass"}));
    }

    void refusedFilesGetOneMessage()
    {
        Fixture f;
        f.add({});
        QVERIFY(!KxApplication::pref()->value(PrefKey::SubtitleFolder).isValid());

        f.add({f.file("empty.srt", "")},
              "The selected file is not a valid subtitle file, please choose another one.");
        QCOMPARE(f.notices.take(), QStringList());

        // Two of the three are refused: one breaks off inside a timestamp, the other is 99 control
        // characters. The good one between them is still added, and the user gets one message
        // instead of two.
        f.add({f.file("a.srt", "1\n00:00:0"), f.file("b.srt"), f.file("c.ass", QByteArray(99, '\1'))},
              "Some files are not valid subtitle files and failed to load.");
        QCOMPARE(f.rows(), QStringList{">+* b.srt"});

        ExpectedBoxes boxes;
        boxes.dialog([&](QDialog& dialog) {
            const auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            QCOMPARE(chooser.directory(), QDir(f.folder.path()));
            QCOMPARE(chooser.selectedNameFilter(), "Supported Files (*.srt *.ssa *.ass)");
        });
        f.click("addSubFileBtn");
    }

    void aFileThatIsNoRegularFileIsRefusedForWhatItIs()
    {
        const RefusedFiles refused;
        // Opening something like a pipe can block for good, so the guard has to be in place before
        // the first file is added.
        const HangGuard guard("Adding a subtitle file");
        Fixture f;
        for (const RefusedFiles::File& file : refused.specialFiles())
            f.add({file.path}, file.reason);
        QCOMPARE(f.rows(), QStringList());
    }

    void filesChosenForOneItemDoNotReachTheNext()
    {
        const auto next = makeModel();
        Fixture f;
        ExpectedBoxes boxes;
        // The panel is given another model while the chooser is open, and the chooser is then
        // accepted with a valid file. The choice was made for the old model, so the new one must
        // stay empty.
        boxes.dialog([&](QDialog& dialog) {
            f.panel.setModel(next.get());
            child<QLineEdit>(dialog, "fileNameEdit")->setText(f.file("a.srt"));
            dialog.done(QDialog::Accepted);
        });
        f.click("addSubFileBtn");
        QCOMPARE(next->childCount(Subtitle), 0);
    }

    void toolTipsShowNamesAsTheyAre()
    {
        const Fixture f({{}, {{FromFile, true}, {DisplayName, "<i>%1&.srt"}, {Url, "/a<b/%2"}}});
        QCOMPARE(f.list->item(0)->toolTip(), "Type:  <b>Embedded Subtitle</b><br>Name:  <b>Stream 0</b>");
        QCOMPARE(f.list->item(1)->toolTip(),
                 "Type:  <b>Subtitle File</b><br>Name:  <b>&lt;i&gt;%1&amp;.srt</b>"
                 "<br><nobr>URL:  <b>/a&lt;b/%2</b>");
    }

    void backspaceDeletesOnlyFiles()
    {
        Fixture f({{{FontSize, 30}}, {{FromFile, true}, {FontSize, 40}}, {{FromFile, true}}});
        // After a deletion the row above becomes current and its size appears. The last of the
        // three key presses meets an embedded stream and deletes nothing.
        f.list->setCurrentRow(2);
        QTest::keyClick(f.list, Qt::Key_Backspace);
        QCOMPARE(f.rows(), QStringList({"Stream 0", ">* Stream 1"}));
        QCOMPARE(f.box("sizeComboBox")->currentText(), "40");

        QTest::keyClick(f.list, Qt::Key_Backspace);
        QTest::keyClick(f.list, Qt::Key_Backspace);
        QCOMPARE(f.rows(), QStringList{">Stream 0"});
        QCOMPARE(f.model->childCount(Subtitle), 1);
    }

    void anotherRowDoesNotInheritTheShownValues()
    {
        Fixture f({kChosenAndStyled, {{UseCustomStyle, true}, {FontSize, 99}}});
        f.list->setCurrentRow(1);
        QCOMPARE(f.box("sizeComboBox")->currentText(), "99");
        // Losing focus ends the editing of a box. Nothing was typed here, so focus passing through
        // must not write a value.
        f.box("sizeComboBox")->setFocus();
        f.list->setFocus();
        QCOMPARE(f.notices.take(), QStringList());

        // Changes to row 0, which is not current, must not reach the controls, while the change to
        // row 1 must. The colour is not even added to the list of the box.
        f.model->setData(FontSize, 50, Subtitle, 0);
        f.model->setData(FontColor, QColor(1, 2, 3), Subtitle, 0);
        f.model->setData(VPosition, 123, Subtitle, 1);
        QCOMPARE(f.box("ColorComboBox")->findData(QColor(1, 2, 3)), -1);
        QCOMPARE(f.box("sizeComboBox")->currentText(), "99");
        QCOMPARE(child<QSlider>(f.panel, "vPosSlider")->value(), 123);
    }

    void eachControlWritesItsOwnSetting_data()
    {
        // Each row presses one key on a control that holds the fitted values: position 547 goes
        // down to 546, and size 20 moves on to 22, the next entry in its list. The font notice is
        // left open because the name depends on the fonts installed.
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("notice");
        QTest::newRow("transparency") << "transSlider" << Qt::Key_End << "sub_transparency=100";
        QTest::newRow("height") << "vPosSpinBox" << Qt::Key_Down << "sub_vposition=546";
        QTest::newRow("size") << "sizeComboBox" << Qt::Key_Down << "sub_fontsize=22";
        QTest::newRow("stroke width") << "FrameSizecomboBox" << Qt::Key_Down << "sub_framesize=3";
        QTest::newRow("line spacing") << "lineMaginCombox" << Qt::Key_Down << "sub_linemargin=1";
        QTest::newRow("style") << "styleComboBox" << Qt::Key_End << "sub_fontstyle=Bold Italic";
        QTest::newRow("colour") << "ColorComboBox" << Qt::Key_Down << "sub_fontcolor=#ff0000";
        QTest::newRow("stroke colour") << "FrameColorComboBox" << Qt::Key_Down << "sub_framecolor=#ffffff";
        QTest::newRow("font") << "fontComboBox" << Qt::Key_Down << "sub_fontname=";
        QTest::newRow("stream") << "checkBox_saveAsStream" << Qt::Key_Space << "sub_save_as_stream=false";
        QTest::newRow("original") << "radioButton_useOrigianl" << Qt::Key_Space
                                  << "sub_use_custom_style=false";
    }
    void eachControlWritesItsOwnSetting()
    {
        QFETCH(QString, control);
        QFETCH(Qt::Key, key);
        QFETCH(QString, notice);
        // The checked track is the second one, so a write to row 0 would be noticed, as would a
        // second notice.
        Fixture f({{}, kChosenAndStyled});

        QTest::keyClick(child(f.panel, control), key);

        if (control == "fontComboBox")
            notice += child<QFontComboBox>(f.panel)->currentFont().toString();
        QCOMPARE(f.notices.take(), QStringList{"Subtitle[1] " + notice});
    }

    void typedNumbersCountWhileInRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("whileTyping");
        QTest::addColumn<int>("committed");
        QTest::addColumn<QString>("message");
        // A number in range is written at each keystroke. For 16011 that is 16 and then 160; 1601
        // and 16011 are above 1600, so Return shows the message and 160 comes back. 5761 ends at
        // 576 without a message, as its last digit is not taken, while 577 is refused on Return
        // and leaves 57. Letters change nothing until Return, which makes them 0.
        const QString size = "The number must be between 6 and 1600.";
        QTest::newRow("size") << "sizeComboBox" << FontSize << "120" << 120 << 120 << "";
        QTest::newRow("small size") << "sizeComboBox" << FontSize << "5" << 20 << 20 << size;
        QTest::newRow("large size") << "sizeComboBox" << FontSize << "16011" << 160 << 160 << size;
        QTest::newRow("spacing") << "lineMaginCombox" << LineMargin << "5761" << 576 << 576 << "";
        QTest::newRow("wide spacing")
            << "lineMaginCombox" << LineMargin << "577" << 57 << 57 << "The number must be from 0 to 576.";
        QTest::newRow("stroke") << "FrameSizecomboBox" << FrameSize << "8" << 8 << 8 << "";
        QTest::newRow("letters") << "FrameSizecomboBox" << FrameSize << "abc" << 2 << 0 << "";
        QTest::newRow("wide stroke") << "FrameSizecomboBox" << FrameSize << "9" << 2 << 2
                                     << "The number must be from 0 to 8.";
    }
    void typedNumbersCountWhileInRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f({kChosenAndStyled});
        ExpectedBoxes boxes;

        f.type(box, typed);
        QTEST(f.value(key).toInt(), "whileTyping");

        if (!message.isEmpty())
            boxes.message(message);
        QTest::keyClick(f.box(box), Qt::Key_Return);
        QTEST(f.value(key).toInt(), "committed");
        QCOMPARE(f.box(box)->currentText(), f.value(key).toString());
    }

    void transparencyTakesNoPlusSign()
    {
        Fixture f({kChosenAndStyled});
        auto* box = child<QSpinBox>(f.panel, "transSpinBox");
        box->selectAll();
        QTest::keyClicks(box, "+5");
        QCOMPARE(box->text(), "5");
    }

    void eachColourBoxKeepsItsOwnUserColours()
    {
        const QColor color(10, 20, 30);
        Fixture f({kChosenAndStyled});
        ExpectedBoxes boxes;
        boxes.color(color);
        QTest::keyClick(f.box("FrameColorComboBox"), Qt::Key_End);
        QCOMPARE(f.value(FrameColor), color);

        // A panel without tracks can know the colour only from what was stored, and only the box
        // it was picked in offers it.
        Fixture later;
        QVERIFY(later.box("FrameColorComboBox")->findData(color) != -1);
        QCOMPARE(later.box("ColorComboBox")->findData(color), -1);
    }

    void rowsFollowTheProductLine_data()
    {
        // Only a stream on the disc line is reduced to colours, transparency and position; a file
        // keeps the full set on both lines.
        QTest::addColumn<bool>("disc");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("onlyColours");
        QTest::newRow("file line, stream") << false << 0 << false;
        QTest::newRow("file line, file") << false << 1 << false;
        QTest::newRow("disc line, stream") << true << 0 << true;
        QTest::newRow("disc line, file") << true << 1 << false;
    }
    void rowsFollowTheProductLine()
    {
        QFETCH(bool, disc);
        QFETCH(int, row);
        QFETCH(bool, onlyColours);
        if (disc)
            useDiscLine();
        Fixture f({{}, {{FromFile, true}}});
        // Going to the other row first means the tested row is reached by a change of row, so
        // whatever the other kind of track showed or hid has to be undone.
        f.list->setCurrentRow(1 - row);
        f.list->setCurrentRow(row);

        const auto expectVisible = [&](const QStringList& names, bool visible) {
            for (const QString& name : names)
                QVERIFY2(child(f.panel, name)->isVisible() == visible, qPrintable(name));
        };
        expectVisible({"ColorComboBox", "FrameColorComboBox", "transSlider", "vPosSlider"}, true);
        // The add button is hidden in all four cases, yet Fixture::add can still click it from
        // code.
        expectVisible({"hPosSlider", "hPosSpinBox", "label_4", "addSubFileBtn", "delSubtitleBtn"}, false);
        expectVisible({"label_dvdsubstyle", "radioButton_useDefault", "radioButton_useUserdefined"},
                      onlyColours);
        expectVisible({"frame_save", "frame_style", "label_substyle", "fontComboBox", "sizeComboBox",
                       "styleComboBox", "lineMaginCombox", "FrameSizecomboBox"},
                      !onlyColours);
    }

    void theChoiceOfStyleDecidesWhatCanBeEdited()
    {
        useDiscLine();
        Fixture f({kChosen, {{FromFile, true}}});
        // A disc stream can be moved without a custom style, but its colours are locked until the
        // user-defined choice is made.
        QVERIFY(f.isEnabled("vPosSlider") && !f.isEnabled("ColorComboBox"));
        f.click("radioButton_useUserdefined");
        QCOMPARE(f.notices.take(), QStringList{"Subtitle[0] fontstyleusedefault=false"});
        QVERIFY(f.isEnabled("ColorComboBox") && f.isEnabled("FrameColorComboBox"));
        QVERIFY(child<QRadioButton>(f.panel, "radioButton_useOrigianl")->isChecked());

        child(f.panel, "radioButton_useUserdefined")->setFocus();
        QTest::keyClick(f.panel.focusWidget(), Qt::Key_Up);
        QCOMPARE(f.notices.take(), QStringList{"Subtitle[0] fontstyleusedefault=true"});
        QVERIFY(!f.isEnabled("ColorComboBox"));

        f.list->setCurrentRow(1);
        // A file on the disc line follows the other pair of radio buttons: without a custom style
        // even its position is locked.
        QVERIFY(!f.isEnabled("vPosSlider") && !f.isEnabled("fontComboBox") && !f.isEnabled("ColorComboBox"));
        f.click("radioButton_useUserdefinedSub");
        QVERIFY(f.isEnabled("vPosSlider") && f.isEnabled("fontComboBox") && f.isEnabled("ColorComboBox"));

        for (const bool on : {false, true}) {
            f.panel.slotSetEnable(on);
            QCOMPARE(f.list->isEnabled(), on);
            for (const char* name : {"restoreBtn", "fontComboBox", "radioButton_useOrigianl", "transSpinBox"})
                QCOMPARE(f.isEnabled(name), on);
            QVERIFY(f.isEnabled("label_2"));
        }
    }

    void defaultRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("countsForFiles");
        QTest::addColumn<bool>("countsForDiscStreams");
        // Several values sit right next to the defaults, such as 546 beside 547, so a check with
        // tolerance would fail. The horizontal position counts in neither column. For disc streams
        // the flag that the user edited the position counts, not the position itself.
        const auto row = [](const char* key, const QVariant& value, bool files, bool discStreams) {
            QTest::newRow(key) << key << value << files << discStreams;
        };
        row(HPosition, 1, false, false);
        row(VPosition, 546, true, false);
        row(FontSize, 22, true, false);
        row(FrameSize, 3, true, false);
        row(UseCustomStyle, true, true, false);
        row(FrameColor, QColor(Qt::red), true, true);
        row(Transparency, 1, true, true);
        row(UseDefaultFontStyle, false, false, true);
        row(PositionEditedByUser, true, false, true);
        row(FontSizeEditedByUser, true, false, true);
    }
    void defaultRules()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        Fixture f({{{key, value}}, {{key, value}, {FromFile, true}}});

        // On the file line a stream follows the rule for files. Switching to the disc line gives
        // the stream in row 0 its own rule and leaves the file in row 1 under the old one.
        QTEST(!f.panel.currentIsDefault(0), "countsForFiles");
        useDiscLine();
        QTEST(!f.panel.currentIsDefault(0), "countsForDiscStreams");
        QTEST(!f.panel.currentIsDefault(1), "countsForFiles");
    }

    void restoringBringsBackOnlyTheCurrentTrack()
    {
        Fixture f({kChosen});
        f.add({f.file("a.srt")});
        // Both tracks are edited before either is restored. When row 1 has its turn, its full menu
        // shows that restoring row 0 left it alone.
        for (const int row : {0, 1}) {
            f.model->setData(VPosition, 100, Subtitle, row);
            f.model->setData(UseCustomStyle, true, Subtitle, row);
        }

        for (const int row : {0, 1}) {
            f.list->setCurrentRow(row);
            QCOMPARE(f.enabledEntries(),
                     QStringList({"Restore Defaults", "Save As Default Settings", "Apply to All Items"}));
            f.entry("Restore Defaults")->trigger();
            QCOMPARE(f.enabledEntries(), QStringList{"Apply to All Items"});
            QCOMPARE(child<QSpinBox>(f.panel, "vPosSpinBox")->value(), 547);
            QVERIFY(child<QRadioButton>(f.panel, "radioButton_useOrigianl")->isChecked());
        }
        // Restoring touches no check mark: the stream keeps it, and the added file had not taken
        // it over.
        QCOMPARE(f.rows(), QStringList({"+Stream 0", ">* a.srt"}));
    }

    void theMenuSavesAndAppliesTheCurrentTrack()
    {
        KxHostMode::s_appfor = KxHostMode::Movies;
        Fixture f({{}, {{ItemKey::CheckState, true}, {FrameSize, 7}}});
        const QSignalSpy applied(f.model.get(), &KxEffectModel::styleApplied);
        ExpectedBoxes boxes;

        boxes.message(
            "Are you sure you want to apply these subtitle settings to all videos of the current movie?\n",
            QMessageBox::Yes);
        f.entry("Apply to Current Movie")->trigger();
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied[0][1].toMap()[FrameSize], 7);
        QCOMPARE(applied[0][2].value<KxEffectModel::Scope>(), KxEffectModel::CurrentMovie);

        boxes.message("Are you sure you want to save the subtitle settings as defaults?", QMessageBox::Yes);
        f.entry("Save As Default Settings")->trigger();
        QCOMPARE(KxEffectModel::customDefaultVal(FrameSize, Subtitle), 7);
        // With 7 saved as the default the track no longer differs from it, so restoring and saving
        // drop out and the factory defaults become available. They are offered even to a panel
        // without tracks.
        QCOMPARE(f.enabledEntries(),
                 QStringList({"Restore Factory Defaults", "Apply to Current Movie", "Apply to All Movies"}));
        QCOMPARE(Fixture().enabledEntries(), QStringList{"Restore Factory Defaults"});

        boxes.message("Are you sure you want to restore the subtitle settings to factory defaults?",
                      QMessageBox::Yes);
        f.entry("Restore Factory Defaults")->trigger();
        QCOMPARE(f.box("FrameSizecomboBox")->currentText(), "2");
        QCOMPARE(f.enabledEntries(), QStringList({"Apply to Current Movie", "Apply to All Movies"}));
    }

    void anotherLanguageChangesTextsAndNoValue()
    {
        Fixture f({kChosenAndStyled});
        BracketTranslator translator;
        QCoreApplication::installTranslator(&translator);
        f.panel.retranslateUi();

        QVERIFY(f.list->item(0)->toolTip().contains("[KxSubtitleSettingWidget: Embedded Subtitle]"));
        QCOMPARE(f.entries().first()->text(), "[KxSubtitleSettingWidget: Restore Defaults]");
        QCOMPARE(child<QLabel>(f.panel, "subFont_label")->text(), "[EffectSubtitleSetting: Font:]");
        QCOMPARE(f.box("FrameColorComboBox")->currentText(), "[QtColorComboBox: Black]");
        QCOMPARE(f.box("styleComboBox")->currentText(), "[EffectEditModel: Regular]");
        // The box shows translated names but writes the fixed one, so a stored style does not
        // depend on the language.
        QTest::keyClick(f.box("styleComboBox"), Qt::Key_Down);
        QCOMPARE(f.notices.take(), QStringList{"Subtitle[0] sub_fontstyle=Italic"});
    }
};

KX_TEST_MAIN(SubtitlePanelTest)
#include "tst_subtitlepanel.moc"
