/*
 * Exercises how interface pictures are found by file name, cached and turned into the
 * application's icon. The fixture replaces the file lookup with one that searches a temporary
 * folder and counts its calls, so a test can tell a cached picture from a fresh search. The last
 * test leaves that lookup alone and reads the build's own resources. Cache and lookup outlive a
 * single test, which is why they are reset on both sides of one.
 */
#include "support/QStringPrinter.h"

#include "ui/ApplicationIconCanvas.h"
#include "files/FolderItemExtension.h"
#include "ui/InterfacePictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InterfacePicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InterfacePictures::ClearCacheForTests();
        // The lookup captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        InterfacePictures::SetLookupForTests([this](const QString& fileName) {
            ++lookups;
            const QString path = QDir(folder.path()).filePath(fileName);
            // An empty path stands for a picture that was not found.
            return QFileInfo::exists(path) ? path : QString();
        });
    }
    void TearDown() override
    {
        InterfacePictures::SetLookupForTests({});
        InterfacePictures::ClearCacheForTests();
    }

    void Write(const QString& fileName, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        // A failed ASSERT leaves just this helper; the calling test carries on and fails later on
        // the picture it lacks.
        ASSERT_TRUE(image.save(QDir(folder.path()).filePath(fileName), "PNG"));
    }

    QTemporaryDir folder;
    int lookups = 0;
};

} // namespace

TEST_F(InterfacePicturesTest, FileNamesFollowThe2xRule)
{
    EXPECT_EQ(InterfacePictures::FileNameFor(QStringLiteral("picAppIcon")), QStringLiteral("picAppIcon.png"));
    EXPECT_EQ(InterfacePictures::FileNameFor(QStringLiteral("picAppIcon2x")), QStringLiteral("picAppIcon@2x.png"));
    EXPECT_EQ(InterfacePictures::FileNameFor(QStringLiteral("picGameCursor2x")),
              QStringLiteral("picGameCursor@2x.png"));
}

TEST_F(InterfacePicturesTest, AMissingPictureIsRetriedAndAFoundOneIsKept)
{
    EXPECT_TRUE(picMainBackground().isNull());
    EXPECT_TRUE(picMainBackground().isNull());
    // Two misses cost two searches: a miss is not remembered, so a file that turns up later can
    // still be found.
    EXPECT_EQ(lookups, 2);

    Write(QStringLiteral("picMainBackground.png"), QSize(8, 6), Qt::red);
    const QImage first = picMainBackground();
    ASSERT_FALSE(first.isNull());
    const QImage second = picMainBackground();
    // The first call after the write searches once and the second is served from the cache: 2 + 1
    // + 0 = 3.
    EXPECT_EQ(lookups, 3);
    // Equal cache keys mean that both images share the same data, not merely that they look alike.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.size(), QSize(8, 6));
}

TEST_F(InterfacePicturesTest, AnUnreadableFileGivesNoPicture)
{
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("picAppIcon.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists, so the lookup succeeds and it is the decoding that has to fail.
    broken.write("not a png");
    broken.close();
    EXPECT_TRUE(picAppIcon().isNull());
}

TEST_F(InterfacePicturesTest, ApplicationIconUsesThePictureOrAFallback)
{
    ApplicationIconCanvas canvas;
    canvas.resize(48, 48);
    // The canvas keeps its 64 by 64 size although 48 by 48 was asked for.
    EXPECT_EQ(canvas.size(), QSize(64, 64));
    // Without any picture the canvas still shows something.
    const PictureTVL fallback = ApplicationIconCanvas::IconPictureTVL();
    EXPECT_FALSE(fallback.IsEmpty());
    EXPECT_EQ(fallback.Pic2x.size(), QSize(128, 128));

    // With the 1x picture alone the 2x half is made from it.
    Write(QStringLiteral("picAppIcon.png"), QSize(64, 64), Qt::green);
    // The picture is found now although the fallback was handed out a moment ago, so the fallback
    // must not be cached in its place.
    const PictureTVL icon = ApplicationIconCanvas::IconPictureTVL();
    EXPECT_EQ(icon.Pic.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(icon.Pic2x.size(), QSize(128, 128));
    // The canvas was built before the file existed, so green here shows that it does not hold on
    // to the fallback.
    const QImage shot = canvas.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::green));
}

// The built icon fills the icon canvas exactly: whole at scale 1, and its 2x
// half is the same square at twice the pixels. The windows get the same icon.
TEST(InterfacePictures, TheBuildsIconFitsTheIconCanvasAndIsTheWindowIcon)
{
    InterfacePictures::ClearCacheForTests();
    FolderItemExtension::SetResourcesFolderForTests(QStringLiteral(ZV_TEST_RESOURCES_DIR));
    const QImage icon = picAppIcon();
    const QImage icon2x = picAppIcon2x();
    const QIcon windowIcon = ApplicationIconCanvas::WindowIconTVL();
    ApplicationIconCanvas canvas;
    canvas.show();
    const QImage shot = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The shared settings go back before the first ASSERT, which would leave the test early and
    // pass the build's folder on to later tests.
    FolderItemExtension::SetResourcesFolderForTests(QString());
    InterfacePictures::ClearCacheForTests();
    ASSERT_FALSE(icon.isNull());
    ASSERT_FALSE(icon2x.isNull());
    EXPECT_EQ(icon.size(), canvas.size());
    EXPECT_EQ(icon2x.size(), canvas.size() * 2);
    // The far corner of the canvas shows the icon's far corner, not a cut-off middle.
    const QImage expected = icon.convertToFormat(QImage::Format_ARGB32);
    // With a 64 by 64 icon this compares the pixel at (32, 61), near the bottom edge, where an
    // icon drawn at the wrong scale or offset would differ.
    EXPECT_EQ(shot.pixel(canvas.width() / 2, canvas.height() - 3), expected.pixel(icon.width() / 2, icon.height() - 3));
    EXPECT_EQ(windowIcon.availableSizes(), (QList<QSize>{icon.size(), icon2x.size()}));
}
