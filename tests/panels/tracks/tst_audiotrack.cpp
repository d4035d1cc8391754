/*
 * Checks how a map of audio properties becomes what the user reads: single values, the label of a
 * row and its tool tip. The last test covers the step before that, from the XML of a media file
 * through getAudioProp to the map that audioFileTrack builds. Each test makes its own input, so
 * they need no order among themselves.
 */
#include "panels/tracks/audiotrack.h"
#include "support/kxtest.h"

using namespace AudioKey;

class AudioTrackTest : public KxTest
{
    Q_OBJECT

private slots:
    void wordsProperties()
    {
        // An empty value, a dash and the exact text N/A show as a dash; lower case n/a is ordinary
        // text. Bit rates lose their remainder, so 128999 gives 128, while a fraction and
        // 3000000000, too large for a signed 32-bit number, stay as stored. Durations are cut at
        // the last dot, so 1.2.3 becomes 1.2.
        const struct
        {
            const char* key;
            const char* stored;
            const char* shown;
        } cases[] = {
            {CodecName, "aac", "aac"},
            {CodecName, "", "-"},
            {Channels, "1", "1 Channels"},
            {Channels, "N/A", "-"},
            {Channels, "n/a", "n/a Channels"},
            {SampleRate, "-", "-"},
            {SampleRate, "800", "800 Hz"},
            {SampleRate, "192000", "192,000 Hz"},
            {SampleRate, "2822400", "2,822,400 Hz"},
            {Bitrate, "128999", "128 kbps"},
            {Bitrate, "128000.5", "128000.5"},
            {Bitrate, "3000000000", "3000000000"},
            {Duration, "00:03:25.120", "00:03:25"},
            {Duration, "00:03:25", "00:03:25"},
            {Duration, "1.2.3", "1.2"},
        };
        for (const auto& [key, stored, shown] : cases)
            QCOMPARE(audioPropertyText({{key, stored}}, key), shown);
    }

    void labelsRows()
    {
        QCOMPARE(audioTrackLabel({{TrackId, 0}}), "Embedded Audio");
        QCOMPARE(audioTrackLabel({{TrackId, 3}}), "Embedded Audio 3");
        QCOMPARE(audioTrackLabel({{TrackId, 3}, {DisplayName, "English"}}), "English");
        QCOMPARE(audioTrackLabel({{IsFile, true}, {DisplayName, "a.mp3"}}), "* a.mp3");
        QCOMPARE(audioTrackLabel({}), "");
    }

    void toolTipShowsPathsAndValuesAsText()
    {
        // Chained arg calls would replace the %1 and %2 in these values, and unescaped tags would
        // be rendered. The URL is there from the start but shows only once the track is a file.
        QVariantMap track{{Url, "/a/<img src=x> & %2.mp3"}, {CodecName, "<i>%1"}, {SampleRate, "44100"}};
        const QString properties = "<hr>Audio Codec: <b>&lt;i&gt;%1</b><br>Channels: <b>-</b>"
                                   "<br>Sample Rate: <b>44,100 Hz</b><br>Bit Rate: <b>-</b>"
                                   "<br>Duration: <b>-</b>";
        QCOMPARE(audioTrackToolTip(track), "Type: <b>Embedded Audio</b>" + properties);
        track.insert(IsFile, true);
        QCOMPARE(audioTrackToolTip(track),
                 "Type: <b>Audio File</b><br>URL: <b>/a/&lt;img src=x&gt; &amp; %2.mp3</b>" + properties);
    }

    void aFileGetsTheValuesOfItsFirstAudioStream()
    {
        // The three decoys before the mp3 stream fail in turn on depth, element name and the case
        // of the type.
        const auto attributes = getAudioProp(R"(<media>
            <group><stream type="audio" codec_name="nested"/></group>
            <track type="audio" codec_name="no stream"/>
            <stream type="Audio" codec_name="other case"/>
            <stream type="audio" codec_name="mp3" channels="" sample_rate="8000" duration="N/A" index="4"/>
            <stream type="audio" codec_name="second" bitrate="1"/>
        </media>)");
        // An attribute that is present but empty stays empty, a missing one such as bitrate
        // becomes a dash, and index is dropped.
        QCOMPARE(audioFileTrack("/music/a b.mp3", attributes, true), QVariantMap({{Url, "/music/a b.mp3"},
                                                                                  {DisplayName, "a b.mp3"},
                                                                                  {IsFile, true},
                                                                                  {ForDub, true},
                                                                                  {ItemKey::CheckState, true},
                                                                                  {CodecName, "mp3"},
                                                                                  {Channels, ""},
                                                                                  {SampleRate, "8000"},
                                                                                  {Bitrate, "-"},
                                                                                  {Duration, "N/A"}}));

        QVERIFY(getAudioProp(R"(<media><stream type="video"/></media>)").isEmpty());
        // A document without audio is no error, so the log must still be empty before the unclosed
        // one below is read.
        QCOMPARE(logText(), "");
        QVERIFY(getAudioProp(R"(<media><stream type="audio"/>)").isEmpty());
        QVERIFY(logText().contains("kxaudiosettingwidget"));
    }
};

KX_TEST_MAIN(AudioTrackTest)
#include "tst_audiotrack.moc"
