// The cipher of enciphered text preferences: Blowfish in CBC mode with a fresh
// random IV stored in front of the bytes and PKCS#7 filling of the last block.
#include "core/CorePreferences.h"

#include "base/DebugLog.h"

#include <gcrypt.h>

#include <memory>

namespace CorePreferences {
namespace {

constexpr char kKey[] = ZV_CIPHER_KEY;
constexpr bool printableAscii(const char* s)
{
    for (; *s; ++s)
        if (*s < 0x20 || *s > 0x7e)
            return false;
    return true;
}
// sizeof also counts the terminating zero, hence the 1 taken off here and in the key set-up.
static_assert(sizeof(kKey) - 1 == 24, "ZV_CIPHER_KEY must be 24 characters");
static_assert(printableAscii(kKey), "ZV_CIPHER_KEY must be printable ASCII");

constexpr size_t kBlock = 8;

// The static initialiser runs once and its result, failure included, is kept for later calls. The
// version check comes first because it also initialises the library; secure memory is turned off
// before initialisation is declared finished.
bool ensureGcrypt()
{
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

struct HandleCloser {
    void operator()(gcry_cipher_hd_t h) const { gcry_cipher_close(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<gcry_cipher_hd_t>, HandleCloser>;

// `iv` must point to at least kBlock readable bytes. Returns null on failure; the handle is owned
// before the key is set, so a failed step still closes it.
Handle openCipher(const unsigned char* iv)
{
    if (!ensureGcrypt())
        return nullptr;
    gcry_cipher_hd_t raw = nullptr;
    if (gcry_cipher_open(&raw, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return nullptr;
    Handle h(raw);
    if (gcry_cipher_setkey(h.get(), kKey, sizeof(kKey) - 1) != 0 || gcry_cipher_setiv(h.get(), iv, kBlock) != 0)
        return nullptr;
    return h;
}

} // namespace

QByteArray CPData_Encrypt(const QString& text)
{
    // An empty text stays empty, so that writing it removes the key.
    if (text.isEmpty())
        return QByteArray();
    QByteArray plain = text.toUtf8();
    // The fill is 1 to 8, never 0: 5 bytes get 3 more, while 8 bytes get a whole extra block.
    // Deciphering can therefore always read the fill from the last byte.
    const char fill = char(kBlock - size_t(plain.size()) % kBlock);
    plain.append(QByteArray(fill, fill));

    unsigned char iv[kBlock];
    // Checked here as well as in openCipher, because the nonce below already needs the library.
    if (!ensureGcrypt()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: the cipher library is not available."));
        return QByteArray();
    }
    gcry_create_nonce(iv, kBlock);
    Handle h = openCipher(iv);
    // The IV takes the first 8 bytes and the enciphered blocks follow, so a 5-byte text yields 16
    // bytes.
    QByteArray out(reinterpret_cast<const char*>(iv), kBlock);
    out.resize(qsizetype(kBlock) + plain.size());
    if (!h || gcry_cipher_encrypt(h.get(), out.data() + kBlock, size_t(plain.size()), plain.constData(),
                                  size_t(plain.size()))
                  != 0) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: a value could not be enciphered."));
        return QByteArray();
    }
    return out;
}

// Failures return an empty string just as empty input does; only the log line tells them apart.
QString CPData_Decrypt(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    const size_t size = size_t(bytes.size());
    // The shortest valid value is 16 bytes, the IV and one block. This check also makes the IV
    // read and the subtraction of kBlock below valid.
    if (size < 2 * kBlock || size % kBlock != 0) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: an enciphered value has a wrong length."));
        return QString();
    }
    Handle h = openCipher(reinterpret_cast<const unsigned char*>(bytes.constData()));
    QByteArray plain(qsizetype(size - kBlock), Qt::Uninitialized);
    if (!h || gcry_cipher_decrypt(h.get(), plain.data(), size_t(plain.size()), bytes.constData() + kBlock,
                                  size - kBlock)
                  != 0) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: an enciphered value could not be deciphered."));
        return QString();
    }
    // The last byte names the fill, and that many trailing bytes must all equal it: a 3 needs the
    // ending 3, 3, 3. The limit of kBlock keeps the loop inside `plain`, which holds at least one
    // block.
    const unsigned fill = static_cast<unsigned char>(plain.back());
    bool ok = fill >= 1 && fill <= kBlock;
    for (size_t i = 0; ok && i < fill; ++i)
        ok = static_cast<unsigned char>(plain.at(plain.size() - 1 - qsizetype(i))) == fill;
    if (!ok) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Preferences: an enciphered value does not decipher."));
        return QString();
    }
    plain.chop(fill);
    return QString::fromUtf8(plain);
}

} // namespace CorePreferences
