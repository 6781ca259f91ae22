#include "ui/DecodeAhead.h"

#include <QFileInfo>
#include <QThreadPool>

#include <future>
#include <map>
#include <memory>

namespace DecodeAhead {

namespace {

std::map<QString, std::future<Result>>& Pending()
{
    static std::map<QString, std::future<Result>> pending;
    return pending;
}

// One worker reads the pictures one after the other, in the order asked: the
// first is needed first, and one thread keeps the memory it uses in one place.
QThreadPool& Worker()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

void Start(const QString& file, std::function<QImage(const QString&)> decode)
{
    if (file.isEmpty() || Pending().count(file))
        return;
    auto promise = std::make_shared<std::promise<Result>>();
    Pending().emplace(file, promise->get_future());
    Worker().start([promise, file, decode = std::move(decode)] {
        const QFileInfo info(file);
        Result result;
        result.modified = info.lastModified();
        result.size = info.size();
        result.image = decode(file);
        promise->set_value(std::move(result));
    });
}

std::optional<Result> Take(const QString& file)
{
    const auto it = Pending().find(file);
    if (it == Pending().end())
        return std::nullopt;
    Result result = it->second.get();
    Pending().erase(it);
    return result;
}

void WaitForAll()
{
    Worker().waitForDone();
}

} // namespace DecodeAhead
