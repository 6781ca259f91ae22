#include "util/StreamInflater.h"

#include <zlib.h>

namespace {

constexpr int kOutputStretch = 64 * 1024;

} // namespace

StreamInflater::StreamInflater(Format format)
    : format_(format)
    , stream_(std::make_unique<z_stream_s>())
{
}

StreamInflater::~StreamInflater()
{
    if (started_)
        inflateEnd(stream_.get());
}

std::optional<StreamInflater::Format> StreamInflater::ForEncoding(QByteArrayView contentEncoding)
{
    const QByteArray value = contentEncoding.trimmed().toByteArray().toLower();
    if (value == "gzip" || value == "x-gzip")
        return Format::Gzip;
    if (value == "deflate")
        return Format::Deflate;
    return std::nullopt;
}

bool StreamInflater::Begin(QByteArrayView first)
{
    int windowBits = 16 + MAX_WBITS; // gzip
    if (format_ == Format::Deflate) {
        // "deflate" means a zlib stream, but some servers send the bare deflate
        // data: a zlib stream opens with two bytes that say deflate and pass
        // the header check.
        const auto cmf = quint8(first[0]);
        const auto flg = quint8(first[1]);
        const bool zlib = (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
        windowBits = zlib ? MAX_WBITS : -MAX_WBITS;
    }
    started_ = inflateInit2(stream_.get(), windowBits) == Z_OK;
    return started_;
}

StreamInflater::Result StreamInflater::Feed(QByteArrayView piece, QByteArray& out, qint64 limit)
{
    if (stopped_)
        return *stopped_;
    QByteArrayView input = piece;
    if (!started_) {
        head_ += piece;
        if (head_.size() < 2)
            return Result::Ok;
        if (!Begin(head_)) {
            stopped_ = Result::Corrupt;
            return *stopped_;
        }
        input = head_;
    }

    z_stream_s& z = *stream_;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    char stretch[kOutputStretch];
    do {
        if (ended_ && z.avail_in > 0) {
            // A gzip body may hold several members one after another; after a
            // zlib or bare deflate stream nothing is meant to follow.
            if (format_ != Format::Gzip)
                break;
            inflateReset(&z);
            ended_ = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(stretch);
        z.avail_out = kOutputStretch;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const qint64 made = kOutputStretch - qint64(z.avail_out);
        if (limit > 0 && inflated_ + made > limit) {
            stopped_ = Result::TooLarge;
            break;
        }
        out.append(stretch, made);
        inflated_ += made;
        if (rc == Z_STREAM_END) {
            ended_ = true;
        } else if (rc == Z_BUF_ERROR) {
            break; // all input used and all output given: the next piece goes on
        } else if (rc != Z_OK) {
            stopped_ = Result::Corrupt;
            break;
        }
    } while (z.avail_in > 0 || z.avail_out == 0);
    head_.clear();
    return stopped_.value_or(Result::Ok);
}
