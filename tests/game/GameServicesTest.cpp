/*
 * Runs the real Qt player, rather than a fake, on a file that is not media and waits for its
 * failure report.
 */
#include "game/GameServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real player reports a file that opens but does not decode, once.
TEST(GameServices, AMediaFileThatDoesNotDecodeIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Intro2001.m4v");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A run of one repeated byte opens and reads normally but is no media format.
    out.write(QByteArray(4096, '\x5a'));
    out.close();

    std::unique_ptr<MoviePlayer> player = GameServices::Qt().makePlayer(nullptr, PlayerKind::Movie);
    QStringList reasons;
    player->MediaFailed = [&](const QString& reason) { reasons << reason; };
    player->SetMovie(file);
    player->Play();
    // Failure arrives through the event loop, so events are pumped until a reason appears or 20
    // seconds pass.
    const QDeadlineTimer deadline(20000);
    while (reasons.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more pass lets a second report show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(reasons.size(), 1);
    EXPECT_EQ(player->Movie(), file) << "the owner decides what to do with the file";
}
