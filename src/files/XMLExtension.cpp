/*
 * Builds XML trees with one child element per value and writes finished documents to disk. The
 * integer and boolean setters turn their value into text and go through SetString, which checks
 * the name and the document before it creates a node, so a refused call leaves the tree as it was.
 * Saving hands the serialised bytes to FolderItemExtension, along with ready-made messages for two
 * failures that can occur there.
 */
#include "files/XMLExtension.h"

#include "files/FileReport.h"
#include "files/FolderItemExtension.h"
#include "files/XMLValueText.h"

#include "base/DebugLog.h"

#include <QFileInfo>

namespace XMLExtension {

namespace {

// Tests a single UTF-16 unit, so a letter outside the Basic Multilingual Plane, which arrives as
// two surrogates, is not accepted.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining;
}

QDomDocument documentOf(const QDomNode& node)
{
    return node.isDocument() ? node.toDocument() : node.ownerDocument();
}

} // namespace

bool IsValidElementName(const QString& name)
{
    if (name.isEmpty() || !isNameStart(name.at(0)))
        return false;
    for (QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

QString XMLSafeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            // The low half is consumed here with ++i; otherwise the next pass would see it as a
            // lone surrogate and drop it.
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        out += c;
    }
    return out;
}

bool SetString(QDomNode node, const QString& name, const QString& value, bool urlEncode)
{
    QDomDocument doc = documentOf(node);
    if (doc.isNull() || node.isNull() || !IsValidElementName(name))
        return false;
    QDomElement element = doc.createElement(name);
    // Percent-encoded text is plain ASCII, so only the unencoded branch needs XMLSafeText.
    QDomText text = doc.createTextNode(urlEncode ? XMLValueText::EncodeURL(value) : XMLSafeText(value));
    element.appendChild(text);
    node.appendChild(element);
    return true;
}

bool SetInteger(QDomNode node, const QString& name, qint64 value)
{
    return SetString(node, name, QString::number(value), false);
}

bool SetBoolean(QDomNode node, const QString& name, bool value)
{
    return SetString(node, name, value ? QStringLiteral("True") : QStringLiteral("False"), false);
}

bool ApplyXMLFile(const QDomDocument& document, const QString& destination, bool quiet)
{
    if (destination.isEmpty())
        return false;
    // Builds the tail of a message: the quoted file name without its folder, the middle part, two
    // line ends and the closing sentence.
    auto text = [&](const char* middle) {
        return QLatin1Char('"') + QFileInfo(destination).fileName() + QLatin1Char('"') + QLatin1String(middle)
               + FolderItemExtension::kEOL + FolderItemExtension::kEOL
               + QStringLiteral("Please inform us of this error.");
    };
    auto report = [&](const char* middle) {
        FolderItemExtension::ReportFileProblem(text(middle), !quiet);
        return false;
    };
    if (document.isNull())
        return report(" to be saved as the source XML was null.");
    // Serialising the document cannot fail; making and writing its file can
    // (a full disk).
    return FolderItemExtension::SaveContentBesideTVL(
        destination, document.toByteArray(2), quiet,
        {text(" to be saved as a temporary file could not be specified."),
         text(" to be saved as its temporary file could not be written.")});
}

} // namespace XMLExtension
