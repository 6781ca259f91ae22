/*
 * Feeds compressed bodies to StreamInflater and checks the result code, the inflated bytes and the
 * size limit. The helpers derive zlib and bare deflate streams from qCompress, while gzip data
 * comes from TlsFixtureServer. Each body is cut into pieces of different sizes, because one
 * inflater must carry its state from call to call. A limit of 0 means that no limit applies.
 */
#include "util/StreamInflater.h"

#include "support/TlsFixtureServer.h"

#include <gtest/gtest.h>

namespace {

using Format = StreamInflater::Format;
using Result = StreamInflater::Result;

// 29 bytes repeated 3000 times make 87000 bytes, so the two limit cases below use 87000, which
// fits, and 86999, which does not.
const QByteArray kText = QByteArray("A line of the release notes.\n").repeated(3000);

QByteArray ZlibStream(const QByteArray& data)
{
    return qCompress(data).mid(4); // qCompress puts the length first
}

QByteArray BareDeflate(const QByteArray& data)
{
    // Drops the two-byte zlib header and the four-byte checksum at the end, leaving only the
    // deflate data.
    return ZlibStream(data).mid(2).chopped(4);
}

// Feeds the body in pieces of `size` bytes.
Result FeedAll(StreamInflater& inflater, const QByteArray& body, qsizetype size, QByteArray& out, qint64 limit)
{
    // Only the last piece's result is returned, so an error in an early piece shows up only
    // because the inflater keeps repeating it.
    Result result = Result::Ok;
    for (qsizetype at = 0; at < body.size(); at += size)
        result = inflater.Feed(QByteArrayView(body).sliced(at, qMin(size, body.size() - at)), out, limit);
    return result;
}

TEST(StreamInflater, InflatesEveryFormInAnyPiecesWithinTheLimit)
{
    const struct {
        const char* name;
        Format format;
        QByteArray body;
        qint64 limit;
        Result result;
        QByteArray inflated;
    } cases[] = {
        {"gzip", Format::Gzip, TlsFixtureServer::Gzip(kText), 0, Result::Ok, kText},
        {"two gzip members", Format::Gzip, TlsFixtureServer::Gzip(kText) + TlsFixtureServer::Gzip("end"), 0,
         Result::Ok, kText + "end"},
        {"deflate as a zlib stream", Format::Deflate, ZlibStream(kText), 0, Result::Ok, kText},
        {"deflate bare", Format::Deflate, BareDeflate(kText), 0, Result::Ok, kText},
        {"exactly the limit", Format::Gzip, TlsFixtureServer::Gzip(kText), kText.size(), Result::Ok, kText},
        {"one byte over the limit", Format::Gzip, TlsFixtureServer::Gzip(kText), kText.size() - 1,
         Result::TooLarge, {}},
        {"not gzip", Format::Gzip, kText, 0, Result::Corrupt, {}},
        {"gzip, then no gzip", Format::Gzip, TlsFixtureServer::Gzip(kText) + "garbage", 0, Result::Corrupt, {}},
        {"a reserved block type", Format::Deflate, QByteArray("\x07\x00\x01\x02", 4), 0, Result::Corrupt, {}},
    };
    for (const auto& c : cases) {
        // One byte at a time splits headers and trailers at every position; the last size hands
        // over the whole body in one call.
        for (const qsizetype size : {qsizetype(1), qsizetype(7), c.body.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(size));
            StreamInflater inflater(c.format);
            QByteArray out;
            EXPECT_EQ(FeedAll(inflater, c.body, size, out, c.limit), c.result);
            if (c.result == Result::Ok) {
                EXPECT_TRUE(out == c.inflated);
                EXPECT_TRUE(inflater.Complete());
            } else {
                // After TooLarge or Corrupt, further input must give the same result instead of
                // starting afresh.
                EXPECT_EQ(inflater.Feed("more", out, c.limit), c.result) << "it stays stopped";
            }
            if (c.limit > 0) {
                EXPECT_LE(out.size(), c.limit);
            }
        }
    }
}

// A few bytes that stand for a gigabyte are inflated only as far as the limit.
TEST(StreamInflater, ABombStopsAtTheLimit)
{
    const auto zeros = TlsFixtureServer::GzipZeroPieces(); // a MiB of zeros for every piece after the first
    // The first piece adds no zeros, so the 1024 pieces after it stand for 1 GiB while the stream
    // stays under 2 MiB.
    QByteArray bomb = zeros(0);
    for (int mib = 0; mib < 1024; ++mib)
        bomb += zeros(bomb.size());
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    StreamInflater inflater(Format::Gzip);
    QByteArray out;
    EXPECT_EQ(inflater.Feed(bomb, out, 1024 * 1024), Result::TooLarge);
    EXPECT_LE(out.size(), 1024 * 1024);
    // The capacity is checked too, since a buffer reserved far beyond the limit would use the
    // memory even if few bytes were stored.
    EXPECT_LE(out.capacity(), 2 * 1024 * 1024);
}

TEST(StreamInflater, ContentEncodingNamesTheFormat)
{
    EXPECT_EQ(StreamInflater::ForEncoding("gzip"), Format::Gzip);
    EXPECT_EQ(StreamInflater::ForEncoding(" X-GZIP "), Format::Gzip);
    EXPECT_EQ(StreamInflater::ForEncoding("Deflate"), Format::Deflate);
    // A list such as "gzip, br" gives no format either, because the whole value has to name a
    // single encoding.
    for (const char* other : {"", "identity", "br", "zstd", "gzip, br"})
        EXPECT_EQ(StreamInflater::ForEncoding(other), std::nullopt) << other;
}

} // namespace
