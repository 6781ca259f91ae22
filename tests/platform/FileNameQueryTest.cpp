#include "platform/FileNameQuery.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QStringList Search(const QString& expression, const QString& folder)
{
    FileNameQuery query(expression);
    query.SetSearchScope(folder);
    if (!query.Execute())
        return {QStringLiteral("<not started>")};
    QDeadlineTimer deadline(5000);
    while (!query.IsGatheringComplete() && !deadline.hasExpired())
        QThread::msleep(1);
    EXPECT_TRUE(query.IsGatheringComplete()) << expression.toStdString();
    query.Stop();
    return query.Results();
}

} // namespace

// A star in the pattern stands for any run of characters unless escaped; hidden
// entries are not searched, and a link back up the tree does not lead the walk
// round in a circle.
TEST(FileNameQuery, MatchesNamesUnderTheFolderOnly)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath("logs/.hidden");
    for (const char* name : {"logs/a*b.log", "logs/axb.log", "logs/.hidden/h.log", "logs/.secret.log", "top.log"})
        QFile(root.filePath(name)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(root.filePath("logs"), root.filePath("logs/loop")));

    EXPECT_EQ(Search("kMDItemFSName == '*.log'", root.filePath("logs")),
              (QStringList{root.filePath("logs/a*b.log"), root.filePath("logs/axb.log")}));
    EXPECT_EQ(Search("kMDItemFSName == 'a\\*b.log'", dir.path()), QStringList{root.filePath("logs/a*b.log")});
    EXPECT_EQ(Search("  kMDItemFSName==\"LOGS\"c ", dir.path()), QStringList{root.filePath("logs")});
    EXPECT_EQ(Search("kMDItemFSName == 'loop'", dir.path()), QStringList{root.filePath("logs/loop")});

    FileNameQuery twice("kMDItemFSName == '*'");
    twice.SetSearchScope(dir.path());
    EXPECT_TRUE(twice.Execute());
    EXPECT_FALSE(twice.Execute()) << "one search per query";
}
