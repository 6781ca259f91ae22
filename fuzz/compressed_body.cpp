// A web reply's body that came gzip- or deflate-encoded: the first byte picks
// the encoding and the size of the pieces it arrives in, the rest is the body.
// The inflated body never passes the limit, and the pieces it arrives in make
// no difference to what comes out.
#include "FuzzSupport.h"

#include "util/StreamInflater.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto format = (data[0] & 1) ? StreamInflater::Format::Deflate : StreamInflater::Format::Gzip;
    const qsizetype piece = 1 + (data[0] >> 1);
    const QByteArrayView body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    constexpr qint64 kLimit = 1024 * 1024;

    StreamInflater whole(format);
    QByteArray all;
    const StreamInflater::Result once = whole.Feed(body, all, kLimit);
    FUZZ_CHECK(all.size() <= kLimit);

    StreamInflater inPieces(format);
    QByteArray pieces;
    StreamInflater::Result last = StreamInflater::Result::Ok;
    for (qsizetype at = 0; at < body.size(); at += piece)
        last = inPieces.Feed(body.sliced(at, qMin(piece, body.size() - at)), pieces, kLimit);
    FUZZ_CHECK(pieces.size() <= kLimit);
    FUZZ_CHECK(last == once);
    if (once == StreamInflater::Result::Ok) {
        FUZZ_CHECK(pieces == all);
        FUZZ_CHECK(inPieces.Complete() == whole.Complete());
    }
    FuzzSupport::EndOfInput();
    return 0;
}
