// Writes the seed inputs of every fuzz target with the program's own writers
// (and copies the game's own data files), so that fuzzing starts from files
// the program really meets. Usage: zv_fuzz_seeds <seeds folder>
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "files/XMLExtension.h"
#include "game/SavedGame.h"
#include "platform/PlistDomain.h"
#include "platform/PlistValue.h"
#include "util/ExtensionDate.h"
#include "util/UniversalExtension.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

#include <zlib.h>

namespace {

// Set once in main, before the first seed is written; Put builds its paths from it.
QString seeds;

// Writes one seed to <seeds>/<target>/<name> and makes the folder when needed. A failure ends the
// whole program with status 1, so an incomplete set does not pass for a finished one.
void Put(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(seeds + u'/' + target);
    QFile f(seeds + u'/' + target + u'/' + name);
    // Comparing the count catches a short write as well as a failed one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// The seed keeps the file's own name, so two files of the same name copied into one target would
// overwrite each other.
void CopyInto(const QString& target, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        std::exit(1);
    }
    Put(target, QFileInfo(file).fileName(), in.readAll());
}

// Shared by SavedGames and XmlQueries, so a change here alters the seeds of both targets.
GameState MidGame()
{
    GameState g;
    g.SceneID = -21001;
    g.saveHealth = 63;
    g.saveIQPoints = 215;
    g.TextSpeed = 7000;
    g.ClickFight = 9;
    g.saveFightingTvar = true;
    g.EngineCode = QStringLiteral("4711");
    g.VortexShutdownCode = QStringLiteral("RGB");
    g.saveItem = {"Hammer", "City Map", "Mug (Ooze)", "Gun", "", "Key Card", "", "", "", ""};
    return g;
}

// Both states pass through SavedGame::Write, so after a change of the save format a new run of
// this program brings the seeds up to date.
void SavedGames()
{
    GameState fresh;
    fresh.SceneID = 2;
    fresh.saveHealth = 100;
    fresh.saveIQPoints = 50;
    fresh.TextSpeed = 12000;
    Put("saved_game", "new-game.zv2", SavedGame::Write(fresh).toByteArray());
    Put("saved_game", "mid-game.zv2", SavedGame::Write(MidGame()).toByteArray());
}

void Preferences(const QString& scratch)
{
    // The file as the program itself writes it at start-up and after changes.
    qputenv("XDG_CONFIG_HOME", scratch.toUtf8());
    // The reset comes after the config folder is set and before Load; the one at the end keeps
    // these values from the functions that run later.
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    // The values differ in kind on purpose: a boolean, text, an integer, a date 19800 s (5 h 30
    // min) ahead of UTC, and a dictionary. Each gives the reader another branch to meet.
    CorePreferences::SetPrefsValue(QStringLiteral("SpeechEnabled"), false);
    CorePreferences::SetPrefsValue(QStringLiteral("MusicVolume"), QStringLiteral("loud"));
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyPort"), QVariant(qlonglong(8080)));
    CorePreferences::SetPrefsValue(QStringLiteral("LastCheck"),
                                   QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone(19800)));
    CorePreferences::SetPrefsValue(QStringLiteral("ProxyPassword"), QStringLiteral("secret"), true);
    CorePreferences::SetPrefsDictionaryValue(QStringLiteral("wndMain"),
                                             QVariantMap{{"Top", 10}, {"Left", 20}, {"Width", 640}});
    CorePreferences::Save();
    // The seed is read back from disk, so this must follow Save.
    QFile f(PlistDomain::DomainFilePath(CorePreferences::kOwnDomainId));
    if (f.open(QIODevice::ReadOnly))
        Put("preferences", "written-by-the-program.plist", f.readAll());
    CorePreferences::ResetForTests();
}

void PlistValues()
{
    // Values at the edges of each kind. The smallest qint64 is written as a subtraction because
    // 9223372036854775808 does not fit a signed 64-bit literal before the minus is applied. The
    // data bytes carry their length, 4, since they start with a zero byte that would otherwise end
    // them.
    const PlistValue::Dictionary every{
        {"Text", PlistValue("a & b < c\r\n\t\u00e9")},
        {"Integer", PlistValue(qint64(-9223372036854775807LL - 1))},
        {"Real", PlistValue(0.1)},
        {"Infinity", PlistValue(-std::numeric_limits<double>::infinity())},
        {"True", PlistValue(true)},
        {"Date", PlistValue(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 5), QTimeZone::utc()))},
        {"Data", PlistValue(QByteArray("\x00\x01\xfe\xff", 4))},
        {"Array", PlistValue(PlistValue::Array{PlistValue(1), PlistValue("x"), PlistValue(PlistValue::Array{})})},
        {"Empty", PlistValue(PlistValue::Dictionary{})},
    };
    Put("plist_value", "every-kind.plist", PlistValue(every).toXml());
    Put("plist_value", "array.plist", PlistValue(PlistValue::Array{PlistValue(2.5), PlistValue(false)}).toXml());
}

void XmlQueries()
{
    const QByteArray save = SavedGame::Write(MidGame()).toByteArray();
    for (const char* path : {"SceneID", "inventoryitem3", "/gamedata/*[2]", "*/..", "@datatype", "text()"})
        Put("xml_query", QString::fromLatin1(path).replace('/', '_').replace('*', 'x') + ".txt",
            QByteArray(path) + '\n' + save);
    const std::optional<QString> dict =
        XMLExtension::AsXMLStringTVL({{"When", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc())},
                                      {"Colour", QColor(1, 2, 3)},
                                      {"List", QVariantList{1, "two"}}});
    // The writer may return nothing; then there is no seed to put.
    if (dict)
        Put("xml_query", "dictionary.txt", "root/List/array_1/@datatype\n" + dict->toUtf8());
}

void Dictionaries()
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill the seed would differ from run to run.
    picture.fill(Qt::red);
    // "key with space" and "12" cannot be XML element names as they stand, so they take the writer
    // past plain keys. The numbers come as double, 64-bit integer, float and int, which QVariant
    // keeps apart.
    const QVariantMap every{
        {"Flag", true},
        {"Colour", QColor(10, 20, 30, 40)},
        {"When", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone(-7200))},
        {"Real", 2.5},
        {"Whole", QVariant(qlonglong(-42))},
        {"Single", QVariant(float(1.25))},
        {"Text", QStringLiteral("with spaces & 100%")},
        {"Nested", QVariantMap{{"Inner", 1}, {"List", QVariantList{"a", 2, QVariantList{}}}}},
        {"Picture", picture},
        {"key with space", 1},
        {"12", 2},
    };
    if (const std::optional<QString> xml = XMLExtension::AsXMLStringTVL(every))
        Put("xml_dictionary", "every-kind.xml", xml->toUtf8());
}

void TextFiles()
{
    // Holds all three line ends (CR LF, LF and CR), letters that Latin-1 has, and an emoji that it
    // lacks and that takes a surrogate pair in UTF-16.
    const QString text = QStringLiteral("First line\r\nZweite Zeile \u00e4\u00f6\u00fc\nthird \U0001F600\r");
    using E = QStringConverter::Encoding;
    const struct {
        const char* name;
        FolderItemExtension::TextEncoding encoding;
    } kinds[] = {{"utf8.txt", E::Utf8},      {"utf16le.txt", E::Utf16LE}, {"utf16be.txt", E::Utf16BE},
                 {"utf32le.txt", E::Utf32LE}, {"utf32be.txt", E::Utf32BE}, {"latin1.txt", E::Latin1},
                 {"none.txt", std::nullopt}};
    // Mark and text are made from the same encoding, so the two agree in each file.
    for (const auto& k : kinds)
        Put("text_files", k.name,
            FolderItemExtension::EncodingMarkTVL(k.encoding) + FolderItemExtension::EncodeTextTVL(text, k.encoding));
}

void UtilParsers()
{
    // The offset is 5 h 30 min, so the second stamp, in UTC, reads 01:38:09.250 on the same day.
    // The fraction of a second is there for the parser too.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9, 250), QTimeZone(19800));
    Put("util_parsers", "stamp.txt", ExtensionDate::ISO8601TimeStampTVL(at).toUtf8());
    Put("util_parsers", "stamp-utc.txt", ExtensionDate::ISO8601TimeStampTVL(at.toUTC()).toUtf8());
    Put("util_parsers", "number.txt", UniversalExtension::Double2StrTVL(-1234567.891, true, 3).toUtf8());
    Put("util_parsers", "integers.txt", UniversalExtension::JoinIntegerArrayTVL({3, -10, 0, 42}, ",").toUtf8());
    Put("util_parsers", "versions.txt", QByteArray(ZV_APP_VERSION) + "\n3.10.0b2");
}

// Feeds as the maker's server sends them (the program writes none itself).
void WebFeeds()
{
    // Another app's version, 9.0, stands first, so a reader has to find the zorvathii element and
    // not just the first version. The release notes carry their markup in CDATA, and winpath is
    // empty.
    Put("web_feeds", "update.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates><otherapp><version>9.0</version></otherapp>"
        "<zorvathii><version>3.4.1</version><minimumSystemVersion>12</minimumSystemVersion>"
        "<macpath>https://www.example.com/dl/Zorvath%20II%203.4.1.zip</macpath><winpath></winpath>"
        "<releasenotes><![CDATA[<h1>3.4.1</h1><p>Fixes &amp; more</p>]]></releasenotes>"
        "<requirements_mac>Any desktop</requirements_mac><requirements_mac_sysvers>11.0</requirements_mac_sysvers>"
        "<sha256>0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef</sha256><size>2500</size>"
        "</zorvathii></updates>\n");
    // Here the markup is escaped with entities instead of CDATA, the other way for HTML to travel
    // inside XML.
    Put("web_feeds", "notice.xml",
        "<?xml version=\"1.0\"?>\n<notices><latestnotice><UUID>42</UUID>"
        "<message>&lt;p&gt;A &lt;a href=\"https://www.example.com\"&gt;sale&lt;/a&gt;!&lt;/p&gt;</message>"
        "</latestnotice></notices>\n");
    // A negative number, an empty message element and no XML declaration.
    Put("web_feeds", "notice-negative.xml", "<n><latestnotice><UUID>-5</UUID><message/></latestnotice></n>");
}

void BugReports()
{
    Put("vcard", "two-cards.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Example\r\nN:Example;Ann;Marie;Dr.;PhD\r\n"
        "item1.EMAIL;TYPE=work:ann@work.exa\r\n mple\r\nEMAIL:ann@home.example\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:Semi\\; Colon\nEND:VCARD\n");
    // Two status bytes (200 and 500 after the target's mapping), then the body.
    Put("report_reply", "success.txt", QByteArray("\x00\x64", 2) + "success https://www.tavrelsw.example/r/7");
    // The length 2 is needed because the first byte is zero, which would otherwise end the string.
    // The body has the word twice, once in capitals.
    Put("report_reply", "two-words.txt", QByteArray("\x00\x64", 2) + "SUCCESS one success two");
    // Hex 01 90 is 256 + 144 = 400, against 100 for the 00 64 of the replies before it.
    Put("report_reply", "failure.txt", QByteArray("\x01\x90", 2) + "<html><b>Server</b> error</html>");
}

// `data` compressed by zlib: 16 + 15 window bits give gzip, 15 a zlib
// stream, -15 bare deflate data.
QByteArray Deflated(const QByteArray& data, int windowBits)
{
    // Zeroed fields make zlib use its own allocation functions.
    z_stream z {};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        std::exit(1);
    // deflateBound needs the stream already set up. It gives the largest size one finishing call
    // can need, so no loop for more output is required.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // The result is kept and judged only after deflateEnd has freed the stream.
    const int rc = deflate(&z, Z_FINISH);
    // avail_out is the room left over: 100 bytes offered and 30 left means 70 written.
    out.truncate(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        std::exit(1);
    return out;
}

void CompressedBodies()
{
    // The first byte: bit 0 picks deflate over gzip, the rest the size of the
    // pieces less one.
    const QByteArray notes = QByteArray("<b>New</b> in this version: faster saves.\n").repeated(40);
    // Hex 0e is 14: bit 0 is clear, so gzip, and 14 >> 1 = 7 gives pieces of 8 bytes.
    Put("compressed_body", "gzip.bin", QByteArray(1, '\x0e') + Deflated(notes, 16 + MAX_WBITS));
    // Two gzip members back to back, which the format allows as one stream. The zero byte means
    // gzip in pieces of one byte, so each boundary, including the one between the members, is met.
    Put("compressed_body", "gzip-two-members.bin",
        QByteArray(1, '\x00') + Deflated(notes, 16 + MAX_WBITS) + Deflated("end", 16 + MAX_WBITS));
    // Deflate in pieces of 3 + 1 = 4 bytes, with the zlib header.
    Put("compressed_body", "zlib.bin", QByteArray(1, '\x07') + Deflated(notes, MAX_WBITS));
    // The same format bit but no header, in the largest pieces: 127 + 1 = 128 bytes.
    Put("compressed_body", "bare-deflate.bin", QByteArray(1, '\xff') + Deflated(notes, -MAX_WBITS));
    // 2 MiB of zeros shrink to a tiny seed yet inflate to twice the target's limit of 1 MiB. The
    // pieces are 32 + 1 = 33 bytes.
    Put("compressed_body", "zeros-past-the-limit.bin",
        QByteArray(1, '\x40') + Deflated(QByteArray(2 * 1024 * 1024, '\0'), 16 + MAX_WBITS));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    QTemporaryDir scratch;
    // The environment is redirected before QApplication exists, so neither Qt nor the preferences
    // use the user's own folders.
    qputenv("HOME", scratch.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message box would wait for an answer that nobody gives here.
    CoreBasicUI::SetMsgBoxInterceptor([](const QString&) {});
    // Must precede the writers: with an empty path Put would aim at folders directly under the
    // root.
    seeds = QString::fromLocal8Bit(argv[1]);

    SavedGames();
    Preferences(scratch.path());
    PlistValues();
    XmlQueries();
    Dictionaries();
    TextFiles();
    UtilParsers();
    WebFeeds();
    BugReports();
    CompressedBodies();
    CopyInto("desktop_entry", QStringLiteral(ZV_SOURCE_DIR "/desktop/com.tavrelsw.ZorvathII.desktop"));
    // Each layout becomes a seed of its own, so a scene file added to the folder is picked up
    // without a change here.
    for (const QFileInfo& layout : QDir(QStringLiteral(ZV_SOURCE_DIR "/resources/scenes")).entryInfoList({"*.json"}))
        CopyInto("scene_layout", layout.filePath());
    CopyInto("voice_script", QStringLiteral(ZV_SOURCE_DIR "/resources/voice/VoiceScript.json"));
    return 0;
}
