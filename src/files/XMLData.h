#pragma once

// A read-only view of one node of a parsed XML document, answering typed
// questions by query path with a default for a missing value. Views are cheap
// values; holding one keeps its document alive.

#include <QColor>
#include <QDateTime>
#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringList>

#include <memory>

class SmartFolderItemTVL;

class XMLData {
public:
    // Documents from outside are bounded: bigger or deeper ones, and ones with
    // an element of too many attributes (XmlInputBounds), are refused.
    static constexpr qsizetype kMaxDocumentBytes = 32 * 1024 * 1024;
    static constexpr int kMaxDocumentDepth = 256;

    XMLData() = default; // an empty view
    explicit XMLData(const QDomNode& node);

    // Parse a text or a file. A document that cannot be parsed (not well-formed,
    // holding a DTD, too big or too deep) gives an empty view, after a message
    // box when `showErrors`, else a debug-log entry. An empty text, an empty
    // path or a missing file give an empty view silently. A reader whose files
    // are small passes its own, smaller size cap.
    static XMLData CreateFromString(const QString& xml, bool showErrors);
    static XMLData CreateFromFile(const QString& file, bool showErrors, qsizetype maxBytes = kMaxDocumentBytes);

    bool Exists() const;

    // Single values: the first node the path selects; an attribute's value or an
    // element's first child's value. A childless element counts as missing.
    QString GetRawString(const QString& path, const QString& defaultValue = {}) const;
    qint64 GetInteger(const QString& path, qint64 defaultValue) const;
    double GetDouble(const QString& path, double defaultValue) const;
    bool GetBoolean(const QString& path, bool defaultValue) const;
    // Percent escapes undone; with `usePluginDecoder` the bytes are kept as they
    // are (read as UTF-8 where they are), else the text is made clean UTF-8.
    QString GetURLDecodedString(const QString& path, const QString& defaultValue,
                                bool usePluginDecoder = false) const;
    // Percent escapes undone, as raw bytes.
    QByteArray GetURLDecodedBytes(const QString& path, const QByteArray& defaultValue = {}) const;
    QString GetHTMLDecodedString(const QString& path, const QString& defaultValue) const;
    QColor GetColor(const QString& path, const QColor& defaultValue) const;
    // Seconds since 1970-01-01 UTC, in local time.
    QDateTime GetDate(const QString& path, const QDateTime& defaultValue) const;
    // A stored persistent file reference (its percent-encoded XML text form).
    std::shared_ptr<SmartFolderItemTVL> GetSmartFile(const QString& path,
                                                     std::shared_ptr<SmartFolderItemTVL> defaultValue) const;
    QString GetFile(const QString& path, const QString& defaultValue) const;

    // Nodes and presence. An empty path means the view's own node.
    QDomNode GetNode(const QString& path) const;
    XMLData GetXMLData(const QString& path) const;
    bool HasValue(const QString& path) const;
    QString ToString() const;
    QString GetElementName() const;
    QString GetAttribute(const QString& name, const QString& defaultValue) const;

    // Lists: the values of the children named `elementName` (ignoring case) of
    // the node at `path`, empty values kept; or the values of every selected node.
    QStringList GetArray(const QString& path, const QString& elementName, bool decode,
                         bool usePluginDecoder) const;
    QStringList GetRawStrings(const QString& path) const;

private:
    QString GetVariable(const QString& path, bool& found) const;
    QList<QDomNode> select(const QString& path) const;

    QDomNode private_node;
    // Qt's nodes do not keep their document alive: without it a view's node
    // would lose its way up (".." and "/" paths, its owner document).
    QDomDocument private_document;
};
