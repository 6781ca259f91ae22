#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

struct z_stream_s;

// Inflates a body sent with "Content-Encoding: gzip" or "deflate" piece by
// piece as it arrives, and never holds more than the reader allows: a few
// bytes of a compressed body can stand for gigabytes, so the limit is checked
// for every small stretch inflated, not once a piece is done.
class StreamInflater {
public:
    enum class Format {
        Gzip,    // one gzip member or several in a row
        Deflate, // a zlib stream, or bare deflate data as some servers send it
    };
    enum class Result {
        Ok,
        TooLarge, // the inflated body would pass the limit; nothing more is inflated
        Corrupt,  // not data of the format; nothing more is inflated
    };

    explicit StreamInflater(Format format);
    ~StreamInflater();
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // The format of a Content-Encoding value; none for "identity", for an
    // encoding this class does not read, or for a list of several.
    static std::optional<Format> ForEncoding(QByteArrayView contentEncoding);

    // Inflates the next piece of the body onto the end of `out`. With a limit
    // above 0 the inflated bytes of all pieces together never pass it: the
    // stretch that would is dropped and TooLarge returned. After TooLarge or
    // Corrupt every later call returns the same.
    Result Feed(QByteArrayView piece, QByteArray& out, qint64 limit);

    // The inflated bytes so far.
    qint64 Inflated() const { return inflated_; }
    // True once the last stream the body began has come to its end.
    bool Complete() const { return ended_; }

private:
    bool Begin(QByteArrayView first);

    Format format_;
    std::unique_ptr<z_stream_s> stream_;
    bool started_ = false;
    bool ended_ = false;
    std::optional<Result> stopped_;
    QByteArray head_; // the first bytes, until the kind of deflate data shows
    qint64 inflated_ = 0;
};
