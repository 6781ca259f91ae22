// zorvath2-system-profile: prints the anonymous system profile that a bug
// report may carry. The game runs it by its absolute path beside the game's
// own executable.
#include "platform/SystemProfileTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray text = SystemProfileTool::Report().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
