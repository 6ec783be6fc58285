/*
 * Checks the engine's free helpers without starting an engine: matrix conversion, folder removal,
 * code tables, path lookup and file storage. The three aliases give one fixture three suite names,
 * so each test gets its own empty current directory. Many tests act on real files and then compare
 * the directory or the log with what should remain.
 */
#include <sys/stat.h>

#include <QCoreApplication>

#include "algorithmlibmgr.h"
#include "platform/paths.h"
#include "storage/files.h"
#include "storage/layout.h"
#include "support/fixture.h"

namespace {

using Definitions = FolderTest;
using Platform = FolderTest;
using Storage = FolderTest;

TEST_F(Definitions, MatricesConvertToImagesThatOwnTheirPixels) {
    const struct {
        int type;
        QImage::Format format;
        QRgb colour;
    } cases[] = {{CV_8UC1, QImage::Format_Indexed8, qRgb(10, 10, 10)},
                 {CV_8UC3, QImage::Format_RGB888, qRgb(30, 20, 10)},
                 {CV_8UC4, QImage::Format_ARGB32, qRgba(30, 20, 10, 40)}};
    for (const auto& [type, format, colour] : cases) {
        // The window's rows lie seven pixels apart in memory though it is three wide, so a
        // conversion that took the rows as adjoining would get pixel (2, 1) wrong. Clearing the
        // whole matrix afterwards shows that the image has its own copy.
        cv::Mat whole = cv::Mat::zeros(4, 7, type);
        cv::Mat window = whole(cv::Rect(1, 1, 3, 2));
        // OpenCV stores blue first, so 10, 20, 30 is expected as red 30, green 20, blue 10. One
        // channel uses just the 10.
        window = cv::Scalar(10, 20, 30, 40);
        const QImage image = EngineBase::convMat2QImage(window);
        whole = cv::Scalar(0);

        EXPECT_EQ(image.format(), format);
        EXPECT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.pixel(2, 1), colour);
    }
    for (cv::Mat unfit : {cv::Mat(), cv::Mat(2, 2, CV_32FC1)}) {
        EXPECT_TRUE(EngineBase::convMat2QImage(unfit).isNull());
    }
    // The two unfit matrices together log one line.
    EXPECT_THAT(TakeLog(),
                ElementsAre("D CV_8UC4", "D ERROR: Mat could not be converted to QImage."));
}

TEST_F(Definitions, DeleteDirRemovesLinksWithoutTouchingTheirTargets) {
    Write("outside/kept", "x");
    Write("doomed/sub/.hidden", "x");
    QFile::setPermissions("doomed/sub/.hidden", QFile::ReadOwner);
    // A relative target is resolved from the link's own folder, hence the leading "..".
    QFile::link("../outside", "doomed/to folder");
    QFile::link("../outside/kept", "doomed/to file");
    QFile::link("../nowhere", "doomed/dangling");
    // Changing permissions through a link would alter its target, so these are compared before and
    // after.
    const auto permissions = [] {
        return std::pair(QFile::permissions("outside"), QFile::permissions("outside/kept"));
    };
    const auto before = permissions();

    EXPECT_FALSE(EngineBase::DeleteDir(""));
    // A path to a file counts as success, but the file stays, as the read below confirms.
    EXPECT_TRUE(EngineBase::DeleteDir("outside/kept"));
    // A trailing slash or dot makes the system resolve the link to its target. Each spelling must
    // still remove the link itself, or the next round couldn't create it again.
    for (const char* spelling : {"link", "link/", "link//", "link/.", "link/.//./"}) {
        QFile::link("outside", "link");
        EXPECT_TRUE(EngineBase::DeleteDir(spelling)) << spelling;
    }
    EXPECT_TRUE(EngineBase::DeleteDir("doomed/"));
    EXPECT_THAT(Entries("."), ElementsAre("outside"));
    EXPECT_EQ(Read("outside/kept"), "x");
    EXPECT_EQ(permissions(), before);
}

TEST_F(Definitions, DeleteDirGoesOnAfterAFailureAndReportsEachFolderThatStays) {
    Write("doomed/sub/file", "x");
    Write("doomed/file", "x");
    // The pipe is not removed, so "sub" and then "doomed" stay and are logged from the inside out.
    // The ordinary files still go, and Snapshot doesn't list pipes, so it comes back empty.
    ASSERT_EQ(mkfifo("doomed/sub/pipe", 0600), 0);

    EXPECT_FALSE(EngineBase::DeleteDir("doomed/"));
    EXPECT_THAT(Snapshot(), IsEmpty());
    EXPECT_THAT(TakeLog(), ElementsAre(R"(W remove dir "doomed/sub"  faild!)",
                                       R"(W remove dir "doomed"  faild!)"));
}

TEST_F(Definitions, TablesAreIndexedByTheirCodes) {
    EXPECT_EQ(ParamTypeNames[RK_PARAM_MAT], "MAT");
    EXPECT_EQ(ParamTypeNames[RK_PARAM_USER], "USER");
    EXPECT_EQ(CameraTypeMap.size(), 14);
    for (const int code : CameraTypeMap.keys()) {
        // Each name carries its own code, so the name for a code 3 must end in "(3)"; a shifted
        // entry would show.
        EXPECT_TRUE(CameraTypeMap[code].endsWith(QString("(%1)").arg(code)));
    }
    EXPECT_THAT(PixelFormatMap.keys(), ElementsAre(0, 1, 2, 3, 4, 5, 11, 12));
}

TEST_F(Platform, TheApplicationFolderIsTheExecutablesAndIsSearchedFirst) {
    EXPECT_EQ(platform::AppPath("./images/"), QDir::currentPath() + "/images");
    CAlgorithmLibMgr libs;
    QDir().mkdir("sub");
    QFile::copy(PluginFile("sound_library"), "sub/only here.so");
    // A decoy in the current directory. It is what gets found while that counts as the application
    // folder; once the application exists, the real library beside the executable comes first.
    Write("sound_library.so", "not a library");
    EXPECT_FALSE(libs.AddLib("a", "sound_library.so"));

    // QCoreApplication keeps a reference to argc, so the variable must outlive it.
    int argc = 0;
    const QCoreApplication application(argc, nullptr);
    EXPECT_EQ(platform::AppPath("./images/"), QCoreApplication::applicationDirPath() + "/images");
    EXPECT_TRUE(libs.AddLib("a", "sound_library.so"));
    EXPECT_TRUE(libs.AddLib("b", "sound_library"));
    // Not beside the executable, so this one is found by way of the current directory.
    EXPECT_TRUE(libs.AddLib("c", "sub/only here.so"));
}

TEST_F(Storage, AWriteThatFailsLeavesTheFileAsItWas) {
    Write("file", "old");
    {
        const FullDisk full(100);
        // One fits Qt's buffer, so that the failure shows only when it is flushed.
        EXPECT_FALSE(storage::WriteWhole("file", QByteArray(200, 'x')));
        EXPECT_FALSE(storage::WriteWhole("file", QByteArray(200000, 'x')));
        // Even a 4x4 bitmap exceeds 100 bytes, through its headers and palette.
        EXPECT_FALSE(storage::WriteImage("file", Grey(1)));
    }
    EXPECT_FALSE(storage::WriteImage("file", cv::Mat()));
    EXPECT_FALSE(storage::WriteImage("file", Unwritable()));
    EXPECT_EQ(Read("file"), "old");
    // No temporary file may be left over from the failed attempts.
    EXPECT_THAT(Entries("."), ElementsAre("file"));
}

TEST_F(Storage, AnImageWithAnImpossibleSizeReadsAsEmpty) {
    // Where a BMP header keeps the width, as four bytes with the lowest first. The bytes put there
    // make 2147483647, and none is zero, which would end the string early.
    constexpr int kWidthOffset = 18;
    ASSERT_TRUE(storage::WriteImage("image", Grey(1)));
    Write("image", Read("image").replace(kWidthOffset, 4, "\xff\xff\xff\x7f"));
    EXPECT_TRUE(storage::ReadImage("image").empty());
}

TEST_F(Storage, OnlyWhatAFileNameCannotHoldIsEscaped) {
    EXPECT_EQ(storage::EscapeName(R"(/\:*?"<>|)"), "%2F%5C%3A%2A%3F%22%3C%3E%7C");
    // The zero character is added separately because it would end the literal.
    EXPECT_EQ(storage::EscapeName(QString("a\n\x7f") + QChar(0)), "a%0A%7F%00");
    // The percent sign and letters beyond ASCII stay as they are.
    EXPECT_EQ(storage::EscapeName("50% Größe_1.检"), "50% Größe_1.检");
}

TEST_F(Storage, FoldersAreListedSmallestFirstThenByDescendingName) {
    Write("big", "xx");
    Write(".a", "x");
    Write("b", "x");
    QFile::link("b", "link");
    QDir().mkdir("sub");
    const storage::Listing listing = storage::ListFolder(".").value_or(storage::Listing());
    // "b" and ".a" both hold one byte, so the descending name decides; "big" holds two. Hidden
    // files are listed, the link is not.
    EXPECT_THAT(listing.files, ElementsAre("b", ".a", "big"));
    EXPECT_THAT(listing.folders, ElementsAre("sub"));
}

}  // namespace
