/*
 * Checks the arithmetic that carries points and lengths between a source picture and the rectangle
 * it is displayed in. Points depend on the rectangle's position and lengths do not, and both use a
 * separate scale for each axis.
 */
#include "effectplayer/kxmmappingutils.h"
#include "support/kxtest.h"

using Map = KxmMappingUtils;

class MappingTest : public KxTest
{
    Q_OBJECT

private slots:
    void pointsMapBothWays();
    void theCornersMeetAtAnyScale();
    void lengthsKeepTheirSign();
    void nothingIsDividedByAnEmptyPicture();
};

void MappingTest::pointsMapBothWays()
{
    // Each axis has a scale of its own.
    const QSize source(1280, 720);
    const QRect frame(10, 20, 640, 180);
    // The scales are 640 / 1280 and 180 / 720, so (100, 40) lands at (10 + 50, 20 + 10). Points
    // outside the picture map as well.
    for (const auto& [inSource, onDisplay] : {std::pair<QPoint, QPoint>({100, 40}, {60, 30}),
                                              {{-400, -40}, {-190, 10}},
                                              {{1280, 720}, {650, 200}}}) {
        QCOMPARE(Map::mapFromSrcToDispaly(source, frame, inSource), onDisplay);
        QCOMPARE(Map::mapFromDisplayToSrc(source, frame, onDisplay), inSource);
    }
    QCOMPARE(Map::squareOfDistance({1, 2}, {4, -2}), 25);
}

void MappingTest::theCornersMeetAtAnyScale()
{
    const QRect frame(7, 3, 534, 300);
    for (const QSize source : {QSize(3840, 2160), QSize(1024, 576), QSize(160, 90)}) {
        const QPoint last(source.width() - 1, source.height() - 1);
        QCOMPARE(Map::mapFromDisplayToSrc(source, frame, frame.topLeft()), QPoint(0, 0));
        // Plain scaling would take the last column, 533, to 533 x 3840 / 534, about 3833, and miss
        // 3839.
        QCOMPARE(Map::mapFromDisplayToSrc(source, frame, frame.bottomRight()), last);
        QVERIFY(frame.contains(Map::mapFromSrcToDispaly(source, frame, last)));
    }
}

void MappingTest::lengthsKeepTheirSign()
{
    const QSize source(180, 100);
    const QRect frame(50, 50, 100, 160);
    QCOMPARE(Map::mapWidthFromDisplayToSrc(source, frame, 1), 2);
    QCOMPARE(Map::mapWidthFromDisplayToSrc(source, frame, -10), -18);
    // -1 x 100 / 160 is -0.625 and becomes 0, just as 1.8 became 2 above: both go up, not to the
    // nearest number.
    QCOMPARE(Map::mapHeightFromDiplayToSrc(source, frame, -1), 0);
    QCOMPARE(Map::mapHeightFromDiplayToSrc(source, frame, 8), 5);
}

void MappingTest::nothingIsDividedByAnEmptyPicture()
{
    QCOMPARE(Map::mapFromSrcToDispaly({}, {}, {5, 5}), QPoint());
    QCOMPARE(Map::mapFromDisplayToSrc({0, 0}, {}, {5, 5}), QPoint());
    QCOMPARE(Map::mapWidthFromDisplayToSrc({100, 100}, {}, 5), 0);
}

KX_TEST_MAIN(MappingTest)
#include "tst_mapping.moc"
